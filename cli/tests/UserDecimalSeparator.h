// The decimal separator of the user's locale, as the window and vx7cli
// read it at their start, for tests that write or expect numbers as they do.
#pragma once

#include <clocale>

inline char UserDecimalSeparator()
{
    std::setlocale(LC_ALL, "");
    const char separator = *std::localeconv()->decimal_point;
    std::setlocale(LC_ALL, "C");
    return separator;
}
