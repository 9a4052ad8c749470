// The simulated VX7 on a pseudo-terminal, served by a thread of its own.
#include "Vx7Simulator.h"
#include "UnitVX7.h"

#include "RequestLine.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {
struct PendingLine {
    std::string Text;
    std::chrono::steady_clock::time_point Ready;
};

MotionConfig MotionConfigOf(const SimOptions& options)
{
    MotionConfig config;
    config.FifoDepth = options.FifoDepth;
    config.Limits = options.Limits;
    config.ErrorAtLine = options.ErrorAtLine;
    config.SwitchesStop = options.SwitchesStop;
    config.Plates = options.Plates;
    return config;
}
} // namespace

Vx7Simulator::~Vx7Simulator()
{
    Stop();
}

std::string Vx7Simulator::Start(const SimOptions& options)
{
    Stop();
    options_ = options;
    if (std::string error = pty_.Open(); !error.empty())
        throw std::runtime_error(error);
    devicePath_ = pty_.SlavePath();
    if (!options.LinkPath.empty()) {
        if (std::string error = link_.Create(options.LinkPath, devicePath_); !error.empty()) {
            pty_.Close();
            throw std::runtime_error(error);
        }
    }
    if (!log_.Open(options.LogPath)) {
        link_.Remove();
        pty_.Close();
        throw std::runtime_error("cannot open log file " + options.LogPath + ": " + std::strerror(errno));
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        log_.Close();
        link_.Remove();
        pty_.Close();
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    model_ = std::make_unique<DeviceModel>(MotionConfigOf(options));
    faults_ = std::make_unique<FaultInjector>(options.Faults);
    pacer_ = std::make_unique<LinePacer>(options.Baud);
    startTime_ = Clock::now();
    stoppedAt_.reset();
    stopRequested_ = false;
    running_ = true;
    log_.Note("device on " + devicePath_);
    thread_ = std::thread([this] {
        // The default 50 us timer slack would make every paced byte late;
        // at 921600 baud a byte lasts 11 us.
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        Serve();
        StopClock();
        running_ = false;
    });
    return devicePath_;
}

void Vx7Simulator::Stop()
{
    if (thread_.joinable()) {
        stopRequested_ = true;
        char byte = 1;
        [[maybe_unused]] ssize_t written = write(wakeWrite_, &byte, 1);
        thread_.join();
        log_.Note("stopped");
    }
    CloseLine();
    CloseWakePipe();
    log_.Close();
}

void Vx7Simulator::CloseLine()
{
    pty_.Close();
    link_.Remove();
    running_ = false;
}

void Vx7Simulator::CloseWakePipe()
{
    if (wakeRead_ >= 0)
        close(wakeRead_);
    if (wakeWrite_ >= 0)
        close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
}

double Vx7Simulator::SimulatedNow() const
{
    return std::chrono::duration<double>(Clock::now() - startTime_).count() * options_.TimeScale;
}

void Vx7Simulator::StopClock()
{
    std::lock_guard lock(modelMutex_);
    stoppedAt_ = SimulatedNow();
}

StepPoint Vx7Simulator::PhysicalPosition() const
{
    std::lock_guard lock(modelMutex_);
    if (!model_)
        return {};
    MotionController& motion = model_->State().Motion;
    motion.AdvanceTo(stoppedAt_ ? *stoppedAt_ : SimulatedNow());
    return motion.PhysicalPosition();
}

bool Vx7Simulator::WaitUntil(Clock::time_point when)
{
    for (;;) {
        if (stopRequested_)
            return false;
        auto left = when - Clock::now();
        if (left <= Clock::duration::zero())
            return true;
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec timeout{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        pollfd wake{wakeRead_, POLLIN, 0};
        ppoll(&wake, 1, &timeout, nullptr);
    }
}

void Vx7Simulator::Serve()
{
    std::string partial;
    std::deque<PendingLine> lines;
    char buffer[4096];
    while (!stopRequested_) {
        if (!lines.empty()) {
            if (!WaitUntil(lines.front().Ready))
                return;
            std::string text = std::move(lines.front().Text);
            lines.pop_front();
            if (!HandleLine(text))
                return;
            continue;
        }
        pollfd fds[2] = {{pty_.Master(), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents != 0)
            return;
        if ((fds[0].revents & POLLIN) == 0) {
            // No client and nothing to read yet: wait a little instead of spinning.
            if (fds[0].revents != 0 && !WaitUntil(Clock::now() + std::chrono::milliseconds(10)))
                return;
            continue;
        }
        ssize_t count = read(pty_.Master(), buffer, sizeof buffer);
        if (count <= 0)
            continue;
        auto arrival = Clock::now();
        for (ssize_t i = 0; i < count; ++i) {
            auto ready = pacer_->Enabled() ? pacer_->Receive(arrival) : arrival;
            // Both line ends are taken, so a terminal that sends CR LF gives one line and a blank one.
            if (buffer[i] == '\r' || buffer[i] == '\n') {
                lines.push_back({std::move(partial), ready});
                partial.clear();
            } else if (partial.size() < 4096) {
                partial += buffer[i];
            }
        }
    }
}

bool Vx7Simulator::HandleLine(const std::string& line)
{
    if (TrimReply(line).empty())
        return true;
    FaultPlan plan = faults_->Next();
    log_.Request(line);
    if (plan.Ignore) {
        log_.Note("silent: ignored");
        return true;
    }
    std::string reply;
    {
        std::lock_guard lock(modelMutex_);
        reply = model_->Handle(line, SimulatedNow());
    }
    if (reply.empty()) {
        log_.Note("not answered");
        return true;
    }
    if (plan.LateMs > 0 && !WaitUntil(Clock::now() + std::chrono::milliseconds(plan.LateMs)))
        return false;
    if (plan.Drop) {
        log_.Reply(reply, "dropped");
    } else {
        if (plan.Garble)
            reply = FaultInjector::Garble(reply);
        if (!Send(reply + '\r'))
            return false;
        std::string note = plan.Garble ? "garbled" : "";
        if (plan.LateMs > 0)
            note += (note.empty() ? "late " : ", late ") + std::to_string(plan.LateMs) + " ms";
        log_.Reply(reply, note);
    }
    if (plan.CloseAfter) {
        LetClientReadLastReply();
        log_.Note("line closed");
        CloseLine();
        return false;
    }
    return true;
}

// A hang-up discards the client's unread input. The reply reaches the client's queue shortly after
// the write; once it has shown up there, wait (bounded) until it has been read.
void Vx7Simulator::LetClientReadLastReply()
{
    auto start = Clock::now();
    bool arrived = false;
    while (Clock::now() - start < std::chrono::seconds(1)) {
        int unread = pty_.UnreadByClient();
        arrived = arrived || unread > 0;
        if ((arrived && unread == 0) || (!arrived && Clock::now() - start > std::chrono::milliseconds(200)))
            return;
        if (!WaitUntil(Clock::now() + std::chrono::milliseconds(1)))
            return;
    }
}

bool Vx7Simulator::Send(const std::string& bytes)
{
    // The whole reply is scheduled when it starts, and every byte already due goes out in one
    // write: the timer's wake-up slack then costs once per reply instead of once per byte.
    std::vector<Clock::time_point> done;
    if (pacer_->Enabled()) {
        auto start = Clock::now();
        for (std::size_t i = 0; i < bytes.size(); ++i)
            done.push_back(pacer_->Send(start));
    }
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        std::size_t chunk = bytes.size() - sent;
        if (pacer_->Enabled()) {
            if (!WaitUntil(done[sent]))
                return false;
            auto now = Clock::now();
            chunk = 1;
            while (sent + chunk < bytes.size() && done[sent + chunk] <= now)
                ++chunk;
        }
        ssize_t written = write(pty_.Master(), bytes.data() + sent, chunk);
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return true; // the line is gone; the reply is lost like on a pulled cable
        // The client does not read: wait for room, but never past a stop request.
        pollfd out{pty_.Master(), POLLOUT, 0};
        pollfd fds[2] = {out, {wakeRead_, POLLIN, 0}};
        poll(fds, 2, 100);
        if (stopRequested_)
            return false;
    }
    return true;
}
