// Pacing of a serial line in both directions.
#include "LinePacer.h"

#include <algorithm>

LinePacer::LinePacer(std::uint32_t baud)
{
    // Ten bit times per byte, in nanoseconds: 9600 baud gives 1,041,666.
    if (baud > 0)
        byteTime_ = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(10'000'000'000LL / baud));
}

LinePacer::Clock::time_point LinePacer::Receive(Clock::time_point arrival)
{
    // A byte arriving while an earlier one is still on the line queues behind it; after an idle
    // gap, timing restarts from the arrival.
    receiveDone_ = std::max(arrival, receiveDone_) + byteTime_;
    return receiveDone_;
}

LinePacer::Clock::time_point LinePacer::Send(Clock::time_point now)
{
    sendDone_ = std::max(now, sendDone_) + byteTime_;
    return sendDone_;
}
