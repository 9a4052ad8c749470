// Rounding with halves to the even neighbour in extended precision, and
// the narrowing of its result to the 32-bit step counts of the device.
#pragma once

#include "Extended.h"

#include <cstdint>
#include <limits>

// False for NaN and for results outside the signed 32-bit range.
inline bool RoundToInt32(const Extended& x, std::int32_t& result)
{
    const Extended r = x.RoundHalfEven();
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        return false;
    // An integer below 2^53 converts to double exactly, and integer
    // conversion from a double needs no switch of the x87 rounding mode.
    result = static_cast<std::int32_t>(r.ToDouble());
    return true;
}

// Signed step count: results outside 32 bits saturate instead of wrapping.
std::int32_t RoundToInt32Saturated(const Extended& x);

// Unsigned step rate as the platform stores it: a negative result keeps
// its bit pattern (so it reads as very large and is then limited); a
// result beyond what 32 bits can wrap sensibly saturates to the maximum.
std::uint32_t RoundToUInt32Bits(const Extended& x);
