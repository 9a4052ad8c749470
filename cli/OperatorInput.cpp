// Line reading with a timeout, so that the caller's loop goes on serving
// Ctrl-C and the progress bar while it waits.
#include "OperatorInput.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

void OperatorInput::DiscardTypedAhead()
{
    if (isatty(fd_) == 0)
        return;
    tcflush(fd_, TCIFLUSH);
    linesPending_ = 0;
}

OperatorInput::Answer OperatorInput::Wait(std::chrono::milliseconds timeout)
{
    for (;;) {
        if (linesPending_ > 0) {
            --linesPending_;
            return Answer::Line;
        }
        if (ended_)
            return Answer::Ended;
        pollfd input{fd_, POLLIN, 0};
        const int ready = poll(&input, 1, static_cast<int>(timeout.count()));
        if (ready == 0 || (ready < 0 && errno == EINTR))
            return Answer::None;
        char bytes[256];
        const ssize_t n = ready < 0 ? -1 : read(fd_, bytes, sizeof bytes);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return Answer::None;
        if (n <= 0) {
            ended_ = true;
            continue;
        }
        linesPending_ += static_cast<std::size_t>(std::count(bytes, bytes + n, '\n'));
        // What else is there already may complete a line.
        timeout = std::chrono::milliseconds(0);
    }
}
