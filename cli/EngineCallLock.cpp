#include "EngineCallLock.h"

void EngineCallLock::Wait(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(wakeMutex_);
    woken_.wait_for(lock, timeout, [this] { return wake_; });
    wake_ = false;
}

void EngineCallLock::Wake()
{
    std::lock_guard lock(wakeMutex_);
    wake_ = true;
    woken_.notify_all();
}
