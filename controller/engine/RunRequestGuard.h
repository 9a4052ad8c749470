// Keeps a run-button press that arrives while the engine publishes its mode.
//
// The engine takes the requested mode at the end of a display and publishes
// its own mode a little later (after the pause's soft stop or the resume's
// continue); publishing writes the mode back into the request. A press made
// in between (STOP during the pause's soft stop, say) is newer than what the
// engine took, so it must survive that write. The job's end (mode 0) always
// wins: PAUSE, RESUME and STOP mean nothing once no job runs, and a stale
// non-zero request would make the idle cycle act as if a job were running.
#pragma once

#include <cstdint>

class RunRequestGuard {
public:
    // A run button wrote the request.
    void Pressed() { ++presses_; }
    // The engine took the request (the hand-over at the end of a display).
    void Taken() { taken_ = presses_; }
    // What the request becomes when the engine publishes mode.
    std::uint8_t Published(std::uint8_t request, std::uint8_t mode) const
    {
        return mode != 0 && presses_ != taken_ ? request : mode;
    }

private:
    // Counters, not flags: a press is newer exactly when the counts differ.
    std::uint32_t presses_ = 0;
    std::uint32_t taken_ = 0;
};
