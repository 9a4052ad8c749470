// "vx7cli translate": a whole G-code file to device lines, TAG<TAB>LINE,
// translated exactly as the controller's RUN does. Nothing reaches stdout
// unless the whole job translates.
#include "CliArguments.h"
#include "CliCommands.h"
#include "JobSettings.h"
#include "NoteLines.h"
#include "StartOption.h"

#include "GCodeFileLoader.h"
#include "TranslateJob.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// Output rows gathered in fixed blocks: no reallocation copies, so the
// peak stays near the output's own size.
class RowBuffer {
public:
    void Append(std::string_view line, std::uint32_t tag)
    {
        constexpr std::size_t MaxRow = 16 + TOutputLines::MaxLineLength;
        // Rows go straight into the block; one that might not fit is built
        // aside and split across two blocks.
        if (!blocks_.empty() && BlockSize - used_ >= MaxRow) {
            used_ += static_cast<std::size_t>(WriteRow(blocks_.back().get() + used_, line, tag) -
                                              (blocks_.back().get() + used_));
            return;
        }
        char row[MaxRow];
        Put(row, static_cast<std::size_t>(WriteRow(row, line, tag) - row));
    }

    bool WriteTo(int fd) const
    {
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            const std::size_t size = i + 1 == blocks_.size() ? used_ : BlockSize;
            if (!WriteAll(fd, blocks_[i].get(), size))
                return false;
        }
        return true;
    }

private:
    static constexpr std::size_t BlockSize = 8 << 20;

    // The lines of one G-code line share their tag: it is formatted once.
    char* WriteRow(char* out, std::string_view line, std::uint32_t tag)
    {
        if (tag != tag_ || tagLength_ == 0) {
            tag_ = tag;
            const char* end = std::to_chars(tagText_, tagText_ + sizeof tagText_, tag).ptr;
            tagLength_ = static_cast<std::size_t>(end - tagText_);
        }
        std::memcpy(out, tagText_, tagLength_);
        out += tagLength_;
        *out++ = '\t';
        std::memcpy(out, line.data(), line.size());
        out += line.size();
        *out++ = '\n';
        return out;
    }

    void Put(const char* data, std::size_t size)
    {
        while (size > 0) {
            if (blocks_.empty() || used_ == BlockSize) {
                blocks_.push_back(NewBlock());
                used_ = 0;
            }
            const std::size_t n = std::min(size, BlockSize - used_);
            std::memcpy(blocks_.back().get() + used_, data, n);
            used_ += n;
            data += n;
            size -= n;
        }
    }

    static bool WriteAll(int fd, const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t n = write(fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    struct Unmap {
        void operator()(char* block) const { munmap(block, BlockSize); }
    };
    using Block = std::unique_ptr<char, Unmap>;

    // Whole huge pages where the system offers them: a large output then
    // costs a few hundred page faults instead of thousands.
    static Block NewBlock()
    {
        void* block = mmap(nullptr, BlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        madvise(block, BlockSize, MADV_HUGEPAGE);
        return Block(static_cast<char*>(block));
    }

    std::vector<Block> blocks_;
    std::size_t used_ = 0;
    std::uint32_t tag_ = 0;
    char tagText_[16] = {};
    std::size_t tagLength_ = 0;
};

constexpr const char* UsageLine =
    "usage: vx7cli translate [--settings FILE] [--start X,Y,Z] [--machine-zero-known] [FILE|-]\n";

void PrintHelp()
{
    std::cout << UsageLine
              << "\n"
                 "Translates the G-code FILE (standard input for - or none) as the controller's RUN does and\n"
                 "prints the device lines as TAG<TAB>LINE, nothing unless the whole job translates.\n"
                 "  --settings FILE   machine settings from FILE (vx7settings.ini form), which must exist\n"
                 "  --start X,Y,Z     where the machine stands when the job starts, in machine coordinates\n"
                 "                    and the settings' length unit (default 0,0,0); it counts on an axis\n"
                 "                    until the job's first absolute word there\n"
                 "  --machine-zero-known  the device's counters are machine coordinates (the machine was\n"
                 "                    homed): G53, G28, G30, G28.1 and G30.1 may use them\n"
                 "Without --settings the settings are the window's: vx7settings.ini beside this program,\n"
                 "with the window's defaults for a missing file or key. The work offsets are the file's\n"
                 "(section Fixtures); a job's G10, G92 or G28.1 changes nothing there.\n"
                 "What the job passes over (spindle, coolant, tool lengths, lines after M2/M30, ...) is\n"
                 "printed on standard error as lines beginning \"note: \", each kind once.\n"
                 "Exit status: 0 translated, 1 a file could not be read or a line did not translate, 2 bad usage.\n";
}

struct TranslateArgs {
    std::string SettingsPath;
    std::string Input = "-";
    std::array<double, 3> Start{};
    bool MachineZeroKnown = false;
    bool Help = false;
};

// UsageError on bad usage.
TranslateArgs ParseArgs(const std::vector<std::string>& args)
{
    TranslateArgs parsed;
    bool haveInput = false;
    bool haveStart = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help") {
            parsed.Help = true;
        } else if (args[i] == "--machine-zero-known") {
            parsed.MachineZeroKnown = true;
        } else if (args[i] == "--settings") {
            if (i + 1 == args.size() || !parsed.SettingsPath.empty())
                throw UsageError("--settings needs one file");
            parsed.SettingsPath = args[++i];
        } else if (args[i] == "--start") {
            if (i + 1 == args.size() || haveStart)
                throw UsageError("--start takes one X,Y,Z");
            parsed.Start = ParseStartOption(args[++i]);
            haveStart = true;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            throw UsageError("unknown option " + args[i]);
        } else if (haveInput) {
            throw UsageError("one G-code file only");
        } else {
            parsed.Input = args[i];
            haveInput = true;
        }
    }
    return parsed;
}

// Lines are translated as they are read; only the output is held back.
// False when the input cannot be read.
bool TranslateInput(int fd, TGCodeConverter& converter, RowBuffer& rows, TranslateOutcome& outcome, int& reason)
{
    const auto sink = [&rows](std::string_view line, std::uint32_t tag) { rows.Append(line, tag); };
    std::size_t index = 0;
    const auto translate = [&](std::string_view line) {
        if (outcome.Result != RESULT_SUCCESS)
            return;
        const ResultCode result = TranslateJobLine(converter, line, static_cast<std::uint32_t>(index), sink);
        if (result != RESULT_SUCCESS)
            outcome = FaultOf(converter, result, index);
        ++index;
    };
    LineSplitter splitter;
    const bool read = ReadBlocks(
        fd,
        [&](std::string_view block) {
            splitter.Feed(block, translate);
            return outcome.Result == RESULT_SUCCESS;
        },
        reason);
    if (read)
        splitter.Finish(translate);
    return read;
}

int Translate(const TranslateArgs& parsed)
{
    // The user's locale, as in the window; the settings file's one float
    // reads under any.
    std::setlocale(LC_ALL, "");
    TGCodeConverter converter;
    JobSettings settings;
    if (!LoadJobSettings(parsed.SettingsPath, parsed.MachineZeroKnown, settings))
        return ExitFailed;
    settings.ApplyTo(converter.Param);
    const std::optional<JobStartSteps> start = StartStepsOf(parsed.Start, converter.Param);
    if (!start) {
        std::cerr << "ERROR: --start lies outside the device's step range\n";
        return ExitFailed;
    }
    converter.StartJob(*start);

    const bool standardInput = parsed.Input == "-";
    const int fd = standardInput ? STDIN_FILENO : open(parsed.Input.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::cerr << "ERROR: Cannot open " << parsed.Input << ": " << std::strerror(errno) << '\n';
        return ExitFailed;
    }
    RowBuffer rows;
    TranslateOutcome outcome;
    int reason = 0;
    const bool read = TranslateInput(fd, converter, rows, outcome, reason);
    if (!standardInput)
        close(fd);
    if (!read) {
        std::cerr << "ERROR: Cannot read " << (standardInput ? "standard input" : parsed.Input) << ": "
                  << std::strerror(reason) << '\n';
        return ExitFailed;
    }
    if (outcome.Result != RESULT_SUCCESS) {
        std::cerr << TranslateErrorText(outcome) << '\n';
        return ExitFailed;
    }
    if (!rows.WriteTo(STDOUT_FILENO)) {
        std::cerr << "ERROR: cannot write the output: " << std::strerror(errno) << '\n';
        return ExitFailed;
    }
    PrintNotes(std::cerr, converter.Report().Texts());
    return 0;
}

} // namespace

int RunTranslateCommand(const std::vector<std::string>& args)
{
    TranslateArgs parsed;
    try {
        parsed = ParseArgs(args);
    } catch (const UsageError& error) {
        std::cerr << "vx7cli: " << error.what() << '\n' << UsageLine << "'vx7cli translate --help' explains it.\n";
        return ExitUsage;
    }
    if (parsed.Help) {
        PrintHelp();
        return 0;
    }
    try {
        return Translate(parsed);
    } catch (const std::bad_alloc&) {
        std::cerr << "ERROR: out of memory\n";
        return ExitFailed;
    }
}
