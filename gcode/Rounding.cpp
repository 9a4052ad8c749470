// Narrowing of rounded values without undefined conversions.
#include "Rounding.h"

std::int32_t RoundToInt32Saturated(const Extended& x)
{
    std::int32_t result = 0;
    if (RoundToInt32(x, result))
        return result;
    if (x.IsNan())
        return 0;
    return x < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
}

std::uint32_t RoundToUInt32Bits(const Extended& x)
{
    const Extended r = x.RoundHalfEven();
    // Between -2^31 and 2^32 the low 32 bits are what the platform keeps;
    // further out they would turn a huge value into a small one.
    if (r >= -2147483648.0 && r < 4294967296.0)
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(r.ToDouble()));
    return std::numeric_limits<std::uint32_t>::max();
}
