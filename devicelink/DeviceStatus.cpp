// The status word's bit layout, run state names and the version text.
#include "DeviceStatus.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr unsigned kSwitchesShift = 0;
constexpr unsigned kRunStateShift = 8;
constexpr unsigned kFifoEnabledBit = 12;
constexpr unsigned kErrorBit = 13;
constexpr unsigned kDelayBit = 14;
constexpr unsigned kFlagBitsShift = 24;

constexpr const char* kRunStateNames[] = {
    "STOPPED", "ACCEL", "RUN", "DECEL", "RUN_TO_STOP", "SOFT_STOPPING", "HARD_STOPPING", "STOPPING",
};

std::uint8_t Bit(std::uint32_t word, unsigned bit)
{
    return static_cast<std::uint8_t>((word >> bit) & 1u);
}

} // namespace

DeviceStatus DecodeStatusWord(std::uint32_t word)
{
    DeviceStatus status;
    status.ErrorBit = Bit(word, kErrorBit);
    status.FifoEnabled = Bit(word, kFifoEnabledBit);
    status.DelayBit = Bit(word, kDelayBit);
    status.RunState = static_cast<std::uint8_t>((word >> kRunStateShift) & 0x0Fu);
    status.Switches = static_cast<std::uint8_t>((word >> kSwitchesShift) & 0xFFu);
    status.FlagBits = static_cast<std::uint8_t>((word >> kFlagBitsShift) & 0xFFu);
    return status;
}

std::uint32_t EncodeStatusWord(const DeviceStatus& status)
{
    return (std::uint32_t{status.Switches} << kSwitchesShift)
         | (std::uint32_t{status.RunState & 0x0Fu} << kRunStateShift)
         | (std::uint32_t{status.FifoEnabled & 1u} << kFifoEnabledBit)
         | (std::uint32_t{status.ErrorBit & 1u} << kErrorBit)
         | (std::uint32_t{status.DelayBit & 1u} << kDelayBit)
         | (std::uint32_t{status.FlagBits} << kFlagBitsShift);
}

std::string RunStateName(unsigned runState)
{
    return runState < std::size(kRunStateNames) ? kRunStateNames[runState] : "";
}

std::string FormatVersion(std::uint32_t versionWord)
{
    char text[16];
    std::snprintf(text, sizeof text, "V%u.%2.2u", (versionWord >> 8) & 0xFFu, versionWord & 0xFFu);
    return text;
}
