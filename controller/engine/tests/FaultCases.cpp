// The fault table of the window's and vx7cli's fault tests.
#include "FaultCases.h"

namespace {

// Faults strike the job's seventh device line (the move after the dwell)
// or the status read after it, a few milliseconds into the job: the job
// ends while the device dwells, with that move queued behind the dwell.
constexpr std::uint32_t StruckLine = 7;

SimOptions Faults(FaultOptions faults)
{
    SimOptions options;
    options.Faults = faults;
    return options;
}

SimOptions ErrorAt(std::int32_t gcodeLine)
{
    SimOptions options;
    options.ErrorAtLine = gcodeLine;
    return options;
}

// How the job's end reads. Faults strike while the device dwells on the
// job's fourth G-code line. A reply cut short or garbled does not parse. A
// line that goes away gives a timeout, nothing to parse or the line's own
// error, by when it goes.
constexpr const char* Done = "Job:..done, 25 lines in 00:00:0";
constexpr const char* TimedOut = "Job:..ERR_COM_TIMEOUT (0x20010003) at line 4";
constexpr const char* Unreadable = "Job:..ERR_DATA_INVALID (0x20010005) at line 4";
constexpr const char* LineGone = "Job:..";

} // namespace

const std::vector<FaultCase>& FaultTable()
{
    using enum FaultEnding;
    constexpr std::uint32_t lateMs = 3 * FaultReadTimeoutMs / 2;
    static const std::vector<FaultCase> table = {
        {"NoFault", {}, 0, RunsToItsEnd, true, 0, Done},
        // "Every Nth" strikes again at 2N: by then the engine polls idle, and a
        // status read that fails ends it (the window closes the port).
        {"DroppedLineReply", Faults({.DropEvery = JobLineRequest(StruckLine)}), 0, EndsEarly, false, 4, TimedOut},
        {"DroppedStatusReply", Faults({.DropEvery = JobStatusRequest(StruckLine)}), 0, EndsEarly, false, 4, Unreadable},
        {"GarbledLineReply", Faults({.GarbleEvery = JobLineRequest(StruckLine)}), 0, EndsEarly, false, 4, Unreadable},
        {"GarbledStatusReply", Faults({.GarbleEvery = JobStatusRequest(StruckLine)}), 0, EndsEarly, false, 4,
         Unreadable},
        {"LateReplyPastTheTimeout", Faults({.LateMs = lateMs, .LateEvery = JobLineRequest(StruckLine)}), 0,
         EndsEarly, false, 4, "Job:..engine ended at line 4: '' is not a valid integer value"},
        // Every fourth reply a quarter of the timeout late: slow, but never lost.
        {"LateRepliesWithinTheTimeout", Faults({.LateMs = FaultReadTimeoutMs / 4, .LateEvery = 4}), 0,
         RunsToItsEnd, true, 0, Done},
        {"DeviceFallsSilent", Faults({.SilentAfter = JobLineRequest(StruckLine) - 1}), 0, EndsEarly, false, 4,
         TimedOut},
        {"ErrorBitAtALine", ErrorAt(8), 0, DeviceError, true, 3, "Job:..device error at line "},
        {"LineClosedMidJob", Faults({.CloseAfter = JobLineRequest(StruckLine)}), 0, EndsEarly, false, 4, LineGone},
        {"SimulatorKilledMidJob", {}, StruckLine, EndsEarly, false, 4, LineGone},
    };
    return table;
}

std::string FaultJob()
{
    std::string text = "(fault job)\nG21 G90\nG1 F3000\n";
    for (int i = 1; i <= 20; ++i) {
        text += "G1 X" + std::to_string(i % 2 == 0 ? 0 : 20) + " Y" + std::to_string(i) + "\n";
        if (i == 1)
            text += "G4 P" + std::to_string(static_cast<int>(FaultDwellMs * FaultTimeScale / 1000)) + "\n";
    }
    return text + "M2\n";
}

std::string FaultSettings(char decimalSeparator)
{
    return std::string("[Settings]\nLengthUnit=0\nUnitsPerStep=0") + decimalSeparator + "01\n";
}
