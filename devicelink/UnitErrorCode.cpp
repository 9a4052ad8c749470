// The one table of named result codes and the formatter that reads it.
#include "UnitErrorCode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

struct NamedCode {
    ResultCode code;
    const char* name;
};

// ERR_I2C_LENGTH and ERR_REPLY_UNKNOWN are deliberately absent: they print
// as "ERR_UNKNOWN", as the device tools always have.
constexpr NamedCode kNamedCodes[] = {
    {ERR_COM_READ, "ERR_COM_READ"},
    {ERR_COM_WRITE, "ERR_COM_WRITE"},
    {ERR_COM_TIMEOUT, "ERR_COM_TIMEOUT"},
    {ERR_NUM_BYTE_WRITTEN, "ERR_NUM_BYTE_WRITTEN"},
    {ERR_DATA_INVALID, "ERR_DATA_INVALID"},
    {ERR_FIFO_FULL, "ERR_FIFO_FULL"},
    {ERR_PARAM_INVALID, "ERR_PARAM_INVALID"},
    {ERR_I2C_PARAM, "ERR_I2C_PARAM"},
    {ERR_I2C_SCL, "ERR_I2C_SCL"},
    {ERR_I2C_WRITE, "ERR_I2C_WRITE"},
    {ERR_I2C_READ, "ERR_I2C_READ"},
    {ERR_SE_RUNNING, "ERR_SE_RUNNING"},
    {ERR_UNKNOWN_CMD, "ERR_UNKNOWN_CMD"},
    {ERR_GCODE_NOT_FOUND, "ERR_GCODE_NOT_FOUND"},
    {ERR_LINE_EMPTY, "ERR_LINE_EMPTY"},
    {ERR_UNKNOWN_GCODE, "ERR_UNKNOWN_GCODE"},
    {ERR_BAD_FORMAT, "ERR_BAD_FORMAT"},
    {ERR_GCODE_NO_VALUE, "ERR_GCODE_NO_VALUE"},
    {ERR_PARAM_DUPLICATE, "ERR_PARAM_DUPLICATE"},
    {ERR_MULTI_GCODE, "ERR_MULTI_GCODE"},
    {ERR_MISSING_PARAM, "ERR_MISSING_PARAM"},
    {ERR_BAD_NUMBER, "ERR_BAD_NUMBER"},
    {ERR_GCODE_NOT_SUPPORTED, "ERR_GCODE_NOT_SUPPORTED"},
    {ERR_NIL_GCODELINE_OBJECT, "ERR_NIL_GCODELINE_OBJECT"},
    {ERR_GCODELINE_OBJECT_EMPTY, "ERR_GCODELINE_OBJECT_EMPTY"},
    {ERR_GCODELIST_EMPTY, "ERR_GCODELIST_EMPTY"},
};
static_assert(std::size(kNamedCodes) == 26);

std::string HexSuffix(ResultCode code)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, " (0x%08X)", static_cast<unsigned>(code));
    return buf;
}

} // namespace

const char* ResultCodeName(ResultCode code)
{
    for (const NamedCode& entry : kNamedCodes) {
        if (entry.code == code)
            return entry.name;
    }
    return "ERR_UNKNOWN";
}

std::string SystemErrorText(std::uint32_t error)
{
    char buf[256];
    // GNU strerror_r returns a pointer that may or may not be buf.
    const char* text = strerror_r(static_cast<int>(error), buf, sizeof buf);
    if (text == nullptr || std::strncmp(text, "Unknown error", 13) == 0)
        return {};
    return text;
}

std::string ResultCodeText(ResultCode code)
{
    // The test for success comes before the last-error substitution, so a
    // last error of 0 prints as the system text for 0, not as SUCCESS.
    if (code == RESULT_SUCCESS)
        return "SUCCESS" + HexSuffix(0);
    if (code == LAST_SYSTEM_ERROR)
        code = static_cast<ResultCode>(errno);
    if ((code & OWN_CODE_BIT) == 0)
        return SystemErrorText(code) + HexSuffix(code);
    return ResultCodeName(code) + HexSuffix(code);
}
