// One pending call at a time: the worker posts it and sleeps until the
// main thread marks it done.
#include "MainThreadCalls.h"

void MainThreadCalls::Call(const std::function<void()>& call)
{
    std::unique_lock lock(mutex_);
    pending_ = &call;
    done_ = false;
    changed_.notify_all();
    changed_.wait(lock, [this] { return done_; });
    done_ = false;
    if (failure_) {
        std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

void MainThreadCalls::Serve(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [this] { return pending_ != nullptr || woken_; });
    woken_ = false;
    if (pending_ == nullptr)
        return;
    const std::function<void()>* call = pending_;
    pending_ = nullptr;
    // The worker sleeps until done_, so the call runs without the lock:
    // it may itself take time or wake this queue.
    lock.unlock();
    try {
        (*call)();
    } catch (...) {
        failure_ = std::current_exception();
    }
    lock.lock();
    done_ = true;
    changed_.notify_all();
}

void MainThreadCalls::Wake()
{
    std::lock_guard lock(mutex_);
    woken_ = true;
    changed_.notify_all();
}
