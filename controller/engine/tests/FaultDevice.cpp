// The device of one fault case.
#include "FaultDevice.h"

#include "StatusProbe.h"

#include <algorithm>
#include <stdexcept>

FaultDevice::FaultDevice(const FaultCase& c, const std::string& dir) : logPath_(dir + "/device.log")
{
    if (c.KillAfterLines > 0) {
        process_ = std::make_unique<SimProcess>(
            dir + "/vx7",
            std::vector<std::string>{"--time-scale", std::to_string(int(FaultTimeScale)), "--log", logPath_});
        if (process_->Started())
            path_ = process_->Link();
        return;
    }
    SimOptions options = c.Device;
    options.TimeScale = FaultTimeScale;
    options.LogPath = logPath_;
    try {
        path_ = simulator_.Start(options);
    } catch (const std::runtime_error&) {
        path_.clear();
    }
}

void FaultDevice::Kill()
{
    if (process_)
        process_->Kill();
}

std::vector<SimExchange> FaultDevice::Traffic() const
{
    return ReadTraffic(logPath_);
}

std::size_t FaultDevice::AcceptedJobLines() const
{
    // The first part is the connection's start-up, the second the job.
    const auto parts = SplitAtFifoResets(Traffic());
    if (parts.size() < 2)
        return 0;
    return static_cast<std::size_t>(std::count_if(parts[1].begin(), parts[1].end(), [](const SimExchange& e) {
        return e.request != "r" && e.request != "g10" && !e.reply.empty();
    }));
}

std::optional<std::int32_t> FaultDevice::LineNow() const
{
    // The faults go on striking: a reply may be late (but within this
    // timeout), dropped or garbled, and ProbeStatus tries again.
    const auto acts = ProbeStatus(path_, 4 * FaultReadTimeoutMs);
    if (!acts)
        return std::nullopt;
    return acts->CurrentLine;
}

std::string CheckFaultJobTraffic(const std::vector<SimExchange>& traffic, const std::vector<std::string>& lines,
                                 FaultEnding ending)
{
    if (lines.empty() || traffic.size() < JobLineRequest(1) || traffic[JobLineRequest(1) - 1].request != lines[0])
        return "the job's first line is not request " + std::to_string(JobLineRequest(1));
    const auto parts = SplitAtFifoResets(traffic);
    if (parts.size() != 2)
        return std::to_string(parts.size()) + " FIFO resets instead of one start-up and one job";
    return ending == FaultEnding::RunsToItsEnd ? CheckStreaming(parts[1], lines) : CheckStreamedPrefix(parts[1], lines);
}
