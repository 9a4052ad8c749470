// The device link's reply handling: the first input byte picks an exchange
// (and a variant, such as an I2C byte count), the rest is what the device
// sends back, read byte by byte from a fake port. The reply judging and
// the payload parsers also get the same bytes directly.
#include "ConversionError.h"
#include "DeviceStatus.h"
#include "FakePort.h"
#include "SendCommandLine.h"
#include "StrictNumber.h"
#include "UnitVX7.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using Exchange = void (*)(TPortHandle port, unsigned variant);

constexpr Exchange Exchanges[] = {
    [](TPortHandle port, unsigned) { HardStop(port); },
    [](TPortHandle port, unsigned variant) { SetVmax(port, variant * 1000u, variant % 2 == 0); },
    [](TPortHandle port, unsigned) { SendCommandLine(port, "s51:N12X1000Y-250"); },
    [](TPortHandle port, unsigned) {
        std::uint32_t value = 0;
        GetVmax(port, value);
    },
    [](TPortHandle port, unsigned) {
        std::uint32_t value = 0;
        if (GetStatus(port, value) == RESULT_SUCCESS)
            RunStateName(DecodeStatusWord(value).RunState);
    },
    [](TPortHandle port, unsigned) {
        std::uint32_t value = 0;
        if (GetVersion(port, value) == RESULT_SUCCESS)
            FormatVersion(value);
    },
    [](TPortHandle port, unsigned variant) {
        AxisQuad quad;
        if (variant % 2 == 0)
            GetActualPosition(port, quad);
        else
            GetTargetPosition(port, quad);
    },
    [](TPortHandle port, unsigned) {
        DeviceActs acts;
        if (GetActs(port, acts) == RESULT_SUCCESS)
            EncodeStatusWord(acts);
    },
    [](TPortHandle port, unsigned variant) {
        std::string hex;
        I2cRead(port, 0x42, static_cast<std::uint8_t>(1 + variant * 3 % 32), hex);
    },
    [](TPortHandle port, unsigned variant) {
        I2cWrite(port, 0x42, std::string(2 * (1 + variant * 3 % 32), 'A'));
    },
    [](TPortHandle port, unsigned) {
        std::string payload;
        QueryText(port, "g11", {}, payload);
    },
    [](TPortHandle port, unsigned) { MoveCircular(port, 7, 100, -100, 50, 0, 0, true, false, false); },
};
constexpr unsigned ExchangeCount = std::size(Exchanges);

// The pure judges and parsers on the reply text itself.
void ParseDirectly(std::string_view reply)
{
    const std::string_view trimmed = TrimReply(reply);
    CheckReply("g1", trimmed);
    CheckReply("?", trimmed);
    AxisQuad quad;
    DeviceActs acts;
    const std::size_t colon = trimmed.find(':');
    const std::string_view payload = colon == std::string_view::npos ? trimmed : trimmed.substr(colon + 1);
    try {
        ParseAxisQuad(payload, quad);
    } catch (const ConversionError&) {
    }
    try {
        ParseActs(payload, acts);
    } catch (const ConversionError&) {
    }
    ReplyNumberLow32(payload, false);
    ReplyNumberLow32(payload, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view reply(reinterpret_cast<const char*>(data) + 1, size - 1);
    ParseDirectly(reply);
    FakePort port(reply);
    try {
        Exchanges[data[0] % ExchangeCount](port, data[0] / ExchangeCount);
    } catch (const ConversionError&) {
        // A reply field that does not convert; the windows show it in a box.
    }
    return 0;
}
