// Reply lines of the simulated device: acknowledgements and refusals.
#pragma once

#include "CommandWords.h"

#include <string>
#include <string_view>

namespace Reply {
using ErrorWord::FifoFull;
using ErrorWord::I2cParamErr;
using ErrorWord::I2cSclErr;
using ErrorWord::ParamError;
using ErrorWord::Running;
using ErrorWord::UnknownCmd;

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
    return Ack(CommandWord::ErrorEcho, errorWord);
}
} // namespace Reply
