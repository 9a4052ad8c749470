// I2C bus transfers through the device: write, read and bus clock.
#include "CommandWords.h"
#include "ConversionError.h"
#include "StrictNumber.h"
#include "UnitVX7.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr unsigned kMaxTransferBytes = 32;

bool CountIsValid(std::size_t count)
{
    return count >= 1 && count <= kMaxTransferBytes;
}

std::string HexByte(unsigned value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

// The byte count at the front of an I2C reply payload; two hex digits or
// a conversion error.
unsigned ReplyCount(std::string_view payload)
{
    const std::string_view digits = payload.substr(0, 2);
    if (digits.size() != 2 || !IsHexDigit(digits[0]) || !IsHexDigit(digits[1]))
        ThrowNotInteger(std::string(digits));
    return StrictHexUInt32(digits);
}

bool IsHexText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsHexDigit);
}

} // namespace

ResultCode I2cWrite(TPortHandle port, std::uint8_t address, std::string_view hexData)
{
    const unsigned bus = address & 0xFEu;
    // A trailing odd digit is dropped.
    const std::size_t count = hexData.size() / 2;
    if (!CountIsValid(count))
        return ERR_I2C_LENGTH;
    std::string arguments = ": " + HexByte(bus) + HexByte(static_cast<unsigned>(count));
    arguments += hexData.substr(0, 2 * count);
    std::string payload;
    if (ResultCode result = QueryText(port, CommandWord::I2cWrite, arguments, payload))
        return result;
    return ReplyCount(payload) == count ? RESULT_SUCCESS : ERR_I2C_WRITE;
}

ResultCode I2cRead(TPortHandle port, std::uint8_t address, std::uint8_t count, std::string& hexData)
{
    const unsigned bus = (address & 0xFEu) | 1u;
    if (!CountIsValid(count))
        return ERR_I2C_LENGTH;
    std::string payload;
    if (ResultCode result = QueryText(port, CommandWord::I2cRead, ": " + HexByte(bus) + HexByte(count), payload))
        return result;
    if (ReplyCount(payload) != count)
        return ERR_I2C_READ;
    // Between the count and the closing ';'.
    const std::string_view data = payload.size() >= 3 ? std::string_view(payload).substr(2, payload.size() - 3)
                                                      : std::string_view{};
    // Exactly two hex digits per byte; an odd or foreign character is a
    // broken reply, not data.
    if (data.size() != 2u * count || !IsHexText(data)) {
        hexData.clear();
        return ERR_I2C_READ;
    }
    hexData = data;
    return RESULT_SUCCESS;
}

ResultCode I2cSetClock(TPortHandle port, std::uint32_t kHz)
{
    if (kHz != 25 && kHz != 50 && kHz != 100)
        return ERR_I2C_SCL;
    return SendValueCommand(port, CommandWord::I2cSetClock, kHz);
}
