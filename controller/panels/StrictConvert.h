// Strict integer conversions of edit texts; a text that is not a number
// raises ConversionError, so a handler ends before it sends anything.
#pragma once

#include <QString>

#include <cstdint>

// Optional sign and decimal digits, within the signed 32-bit range.
std::int32_t StrToInt(const QString& text);
// As StrToInt, but a text that does not convert gives the fallback.
std::int32_t StrToIntDef(const QString& text, std::int32_t fallback);
// One to eight hexadecimal digits, nothing else.
std::uint32_t HexStrToInt(const QString& text);
