// A blocking hand-over of calls from a worker thread to the main thread:
// the worker waits until the main thread has run its call, which is what
// lets the call touch state the worker also uses.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

class MainThreadCalls {
public:
    // Worker side: runs call on the main thread and waits for it; an
    // exception the call throws is rethrown here.
    void Call(const std::function<void()>& call);

    // Main thread: runs the pending call, if any, or waits up to timeout
    // for one. Returns early when Wake is called.
    void Serve(std::chrono::milliseconds timeout);
    // Wakes a main thread waiting in Serve (callable from any thread).
    void Wake();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<void()>* pending_ = nullptr;
    std::exception_ptr failure_;
    bool done_ = false;
    bool woken_ = false;
};
