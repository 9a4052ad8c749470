// Strict text-to-number conversions of reply fields and typed values.
// The throwing forms raise ConversionError with the offending text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Optional sign and decimal digits, whole text, -2147483648..2147483647.
std::int32_t StrictDecimalInt32(std::string_view text);
// One to eight hexadecimal digits, no prefix, no sign.
std::uint32_t StrictHexUInt32(std::string_view text);

// A single-number reply: an optional sign then decimal digits (or, with
// hex, hexadecimal digits), converted in 64 bits; the low 32 bits are the
// value. Nothing when the text does not convert as a whole.
std::optional<std::uint32_t> ReplyNumberLow32(std::string_view text, bool hex);

bool IsHexDigit(char c);
