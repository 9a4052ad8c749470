// The 32-bit status word as the device sends it.
#pragma once

#include <cstdint>

enum RunStateCode : std::uint8_t {
    RunStopped = 0,
    RunAccel = 1,
    RunConstant = 2,
    RunDecel = 3,
    RunToStop = 4,
    RunSoftStopping = 5,
    RunHardStopping = 6,
};

// Switch and flag bit of an axis (0..3 = X..U): R in the low nibble, L in the high one.
constexpr std::uint8_t SwitchBit(int axis, bool high)
{
    return static_cast<std::uint8_t>(1u << (high ? axis : axis + 4));
}

struct StatusFields {
    bool Error = false;
    bool FifoEnabled = false;
    bool Delay = false;
    std::uint8_t RunState = RunStopped;
    std::uint8_t Switches = 0;
    std::uint8_t Flags = 0;
};

constexpr std::uint32_t EncodeStatusWord(const StatusFields& s)
{
    return static_cast<std::uint32_t>(s.Switches) | (static_cast<std::uint32_t>(s.RunState & 15u) << 8) |
           (s.FifoEnabled ? 1u << 12 : 0u) | (s.Error ? 1u << 13 : 0u) | (s.Delay ? 1u << 14 : 0u) |
           (static_cast<std::uint32_t>(s.Flags) << 24);
}
