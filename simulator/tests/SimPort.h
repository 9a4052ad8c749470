// A raw client of the simulated device's pseudo-terminal: write a request, read a reply line.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class SimPort {
public:
    explicit SimPort(const std::string& path);
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;
    ~SimPort();

    bool IsOpen() const { return fd_ >= 0; }
    void Write(const std::string& request); // adds the carriage return
    // One reply line without its carriage return; nullopt on timeout or a closed line.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    // Write and read; "<no reply>" when nothing comes.
    std::string Exchange(const std::string& request);
    // True once the line reads end-of-file or an error (the device hung up).
    bool HungUp(std::chrono::milliseconds timeout);

private:
    int fd_ = -1;
    std::string buffer_;
};

// Polls `condition` until it holds or `deadline` passes; true if it held.
bool PollUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::milliseconds(10000));
