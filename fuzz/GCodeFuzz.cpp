// The G-code line parser and the converter on whole listings. The input is
// cut into lines by the file loader's splitter (in one block and in small
// ones, which must agree); under both decimal separators the listing is
// translated as a job and line by line from two start positions, with the
// converter's promises checked on every line, and each line is parsed
// alone, where the single-scan parse must agree with the cutting parse.
#include "LineSplitter.h"
#include "LineStore.h"
#include "LiteralParse.h"
#include "MachineSettings.h"
#include "TranslateJob.h"
#include "UnitVX7.h"
#include "uVX7Converter.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The job's own start, and one away from it on every axis with odd and
// even step counts, so that rounding which leans on the start shows.
constexpr JobStartSteps HomeStart{0, 0, 0};
constexpr JobStartSteps OtherStart{12345, -6789, 1000};

void Fail(const char* what, std::string_view line)
{
    std::fprintf(stderr, "%s: '%.*s'\n", what, static_cast<int>(line.size()), line.data());
    std::abort();
}

// The lines of data, handed to the splitter in blocks of the given size.
LineStore SplitLines(std::string_view data, std::size_t block)
{
    LineStore lines;
    LineSplitter splitter;
    const auto append = [&lines](std::string_view line) { lines.Append(line); };
    for (std::size_t at = 0; at < data.size(); at += block)
        splitter.Feed(data.substr(at, block), append);
    splitter.Finish(append);
    return lines;
}

bool SameLines(const LineStore& a, const LineStore& b)
{
    if (a.Count() != b.Count())
        return false;
    for (std::size_t i = 0; i < a.Count(); ++i) {
        if (a.Line(i) != b.Line(i))
            return false;
    }
    return true;
}

// FNV-1a: whole listings are compared without keeping their lines.
class Digest {
public:
    void Add(std::string_view text)
    {
        for (const char c : text)
            Byte(static_cast<unsigned char>(c));
        // A separator, so that "ab"+"c" and "a"+"bc" differ.
        Byte(0xFF);
    }
    void Add(std::uint64_t n)
    {
        for (int k = 0; k < 8; ++k)
            Byte(static_cast<unsigned char>(n >> (8 * k)));
    }
    std::uint64_t Value() const { return value_; }

private:
    void Byte(unsigned char c) { value_ = (value_ ^ c) * 0x100000001B3ull; }
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

bool HasControlChar(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127)
            return true;
    }
    return false;
}

// s50, s51 and the circular words s52..s59; "s5:" is a velocity line.
bool IsMoveLine(std::string_view line)
{
    return line.size() > 3 && line[0] == 's' && line[1] == '5' && line[2] >= '0' && line[2] <= '9' && line[3] == ':';
}

// The cleaned line (upper case, no comments) holds a word that can ask for
// motion.
bool AsksForMotion(std::string_view cleaned)
{
    return cleaned.find_first_of("XYZIJKR") != std::string_view::npos;
}

// Every device line of a converted G-code line must fit its buffer, be safe
// to send and carry its line's tag; a move needs a word that asked for it.
void CheckOutput(const TGCodeConverter& converter, std::uint32_t lineIndex, std::string_view source)
{
    const TOutputLines& output = converter.Output;
    if (output.Count() > TGCodeConverter::MaxLinesPerBlock)
        Fail("too many device lines", source);
    bool moves = false;
    for (std::size_t k = 0; k < output.Count(); ++k) {
        const std::string_view line = output.Line(k);
        if (line.empty() || line.size() > TOutputLines::MaxLineLength || !RequestTextIsSafe(line))
            Fail("bad device line", source);
        if (output.Tag(k) != lineIndex)
            Fail("device line tagged with another G-code line", source);
        moves = moves || IsMoveLine(line);
    }
    if (moves && !AsksForMotion(converter.Line.Text))
        Fail("a move from a line without X, Y, Z, I, J, K or R", source);
}

// A refusal is shown to the user as it is; a line that went through was
// refused for nothing.
void CheckRefusal(const TGCodeConverter& converter, ResultCode result, std::string_view source)
{
    const std::string& refusal = converter.Refusal();
    if (result == RESULT_SUCCESS && !refusal.empty())
        Fail("a refusal on a line that went through", source);
    if (HasControlChar(refusal))
        Fail("control character in a refusal", source);
}

std::vector<std::string> ReportTexts(const TGCodeConverter& converter)
{
    try {
        std::vector<std::string> texts = converter.Report().Texts();
        for (const std::string& text : texts)
            if (text.empty() || HasControlChar(text))
                Fail("bad note text", text);
        return texts;
    } catch (const std::exception& e) {
        Fail("the report's texts threw", e.what());
    }
    return {};
}

// What one line did, with the digest of all the lines up to it.
struct LineTrace {
    ResultCode Result;
    bool StartDependent;
    std::uint64_t SoFar;
};

struct JobTrace {
    std::vector<LineTrace> Lines;
    // The device lines of the lines that went through, as a job holds them.
    std::uint64_t DeviceLines = 0;
    std::vector<std::string> Notes;
};

// The machine as a fresh window has it (settings defaults, with a rapid
// rate so that rapid and feed moves switch speeds, G55 set, stored G28 and
// G30 positions and a machine reference, so that G53 and G28 move), or the
// converter's bare defaults without a reference.
void Prepare(TGCodeConverter& converter, char decimalSep, bool settingsDefaults)
{
    converter.Line.DecimalSep = decimalSep;
    if (settingsDefaults) {
        MachineSettings defaults;
        defaults.UnitsPerStep = 0.001;
        defaults.RapidRate = 40;
        defaults.Coordinates.Fixture[1] = {1234, -567, 89};
        defaults.Coordinates.FixtureSet = 0b11;
        defaults.Coordinates.Stored = {AxisSteps{100, 200, 300}, AxisSteps{-5000, 0, 7}};
        defaults.ApplyTo(converter.Param);
        converter.Param.ReferenceKnown = {true, true, true};
    }
}

// The whole listing as a job: all or nothing.
TranslateOutcome TranslateAsJob(const LineStore& lines, char decimalSep, bool settingsDefaults, JobTrace& trace)
{
    TGCodeConverter converter;
    Prepare(converter, decimalSep, settingsDefaults);
    JobListing job;
    const TranslateOutcome outcome = TranslateJob(converter, lines, job, HomeStart);
    if (outcome.Result != RESULT_SUCCESS && (!job.Empty() || outcome.LineIndex >= lines.Count()))
        Fail("faulty job kept lines", TranslateErrorText(outcome));
    Digest digest;
    for (std::size_t k = 0; k < job.Count(); ++k) {
        digest.Add(job.Tag(k));
        digest.Add(job.Line(k));
    }
    trace.DeviceLines = digest.Value();
    trace.Notes = ReportTexts(converter);
    return outcome;
}

// Every line in turn, going on after faults as the converter's state model
// allows, with the converter's promises checked on each.
void ConvertEachLine(const LineStore& lines, char decimalSep, bool settingsDefaults, const JobStartSteps& start,
                     JobTrace& trace)
{
    TGCodeConverter converter;
    Prepare(converter, decimalSep, settingsDefaults);
    converter.StartJob(start);
    trace.Lines.clear();
    Digest soFar;
    Digest deviceLines;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::string_view source = lines.Line(i);
        const auto index = static_cast<std::uint32_t>(i);
        const bool ended = converter.ProgramEnded();
        const ResultCode result = converter.ConvertLine(source, index);
        if (ended && (result != RESULT_SUCCESS || converter.Output.Count() != 0 || !converter.ProgramEnded()))
            Fail("a line after the program end did something", source);
        CheckRefusal(converter, result, source);
        soFar.Add(static_cast<std::uint64_t>(result));
        soFar.Add(converter.Refusal());
        if (result == RESULT_SUCCESS) {
            CheckOutput(converter, index, source);
            for (std::size_t k = 0; k < converter.Output.Count(); ++k) {
                soFar.Add(converter.Output.Line(k));
                deviceLines.Add(converter.Output.Tag(k));
                deviceLines.Add(converter.Output.Line(k));
            }
        }
        trace.Lines.push_back({result, converter.StartDependent(), soFar.Value()});
    }
    trace.DeviceLines = deviceLines.Value();
    trace.Notes = ReportTexts(converter);
}

bool Skipped(ResultCode result)
{
    return result == RESULT_SUCCESS || result == ERR_LINE_EMPTY || result == ERR_GCODELIST_EMPTY;
}

// The job and the line-by-line pass from the same start are two
// translations of the same lines: they must agree up to the job's fault.
void CompareWithJob(const TranslateOutcome& outcome, const JobTrace& job, const JobTrace& each, const LineStore& lines)
{
    std::size_t fault = 0;
    while (fault < each.Lines.size() && Skipped(each.Lines[fault].Result))
        ++fault;
    if (fault == each.Lines.size()) {
        const bool dependent = !each.Lines.empty() && each.Lines.back().StartDependent;
        if (outcome.Result != RESULT_SUCCESS || outcome.StartDependent != dependent)
            Fail("the job and its lines end differently", TranslateErrorText(outcome));
        if (job.DeviceLines != each.DeviceLines || job.Notes != each.Notes)
            Fail("the same job translated twice differs", TranslateErrorText(outcome));
        return;
    }
    const LineTrace& line = each.Lines[fault];
    if (outcome.Result != line.Result || outcome.LineIndex != fault || outcome.StartDependent != line.StartDependent)
        Fail("the job stops at another fault than its lines", lines.Line(fault));
}

// Lines that took nothing from the start position translate the same from
// any start: the promise behind StartDependent().
void CompareStarts(const JobTrace& home, const JobTrace& other, const LineStore& lines)
{
    for (std::size_t i = 0; i < home.Lines.size() && !home.Lines[i].StartDependent; ++i) {
        if (other.Lines[i].StartDependent || other.Lines[i].SoFar != home.Lines[i].SoFar)
            Fail("a line that does not depend on the start differs from another start", lines.Line(i));
    }
}

void ParseEachLine(const LineStore& lines, char decimalSep)
{
    TGCodeLine fast;
    TGCodeLine literal;
    fast.DecimalSep = literal.DecimalSep = decimalSep;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::string line(lines.Line(i));
        if (FastParse(fast, line) != LiteralParse(literal, line))
            Fail("single scan and cutting parse differ", line);
        // The lists as the parse left them, also after a fault.
        for (std::size_t k = 0; k < fast.Params.Count(); ++k) {
            double value = 0;
            fast.ReadParamAt(k, value, false);
        }
        for (std::size_t k = 0; k < fast.GCodes.Count(); ++k)
            CodeNumberOf(fast.GCodes[k].Text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The loader's 1 MiB read buffer is left out: under ASan its mmap
    // per input would cost more than all the parsing.
    const LineStore lines = SplitLines(text, text.size() + 1);
    if (!SameLines(lines, SplitLines(text, 7)))
        Fail("the splitter cuts differently in blocks", text);
    JobTrace job, home, other;
    for (const char sep : {'.', ','}) {
        // One machine per separator: the comma under the window's defaults.
        const bool settingsDefaults = sep == ',';
        const TranslateOutcome outcome = TranslateAsJob(lines, sep, settingsDefaults, job);
        ConvertEachLine(lines, sep, settingsDefaults, HomeStart, home);
        CompareWithJob(outcome, job, home, lines);
        ConvertEachLine(lines, sep, settingsDefaults, OtherStart, other);
        CompareStarts(home, other, lines);
        ParseEachLine(lines, sep);
    }
    return 0;
}
