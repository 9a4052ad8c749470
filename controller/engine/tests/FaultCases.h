// The fault table that the window's and vx7cli's fault tests share: what
// the device does wrong, where in a job it strikes, and how the job must
// end. Both run the same job against the simulator.
#pragma once

#include "SimOptions.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// The read timeout the window and vx7cli get in these tests.
inline constexpr std::uint32_t FaultReadTimeoutMs = 200;
// The device's motion runs this much faster: the job takes about half a second.
inline constexpr double FaultTimeScale = 20;

// The request count (as the simulator counts them) of the job's device
// line `line` (1-based) and of the status read after it, for a job
// started at once after connecting: the start-up's six requests, one
// status read, the job's FIFO reset, then per line the line and one
// status read. The job is short enough never to fill the FIFO.
constexpr std::uint32_t JobLineRequest(std::uint32_t line)
{
    return 7 + 2 * line;
}
constexpr std::uint32_t JobStatusRequest(std::uint32_t line)
{
    return JobLineRequest(line) + 1;
}

enum class FaultEnding {
    RunsToItsEnd, // every line sent, the device reaches the last move
    EndsEarly,    // an exchange failed: the job ends before the device finished it
    DeviceError,  // the device raised its error bit
};

struct FaultCase {
    const char* Name;
    // Faults, error line; the harness adds the time scale and the log.
    SimOptions Device;
    // Not 0: the device is the program vx7sim, killed with SIGKILL once it
    // has accepted this many of the job's lines.
    std::uint32_t KillAfterLines = 0;
    FaultEnding Ending = FaultEnding::RunsToItsEnd;
    // Window: the engine still polls the device a while after the job.
    bool StaysConnected = true;
    int CliExitStatus = 0;
    // How the job's end log line (window and vx7cli) starts.
    const char* EndReason = "";
};

// The device still answers after the job (it was not killed, closed or
// silenced), so a test may read its status afterwards.
inline bool DeviceSurvives(const FaultCase& c)
{
    return c.KillAfterLines == 0 && c.Device.Faults.CloseAfter == 0 && c.Device.Faults.SilentAfter == 0;
}

const std::vector<FaultCase>& FaultTable();

// gtest names a failing case by this.
inline void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.Name;
}

// The job both harnesses run: four speed lines, one move, a dwell of
// FaultDwellMs (at the time scale), then nineteen moves; each move is 2000
// steps long at 0.01 mm per step (FaultSettings).
std::string FaultJob();
inline constexpr int FaultDwellMs = 500;
// The settings section both give the job: 0.01 mm per step, written with
// the decimal separator given.
std::string FaultSettings(char decimalSeparator);
// The G-code line the device reports standing on at the job's end.
inline constexpr std::int32_t FaultJobLastMove = 23;
inline constexpr std::size_t FaultJobDeviceLines = 25;
