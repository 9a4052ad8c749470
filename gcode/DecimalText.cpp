// from_chars does the arithmetic; this file decides what text is allowed.
#include "DecimalText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <locale.h>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// True when the text is [sign]digits[sep digits][E[sign]digits] with at
// least one mantissa digit.
bool HasNumberShape(std::string_view text, char decimalSep)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool mantissaDigit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i]))
            mantissaDigit = true;
        else if (text[i] == decimalSep && !point)
            point = true;
        else
            break;
    }
    if (!mantissaDigit)
        return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t digitsStart = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == digitsStart)
            return false;
    }
    return i == text.size();
}

// from_chars reports overflow and underflow alike; only overflow fails.
bool ReadOutOfRange(const std::string& normalized, double& value)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const double v = strtod_l(normalized.c_str(), nullptr, cLocale);
    if (std::isinf(v))
        return false;
    value = v;
    return true;
}

constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common short form [-]digits[sep digits] without from_chars: when the
// digits fit 2^53 and there are at most 22 decimals, both the digits and
// the power of ten are exact doubles, so one division rounds correctly and
// gives the same double as from_chars. False leaves the text to it.
bool ReadShortDecimal(std::string_view text, char decimalSep, double& value)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    const char* const first = p;
    std::uint64_t digits = 0;
    while (p != end && IsDigit(*p))
        digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
    std::size_t count = static_cast<std::size_t>(p - first);
    std::size_t decimals = 0;
    if (p != end && *p == decimalSep) {
        const char* const fraction = ++p;
        while (p != end && IsDigit(*p))
            digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
        decimals = static_cast<std::size_t>(p - fraction);
        count += decimals;
    }
    // More than 16 digits could have overflowed the accumulator.
    if (p != end || count == 0 || count > 16 || digits > (std::uint64_t{1} << 53) ||
        decimals >= std::size(ExactPowersOfTen))
        return false;
    const double magnitude = static_cast<double>(digits) / ExactPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

char LocaleDecimalSep()
{
    const char* point = std::localeconv()->decimal_point;
    return (point != nullptr && *point != '\0') ? *point : '.';
}

std::optional<std::int32_t> TextToInt32(std::string_view text)
{
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool TextToFloat(std::string_view text, char decimalSep, double& value)
{
    if (ReadShortDecimal(text, decimalSep, value))
        return true;
    if (!HasNumberShape(text, decimalSep))
        return false;
    // from_chars takes no '+' and only '.' as point.
    if (text[0] == '+')
        text.remove_prefix(1);
    std::string normalized(text);
    if (decimalSep != '.') {
        for (char& c : normalized) {
            if (c == decimalSep)
                c = '.';
        }
    }
    double v = 0;
    const char* first = normalized.data();
    const char* last = first + normalized.size();
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        return ReadOutOfRange(normalized, value);
    if (ec != std::errc() || end != last)
        return false;
    value = v;
    return true;
}

std::string FloatToText(double value, char decimalSep)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    const char* const begin = buffer;
    const char* const end = result.ec == std::errc() ? result.ptr : begin;
    const char* const exponent = std::find(begin, end, 'e');
    std::string text(begin, exponent);
    // to_chars writes "1e-05"; the platform writes "1E-5".
    if (exponent != end) {
        text.push_back('E');
        const char* digits = exponent + 1;
        if (digits != end && (*digits == '+' || *digits == '-')) {
            if (*digits == '-')
                text.push_back('-');
            ++digits;
        }
        while (end - digits > 1 && *digits == '0')
            ++digits;
        text.append(digits, end);
    }
    std::replace(text.begin(), text.end(), '.', decimalSep);
    return text;
}

std::string FixedText(double value, int decimals, char decimalSep)
{
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0;
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text = error == std::errc() ? std::string(buffer, end) : std::to_string(value);
    std::replace(text.begin(), text.end(), '.', decimalSep);
    return text;
}
