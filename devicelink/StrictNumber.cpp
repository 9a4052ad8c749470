// Strict conversions: the whole text must be the number, nothing else.
#include "StrictNumber.h"

#include "ConversionError.h"

#include <charconv>
#include <string>

namespace {

struct Signed {
    bool negative = false;
    std::string_view digits;
};

Signed SplitSign(std::string_view text)
{
    Signed out{false, text};
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        out.negative = text.front() == '-';
        out.digits = text.substr(1);
    }
    return out;
}

// Parses all of digits as an unsigned magnitude; false on any stray
// character or overflow.
bool ParseMagnitude(std::string_view digits, int base, std::uint64_t& magnitude)
{
    if (digits.empty())
        return false;
    // from_chars would take a sign of its own; only digits may remain here.
    if (digits.front() == '+' || digits.front() == '-')
        return false;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, magnitude, base);
    return ec == std::errc() && ptr == end;
}

} // namespace

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::int32_t StrictDecimalInt32(std::string_view text)
{
    Signed parts = SplitSign(text);
    std::uint64_t magnitude = 0;
    const std::uint64_t limit = parts.negative ? 2147483648ULL : 2147483647ULL;
    if (!ParseMagnitude(parts.digits, 10, magnitude) || magnitude > limit)
        ThrowNotInteger(std::string(text));
    const std::int64_t value = parts.negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(value);
}

std::uint32_t StrictHexUInt32(std::string_view text)
{
    std::uint64_t value = 0;
    if (text.size() > 8 || !ParseMagnitude(text, 16, value))
        ThrowNotInteger(std::string(text));
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> ReplyNumberLow32(std::string_view text, bool hex)
{
    Signed parts = SplitSign(text);
    std::uint64_t magnitude = 0;
    if (!ParseMagnitude(parts.digits, hex ? 16 : 10, magnitude))
        return std::nullopt;
    // The conversion is a signed 64-bit one: decimal magnitudes beyond its
    // range do not convert; sixteen hex digits fill all 64 bits.
    if (!hex && magnitude > (parts.negative ? 9223372036854775808ULL : 9223372036854775807ULL))
        return std::nullopt;
    const std::uint64_t bits = parts.negative ? (~magnitude + 1) : magnitude;
    return static_cast<std::uint32_t>(bits & 0xFFFFFFFFULL);
}
