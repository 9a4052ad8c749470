// I2C commands: write, read and bus clock.
//
// Malformed argument text is 'param_error'; a well-formed transfer the bus cannot make (no slave
// at the address, wrong direction bit, count 0 or above 32, count and data disagreeing) is
// 'i2c_param_err'; a clock other than 25, 50 or 100 kHz is 'i2c_scl_err'.
#include "CommandTable.h"
#include "UnitVX7.h"
#include "CommandWords.h"
#include "NumberText.h"
#include "Reply.h"

namespace {
bool CountValid(std::size_t count)
{
    return count >= 1 && count <= I2cBus::MaxTransfer;
}

I2cSlave* SlaveFor(const DeviceState& device, std::uint8_t busByte, bool read)
{
    if (((busByte & 1) != 0) != read)
        return nullptr;
    return device.Bus.Find(static_cast<std::uint8_t>(busByte >> 1));
}

std::string Write(DeviceState& device, const RequestLine& request)
{
    auto bytes = ParseHexBytes(TrimReply(request.Args));
    if (!bytes || bytes->size() < 2)
        return Reply::Error(Reply::ParamError);
    std::size_t count = (*bytes)[1];
    I2cSlave* slave = SlaveFor(device, (*bytes)[0], false);
    if (!slave || !CountValid(count) || bytes->size() - 2 != count)
        return Reply::Error(Reply::I2cParamErr);
    slave->Write(std::vector<std::uint8_t>(bytes->begin() + 2, bytes->end()));
    return Reply::Ack(request.Word, HexBytes({static_cast<std::uint8_t>(count)}));
}

std::string Read(DeviceState& device, const RequestLine& request)
{
    auto bytes = ParseHexBytes(TrimReply(request.Args));
    if (!bytes || bytes->size() != 2)
        return Reply::Error(Reply::ParamError);
    std::size_t count = (*bytes)[1];
    I2cSlave* slave = SlaveFor(device, (*bytes)[0], true);
    if (!slave || !CountValid(count))
        return Reply::Error(Reply::I2cParamErr);
    return Reply::Ack(request.Word, HexBytes({static_cast<std::uint8_t>(count)}) + HexBytes(slave->Read(count)));
}

std::string SetClock(DeviceState& device, const RequestLine& request)
{
    auto kHz = ParseUnsigned32(request.Args);
    if (!kHz)
        return Reply::Error(Reply::ParamError);
    if (!device.Bus.SetClock(*kHz))
        return Reply::Error(Reply::I2cSclErr);
    return Reply::Ack(request.Word);
}

constexpr CommandEntry Entries[] = {
    {CommandWord::I2cWrite, &Write},
    {CommandWord::I2cRead, &Read},
    {CommandWord::I2cSetClock, &SetClock},
};
} // namespace

std::span<const CommandEntry> I2cCommands()
{
    return Entries;
}
