// Parsers of the multi-value payloads. Fields are stored as they convert,
// so a payload cut short leaves the earlier fields filled.
#include "StrictNumber.h"
#include "UnitVX7.h"

namespace {

// Takes the trimmed text before the next ';' and removes it with its ';'.
bool NextField(std::string_view& rest, std::string_view& field)
{
    const std::size_t semicolon = rest.find(';');
    if (semicolon == std::string_view::npos)
        return false;
    field = TrimReply(rest.substr(0, semicolon));
    rest.remove_prefix(semicolon + 1);
    return true;
}

} // namespace

ResultCode ParseAxisQuad(std::string_view payload, AxisQuad& quad)
{
    if (payload.empty())
        return ERR_DATA_INVALID;
    std::int32_t* const outputs[] = {&quad.X, &quad.Y, &quad.Z, &quad.U};
    std::string_view field;
    for (std::int32_t* output : outputs) {
        if (!NextField(payload, field))
            return ERR_DATA_INVALID;
        *output = StrictDecimalInt32(field);
    }
    return RESULT_SUCCESS;
}

ResultCode ParseActs(std::string_view payload, DeviceActs& acts)
{
    if (payload.empty())
        return ERR_DATA_INVALID;
    std::string_view field;
    if (!NextField(payload, field))
        return ERR_DATA_INVALID;
    static_cast<DeviceStatus&>(acts) = DecodeStatusWord(StrictHexUInt32(field));

    std::int32_t* const signedOutputs[] = {&acts.CurrentLine, &acts.PosX, &acts.PosY, &acts.PosZ, &acts.PosU};
    for (std::int32_t* output : signedOutputs) {
        if (!NextField(payload, field))
            return ERR_DATA_INVALID;
        *output = StrictDecimalInt32(field);
    }
    if (!NextField(payload, field))
        return ERR_DATA_INVALID;
    // The velocity travels as a signed number; displays show it unsigned.
    acts.Velocity = static_cast<std::uint32_t>(StrictDecimalInt32(field));
    return RESULT_SUCCESS;
}
