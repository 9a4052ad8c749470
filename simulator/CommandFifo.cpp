// The device's command FIFO.
#include "CommandFifo.h"

#include <utility>

bool CommandFifo::Push(FifoItem item)
{
    if (Full())
        return false;
    items_.push_back(std::move(item));
    return true;
}

// The queue must not be empty: front() and pop_front() are undefined on an empty deque.
FifoItem CommandFifo::Pop()
{
    FifoItem item = std::move(items_.front());
    items_.pop_front();
    return item;
}
