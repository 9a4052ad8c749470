// Sampling a child's memory until it ends.
#include "MemoryWatch.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr auto SampleEvery = std::chrono::milliseconds(50);

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

MemoryWatch WatchChild(pid_t pid, const std::function<bool()>& marked)
{
    MemoryWatch watch;
    const auto start = std::chrono::steady_clock::now();
    while (!ChildEnded(pid, watch.End)) {
        // A sample of 0 is a child that is going; keep the last real one.
        const long rss = ResidentKb(pid);
        if (rss > 0)
            watch.LastRssKb = rss;
        if (!watch.MarkSeen && marked()) {
            watch.MarkSeen = true;
            watch.MarkSeconds = SecondsSince(start);
            watch.MarkRssKb = watch.LastRssKb;
        }
        if (watch.MarkSeen) {
            watch.MaxAfterMarkKb = std::max(watch.MaxAfterMarkKb, watch.LastRssKb);
            watch.StreamingRssKb.push_back(watch.LastRssKb);
        }
        std::this_thread::sleep_for(SampleEvery);
    }
    watch.EndSeconds = SecondsSince(start);
    return watch;
}
