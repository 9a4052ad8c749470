// The device's command FIFO: a bounded queue of waiting commands.
#pragma once

#include "FifoItem.h"

#include <cstddef>
#include <deque>

class CommandFifo {
public:
    explicit CommandFifo(std::size_t depth) : depth_(depth < 1 ? 1 : depth) {}

    bool Full() const { return items_.size() >= depth_; }
    bool Empty() const { return items_.empty(); }
    std::size_t Size() const { return items_.size(); }
    // False (and nothing queued) when full.
    bool Push(FifoItem item);
    FifoItem Pop();
    void Clear() { items_.clear(); }
    const std::deque<FifoItem>& Items() const { return items_; }

private:
    std::size_t depth_;
    std::deque<FifoItem> items_;
};
