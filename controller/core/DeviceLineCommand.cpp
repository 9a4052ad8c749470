// Converter lines read back into FIFO commands: word ':' then either one
// unsigned number or fields of an upper-case letter and a signed number.
#include "DeviceLineCommand.h"

#include "CommandWords.h"

#include <array>
#include <charconv>
#include <limits>

namespace {

// The fields of a move line by letter; N X Y Z I J are the only ones used.
class MoveFields {
public:
    bool Read(std::string_view text)
    {
        const char* at = text.data();
        const char* end = at + text.size();
        while (at < end) {
            const int slot = SlotOf(*at++);
            std::int64_t value = 0;
            const auto [next, error] = std::from_chars(at, end, value);
            if (slot < 0 || error != std::errc() || value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max() || values_[slot])
                return false;
            values_[slot] = static_cast<std::int32_t>(value);
            at = next;
        }
        return true;
    }
    const std::optional<std::int32_t>& Get(char letter) const { return values_[SlotOf(letter)]; }

private:
    static constexpr std::string_view Letters = "NXYZIJ";
    static int SlotOf(char letter)
    {
        const std::size_t slot = Letters.find(letter);
        return slot == std::string_view::npos ? -1 : static_cast<int>(slot);
    }
    std::array<std::optional<std::int32_t>, Letters.size()> values_{};
};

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

std::optional<FifoItem> LinearMove(bool relative, const MoveFields& fields)
{
    LinearMoveItem move{fields.Get('N'), relative, {}};
    for (int axis = 0; axis < 3; ++axis)
        move.Axes[axis] = fields.Get("XYZ"[axis]);
    return move;
}

// The plane is named by the two axis letters present; I and J lie along
// its first and second axis.
std::optional<FifoItem> ArcMove(std::string_view word, const MoveFields& fields)
{
    ArcMoveItem arc;
    int found = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const std::optional<std::int32_t>& value = fields.Get("XYZ"[axis]);
        if (!value)
            continue;
        if (found == 2)
            return std::nullopt;
        (found == 0 ? arc.AxisA : arc.AxisB) = axis;
        (found == 0 ? arc.EndA : arc.EndB) = *value;
        ++found;
    }
    if (found != 2 || !fields.Get('I') || !fields.Get('J'))
        return std::nullopt;
    arc.I = *fields.Get('I');
    arc.J = *fields.Get('J');
    arc.Line = fields.Get('N');
    for (int flags = 0; flags < 8; ++flags) {
        const bool clockwise = flags & 1, endRelative = flags & 2, centreRelative = flags & 4;
        if (CircularWord(clockwise, endRelative, centreRelative) == word) {
            arc.Clockwise = clockwise;
            arc.EndRelative = endRelative;
            arc.CentreRelative = centreRelative;
            return arc;
        }
    }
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
    if (!linear && !(word.size() == 3 && word >= "s52" && word <= "s59"))
        return SpeedOrDelay(word, args);
    MoveFields fields;
    if (!fields.Read(args))
        return std::nullopt;
    return linear ? LinearMove(word == CommandWord::MoveRelative, fields) : ArcMove(word, fields);
}
