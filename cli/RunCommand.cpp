// "vx7cli run": translates a G-code file as the controller's RUN does and
// streams it through the controller's engine, with a progress bar and
// Ctrl-C as STOP.
#include "CliArguments.h"
#include "CliCommands.h"
#include "DeviceConnection.h"
#include "DeviceStartUp.h"
#include "EngineThread.h"
#include "GCodeFileLoader.h"
#include "MachineSettingsFile.h"
#include "TerminalEngineHost.h"
#include "TranslateJob.h"
#include "UnitVX7.h"

#include <clocale>
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <unistd.h>

namespace {

enum ExitStatus {
    ExitDone = 0,
    ExitFailed = 1,
    ExitUsage = 2,
    ExitDeviceError = 3,
    ExitLineLost = 4,
    ExitInputEnded = 5,
    ExitInterrupted = 130,
};

constexpr const char* UsageLine =
    "usage: vx7cli run [--port N | --device PATH] [--baud B] [--timeout MS] [--settings FILE] [--skip-stops] FILE\n";

// Set by the signal handler, read by the main loop.
volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void OnInterrupt(int)
{
    interruptRequested = 1;
}

struct RunArgs {
    CliInvocation connection;
    std::string settingsPath;
    std::string file;
    StopAnswer stops = StopAnswer::FromInput;
};

// The connection options are vx7cli's global ones, accepted after "run".
RunArgs ParseRunArgs(const std::vector<std::string>& args)
{
    RunArgs parsed;
    std::vector<std::string> connection;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool takesValue = word == "--port" || word == "--device" || word == "--baud" || word == "--timeout";
        if (word == "--settings") {
            if (i + 1 == args.size() || !parsed.settingsPath.empty())
                throw UsageError("--settings needs one file");
            parsed.settingsPath = args[++i];
        } else if (word == "--skip-stops") {
            parsed.stops = StopAnswer::Skip;
        } else if (takesValue || word == "--help") {
            connection.push_back(word);
            if (takesValue && i + 1 < args.size())
                connection.push_back(args[++i]);
        } else if (word.size() > 1 && word[0] == '-') {
            throw UsageError("unknown option " + word);
        } else if (haveFile) {
            throw UsageError("one G-code file only");
        } else {
            parsed.file = word;
            haveFile = true;
        }
    }
    parsed.connection = ParseInvocation(connection);
    if (!parsed.connection.help && !haveFile)
        throw UsageError("no G-code file given");
    return parsed;
}

void PrintHelp()
{
    std::cout << UsageLine
              << "\n"
                 "Translates FILE as the controller's RUN does, connects (COM1 unless told otherwise),\n"
                 "initialises the device with the settings' speeds and streams the job into its FIFO.\n"
                 "  --settings FILE   machine settings from FILE (vx7settings.ini form), which must exist;\n"
                 "                    without it the window's: vx7settings.ini beside this program, with the\n"
                 "                    window's defaults for a missing file or key. The device gets the\n"
                 "                    settings' four speeds (Vmax, Vmin, Accel, Decel), as at the window's\n"
                 "                    connection, and the job is translated with the same settings.\n"
                 "  --skip-stops      go on at program stops (M0, M6) instead of waiting; each is printed\n"
                 "At a program stop the job waits, once the device has finished every line before it,\n"
                 "until a line (Enter) comes on standard input. Ctrl-C stops the job with a soft stop.\n"
                 "The last line printed says why the job ended.\n"
                 "Exit status: 0 the device finished the last line, 1 translation or connection failed,\n"
                 "2 bad usage, 3 the device raised its error bit, 4 a line or status read was lost,\n"
                 "5 standard input ended at a program stop, 130 stopped by Ctrl-C.\n";
}

// The translated job; false (message printed) when it cannot be had.
bool PrepareJob(const RunArgs& args, LineStore& gcode, JobListing& job, DeviceSpeeds& speeds)
{
    MachineSettings settings;
    std::string error;
    if (!LoadCommandSettings(args.settingsPath, settings, error)) {
        std::cerr << error << '\n';
        return false;
    }
    // One set of settings for the device and the translation, as in the window.
    speeds = settings.Device;
    TGCodeConverter converter;
    settings.ApplyTo(converter.Param);
    if (!LoadGCodeFile(args.file, gcode, error)) {
        std::cerr << "ERROR: " << error << '\n';
        return false;
    }
    const TranslateOutcome outcome = TranslateJob(converter, gcode, job);
    if (outcome.Result != RESULT_SUCCESS) {
        std::cerr << TranslateErrorText(outcome) << '\n';
        return false;
    }
    return true;
}

bool OpenDevice(const RunArgs& args, const DeviceSpeeds& speeds, TPortHandle& port)
{
    if (Connect(args.connection, port) != RESULT_SUCCESS)
        return false;
    if (InitialiseDevice(port, speeds) != RESULT_SUCCESS) {
        std::cout << "Initialzing VX7 failed!\n";
        return false;
    }
    return true;
}

void SetInterruptSignals(bool blocked)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &signals, nullptr);
}

struct StreamResult {
    JobEnd End = JobEnd::LineLost;
    std::string Text;
};

// Ctrl-C reaches the main thread only: the engine thread starts with the
// signals blocked, so no exchange of its own is cut short by them.
StreamResult StreamJob(TPortHandle port, std::size_t gcodeLineCount, ProgressBar& progress, TerminalEngineHost& host)
{
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    TEngineThread engine(host, port);
    engine.StopRequest = false;
    engine.RunMode = 0;
    SetInterruptSignals(true);
    engine.Start();
    SetInterruptSignals(false);
    host.Serve(engine, interruptRequested);
    engine.Join();
    // The stop path soft-stops only a device that still moves; one that
    // stood still at that moment may hold queued lines that would run on.
    if (host.SoftStopStillNeeded(engine))
        SoftStop(port);
    const StreamResult result{host.Outcome(engine), host.EndText(engine)};
    // Lines after the last move (M2, comments) are never reported; the
    // finished job shows them done.
    if (result.End == JobEnd::Done)
        progress.Set(static_cast<std::uint32_t>(gcodeLineCount), gcodeLineCount, 100.0, host.Elapsed());
    progress.Finish();
    return result;
}

int Report(JobEnd end, const TerminalEngineHost& host, const ProgressBar& progress)
{
    const std::string where = " (Line #" + std::to_string(static_cast<std::uint32_t>(host.LastActs().CurrentLine) + 1) + ")";
    switch (end) {
    case JobEnd::Done:
        std::cout << "Done: " << progress.Summary() << '\n';
        return ExitDone;
    case JobEnd::DeviceError:
        std::cout << "Ended: " << progress.Summary() << '\n';
        std::cerr << "ERROR: the device raised its error bit" << where << '\n';
        return ExitDeviceError;
    case JobEnd::Interrupted:
        std::cout << "Stopped: " << progress.Summary() << '\n';
        return ExitInterrupted;
    case JobEnd::InputEnded:
        std::cout << "Stopped: " << progress.Summary() << '\n';
        std::cerr << "ERROR: standard input ended at a program stop\n";
        return ExitInputEnded;
    case JobEnd::LineLost:
        break;
    }
    std::cout << "Ended: " << progress.Summary() << '\n';
    std::cerr << "ERROR: the job ended before the device finished it: an exchange failed"
              << (host.JobStarted() ? where : std::string()) << '\n';
    return ExitLineLost;
}

int Run(const RunArgs& args)
{
    // The user's locale, as in the window; the settings file's one float
    // reads under any.
    std::setlocale(LC_ALL, "");
    LineStore gcode;
    JobListing job;
    DeviceSpeeds speeds;
    if (!PrepareJob(args, gcode, job, speeds))
        return ExitFailed;
    if (job.Empty()) {
        std::cout << "No device lines: nothing to send.\n";
        return ExitDone;
    }
    TPortHandle port = INVALID_PORT_HANDLE;
    if (!OpenDevice(args, speeds, port)) {
        CloseComPort(port);
        return ExitFailed;
    }
    ProgressBar progress(stderr, isatty(STDERR_FILENO) != 0);
    OperatorInput input(STDIN_FILENO);
    TerminalEngineHost host(gcode.Count(), job, progress, args.stops, input);
    const StreamResult result = StreamJob(port, gcode.Count(), progress, host);
    CloseComPort(port);
    const int status = Report(result.End, host, progress);
    // Last, after any error line: why the job ended.
    std::cerr.flush();
    std::cout << result.Text << std::endl;
    return status;
}

} // namespace

int RunJobCommand(const std::vector<std::string>& args)
{
    RunArgs parsed;
    try {
        parsed = ParseRunArgs(args);
    } catch (const UsageError& error) {
        std::cerr << "vx7cli: " << error.what() << '\n' << UsageLine;
        return ExitUsage;
    }
    if (parsed.connection.help) {
        PrintHelp();
        return ExitDone;
    }
    return Run(parsed);
}
