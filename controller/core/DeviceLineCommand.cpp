// Converter lines read back into FIFO commands: word ':' then either one
// unsigned number or the fields of a move, read as the device reads them.
#include "DeviceLineCommand.h"

#include "CommandWords.h"
#include "MoveFields.h"

#include <array>
#include <charconv>

namespace {

std::optional<std::uint32_t> Unsigned(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<FifoItem> SpeedOrDelay(std::string_view word, std::string_view args)
{
    constexpr std::array<std::pair<std::string_view, SpeedSetting>, 4> speeds = {{
        {CommandWord::SetVmaxFifo, SpeedSetting::Vmax},
        {CommandWord::SetVminFifo, SpeedSetting::Vmin},
        {CommandWord::SetAccelFifo, SpeedSetting::Accel},
        {CommandWord::SetDecelFifo, SpeedSetting::Decel},
    }};
    const std::optional<std::uint32_t> value = Unsigned(args);
    if (!value)
        return std::nullopt;
    if (word == CommandWord::SetDelay)
        return DelayItem{*value};
    for (const auto& [speedWord, which] : speeds)
        if (word == speedWord)
            return SpeedItem{which, *value};
    return std::nullopt;
}

} // namespace

std::optional<FifoItem> FifoItemOfLine(std::string_view line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view word = line.substr(0, colon);
    const std::string_view args = line.substr(colon + 1);
    const bool linear = word == CommandWord::MoveAbsolute || word == CommandWord::MoveRelative;
    const std::optional<CircularFlags> arc = CircularFlagsOf(word);
    if (!linear && !arc)
        return SpeedOrDelay(word, args);
    const std::optional<FieldSet> fields = ParseFields(args, linear ? LinearMoveLetters : ArcMoveLetters);
    if (!fields)
        return std::nullopt;
    const auto item = [](const auto& command) { return command ? std::optional<FifoItem>(*command) : std::nullopt; };
    if (linear)
        return item(LinearMoveOf(*fields, word == CommandWord::MoveRelative));
    return item(ArcMoveOf(*fields, arc->Clockwise, arc->EndPointIncremental, arc->IjIncremental));
}
