// "vx7cli estimate": what a G-code job will do, without a device: its lines,
// the extents and length of its path and its run time, as name=value lines,
// from the preview the window shows before RUN.
#include "CliArguments.h"
#include "CliCommands.h"
#include "DecimalText.h"
#include "JobSettings.h"
#include "NoteLines.h"
#include "StartOption.h"

#include "GCodeFileLoader.h"
#include "JobPreview.h"

#include <clocale>
#include <iostream>
#include <new>
#include <unistd.h>

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

constexpr const char* UsageLine =
    "usage: vx7cli estimate [--settings FILE] [--baud B] [--start X,Y,Z] [--machine-zero-known] FILE|-\n";

void PrintHelp()
{
    std::cout << UsageLine
              << "\n"
                 "Translates the G-code FILE (standard input for -) as the controller's RUN does and prints\n"
                 "what the job will do, without a device, as name=value lines:\n"
                 "  lines, device_lines              G-code lines; rows of the device listing\n"
                 "  x_min, x_max, y_min, ... z_max   extents of the path in the settings' length unit\n"
                 "  path_length                      the length travelled, in the same unit\n"
                 "  time_s                           the estimated run time in seconds, program stops not\n"
                 "                                   waited for\n"
                 "The job starts at machine position 0 (or --start), with the settings' four device speeds, and is\n"
                 "streamed one line per status read as the controller does; short moves then wait for the\n"
                 "serial line.\n"
                 "  --settings FILE   machine settings from FILE (vx7settings.ini form), which must exist\n"
                 "  --baud B          the serial line's baud rate (default 115200)\n"
                 "  --start X,Y,Z     where the machine stands when the job starts, in machine coordinates\n"
                 "                    and the settings' length unit (default 0,0,0)\n"
                 "  --machine-zero-known  the device's counters are machine coordinates (the machine was\n"
                 "                    homed): G53, G28, G30, G28.1 and G30.1 may use them, and a job that\n"
                 "                    leaves the travel of an axis with X.Travel=1 (and so on) is refused\n"
                 "What the job passes over is printed on standard error as lines beginning \"note: \".\n"
                 "Without --settings the settings are the window's: vx7settings.ini beside this program,\n"
                 "with the window's defaults for a missing file or key.\n"
                 "Exit status: 0 estimated, 1 a file could not be read or a line did not translate, 2 bad usage.\n";
}

struct EstimateArgs {
    std::string SettingsPath;
    std::string Input;
    std::uint32_t Baud = 115200;
    std::array<double, 3> Start{};
    bool MachineZeroKnown = false;
    bool Help = false;
};

EstimateArgs ParseArgs(const std::vector<std::string>& args)
{
    EstimateArgs parsed;
    bool haveInput = false;
    bool haveStart = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help") {
            parsed.Help = true;
        } else if (word == "--machine-zero-known") {
            parsed.MachineZeroKnown = true;
        } else if (word == "--start") {
            if (i + 1 == args.size() || haveStart)
                throw UsageError("--start takes one X,Y,Z");
            parsed.Start = ParseStartOption(args[++i]);
            haveStart = true;
        } else if (word == "--settings" || word == "--baud") {
            if (i + 1 == args.size())
                throw UsageError(word + " needs a value");
            const std::string& value = args[++i];
            if (word == "--baud" && !value.empty() && value[0] == '-')
                throw UsageError("--baud takes a number from 0");
            if (word == "--baud")
                parsed.Baud = ArgUInt32(value);
            else if (parsed.SettingsPath.empty())
                parsed.SettingsPath = value;
            else
                throw UsageError("--settings needs one file");
        } else if (word.size() > 1 && word[0] == '-') {
            throw UsageError("unknown option " + word);
        } else if (haveInput) {
            throw UsageError("one G-code file only");
        } else {
            parsed.Input = word;
            haveInput = true;
        }
    }
    if (!parsed.Help && !haveInput)
        throw UsageError("no G-code file given");
    return parsed;
}

// '.' whatever the locale: the output is read by scripts.
std::string Fixed(double value, int decimals)
{
    return FixedText(value, decimals, '.');
}

void PrintFacts(const JobFacts& facts)
{
    std::cout << "lines=" << facts.Lines << '\n'
              << "device_lines=" << facts.DeviceLines << '\n'
              << "x_min=" << Fixed(facts.XMin, 4) << '\n'
              << "x_max=" << Fixed(facts.XMax, 4) << '\n'
              << "y_min=" << Fixed(facts.YMin, 4) << '\n'
              << "y_max=" << Fixed(facts.YMax, 4) << '\n'
              << "z_min=" << Fixed(facts.ZMin, 4) << '\n'
              << "z_max=" << Fixed(facts.ZMax, 4) << '\n'
              << "path_length=" << Fixed(facts.PathLength, 4) << '\n'
              << "time_s=" << Fixed(facts.Seconds, 3) << '\n';
}

int Estimate(const EstimateArgs& args)
{
    // The user's locale, as in the window; the settings file's one float
    // reads under any.
    std::setlocale(LC_ALL, "");
    JobSettings settings;
    if (!LoadJobSettings(args.SettingsPath, args.MachineZeroKnown, settings))
        return ExitFailed;
    PreviewInput input;
    settings.ApplyTo(input.Param);
    const std::optional<JobStartSteps> start = StartStepsOf(args.Start, input.Param);
    if (!start) {
        std::cerr << "ERROR: --start lies outside the device's step range\n";
        return ExitFailed;
    }
    input.StartSteps = *start;
    input.Speeds = settings.Machine.Device;
    input.Travel = settings.Travel();
    input.Baud = args.Baud;
    // Nothing is drawn: the facts need no points kept.
    input.MaxPoints = 0;
    LineStore gcode;
    std::string error;
    const bool read = args.Input == "-" ? LoadGCodeFromDescriptor(STDIN_FILENO, "standard input", gcode, error)
                                        : LoadGCodeFile(args.Input, gcode, error);
    if (!read) {
        std::cerr << "ERROR: " << error << '\n';
        return ExitFailed;
    }
    const JobPreview preview = PreviewJob(gcode, input);
    if (preview.Status != PreviewStatus::Planned) {
        std::cerr << preview.Error << '\n';
        return ExitFailed;
    }
    PrintFacts(preview.Facts);
    PrintNotes(std::cerr, preview.Notes);
    return std::cout.flush() ? 0 : ExitFailed;
}

} // namespace

int RunEstimateCommand(const std::vector<std::string>& args)
{
    EstimateArgs parsed;
    try {
        parsed = ParseArgs(args);
    } catch (const UsageError& error) {
        std::cerr << "vx7cli: " << error.what() << '\n' << UsageLine << "'vx7cli estimate --help' explains it.\n";
        return ExitUsage;
    }
    if (parsed.Help) {
        PrintHelp();
        return 0;
    }
    try {
        return Estimate(parsed);
    } catch (const std::bad_alloc&) {
        std::cerr << "ERROR: out of memory\n";
        return ExitFailed;
    }
}
