// The socket pair behind the fake port.
#include "FakePort.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

FakePort::FakePort(std::string_view deviceBytes)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        std::abort();
    near_ = ends[0];
    far_ = ends[1];
    // Non-blocking as an opened port is; every wait goes through poll().
    fcntl(near_, F_SETFL, fcntl(near_, F_GETFL) | O_NONBLOCK);
    // Fuzz inputs are far below the socket buffer; anything beyond it
    // is cut off rather than waited for.
    fcntl(far_, F_SETFL, fcntl(far_, F_GETFL) | O_NONBLOCK);
    while (!deviceBytes.empty()) {
        const ssize_t done = write(far_, deviceBytes.data(), deviceBytes.size());
        if (done <= 0)
            break;
        deviceBytes.remove_prefix(static_cast<std::size_t>(done));
    }
    shutdown(far_, SHUT_WR);
    // Short, so that a lost hang-up shows as a slow run, not a stuck one.
    SetComTimeouts(near_, 50, 50);
}

FakePort::~FakePort()
{
    CloseComPort(near_);
    close(far_);
}
