// X, Y, Z in steps, wide enough that sums of device positions never wrap.
#pragma once

#include <array>
#include <cstdint>

using StepTriple = std::array<std::int64_t, 3>;

// The value is a number the device's 32-bit fields take.
inline bool FitsInt32(std::int64_t value)
{
    return value >= INT32_MIN && value <= INT32_MAX;
}
