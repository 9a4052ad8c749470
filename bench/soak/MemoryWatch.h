// Follows a child program to its end: its resident set every few tens of
// milliseconds, and the moment a given mark (its listings built) came.
#pragma once

#include "ChildProcess.h"

#include <functional>
#include <vector>
#include <sys/types.h>

struct MemoryWatch {
    ChildEnd End;
    bool MarkSeen = false;
    double MarkSeconds = 0;  // from the watch's start
    double EndSeconds = 0;
    long MarkRssKb = 0;      // the first sample once the mark holds
    long MaxAfterMarkKb = 0; // the largest sample from the mark on
    long LastRssKb = 0;      // the last sample before the end
    std::vector<long> StreamingRssKb; // every sample from the mark on, in order
};

// Samples until the child ends; `marked` is asked at every sample until it
// holds.
MemoryWatch WatchChild(pid_t pid, const std::function<bool()>& marked);
