// Strict decimal text <-> number conversion with a chosen decimal
// separator, independent of the C library's locale state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The decimal separator of the process's current C locale.
char LocaleDecimalSep();

// The whole text must be [sign]digits[sep digits][E[sign]digits] with at
// least one mantissa digit; no blanks, hex, "inf" or "nan". A value too
// large for a double fails; one too small reads as 0.
bool TextToFloat(std::string_view text, char decimalSep, double& value);
// The whole text a signed 32-bit decimal integer, "+" allowed; no blanks.
std::optional<std::int32_t> TextToInt32(std::string_view text);

// Shortest general form with up to 15 significant digits; very small or
// large magnitudes take an exponent such as "1E-5".
std::string FloatToText(double value, char decimalSep);
// Fixed decimals; a value that rounds to zero is "0.000", never "-0.000".
std::string FixedText(double value, int decimals, char decimalSep);
