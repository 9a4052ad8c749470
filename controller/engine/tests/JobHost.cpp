// The test host of the engine's job tests.
#include "JobHost.h"

#include "EngineThread.h"

void JobHost::SetJob(std::vector<std::pair<std::string, std::uint32_t>> lines, std::int32_t gcodeLines)
{
    std::lock_guard lock(mutex_);
    lines_ = std::move(lines);
    gcodeLines_ = gcodeLines;
}

std::vector<std::string> JobHost::JobLines() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& line : lines_)
        texts.push_back(line.first);
    return texts;
}

void JobHost::Press(std::uint8_t mode)
{
    std::lock_guard lock(mutex_);
    request_ = mode;
    guard_.Pressed();
}

std::uint8_t JobHost::Request()
{
    std::lock_guard lock(mutex_);
    return request_;
}

void JobHost::FetchLine(TEngineThread& engine)
{
    handOvers += joined_ ? 0 : 1;
    if (onFetch)
        onFetch(engine);
    std::lock_guard lock(mutex_);
    if (lines_.empty() || engine.LineIndex < 0 || static_cast<std::size_t>(engine.LineIndex) >= lines_.size()) {
        engine.LineIndex = -1;
        engine.LineText.clear();
        return;
    }
    const auto& line = lines_[static_cast<std::size_t>(engine.LineIndex)];
    if (line.second != 0)
        engine.LastBufferedLine = line.second;
    engine.LineText = line.first;
}

void JobHost::UpdateRunControls(TEngineThread& engine)
{
    ++handOvers;
    {
        std::lock_guard lock(mutex_);
        published.push_back(engine.RunMode);
        request_ = guard_.Published(request_, engine.RunMode);
        if (engine.RunMode == 2 && engine.HeldAtStop)
            notices.push_back(JobStopText(*engine.HeldAtStop));
        if (engine.RunMode == 0 && engine.LastJobEnd)
            notices.push_back(JobEndText(*engine.LastJobEnd));
    }
    changed_.notify_all();
}

void JobHost::ShowStatus(TEngineThread& engine)
{
    handOvers += joined_ ? 0 : 1;
    if (onShow)
        onShow(engine);
    {
        std::lock_guard lock(mutex_);
        if (engine.RunMode != 0)
            engine.GCodeLineCount = gcodeLines_;
        displays.push_back({engine.RunMode, engine.Acts, engine.LastBufferedLine});
        engine.RunMode = request_;
        guard_.Taken();
    }
    changed_.notify_all();
    if (afterHandOver)
        afterHandOver(engine);
}

void JobHost::FetchLineAndShowStatus(TEngineThread& engine)
{
    ++handOvers;
    joined_ = true;
    EngineHost::FetchLineAndShowStatus(engine);
    joined_ = false;
}

void JobHost::EngineEnded(TEngineThread&)
{
    {
        std::lock_guard lock(mutex_);
        ended = true;
    }
    changed_.notify_all();
}

bool JobHost::WaitFor(const std::function<bool(const JobHost&)>& pred, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return pred(*this); });
}

bool JobHost::WaitForPublished(std::vector<std::uint8_t> modes)
{
    return WaitFor([&](const JobHost& host) { return host.published == modes; });
}

std::vector<std::uint8_t> JobHost::Published() const
{
    std::lock_guard lock(mutex_);
    return published;
}

std::vector<std::string> JobHost::Notices() const
{
    std::lock_guard lock(mutex_);
    return notices;
}

std::vector<JobHost::Display> JobHost::Displays() const
{
    std::lock_guard lock(mutex_);
    return displays;
}
