// Log file of every request and reply on the simulated line, with timestamps.
#include "TrafficLog.h"

#include <chrono>
#include <ctime>

namespace {
std::string Timestamp()
{
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[64];
    std::size_t used = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(buffer + used, sizeof buffer - used, ".%06lldZ", static_cast<long long>(micros));
    return buffer;
}

// Control bytes are written as \xNN so that one exchange stays on one log line.
std::string Printable(std::string_view text)
{
    std::string out;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 127) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

TrafficLog::~TrafficLog()
{
    Close();
}

bool TrafficLog::Open(const std::string& path)
{
    Close();
    if (path.empty())
        return true;
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void TrafficLog::Close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

void TrafficLog::Request(std::string_view line)
{
    Write('>', line, {});
}

void TrafficLog::Reply(std::string_view line, std::string_view note)
{
    Write('<', line, note);
}

void TrafficLog::Note(std::string_view note)
{
    Write('-', {}, note);
}

void TrafficLog::Write(char direction, std::string_view text, std::string_view note)
{
    if (!file_)
        return;
    std::string line = Timestamp() + ' ' + direction + ' ' + Printable(text);
    if (!note.empty())
        line += (text.empty() ? "[" : " [") + std::string(note) + "]";
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
}
