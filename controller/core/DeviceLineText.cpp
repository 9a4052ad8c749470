#include "DeviceLineText.h"

#include "CommandWords.h"

std::array<std::string, 4> SpeedLines(const DeviceSpeeds& speeds)
{
    const auto line = [](std::string_view word, std::uint32_t value) {
        return std::string(word) + ':' + std::to_string(value);
    };
    return {line(CommandWord::SetVmaxFifo, speeds.Vmax), line(CommandWord::SetVminFifo, speeds.Vmin),
            line(CommandWord::SetAccelFifo, speeds.Accel), line(CommandWord::SetDecelFifo, speeds.Decel)};
}

std::string MoveLineText(bool relative, std::optional<std::int64_t> number, std::initializer_list<AxisTarget> axes)
{
    std::string line(relative ? CommandWord::MoveRelative : CommandWord::MoveAbsolute);
    line += ':';
    if (number)
        line += 'N' + std::to_string(*number);
    for (const AxisTarget& target : axes)
        line += target.Axis + std::to_string(target.Steps);
    return line;
}
