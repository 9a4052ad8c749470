// The serial port on a termios descriptor. The descriptor is kept
// non-blocking; every wait goes through poll() so that the read and write
// timeouts hold, which gives blocking calls with a total timeout.
#include "UnitComport.h"

#include "LineSettings.h"
#include "PortTable.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kDefaultTimeoutMs = 1000;
constexpr std::uint32_t kDefaultQueueBytes = 1024;
constexpr std::uint32_t kDefaultBaud = 19200;
constexpr char kCarriageReturn = '\r';

struct PortTimeouts {
    std::uint32_t writeMs = kDefaultTimeoutMs;
    std::uint32_t readMs = kDefaultTimeoutMs;
};

// Timeouts live beside the descriptor as the driver keeps them beside a
// handle; a descriptor we did not open gets the defaults.
struct TimeoutStore {
    std::mutex mutex;
    std::map<TPortHandle, PortTimeouts> byHandle;
};

TimeoutStore& Timeouts()
{
    static TimeoutStore store;
    return store;
}

PortTimeouts TimeoutsOf(TPortHandle handle)
{
    TimeoutStore& store = Timeouts();
    std::lock_guard lock(store.mutex);
    auto it = store.byHandle.find(handle);
    return it == store.byHandle.end() ? PortTimeouts{} : it->second;
}

void StoreTimeouts(TPortHandle handle, PortTimeouts timeouts)
{
    TimeoutStore& store = Timeouts();
    std::lock_guard lock(store.mutex);
    store.byHandle[handle] = timeouts;
}

void ForgetTimeouts(TPortHandle handle)
{
    TimeoutStore& store = Timeouts();
    std::lock_guard lock(store.mutex);
    store.byHandle.erase(handle);
}

ResultCode LastError()
{
    return static_cast<ResultCode>(errno);
}

ResultCode CheckHandle(TPortHandle handle)
{
    return fcntl(handle, F_GETFD) < 0 ? LastError() : RESULT_SUCCESS;
}

// One owner per port, whoever runs the program: Linux lets root past
// TIOCEXCL. The lock belongs to this open, so a second open in the same
// process is refused as well, and closing the descriptor releases it.
ResultCode TakeOwnership(int fd)
{
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return RESULT_SUCCESS;
    return errno == EWOULDBLOCK ? static_cast<ResultCode>(EBUSY) : LastError();
}

using Clock = std::chrono::steady_clock;

// Waits until the descriptor is ready for the given events or the deadline
// passes. Returns 0 when ready, -1 on timeout, else an errno value.
int WaitReady(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        left = std::clamp<decltype(left)>(left, 0, INT_MAX);
        pollfd entry{fd, events, 0};
        int ready = poll(&entry, 1, static_cast<int>(left));
        if (ready > 0)
            return 0;
        if (ready == 0)
            return -1;
        if (errno != EINTR)
            return errno;
    }
}

enum class ByteRead { Got, NoByte, Failed };

// One read() of one byte, waiting up to the read timeout when none is
// there yet. End of file (a hung-up line) delivers no byte.
ByteRead ReadOneByte(int fd, std::uint32_t timeoutMs, char& byte, int& error)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ssize_t got = read(fd, &byte, 1);
        if (got == 1)
            return ByteRead::Got;
        if (got == 0)
            return ByteRead::NoByte;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            error = errno;
            return ByteRead::Failed;
        }
        int waited = WaitReady(fd, POLLIN, deadline);
        if (waited < 0)
            return ByteRead::NoByte;
        if (waited > 0) {
            error = waited;
            return ByteRead::Failed;
        }
    }
}

} // namespace

bool ComPortIsOpen(TPortHandle handle)
{
    return handle != INVALID_PORT_HANDLE;
}

ResultCode OpenComPort(TPortHandle& handle, int portNumber)
{
    return OpenComPortPath(handle, ComPortPath(portNumber));
}

ResultCode ProbeComPortPath(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    const ResultCode owned = TakeOwnership(fd);
    close(fd);
    return owned;
}

ResultCode OpenComPortPath(TPortHandle& handle, const std::string& path)
{
    handle = INVALID_PORT_HANDLE;
    // No O_CREAT: only an existing device opens.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    // A plain file or pipe is no serial line; refuse it as the system would.
    // Nothing may change the line before the lock is held: a refused open
    // must leave the owner's settings and its unread replies alone.
    const ResultCode refused = isatty(fd) ? TakeOwnership(fd) : LastError();
    if (refused != RESULT_SUCCESS) {
        close(fd);
        return refused;
    }
    // Not shared: programs not run as root are refused at open() already.
    ioctl(fd, TIOCEXCL);
    handle = fd;
    StoreTimeouts(fd, PortTimeouts{});
    // The outcome of the defaults is ignored, as the driver's would be.
    MakeLineRaw(fd);
    SetComQueues(fd, kDefaultQueueBytes, kDefaultQueueBytes);
    SetComBaud(fd, kDefaultBaud);
    // What the line holds from before is no reply to this connection's
    // requests: a reply that came after an earlier connection's read timed
    // out would otherwise answer the first request, and every exchange
    // after it would read the reply to the one before.
    DiscardInput(fd);
    return RESULT_SUCCESS;
}

ResultCode CloseComPort(TPortHandle& handle)
{
    // Give up exclusive use first: a pty's other side may open it again.
    ioctl(handle, TIOCNXCL);
    // No test of the handle first: -1 goes to close() like any other.
    // Closing also gives up the ownership lock.
    ResultCode result = close(handle) < 0 ? LastError() : RESULT_SUCCESS;
    ForgetTimeouts(handle);
    // Linux frees the descriptor even when close() reports an error, so
    // the handle is gone either way.
    handle = INVALID_PORT_HANDLE;
    return result;
}

ResultCode SetComTimeouts(TPortHandle handle, std::uint32_t writeMs, std::uint32_t readMs)
{
    if (ResultCode error = CheckHandle(handle))
        return error;
    StoreTimeouts(handle, PortTimeouts{writeMs, readMs});
    return RESULT_SUCCESS;
}

ResultCode SetComQueues(TPortHandle handle, std::uint32_t, std::uint32_t)
{
    // Linux has no driver queue sizes to recommend; accepted and ignored.
    return CheckHandle(handle);
}

ResultCode SetComBaud(TPortHandle handle, std::uint32_t baud)
{
    return static_cast<ResultCode>(SetLineBaud8N1(handle, baud));
}

ResultCode WriteComText(TPortHandle handle, std::string_view text)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutsOf(handle).writeMs);
    std::size_t written = 0;
    // One write() normally takes it all; a full driver buffer is waited
    // out up to the write timeout, then the shortfall is reported.
    do {
        ssize_t done = write(handle, text.data() + written, text.size() - written);
        if (done > 0) {
            written += static_cast<std::size_t>(done);
            continue;
        }
        if (done < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return LastError();
        int waited = WaitReady(handle, POLLOUT, deadline);
        if (waited < 0)
            break;
        if (waited > 0)
            return static_cast<ResultCode>(waited);
    } while (written < text.size());
    return written < text.size() ? ERR_NUM_BYTE_WRITTEN : RESULT_SUCCESS;
}

ResultCode WriteComLine(TPortHandle handle, std::string_view text)
{
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line.push_back(kCarriageReturn);
    return WriteComText(handle, line);
}

ResultCode ReadComLine(TPortHandle handle, std::string& text)
{
    text.clear();
    const std::uint32_t timeoutMs = TimeoutsOf(handle).readMs;
    for (;;) {
        char byte = 0;
        int error = 0;
        switch (ReadOneByte(handle, timeoutMs, byte, error)) {
        case ByteRead::Failed:
            text.clear();
            return static_cast<ResultCode>(error);
        case ByteRead::NoByte:
            // A partial line at a timeout is discarded, never returned.
            text.clear();
            return ERR_COM_TIMEOUT;
        case ByteRead::Got:
            break;
        }
        text.push_back(byte);
        if (byte == kCarriageReturn)
            return RESULT_SUCCESS;
        // Garbage without a carriage return must not grow without bound.
        if (text.size() >= MAX_REPLY_LINE) {
            text.clear();
            return ERR_DATA_INVALID;
        }
    }
}
