// A toolkit-free engine host for tests: a device listing, the requested mode
// with its hand-over, and a record of what the engine published and showed.
// Its calls run on the engine thread; the test thread presses buttons and
// waits under the host's lock.
#pragma once

#include "DeviceStatus.h"
#include "EngineHost.h"
#include "RunRequestGuard.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class JobHost : public EngineHost {
public:
    struct Display {
        std::uint8_t runMode = 0;
        DeviceActs acts;
        std::uint32_t lastBufferedLine = 0;
    };

    // Device lines with their G-code line tags, and the G-code line count.
    void SetJob(std::vector<std::pair<std::string, std::uint32_t>> lines, std::int32_t gcodeLines);
    std::vector<std::string> JobLines() const;
    // A run button: writes the request only.
    void Press(std::uint8_t mode);
    std::uint8_t Request();

    // Runs (on the engine thread) at the start of every display, under no lock.
    std::function<void(TEngineThread&)> onShow;
    std::function<void(TEngineThread&)> onFetch;
    // Runs right after a display has handed the request to the engine.
    std::function<void(TEngineThread&)> afterHandOver;

    void FetchLine(TEngineThread& engine) override;
    void UpdateRunControls(TEngineThread& engine) override;
    void ShowStatus(TEngineThread& engine) override;
    void FetchLineAndShowStatus(TEngineThread& engine) override;
    void EngineEnded(TEngineThread& engine) override;

    // Waits up to timeout for pred (called under the lock); false on time-out.
    bool WaitFor(const std::function<bool(const JobHost&)>& pred,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool WaitForPublished(std::vector<std::uint8_t> modes);

    // Copies taken under the lock.
    std::vector<std::uint8_t> Published() const;
    std::vector<std::string> Notices() const;
    std::vector<Display> Displays() const;

    // Read only inside WaitFor's predicate.
    std::vector<std::uint8_t> published;
    // What the engine said when it published: a program stop's and a job
    // end's log line.
    std::vector<std::string> notices;
    std::vector<Display> displays;
    bool ended = false;
    // Calls into the host, the two of a joined call counted once.
    std::atomic<int> handOvers{0};

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::string, std::uint32_t>> lines_;
    std::int32_t gcodeLines_ = 0;
    std::uint8_t request_ = 0;
    RunRequestGuard guard_;
    // Engine thread only: inside FetchLineAndShowStatus.
    bool joined_ = false;
};
