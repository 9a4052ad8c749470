// Speed settings (immediate and through the FIFO), FIFO delay and radius accuracy.
#include "CommandTable.h"
#include "CommandWords.h"
#include "NumberText.h"
#include "Reply.h"

namespace {
constexpr std::uint32_t MaxDelayMicroseconds = 20'000'000;

bool SpeedValueValid(SpeedSetting which, std::uint32_t value)
{
    return which != SpeedSetting::Vmax || value > 0;
}

// The profile of a running move is fixed; the FIFO forms change it between moves.
template <SpeedSetting Which>
std::string SetImmediate(DeviceState& device, const RequestLine& request)
{
    auto value = ParseUnsigned32(request.Args);
    if (!value || !SpeedValueValid(Which, *value))
        return Reply::Error(Reply::ParamError);
    if (device.Motion.IsMoving())
        return Reply::Error(Reply::Running);
    SettingOf(device.Motion.Speeds(), Which) = *value;
    return Reply::Ack(request.Word);
}

template <SpeedSetting Which>
std::string SetThroughFifo(DeviceState& device, const RequestLine& request)
{
    auto value = ParseUnsigned32(request.Args);
    if (!value || !SpeedValueValid(Which, *value))
        return Reply::Error(Reply::ParamError);
    return QueueCommand(device, request, SpeedItem{Which, *value});
}

std::string SetDelay(DeviceState& device, const RequestLine& request)
{
    auto value = ParseUnsigned32(request.Args);
    if (!value || *value > MaxDelayMicroseconds)
        return Reply::Error(Reply::ParamError);
    return QueueCommand(device, request, DelayItem{*value});
}

std::string SetRadiusAccuracy(DeviceState& device, const RequestLine& request)
{
    auto value = ParseUnsigned32(request.Args);
    if (!value || *value > 255)
        return Reply::Error(Reply::ParamError);
    device.RadiusAccuracy = static_cast<std::uint8_t>(*value);
    return Reply::Ack(request.Word);
}

using S = SpeedSetting;
constexpr CommandEntry Entries[] = {
    {CommandWord::SetVmax, &SetImmediate<S::Vmax>},
    {CommandWord::SetVmin, &SetImmediate<S::Vmin>},
    {CommandWord::SetAccel, &SetImmediate<S::Accel>},
    {CommandWord::SetDecel, &SetImmediate<S::Decel>},
    {CommandWord::SetVmaxFifo, &SetThroughFifo<S::Vmax>},
    {CommandWord::SetVminFifo, &SetThroughFifo<S::Vmin>},
    {CommandWord::SetAccelFifo, &SetThroughFifo<S::Accel>},
    {CommandWord::SetDecelFifo, &SetThroughFifo<S::Decel>},
    {CommandWord::SetDelay, &SetDelay},
    {CommandWord::SetRadiusAccuracy, &SetRadiusAccuracy},
};
} // namespace

std::span<const CommandEntry> SettingCommands()
{
    return Entries;
}
