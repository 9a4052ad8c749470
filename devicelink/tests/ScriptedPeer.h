// A scripted device on the master side of a pseudo-terminal: the code
// under test opens the slave path as its serial port, the peer answers
// each request line from a script and records every byte it receives.
#pragma once

#include "UnitComport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedPeer {
public:
    // What the peer does with one request line.
    struct Step {
        std::string reply;                  // bytes written back as they are
        std::chrono::milliseconds delay{0}; // wait before replying
        bool hangUp = false;                // close the line after the reply
    };
    using Responder = std::function<Step(const std::string& request)>;

    // One step per request, in order; requests past the end get silence.
    explicit ScriptedPeer(std::vector<Step> script);
    explicit ScriptedPeer(Responder responder);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    const std::string& DevicePath() const { return devicePath_; }
    // Every byte received so far, after a short settling wait.
    std::string Received() const;
    // The request lines received so far, without their carriage returns.
    std::vector<std::string> Requests() const;
    // True when a request arrived before the one before it was answered.
    bool RequestsOverlapped() const;
    // Unsolicited bytes, written as soon as the peer's thread gets to them.
    void Send(std::string bytes);

private:
    void Run();
    void TakeAvailable();
    void Answer(const std::string& request);
    bool Pause(std::chrono::milliseconds delay);
    void WriteAll(const std::string& bytes);
    void HangUp();

    int master_ = -1;
    int slave_ = -1;
    std::string devicePath_;
    std::vector<Step> script_;
    std::size_t nextStep_ = 0;
    Responder responder_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::string received_;
    std::string pending_;
    std::vector<std::string> requests_;
    std::string outgoing_;
    bool overlapped_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// "text" + CR: one reply line as the device sends it.
std::string Line(const std::string& text);

// The peer's line opened as the serial port with both timeouts set;
// closed at the end of its scope.
class PeerPort {
public:
    PeerPort(const ScriptedPeer& peer, std::uint32_t timeoutMs);
    ~PeerPort();
    PeerPort(const PeerPort&) = delete;
    PeerPort& operator=(const PeerPort&) = delete;
    operator TPortHandle() const { return handle_; }

private:
    TPortHandle handle_ = INVALID_PORT_HANDLE;
};
