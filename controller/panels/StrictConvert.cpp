// Edit texts through the device link's strict number rules.
#include "StrictConvert.h"

#include "ConversionError.h"
#include "StrictNumber.h"

std::int32_t StrToInt(const QString& text)
{
    return StrictDecimalInt32(text.toStdString());
}

std::int32_t StrToIntDef(const QString& text, std::int32_t fallback)
{
    try {
        return StrToInt(text);
    } catch (const ConversionError&) {
        return fallback;
    }
}

std::uint32_t HexStrToInt(const QString& text)
{
    return StrictHexUInt32(text.toStdString());
}
