// Round with halves to the even neighbour in extended precision, and the
// narrowing of its result to the 32-bit step counts of the device.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Both ways below round in the current rounding mode, and the process
// never leaves the default round-to-nearest-even.
inline long double RoundHalfEven(long double x)
{
    // Added to 1.5 * 2^63, where extended precision has no fraction bits
    // left, x is rounded to an integer in one addition; 3 * 2^62 is even,
    // so ties go to the even neighbour of x itself. frndint, the other
    // way, costs many times more, and this runs for every number sent.
    constexpr long double Shift = 3.0L * 4611686018427387904.0L;
    constexpr long double Limit = 4611686018427387904.0L; // 2^62
    if (x > -Limit && x < Limit) {
        const long double shifted = x + Shift;
        return shifted - Shift;
    }
    return __builtin_rintl(x);
}

// An integral extended value below 2^53 in magnitude as a double, which
// is exact; integer conversion from a double needs no switch of the x87
// rounding mode, which costs more than the whole rounding.
inline double ExactToDouble(long double integral)
{
    return static_cast<double>(integral);
}

// False for NaN and for results outside the signed 32-bit range.
inline bool RoundToInt32(long double x, std::int32_t& result)
{
    const long double r = RoundHalfEven(x);
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        return false;
    result = static_cast<std::int32_t>(ExactToDouble(r));
    return true;
}

// Signed step count: results outside 32 bits saturate instead of wrapping.
std::int32_t RoundToInt32Saturated(long double x);

// Unsigned step rate as the platform stores it: a negative result keeps
// its bit pattern (so it reads as very large and is then limited); a
// result beyond what 32 bits can wrap sensibly saturates to the maximum.
std::uint32_t RoundToUInt32Bits(long double x);
