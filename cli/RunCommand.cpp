// "vx7cli run": translates a G-code file as the controller's RUN does and
// streams it through the controller's engine, with a progress bar and
// Ctrl-C as STOP; or runs it from a line, after an approach to where the
// job stands there; or resumes the job the job state file names. Every
// job keeps that file up to date.
#include "CliArguments.h"
#include "CliCommands.h"
#include "CoordinateChangeLog.h"
#include "CoordinateSettings.h"
#include "DecimalText.h"
#include "DeviceConnection.h"
#include "DeviceStartUp.h"
#include "EngineThread.h"
#include "GCodeFileLoader.h"
#include "JobResume.h"
#include "JobSettings.h"
#include "JobStateRecorder.h"
#include "NoteLines.h"
#include "RunFromLine.h"
#include "StopSignal.h"
#include "TerminalEngineHost.h"
#include "TerminalMachine.h"
#include "TerminalQuestion.h"
#include "ToolProbe.h"
#include "TranslateJob.h"
#include "UnitVX7.h"

#include <array>
#include <charconv>
#include <clocale>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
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
    "usage: vx7cli run [--port N | --device PATH] [--baud B] [--timeout MS] [--settings FILE] [--skip-stops]\n"
    "                  [--from-line N] [--machine-zero-known | --unchecked] FILE\n"
    "       vx7cli run --resume [--settings FILE] [--port N | --device PATH] [--baud B] [--timeout MS]\n"
    "                  [--skip-stops] [--machine-zero-known | --unchecked]\n";

struct RunArgs {
    CliInvocation connection;
    std::string settingsPath;
    std::string file;
    StopAnswer stops = StopAnswer::FromInput;
    // 1-based, as the error messages count.
    std::optional<std::uint32_t> fromLine;
    bool machineZeroKnown = false;
    bool unchecked = false;
    // The job and its line come from the job state file.
    bool resume = false;
};

std::uint32_t LineNumberArg(const std::string& text)
{
    std::uint32_t line = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, line);
    if (text.empty() || error != std::errc() || stop != end || line == 0)
        throw UsageError("--from-line takes one line number from 1");
    return line;
}

// The connection options are vx7cli's global ones, accepted after "run".
RunArgs ParseRunArgs(const std::vector<std::string>& args)
{
    RunArgs parsed;
    std::vector<std::string> connection;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (TakeCommonOption(args, i, connection, parsed.settingsPath))
            continue;
        if (word == "--from-line") {
            if (i + 1 == args.size() || parsed.fromLine)
                throw UsageError("--from-line takes one line number from 1");
            parsed.fromLine = LineNumberArg(args[++i]);
        } else if (word == "--skip-stops") {
            parsed.stops = StopAnswer::Skip;
        } else if (word == "--machine-zero-known") {
            parsed.machineZeroKnown = true;
        } else if (word == "--unchecked") {
            parsed.unchecked = true;
        } else if (word == "--resume") {
            parsed.resume = true;
        } else if (word.size() > 1 && word[0] == '-') {
            throw UsageError("unknown option " + word);
        } else if (haveFile) {
            throw UsageError("one G-code file only");
        } else {
            parsed.file = word;
            haveFile = true;
        }
    }
    if (parsed.machineZeroKnown && parsed.unchecked)
        throw UsageError("--machine-zero-known and --unchecked exclude each other");
    if (parsed.resume && (haveFile || parsed.fromLine))
        throw UsageError("--resume takes the job and its line from the job state: "
                         "no FILE, no --from-line");
    parsed.connection = ParseInvocation(connection);
    if (!parsed.connection.help && !haveFile && !parsed.resume)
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
                 "  --from-line N     run the job from G-code line N (1-based, as in \"(Line #N)\"): the\n"
                 "                    whole job is translated as RUN does; the device gets the speeds in\n"
                 "                    force at line N and an approach from above (up, across, down) to\n"
                 "                    where the job stands before that line, then the job from line N on.\n"
                 "                    Relative moves before the line count from where the machine stands\n"
                 "                    when the run starts. The approach is printed before it goes out;\n"
                 "                    a line after the job's last motion is refused and nothing is sent.\n"
                 "  --machine-zero-known  the device's counters are machine coordinates (the machine was\n"
                 "                    homed): G53, G28, G30, G28.1 and G30.1 may use them, and every move is\n"
                 "                    checked against the travel of the axes with X.Travel=1 (and so on)\n"
                 "  --unchecked       run a job on a machine whose settings check the travel although it\n"
                 "                    has no reference, without the check\n"
                 "The job starts where the device stands: one whose lines depend on that (an arc or a\n"
                 "drilling cycle before the first absolute word on its axes) is translated again from the\n"
                 "device's position before anything of it is sent. What the job passes over (spindle,\n"
                 "coolant, ...) is printed on standard error as lines beginning \"note: \".\n"
                 "With a travel set (section Machine) a job is refused unless the machine zero is known or\n"
                 "--unchecked is given; a job that leaves the travel is refused before anything is sent.\n"
                 "Work offsets come from the settings file (section Fixtures). What the job's G10, G5x,\n"
                 "G28.1 and G30.1 change is saved there once the device has run past their lines.\n"
                 "Every job keeps vx7job.state, beside the settings file, up to date: the job file and its\n"
                 "SHA-256, the last line the device confirmed and the job's state there; written at the start,\n"
                 "at least every 2 s, at every stop and at the end.\n"
                 "  --resume          goes on with the unfinished job that vx7job.state names (after a power\n"
                 "                    cut, a crash or a stop), from the line the device last confirmed, as\n"
                 "                    --from-line does, once the answer to its question on standard input\n"
                 "                    is y. Refused (exit 1, with the reason) when the job finished, its file\n"
                 "                    changed or is missing, or the state file is damaged or missing. A job\n"
                 "                    that ran on a homed machine needs it homed again (--machine-zero-known).\n"
                 "With ToolChange.Probe=1 and the park in force (section Machine, --machine-zero-known), going\n"
                 "on from a tool change measures the new tool on the plate at Plate.X, Plate.Y, saves the work Z\n"
                 "of the touch and runs the job on from the next line, as --from-line does.\n"
                 "At a program stop the job waits, once the device has finished every line before it,\n"
                 "until a line (Enter) comes on standard input. Ctrl-C stops the job with a soft stop.\n"
                 "The last line printed says why the job ended.\n"
                 "Exit status: 0 the device finished the last line, 1 translation or connection failed,\n"
                 "the start line was refused, the job could not be resumed or the job's work offsets could\n"
                 "not be saved, 2 bad usage, 3 the device raised its error bit, 4 a line\n"
                 "or status read was lost, 5 standard input ended at a program stop, 130 stopped by Ctrl-C.\n";
}

using StepPosition = std::array<std::int32_t, 3>;

struct PreparedJob {
    LineStore GCode;
    JobListing Listing;
    JobSettings Settings;
    // Where the translation started, and what it said.
    StepPosition Start{};
    TranslateOutcome Outcome;
    std::vector<std::string> Notes;
    std::vector<CoordinateChange> Changes;
    // The converter's after the whole job: G20/G21 change them.
    double UnitsPerStep = 1.0;
    bool Inch = false;
    // The job the job state file names, when it is resumed: its start goes
    // over the settings.
    std::optional<JobState> Resumed;
    // The file as loaded, when it could be read again for it.
    std::optional<FileFingerprint> Fingerprint;
    // The converter as the translation began.
    TGCodeParam StartParam;
    char DecimalSep = '.';
};

// The job translated from `start` with the settings, as RUN does.
void Translate(PreparedJob& job, const StepPosition& start)
{
    TGCodeConverter converter;
    job.Settings.ApplyTo(converter.Param);
    if (job.Resumed)
        RestoreJobStart(converter.Param, *job.Resumed);
    job.StartParam = converter.Param;
    job.DecimalSep = converter.Line.DecimalSep;
    job.Start = start;
    job.Outcome = TranslateJob(converter, job.GCode, job.Listing, start);
    job.Notes = converter.Report().Texts();
    job.Changes = converter.CoordinateChanges();
    job.UnitsPerStep = converter.Param.UnitsPerStep();
    job.Inch = converter.Param.LengthUnit() != 0;
}

// The unfinished job of the job state file beside the settings; false
// (the reason printed) when it cannot be resumed.
bool TakeResumedJob(const RunArgs& args, PreparedJob& job)
{
    const std::string statePath = JobStatePath(job.Settings.Path);
    JobStateRead read = ReadJobState(statePath);
    std::string refusal = ResumeRefusal(read, statePath, job.Settings.Path);
    if (refusal.empty()) {
        const bool known = args.machineZeroKnown;
        refusal = ReferenceRefusal(read.State, {known, known, known});
        if (!refusal.empty())
            refusal += " (vx7cli home, then --machine-zero-known)";
    }
    if (!refusal.empty()) {
        std::cerr << "ERROR: " << refusal << '\n';
        return false;
    }
    job.Resumed = std::move(read.State);
    return true;
}

// The resumed job as it ran: the same file, translated from its origin to
// the same state at its line; false (the reason printed) when not.
bool TranslatesAsItRan(const PreparedJob& job)
{
    std::string mismatch;
    if (job.Fingerprint != job.Resumed->Job)
        mismatch = "its file changed while it was read";
    else if (job.Outcome.Result != RESULT_SUCCESS)
        mismatch = TranslateErrorText(job.Outcome);
    else
        mismatch = ResumeMismatch(*job.Resumed, job.StartParam, job.DecimalSep, job.GCode);
    if (mismatch.empty())
        return true;
    std::cerr << "ERROR: the job cannot be resumed: " << mismatch << '\n';
    return false;
}

// The job translated from machine position 0, or a resumed one from its
// origin; false (message printed) when it cannot be had wherever the
// machine stands.
bool PrepareJob(const RunArgs& args, PreparedJob& job)
{
    if (!LoadJobSettings(args.settingsPath, args.machineZeroKnown, job.Settings))
        return false;
    if (args.resume && !TakeResumedJob(args, job))
        return false;
    const std::string file = job.Resumed ? job.Resumed->JobPath : args.file;
    std::string error;
    if (!LoadGCodeFile(file, job.GCode, error)) {
        std::cerr << "ERROR: " << error << '\n';
        return false;
    }
    job.Fingerprint = FingerprintFile(file, error);
    if (!job.Fingerprint)
        std::cerr << "WARNING: " << error << ": the job cannot be resumed after a power cut\n";
    if (job.Resumed) {
        Translate(job, job.Resumed->Origin);
        return TranslatesAsItRan(job);
    }
    Translate(job, StepPosition{});
    // A fault that came out of the start position may not be one where the
    // machine stands: that is known once the device is read.
    if (job.Outcome.Result != RESULT_SUCCESS && !job.Outcome.StartDependent) {
        std::cerr << TranslateErrorText(job.Outcome) << '\n';
        return false;
    }
    return true;
}

// The plan of a start at `line` with the machine at `present`, for a job
// whose full run begins at `origin`; nothing (the refusal printed) when
// the line cannot be started at.
std::optional<RunFromLinePlan> PlanStart(const PreparedJob& job, std::uint32_t line, const StepPosition& origin,
                                         const StepPosition& present)
{
    RunFromLineInput input;
    input.GCodeLines = job.GCode.Count();
    input.FromLine = line;
    input.OriginSteps = origin;
    input.PresentSteps = present;
    input.UpIsNegativeSteps = job.UnitsPerStep < 0;
    RunFromLineOutcome outcome = PlanRunFromLine(job.Listing, input);
    if (!outcome.Plan)
        std::cerr << outcome.Error << '\n';
    return std::move(outcome.Plan);
}

// X, Y, Z in steps; nothing (message printed) when the read fails.
std::optional<StepPosition> ReadPosition(TPortHandle port)
{
    DeviceActs acts;
    const ResultCode result = GetActs(port, acts);
    if (result != RESULT_SUCCESS) {
        std::cerr << "ERROR: cannot read where the device stands: " << ResultCodeText(result) << '\n';
        return std::nullopt;
    }
    return StepPosition{acts.PosX, acts.PosY, acts.PosZ};
}

// The whole listing that will stream checked against the travel, from
// where the device stands; false (refusal printed) when a move leaves it.
bool WithinTravel(TPortHandle port, const PreparedJob& job, const JobListing& listing)
{
    const TravelGuard guard = job.Settings.Travel();
    if (!guard.Active())
        return true;
    const std::optional<StepPosition> present = ReadPosition(port);
    if (!present)
        return false;
    const StepPoint start{(*present)[0], (*present)[1], (*present)[2], 0};
    if (const std::optional<std::string> refusal = CheckTravel(listing, start, guard)) {
        std::cerr << "ERROR: " << *refusal << '\n';
        return false;
    }
    return true;
}

void PrintStart(const PreparedJob& job, const RunFromLinePlan& plan)
{
    std::cout << "Run from line " << plan.StartLine + 1 << ": " << job.GCode.Line(plan.StartLine) << '\n'
              << ApproachText(plan, job.UnitsPerStep, LocaleDecimalSep()) << '\n'
              << "(machine coordinates, " << (job.Inch ? "inch" : "mm") << ')' << std::endl;
}

struct ResumedJob {
    JobListing Listing;
    std::uint32_t FirstLine = 0;
    // Where the job's full run begins.
    StepPosition Origin{};
};

// The listing of a run from `line` for the device as it stands; nothing
// (message printed) when its position cannot be read or the plan is
// refused. vx7cli keeps nothing between runs: the job begins where the
// machine stands now, unless the job state says where it began.
std::optional<ResumedJob> ResumeAt(TPortHandle port, const PreparedJob& job, std::uint32_t line,
                                   std::optional<StepPosition> knownOrigin = std::nullopt)
{
    const std::optional<StepPosition> present = ReadPosition(port);
    if (!present)
        return std::nullopt;
    const StepPosition origin = knownOrigin.value_or(job.Resumed ? job.Resumed->Origin : *present);
    const std::optional<RunFromLinePlan> plan = PlanStart(job, line, origin, *present);
    if (!plan)
        return std::nullopt;
    if (job.Resumed)
        std::cout << ResumeSummary(*job.Resumed, job.GCode, job.Settings.Machine.UnitsPerStep,
                                   job.Settings.Machine.LengthUnit != 0, LocaleDecimalSep())
                  << '\n';
    PrintStart(job, *plan);
    return ResumedJob{ResumedListing(job.Listing, *plan), plan->StartLine, origin};
}

// The job's state file, once the job begins, unless the file could not be
// read for its fingerprint.
std::unique_ptr<JobStateRecorder> Recording(const PreparedJob& job, const std::string& file,
                                            const std::optional<ResumedJob>& resumed)
{
    if (!job.Fingerprint)
        return nullptr;
    const std::int32_t firstLine = resumed ? static_cast<std::int32_t>(resumed->FirstLine) : -1;
    return RecordJob(file, *job.Fingerprint, job.Settings.Path, firstLine, job.StartParam, job.DecimalSep, job.GCode);
}

void WarnOfStateWrite(JobStateRecorder& recorder)
{
    if (const std::optional<std::string> error = recorder.TakeWriteError())
        std::cerr << "WARNING: " << *error << '\n';
}

// A job whose device lines came out of its start position is translated
// again from where the device stands, before anything is sent; false
// (message printed) when it does not translate from there.
bool TranslateFromDevice(TPortHandle port, PreparedJob& job)
{
    if (!job.Outcome.StartDependent)
        return true;
    const std::optional<StepPosition> present = ReadPosition(port);
    if (!present)
        return false;
    if (*present != job.Start || job.Outcome.Result != RESULT_SUCCESS)
        Translate(job, *present);
    if (job.Outcome.Result != RESULT_SUCCESS) {
        std::cerr << TranslateErrorText(job.Outcome) << '\n';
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
    // The G-code line the device last reported, and the last one sent.
    std::int64_t Reported = -1;
    std::int64_t LastSent = -1;
};

// Ctrl-C reaches the main thread only: the engine thread starts with the
// signals blocked, so no exchange of its own is cut short by them.
StreamResult StreamJob(TPortHandle port, std::size_t gcodeLineCount, ProgressBar& progress, TerminalEngineHost& host)
{
    CatchStopSignals();

    TEngineThread engine(host, port);
    engine.StopRequest = false;
    engine.RunMode = 0;
    SetInterruptSignals(true);
    engine.Start();
    SetInterruptSignals(false);
    host.Serve(engine, StopSignalled());
    engine.Join();
    // The stop path soft-stops only a device that still moves; one that
    // stood still at that moment may hold queued lines that would run on.
    if (host.SoftStopStillNeeded(engine))
        SoftStop(port);
    const StreamResult result{host.Outcome(engine), host.EndText(engine), host.LastActs().CurrentLine,
                              static_cast<std::int64_t>(engine.LastBufferedLine)};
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
    case JobEnd::ToolChange:
        std::cout << "Stopped: " << progress.Summary() << '\n';
        return ExitFailed;
    case JobEnd::LineLost:
        break;
    }
    std::cout << "Ended: " << progress.Summary() << '\n';
    std::cerr << "ERROR: the job ended before the device finished it: an exchange failed"
              << (host.JobStarted() ? where : std::string()) << '\n';
    return ExitLineLost;
}

// What the job changed of the coordinate systems up to where the device
// got, into the settings file; false (message printed) when it could not
// be written.
bool SaveJobCoordinates(const PreparedJob& job, const StreamResult& result)
{
    CoordinateChangeLog log;
    log.Start(job.Changes);
    CoordinateSystems systems = job.Settings.Machine.Coordinates;
    const KeptCoordinates kept = result.End == JobEnd::Done ? log.ApplyAll(systems)
                                                            : log.ApplyRunPast(result.Reported, result.LastSent, systems);
    if (!kept.Any())
        return true;
    std::string error;
    if (!SaveCoordinates(job.Settings.Path, systems, kept, error)) {
        std::cerr << "ERROR: the job's work offsets were not saved: " << error << '\n';
        return false;
    }
    std::cout << "Work offsets saved to " << job.Settings.Path << '\n';
    return true;
}

// With ToolChange.Probe=1 and the park in force, a tool change ends the
// job's part, for the new tool to be measured.
bool MeasuresTools(const PreparedJob& job)
{
    return job.Settings.Machine.Setup.ToolChange.Probe && job.StartParam.ParksAtToolChange();
}

// The new tool measured on the plate, its work Z saved, and the job
// translated again with it from where its run began; false (message
// printed) when not.
bool MeasureNewTool(TPortHandle port, PreparedJob& job, const StepPosition& origin)
{
    std::string error;
    const std::optional<ToolProbePlan> plan =
        PlanToolProbe(job.Settings.Machine.Setup, job.Settings.Machine.UnitsPerStep, error);
    if (!plan) {
        std::cerr << "ERROR: the new tool cannot be measured: " << error << '\n';
        return false;
    }
    std::cout << "Measuring the new tool on the plate" << std::endl;
    PortMachineLink link = TerminalLink(port);
    const ProbeResult result = RunToolProbe(link, *plan, job.Settings.Machine.Device);
    if (result.Touched) {
        if (const std::string failed = SaveProbedZ(job.Settings, plan->Probe, result.TouchZ); !failed.empty()) {
            std::cerr << "ERROR: " << failed << '\n';
            return false;
        }
        if (job.Resumed)
            TakeTouch(job.Resumed->StartCoordinates, plan->Probe, result.TouchZ);
    }
    if (!result.Ok) {
        std::cerr << (result.Stopped ? "Stopped: " : "ERROR: ") << "measuring the new tool: " << result.Reason << '\n';
        return false;
    }
    Translate(job, origin);
    if (job.Outcome.Result != RESULT_SUCCESS) {
        std::cerr << TranslateErrorText(job.Outcome) << '\n';
        return false;
    }
    return true;
}

// The job streamed, in parts when tools are measured at their changes:
// each part after the first goes on from the line after the change, as a
// run from that line.
int StreamJobParts(const RunArgs& args, PreparedJob& job, TPortHandle port, std::optional<ResumedJob> resumed)
{
    const std::size_t gcodeLines = job.GCode.Count();
    OperatorInput input(STDIN_FILENO);
    for (;;) {
        ProgressBar progress(stderr, isatty(STDERR_FILENO) != 0);
        TerminalEngineHost host(gcodeLines, resumed ? resumed->Listing : job.Listing, progress, args.stops, input,
                                resumed ? resumed->FirstLine : 0);
        if (MeasuresTools(job))
            host.EndAtToolChanges();
        const std::unique_ptr<JobStateRecorder> recorder =
            Recording(job, job.Resumed ? job.Resumed->JobPath : args.file, resumed);
        if (recorder)
            host.RecordInto(*recorder, resumed ? std::optional(resumed->Origin) : std::nullopt);
        const StreamResult result = StreamJob(port, gcodeLines, progress, host);
        if (recorder) {
            const auto confirmed = static_cast<std::int32_t>(result.Reported);
            recorder->End(result.End == JobEnd::Done, confirmed, std::chrono::steady_clock::now());
            WarnOfStateWrite(*recorder);
        }
        const bool saved = SaveJobCoordinates(job, result);
        if (result.End == JobEnd::ToolChange) {
            const std::optional<StepPosition> origin =
                resumed ? std::optional(resumed->Origin) : host.StartPosition();
            const auto next = static_cast<std::uint32_t>(*host.ToolChangeLine() + 2);
            if (saved && origin && MeasureNewTool(port, job, *origin) &&
                (resumed = ResumeAt(port, job, next, *origin)) && WithinTravel(port, job, resumed->Listing))
                continue;
            return ExitFailed;
        }
        int status = Report(result.End, host, progress);
        if (!saved && status == ExitDone)
            status = ExitFailed;
        // Last, after any error line: why the job ended.
        std::cerr.flush();
        std::cout << result.Text << std::endl;
        return status;
    }
}

int Run(const RunArgs& args)
{
    // The user's locale, as in the window; the settings file's one float
    // reads under any.
    std::setlocale(LC_ALL, "");
    PreparedJob job;
    if (!PrepareJob(args, job))
        return ExitFailed;
    PrintNotes(std::cerr, job.Notes);
    // 1-based.
    std::optional<std::uint32_t> startLine = args.fromLine;
    if (job.Resumed)
        startLine = static_cast<std::uint32_t>(ResumeLine(*job.Resumed) + 1);
    // Whatever refusal does not depend on where the machine stands comes
    // before the port is opened.
    const bool translated = job.Outcome.Result == RESULT_SUCCESS;
    if (startLine && translated && !job.Outcome.StartDependent) {
        const std::string refusal = RunFromLineRefusal(job.Listing, job.GCode.Count(), *startLine);
        if (!refusal.empty()) {
            std::cerr << refusal << '\n';
            return ExitFailed;
        }
    }
    if (ChecksTravel(job.Settings.Machine.Setup) && !args.machineZeroKnown && !args.unchecked) {
        std::cerr << "ERROR: the settings check the travel, but the machine has no reference: home it (vx7cli "
                     "home) and give --machine-zero-known, or give --unchecked\n";
        return ExitFailed;
    }
    if (translated && job.Listing.Empty()) {
        std::cout << "No device lines: nothing to send.\n";
        return ExitDone;
    }
    TPortHandle port = INVALID_PORT_HANDLE;
    // A resumed job keeps the translation from where it began.
    if (!OpenDevice(args, job.Settings.Machine.Device, port) || (!job.Resumed && !TranslateFromDevice(port, job))) {
        CloseComPort(port);
        return ExitFailed;
    }
    std::optional<ResumedJob> resumed;
    if (startLine) {
        resumed = ResumeAt(port, job, *startLine);
        if (!resumed) {
            CloseComPort(port);
            return ExitFailed;
        }
    }
    if (!WithinTravel(port, job, resumed ? resumed->Listing : job.Listing)) {
        CloseComPort(port);
        return ExitFailed;
    }
    if (job.Resumed &&
        !AskYesOnInput(STDIN_FILENO, std::cout, "Resume the job from line " + std::to_string(*startLine) + "?")) {
        CloseComPort(port);
        std::cout << "Not resumed: nothing was sent.\n";
        return ExitFailed;
    }
    const int status = StreamJobParts(args, job, port, std::move(resumed));
    CloseComPort(port);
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
