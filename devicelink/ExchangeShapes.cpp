// The exchange shapes: each is one write and its reply, under DeviceLock.
#include "CommandWords.h"
#include "DeviceLock.h"
#include "Exchange.h"
#include "StrictNumber.h"
#include "UnitVX7.h"

#include <mutex>
#include <string>

namespace {

// Late replies pile up at one per timed-out request: far fewer than this.
constexpr std::size_t kMaxForeignLines = 256;

bool RepliesInHex(std::string_view word)
{
    return word == CommandWord::GetVersion || word == CommandWord::GetStatus;
}

// The text between the first ':' and the first ';', trimmed; empty when
// either is missing or the ';' comes first.
std::string_view NumberPayload(std::string_view reply, std::size_t colon)
{
    const std::size_t semicolon = reply.find(';');
    if (semicolon == std::string_view::npos || semicolon < colon)
        return {};
    return TrimReply(reply.substr(colon + 1, semicolon - colon - 1));
}

} // namespace

ResultCode ExchangeAcknowledged(TPortHandle port, std::string_view request, std::string_view expectedEcho)
{
    if (!RequestTextIsSafe(request))
        return ERR_PARAM_INVALID;
    std::lock_guard lock(DeviceLock);
    if (ResultCode result = WriteComLine(port, request))
        return result;
    std::string line;
    if (ResultCode result = ReadComLine(port, line))
        return result;
    return CheckReply(expectedEcho, TrimReply(line));
}

ResultCode SendSimpleCommand(TPortHandle port, std::string_view word)
{
    return ExchangeAcknowledged(port, word, word);
}

ResultCode SendValueCommand(TPortHandle port, std::string_view word, std::uint32_t value)
{
    std::string request(word);
    request += ": ";
    request += std::to_string(value);
    return ExchangeAcknowledged(port, request, word);
}

ResultCode ReadNumber(TPortHandle port, std::string_view word, std::uint32_t& value)
{
    if (!RequestTextIsSafe(word))
        return ERR_PARAM_INVALID;
    std::lock_guard lock(DeviceLock);
    if (ResultCode result = WriteComLine(port, word))
        return result;
    // Lines that do not echo the word (late replies, error replies) are
    // skipped, each read with its own timeout, but only so many of them,
    // so that a device chattering without pause cannot hold the lock for
    // ever; past them the reply counts as never come.
    std::string line;
    for (std::size_t foreign = 0;; ++foreign) {
        if (foreign > kMaxForeignLines)
            return ERR_COM_TIMEOUT;
        if (ResultCode result = ReadComLine(port, line))
            return result;
        const std::string_view reply = TrimReply(line);
        // A blank line carries no number; reporting success would hand the
        // caller a value the device never sent.
        if (reply.empty())
            return ERR_COM_READ;
        const std::size_t colon = reply.find(':');
        if (colon != std::string_view::npos && TrimReply(reply.substr(0, colon)) == word) {
            auto number = ReplyNumberLow32(NumberPayload(reply, colon), RepliesInHex(word));
            if (!number)
                return ERR_DATA_INVALID;
            value = *number;
            return RESULT_SUCCESS;
        }
    }
}

ResultCode QueryText(TPortHandle port, std::string_view word, std::string_view arguments, std::string& payload)
{
    payload.clear();
    std::string request(word);
    request += arguments;
    if (!RequestTextIsSafe(request))
        return ERR_PARAM_INVALID;
    std::lock_guard lock(DeviceLock);
    if (ResultCode result = WriteComLine(port, request))
        return result;
    std::string line;
    // The read's own code is not passed on: any failed read is bad data.
    if (ReadComLine(port, line) != RESULT_SUCCESS)
        return ERR_DATA_INVALID;
    const std::string_view reply = TrimReply(line);
    if (reply.empty())
        return RESULT_SUCCESS;
    if (ResultCode result = CheckReply(word, reply))
        return result;
    payload = TrimReply(reply.substr(reply.find(':') + 1));
    return RESULT_SUCCESS;
}
