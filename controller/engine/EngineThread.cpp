// The engine thread's body: the idle status cycle and its end.
#include "EngineThread.h"

#include "DeviceLock.h"
#include "EngineHost.h"
#include "UnitVX7.h"

#include <mutex>

TEngineThread::TEngineThread(EngineHost& host, TPortHandle port) : Port(port), host_(host) {}

TEngineThread::~TEngineThread()
{
    Terminate();
    Join();
}

void TEngineThread::Start()
{
    thread_ = std::thread([this] { Run(); });
}

void TEngineThread::Terminate()
{
    terminated_ = true;
}

bool TEngineThread::Terminated() const
{
    return terminated_;
}

bool TEngineThread::StopRequested() const
{
    return StopRequest || terminated_;
}

void TEngineThread::Join()
{
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void TEngineThread::Run()
{
    // Nothing may escape a std::thread; an exception ends the body like a
    // failed read, and the host still hears of the end.
    try {
        Execute();
    } catch (...) {
    }
    host_.EngineEnded(*this);
}

void TEngineThread::Execute()
{
    LineIndex = 0;
    LineText.clear();
    for (;;) {
        const bool read = ReadStatus();
        if (read)
            host_.ShowStatus(*this);
        if (!read || StopRequested())
            return;
    }
}

// The owner closes the port holding DeviceLock after asking the engine to
// stop, so checking the stop marks under the same lock guarantees that no
// exchange ever goes to a closed (and possibly reused) descriptor.
bool TEngineThread::ReadStatus()
{
    std::lock_guard lock(DeviceLock);
    if (StopRequested())
        return false;
    return GetActs(Port, Acts) == RESULT_SUCCESS;
}
