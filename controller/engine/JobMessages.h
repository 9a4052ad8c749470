// What a job tells the user: where it waits at a program stop and why it
// ended, as the log lines that the window's status bar and vx7cli print.
#pragma once

#include "UnitErrorCode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class JobEndKind : std::uint8_t {
    Done,           // the device finished the job
    Stopped,        // STOP, Ctrl-C, or the owner closing the port
    DeviceError,    // the device raised its error bit
    ExchangeFailed, // a line, command or status read failed
    EngineFailed,   // the engine ended by itself in the middle of the job
};

struct JobEndReason {
    JobEndKind Kind = JobEndKind::Stopped;
    // 0-based G-code line where the job ended (shown plus one).
    std::uint32_t Line = 0;
    // Done: the job's G-code line count and its running time.
    std::size_t GCodeLines = 0;
    std::uint32_t ElapsedMs = 0;
    // ExchangeFailed: the result of the exchange that failed.
    ResultCode Result = RESULT_SUCCESS;
    // EngineFailed: what ended it.
    std::string Detail;
};

// A program stop the job waits at: its G-code line and its words ("M6 T2").
struct ProgramStop {
    std::uint32_t Line = 0;
    std::string Words;
};

// "Job:..done, 1234 lines in 00:02:03.456", "Job:..stopped at line 57", ...
std::string JobEndText(const JobEndReason& reason);
// The ends the user must hear of even when away from the screen.
bool EndedByFault(const JobEndReason& reason);
// "Job:..paused at line 57: M6 T2, change the tool"
std::string JobStopText(const ProgramStop& stop);
// What the operator is to do at a stop with these words, or nothing for a
// planned stop: "change the tool", "start the spindle clockwise", ...
std::string_view StopRequest(std::string_view words);
// The stop changes the tool (M6).
bool IsToolChange(const ProgramStop& stop);
