// The engine's calls into vx7cli's host run on the engine thread itself,
// under this lock; the main thread takes the same lock for its own share
// of the host (Ctrl-C, drawing the bar). A window must hand each call over
// to its GUI thread; without one, that hand-over would only cost two
// thread switches per call, two calls per job cycle.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

class EngineCallLock {
public:
    // Engine thread: runs call while holding the lock.
    template <class Call>
    void Run(Call&& call)
    {
        std::lock_guard lock(state_);
        call();
    }
    // The lock over the host's state, for the main thread.
    std::mutex& State() { return state_; }

    // Main thread: waits up to timeout, or until Wake is called.
    void Wait(std::chrono::milliseconds timeout);
    // Callable from any thread.
    void Wake();

private:
    std::mutex state_;
    std::mutex wakeMutex_;
    std::condition_variable woken_;
    bool wake_ = false;
};
