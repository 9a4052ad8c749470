// Run state codes and switch bits of the simulated device; the word itself
// is built by the device link's EncodeStatusWord.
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
