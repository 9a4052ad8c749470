// The simulated VX7 on a pseudo-terminal, served by a thread of its own.
//
// One thread reads request lines from the master side, has the device model answer them and
// writes the replies back, with the configured pacing and faults. The model runs on simulated
// time (real time times the time scale); its clock stops when the thread ends.
#pragma once

#include "DeviceModel.h"
#include "FaultInjector.h"
#include "LinePacer.h"
#include "PtyPair.h"
#include "SimOptions.h"
#include "SymlinkGuard.h"
#include "TrafficLog.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class Vx7Simulator {
public:
    Vx7Simulator() = default;
    Vx7Simulator(const Vx7Simulator&) = delete;
    Vx7Simulator& operator=(const Vx7Simulator&) = delete;
    ~Vx7Simulator();

    // Opens the line and starts serving; returns the device (slave) path.
    // Throws std::runtime_error when the line, the link or the log cannot be set up.
    std::string Start(const SimOptions& options);
    // Ends the thread, closes the line and removes the link; safe to call twice.
    void Stop();
    // False once stopped, or after the line was closed on its own (--close-after).
    bool Running() const { return running_.load(); }
    const std::string& DevicePath() const { return devicePath_; }
    // Where the four axes are in physical steps (set position changes the counters only): now
    // while running, where they were when it stopped afterwards.
    StepPoint PhysicalPosition() const;

private:
    using Clock = std::chrono::steady_clock;

    SimOptions options_;
    PtyPair pty_;
    SymlinkGuard link_;
    TrafficLog log_;
    std::unique_ptr<DeviceModel> model_;
    mutable std::mutex modelMutex_;     // the serving thread against PhysicalPosition
    std::optional<double> stoppedAt_;   // simulated time the serving thread ended, under modelMutex_
    std::unique_ptr<FaultInjector> faults_;
    std::unique_ptr<LinePacer> pacer_;
    std::string devicePath_;
    Clock::time_point startTime_{};
    int wakeRead_ = -1, wakeWrite_ = -1;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
    std::thread thread_;

    void Serve();
    bool WaitUntil(Clock::time_point when); // false when asked to stop
    bool HandleLine(const std::string& line); // false when the line was closed
    bool Send(const std::string& bytes);
    double SimulatedNow() const;
    void StopClock();
    void LetClientReadLastReply();
    void CloseLine();
    void CloseWakePipe();
};
