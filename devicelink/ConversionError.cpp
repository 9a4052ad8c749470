// The two message texts of strict conversion failures.
#include "ConversionError.h"

void ThrowNotInteger(const std::string& text)
{
    throw ConversionError("'" + text + "' is not a valid integer value");
}

void ThrowNotFloat(const std::string& text)
{
    throw ConversionError("'" + text + "' is not a valid floating point value");
}
