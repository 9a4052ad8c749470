// Narrowing of rounded values without undefined conversions.
#include "Rounding.h"

std::int32_t RoundToInt32Saturated(long double x)
{
    std::int32_t result = 0;
    if (RoundToInt32(x, result))
        return result;
    if (std::isnan(x))
        return 0;
    return x < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
}

std::uint32_t RoundToUInt32Bits(long double x)
{
    const long double r = RoundHalfEven(x);
    // Between -2^31 and 2^32 the low 32 bits are what the platform keeps;
    // further out they would turn a huge value into a small one.
    if (r >= -2147483648.0L && r < 4294967296.0L)
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(ExactToDouble(r)));
    return std::numeric_limits<std::uint32_t>::max();
}
