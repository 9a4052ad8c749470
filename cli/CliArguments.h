// What vx7cli was asked to do: options, command word, arguments and flags,
// and the strict conversions of argument texts.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Bad usage: the message goes to stderr with the usage text, exit 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CliInvocation {
    std::optional<int> portNumber;
    std::optional<std::string> devicePath;
    std::uint32_t baud = 115200;
    std::uint32_t timeoutMs = 3000;
    bool help = false;
    std::string command;
    std::vector<std::string> arguments; // positional, after the command
    std::set<std::string> flags;        // "--fifo" and the like, after the command
};

// Throws UsageError for unknown options, missing option values, bad numbers
// and --port together with --device.
CliInvocation ParseInvocation(const std::vector<std::string>& args);

// For the commands that connect and read the settings: takes args[i], and
// its value after it, when it is "--settings" (into settingsPath) or a
// connection option or "--help" (into connection, for ParseInvocation).
// False, taking nothing, for any other word; UsageError for a second
// "--settings" or one without its file.
bool TakeCommonOption(const std::vector<std::string>& args, std::size_t& i, std::vector<std::string>& connection,
                      std::string& settingsPath);

// Argument conversions; UsageError with the conversion message.
std::int32_t ArgInt32(const std::string& text);
// A 32-bit value as the panels take it: any int32, or an unsigned up to
// 4294967295.
std::uint32_t ArgUInt32(const std::string& text);
// Hexadecimal, at most eight digits, no prefix.
std::uint32_t ArgHex32(const std::string& text);
