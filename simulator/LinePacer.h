// Pacing of a serial line: each byte takes ten bit times at the baud rate, in each direction.
#pragma once

#include <chrono>
#include <cstdint>

class LinePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit LinePacer(std::uint32_t baud);

    bool Enabled() const { return byteTime_.count() > 0; }
    // When a byte that reached the port at `arrival` has fully come in.
    Clock::time_point Receive(Clock::time_point arrival);
    // When the next byte sent from `now` on has fully gone out.
    Clock::time_point Send(Clock::time_point now);

private:
    Clock::duration byteTime_{0};
    Clock::time_point receiveDone_{};
    Clock::time_point sendDone_{};
};
