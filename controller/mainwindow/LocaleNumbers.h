// Numbers in the windows: the user's decimal separator, no digit grouping,
// and the strict conversions that raise ConversionError.
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// The system locale without thousands separators, for display and parsing.
QLocale WindowLocale();
QChar DecimalSeparator();
// printf's "%.Nf" with the locale's separator.
QString FormatFixed(double value, int decimals);
// A number in the locale's form; otherwise ConversionError with
// "'text' is not a valid floating point value".
double ParseFloat(const QString& text);
std::optional<double> TryParseFloat(const QString& text);
// A signed decimal integer (surrounding blanks allowed), or nothing.
std::optional<std::int64_t> TryParseInteger(const QString& text);
