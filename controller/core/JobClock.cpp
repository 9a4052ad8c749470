// Run time of a streamed job: the device's clock against the line's.
#include "JobClock.h"

#include <algorithm>

namespace {
// The status word of a device at work is four hexadecimal digits ("1200").
constexpr std::size_t RunningStatusDigits = 4;
// "g10" and CR.
constexpr std::size_t StatusRequestBytes = 4;
// What an exchange costs besides its bytes: vx7sim and vx7cli on a
// pseudo-terminal take this much (bench/estimate/estimate-bench).
constexpr double TurnaroundSeconds = 0.18e-3;

std::size_t Digits(std::uint64_t value)
{
    std::size_t digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

std::size_t Digits(std::int64_t value)
{
    return value < 0 ? 1 + Digits(0 - static_cast<std::uint64_t>(value)) : Digits(static_cast<std::uint64_t>(value));
}
} // namespace

StatusReply StatusReplyBytes(std::uint32_t line, const StepPoint& position, std::uint32_t velocity)
{
    // "g10:", seven fields each ended by ';', and CR.
    std::size_t common = 4 + Digits(std::uint64_t{line}) + 1 + 1 + 1 + 1;
    for (std::int64_t axis : position)
        common += Digits(axis) + 1;
    return {common + RunningStatusDigits + Digits(std::uint64_t{velocity}), common + 1 + 1};
}

JobClock::JobClock(std::uint32_t baud, std::size_t fifoDepth)
    : byteSeconds_(baud > 0 ? 10.0 / baud : 0), starts_(std::max<std::size_t>(fifoDepth, 1))
{
}

double JobClock::ExchangeSeconds(std::size_t bytes) const
{
    return bytes * byteSeconds_ + (byteSeconds_ > 0 ? TurnaroundSeconds : 0);
}

void JobClock::Send(std::string_view line, double seconds, const StatusReply& status)
{
    double& start = starts_[sent_ % starts_.size()];
    // The FIFO has room once the command that many lines back has left it.
    if (sent_ >= starts_.size())
        lineFree_ = std::max(lineFree_, start);
    const std::size_t request = line.size() + 1;
    // The acknowledgement is the line's word, ":;" and CR.
    const std::size_t reply = std::min(line.find(':'), line.size()) + 3;
    start = std::max(deviceFree_, lineFree_ + request * byteSeconds_);
    deviceFree_ = start + seconds;
    ++sent_;
    lineFree_ += ExchangeSeconds(request + reply);
    const bool running = deviceFree_ > lineFree_ + StatusRequestBytes * byteSeconds_;
    lineFree_ += ExchangeSeconds(StatusRequestBytes + (running ? status.Running : status.Still));
    stillBytes_ = status.Still;
}

double JobClock::DeviceDoneSeen() const
{
    return deviceFree_ + ExchangeSeconds(StatusRequestBytes + stillBytes_);
}

void JobClock::WaitForDevice()
{
    lineFree_ = std::max(lineFree_, DeviceDoneSeen());
}

double JobClock::Seconds() const
{
    return sent_ == 0 ? 0 : std::max(lineFree_, DeviceDoneSeen());
}
