// Log file of every request and reply on the simulated line, with timestamps.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class TrafficLog {
public:
    TrafficLog() = default;
    TrafficLog(const TrafficLog&) = delete;
    TrafficLog& operator=(const TrafficLog&) = delete;
    ~TrafficLog();

    // An empty path keeps the log closed; false when the file cannot be opened.
    bool Open(const std::string& path);
    void Close();

    // "<UTC time> > request", "<UTC time> < reply [note]", "<UTC time> - note".
    void Request(std::string_view line);
    void Reply(std::string_view line, std::string_view note = {});
    void Note(std::string_view note);

private:
    std::FILE* file_ = nullptr;

    void Write(char direction, std::string_view text, std::string_view note);
};
