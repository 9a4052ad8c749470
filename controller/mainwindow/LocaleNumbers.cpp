// Locale-aware number texts of the windows.
#include "LocaleNumbers.h"

#include "ConversionError.h"

#include <cmath>
#include <cstdio>

QLocale WindowLocale()
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QChar DecimalSeparator()
{
    const QString separator = WindowLocale().decimalPoint();
    return separator.isEmpty() ? QChar('.') : separator.front();
}

static QString WithSeparator(const char* text)
{
    QString result = QString::fromLatin1(text);
    result.replace(QChar('.'), DecimalSeparator());
    return result;
}

QString FormatFixed(double value, int decimals)
{
    // printf rather than QLocale: its rounding and its "-0.0000" are the
    // classic ones, and only the separator is the locale's.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return WithSeparator(buffer);
}

std::optional<double> TryParseFloat(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // "." is taken only where it is the locale's separator; QLocale
    // would otherwise read "1.5" under a comma locale as 15.
    const QChar separator = DecimalSeparator();
    if (separator != QChar('.') && trimmed.contains(QChar('.')))
        return std::nullopt;
    bool ok = false;
    const double value = WindowLocale().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ParseFloat(const QString& text)
{
    if (auto value = TryParseFloat(text))
        return *value;
    ThrowNotFloat(text.toStdString());
}

std::optional<std::int64_t> TryParseInteger(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}
