// The scripted pty peer's thread: read requests, answer, record.
#include "ScriptedPeer.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int kPollMs = 5;
constexpr auto kSettle = std::chrono::milliseconds(20);

} // namespace

ScriptedPeer::ScriptedPeer(std::vector<Step> script) : ScriptedPeer(Responder{})
{
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

ScriptedPeer::ScriptedPeer(Responder responder) : responder_(std::move(responder))
{
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    devicePath_ = name;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    thread_ = std::thread([this] { Run(); });
}

ScriptedPeer::~ScriptedPeer()
{
    stop_ = true;
    wake_.notify_all();
    thread_.join();
    HangUp();
}

std::string ScriptedPeer::Received() const
{
    std::this_thread::sleep_for(kSettle);
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> ScriptedPeer::Requests() const
{
    std::this_thread::sleep_for(kSettle);
    std::lock_guard lock(mutex_);
    return requests_;
}

bool ScriptedPeer::RequestsOverlapped() const
{
    std::lock_guard lock(mutex_);
    return overlapped_;
}

void ScriptedPeer::Send(std::string bytes)
{
    std::lock_guard lock(mutex_);
    outgoing_ += bytes;
}

void ScriptedPeer::Run()
{
    while (!stop_ && master_ >= 0) {
        pollfd entry{master_, POLLIN, 0};
        poll(&entry, 1, kPollMs);
        TakeAvailable();
        std::string unsolicited;
        {
            std::lock_guard lock(mutex_);
            unsolicited.swap(outgoing_);
        }
        WriteAll(unsolicited);
        for (;;) {
            std::string request;
            {
                std::lock_guard lock(mutex_);
                const std::size_t end = pending_.find('\r');
                if (end == std::string::npos)
                    break;
                request = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                requests_.push_back(request);
            }
            Answer(request);
            if (master_ < 0)
                return;
        }
    }
}

void ScriptedPeer::TakeAvailable()
{
    char buffer[4096];
    for (;;) {
        ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0)
            return;
        std::lock_guard lock(mutex_);
        received_.append(buffer, static_cast<std::size_t>(got));
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

void ScriptedPeer::Answer(const std::string& request)
{
    Step step;
    {
        std::lock_guard lock(mutex_);
        if (responder_)
            step = responder_(request);
        else if (nextStep_ < script_.size())
            step = script_[nextStep_++];
    }
    if (!Pause(step.delay))
        return;
    // Whatever came in meanwhile was sent before this request's answer.
    TakeAvailable();
    {
        std::lock_guard lock(mutex_);
        if (!pending_.empty())
            overlapped_ = true;
    }
    WriteAll(step.reply);
    if (step.hangUp)
        HangUp();
}

bool ScriptedPeer::Pause(std::chrono::milliseconds delay)
{
    if (delay.count() <= 0)
        return !stop_;
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, delay, [this] { return stop_.load(); });
    return !stop_;
}

void ScriptedPeer::WriteAll(const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size() && !stop_ && master_ >= 0) {
        ssize_t done = write(master_, bytes.data() + written, bytes.size() - written);
        if (done > 0) {
            written += static_cast<std::size_t>(done);
            continue;
        }
        if (done < 0 && errno != EAGAIN && errno != EINTR)
            return;
        pollfd entry{master_, POLLOUT, 0};
        poll(&entry, 1, kPollMs);
    }
}

void ScriptedPeer::HangUp()
{
    if (master_ >= 0)
        close(master_);
    if (slave_ >= 0)
        close(slave_);
    master_ = -1;
    slave_ = -1;
}

std::string Line(const std::string& text)
{
    return text + "\r";
}

PeerPort::PeerPort(const ScriptedPeer& peer, std::uint32_t timeoutMs)
{
    if (OpenComPortPath(handle_, peer.DevicePath()) != RESULT_SUCCESS)
        throw std::runtime_error("cannot open " + peer.DevicePath());
    SetComTimeouts(handle_, timeoutMs, timeoutMs);
}

PeerPort::~PeerPort()
{
    CloseComPort(handle_);
}
