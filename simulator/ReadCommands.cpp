// Read commands g0..g11: single numbers, position quads and the combined status record.
#include "CommandTable.h"
#include "CommandWords.h"
#include "NumberText.h"
#include "Reply.h"

#include <array>
#include <functional>

namespace {
std::string Fields(std::initializer_list<std::string> values)
{
    std::string text;
    for (const std::string& value : values) {
        if (!text.empty())
            text += ';';
        text += value;
    }
    return text; // the reply adds the last ';'
}

std::string Quad(const std::array<std::int32_t, AxisCount>& axes)
{
    return Fields({std::to_string(axes[0]), std::to_string(axes[1]), std::to_string(axes[2]), std::to_string(axes[3])});
}

using PayloadOf = std::string (*)(DeviceState& device);

template <PayloadOf Payload>
std::string Read(DeviceState& device, const RequestLine& request)
{
    if (!HasNoArgs(request))
        return Reply::Error(Reply::ParamError);
    return Reply::Ack(request.Word, Payload(device));
}

std::string Version(DeviceState&)
{
    return HexWord(DeviceState::VersionWord);
}

template <SpeedSetting Which>
std::string Speed(DeviceState& device)
{
    return std::to_string(SettingOf(device.Motion.Speeds(), Which));
}

// The device prints its velocity as a signed 32-bit number; the device
// link reads the status record's velocity that way, so a speed above
// 2^31 - 1 written unsigned would fail the whole record there.
std::string VelocityText(std::uint32_t velocity)
{
    return std::to_string(static_cast<std::int32_t>(velocity));
}

std::string Velocity(DeviceState& device)
{
    return VelocityText(device.Motion.Snapshot().Velocity);
}

std::string ActualPosition(DeviceState& device)
{
    return Quad(device.Motion.Snapshot().Position);
}

std::string TargetPosition(DeviceState& device)
{
    return Quad(device.Motion.Snapshot().Target);
}

std::string Status(DeviceState& device)
{
    return HexWord(device.Motion.Snapshot().StatusWord);
}

std::string CommandNumber(DeviceState& device)
{
    return std::to_string(device.Motion.Snapshot().CurrentLine);
}

std::string Acts(DeviceState& device)
{
    MotionSnapshot s = device.Motion.Snapshot();
    return Fields({HexWord(s.StatusWord), std::to_string(s.CurrentLine), Quad(s.Position), VelocityText(s.Velocity)});
}

std::string RadiusAccuracy(DeviceState& device)
{
    return std::to_string(device.RadiusAccuracy);
}

constexpr CommandEntry Entries[] = {
    {CommandWord::GetVersion, &Read<&Version>},
    {CommandWord::GetVmax, &Read<&Speed<SpeedSetting::Vmax>>},
    {CommandWord::GetVmin, &Read<&Speed<SpeedSetting::Vmin>>},
    {CommandWord::GetVact, &Read<&Velocity>},
    {CommandWord::GetAccel, &Read<&Speed<SpeedSetting::Accel>>},
    {CommandWord::GetDecel, &Read<&Speed<SpeedSetting::Decel>>},
    {CommandWord::GetActualPosition, &Read<&ActualPosition>},
    {CommandWord::GetTargetPosition, &Read<&TargetPosition>},
    {CommandWord::GetStatus, &Read<&Status>},
    {CommandWord::GetCommandNumber, &Read<&CommandNumber>},
    {CommandWord::GetActs, &Read<&Acts>},
    {CommandWord::GetRadiusAccuracy, &Read<&RadiusAccuracy>},
};
} // namespace

std::span<const CommandEntry> ReadCommands()
{
    return Entries;
}
