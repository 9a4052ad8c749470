// How a reply line is judged: trimming, the echo rule and error words.
#include "CommandWords.h"
#include "UnitVX7.h"

#include <algorithm>
#include <iterator>

namespace {

struct WordCode {
    std::string_view word;
    ResultCode code;
};

constexpr WordCode kErrorWords[] = {
    {ErrorWord::FifoFull, ERR_FIFO_FULL},
    {ErrorWord::UnknownCmd, ERR_UNKNOWN_CMD},
    {ErrorWord::ParamError, ERR_PARAM_INVALID},
    {ErrorWord::I2cParamErr, ERR_I2C_PARAM},
    {ErrorWord::I2cSclErr, ERR_I2C_SCL},
    {ErrorWord::Running, ERR_SE_RUNNING},
};

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

std::string_view TrimReply(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

ResultCode ErrorWordToCode(std::string_view word)
{
    auto it = std::find_if(std::begin(kErrorWords), std::end(kErrorWords),
                           [word](const WordCode& entry) { return entry.word == word; });
    return it == std::end(kErrorWords) ? ERR_REPLY_UNKNOWN : it->code;
}

ResultCode CheckReply(std::string_view expectedEcho, std::string_view trimmedReply)
{
    if (trimmedReply.empty())
        return ERR_COM_READ;
    const std::size_t colon = trimmedReply.find(':');
    const std::size_t semicolon = trimmedReply.find(';');
    if (colon == std::string_view::npos || semicolon == std::string_view::npos)
        return ERR_DATA_INVALID;
    const std::string_view echo = trimmedReply.substr(0, colon);
    // Any echo but "?" acknowledges, even one that is not the command word:
    // a late reply to an earlier command is taken as this one's.
    if (echo == expectedEcho || echo != CommandWord::ErrorEcho)
        return RESULT_SUCCESS;
    if (semicolon < colon)
        return ErrorWordToCode({});
    return ErrorWordToCode(trimmedReply.substr(colon + 1, semicolon - colon - 1));
}

bool RequestTextIsSafe(std::string_view text)
{
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32; });
}
