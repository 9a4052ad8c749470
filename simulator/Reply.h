// Reply lines of the simulated device: acknowledgements and refusals.
#pragma once

#include <string>
#include <string_view>

namespace Reply {
inline constexpr std::string_view FifoFull = "fifo_full";
inline constexpr std::string_view UnknownCmd = "unknown_cmd";
inline constexpr std::string_view ParamError = "param_error";
inline constexpr std::string_view I2cParamErr = "i2c_param_err";
inline constexpr std::string_view I2cSclErr = "i2c_scl_err";
inline constexpr std::string_view Running = "running";

// word ':' payload ';'
inline std::string Ack(std::string_view word, std::string_view payload = {})
{
    std::string reply(word);
    reply += ':';
    reply += payload;
    reply += ';';
    return reply;
}

// '?:' error word ';'
inline std::string Error(std::string_view errorWord)
{
    return Ack("?", errorWord);
}
} // namespace Reply
