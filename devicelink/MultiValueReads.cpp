// Reads of several values: the payload is parsed after the exchange has
// released DeviceLock, so a conversion error never leaves it held.
#include "CommandWords.h"
#include "UnitVX7.h"

#include <string>

ResultCode ReadAxisQuad(TPortHandle port, std::string_view word, AxisQuad& quad)
{
    std::string payload;
    if (ResultCode result = QueryText(port, word, {}, payload))
        return result;
    return ParseAxisQuad(payload, quad);
}

ResultCode GetActualPosition(TPortHandle port, AxisQuad& quad)
{
    return ReadAxisQuad(port, CommandWord::GetActualPosition, quad);
}

ResultCode GetTargetPosition(TPortHandle port, AxisQuad& quad)
{
    return ReadAxisQuad(port, CommandWord::GetTargetPosition, quad);
}

ResultCode GetActs(TPortHandle port, DeviceActs& acts)
{
    std::string payload;
    if (ResultCode result = QueryText(port, CommandWord::GetActs, {}, payload))
        return result;
    return ParseActs(payload, acts);
}
