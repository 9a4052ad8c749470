// TEngineThread: polls the device status without pause and hands every
// snapshot to its host. Toolkit-free, so a command-line streamer can reuse it.
#pragma once

#include "DeviceStatus.h"
#include "UnitComport.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class EngineHost;

class TEngineThread {
public:
    TEngineThread(EngineHost& host, TPortHandle port);
    // Joins a thread that is still running; owners Join before deleting.
    ~TEngineThread();
    TEngineThread(const TEngineThread&) = delete;
    TEngineThread& operator=(const TEngineThread&) = delete;

    void Start();
    // Sets the terminated mark; the loops end after their current cycle.
    void Terminate();
    bool Terminated() const;
    bool StopRequested() const;
    void Join();

    // The port copied from the owner at creation.
    TPortHandle Port;
    std::atomic<bool> StopRequest{false};
    // Written by the engine and by ShowStatus while the engine waits.
    std::uint8_t RunMode = 0;
    std::uint32_t StartTick = 0;
    std::string LineText;
    std::int32_t LineIndex = 0;
    std::int32_t GCodeLineCount = 0;
    std::uint32_t LastBufferedLine = 0;
    // The status snapshot: filled by each GetActs, read by ShowStatus.
    DeviceActs Acts;

private:
    void Run();
    void Execute();
    bool ReadStatus();

    EngineHost& host_;
    std::atomic<bool> terminated_{false};
    std::thread thread_;
};
