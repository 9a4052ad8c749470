// Motion commands: linear moves, circular moves and set position, all queued in the FIFO.
#include "CommandTable.h"
#include "CommandWords.h"
#include "FieldParser.h"
#include "Reply.h"

#include <limits>
#include <optional>

namespace {
constexpr std::string_view AxisAndLineLetters = "nxyzu";
constexpr std::string_view ArcLetters = "nxyzuij";

bool InSteps(std::int64_t value)
{
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// The line number is unsigned on the wire and reported back as a signed 32-bit number.
bool LineValid(const FieldSet& fields)
{
    auto line = fields.Get('n');
    return !line || (*line >= 0 && *line <= std::numeric_limits<std::int32_t>::max());
}

std::optional<std::int32_t> LineOf(const FieldSet& fields)
{
    auto line = fields.Get('n');
    return line ? std::optional<std::int32_t>(static_cast<std::int32_t>(*line)) : std::nullopt;
}

std::optional<AxisFields> AxesOf(const FieldSet& fields)
{
    AxisFields axes;
    for (int axis = 0; axis < AxisCount; ++axis) {
        auto value = fields.Get(AxisLetters[axis]);
        if (value && !InSteps(*value))
            return std::nullopt;
        if (value)
            axes[axis] = static_cast<std::int32_t>(*value);
    }
    return axes;
}

// Refused before queueing: a target outside 32 bits could not be reported.
std::string QueueIfReachable(DeviceState& device, const RequestLine& request, FifoItem item)
{
    if (!FitsInSteps(PositionAfter(item, device.Motion.PlannedPosition())))
        return Reply::Error(Reply::ParamError);
    return QueueCommand(device, request, std::move(item));
}

template <bool Relative>
std::string MoveLinear(DeviceState& device, const RequestLine& request)
{
    auto fields = ParseFields(request.Args, AxisAndLineLetters);
    std::optional<AxisFields> axes = fields ? AxesOf(*fields) : std::nullopt;
    if (!axes || !LineValid(*fields))
        return Reply::Error(Reply::ParamError);
    return QueueIfReachable(device, request, LinearMoveItem{LineOf(*fields), Relative, *axes});
}

std::string SetActualPosition(DeviceState& device, const RequestLine& request)
{
    auto fields = ParseFields(request.Args, AxisAndLineLetters);
    std::optional<AxisFields> axes = fields ? AxesOf(*fields) : std::nullopt;
    if (!axes || !LineValid(*fields))
        return Reply::Error(Reply::ParamError);
    return QueueCommand(device, request, PositionItem{LineOf(*fields), *axes});
}

// The plane is named by the two axis letters present; I and J follow its first and second axis.
std::optional<ArcMoveItem> ArcFromFields(const FieldSet& fields)
{
    ArcMoveItem arc;
    int found = 0;
    for (int axis = 0; axis < AxisCount; ++axis) {
        auto value = fields.Get(AxisLetters[axis]);
        if (!value)
            continue;
        if (found == 2 || !InSteps(*value))
            return std::nullopt;
        (found == 0 ? arc.AxisA : arc.AxisB) = axis;
        (found == 0 ? arc.EndA : arc.EndB) = static_cast<std::int32_t>(*value);
        ++found;
    }
    auto i = fields.Get('i');
    auto j = fields.Get('j');
    if (found != 2 || !i || !j || !InSteps(*i) || !InSteps(*j) || !LineValid(fields))
        return std::nullopt;
    arc.I = static_cast<std::int32_t>(*i);
    arc.J = static_cast<std::int32_t>(*j);
    arc.Line = LineOf(fields);
    return arc;
}

bool ArcModesOfWord(std::string_view word, ArcMoveItem& arc)
{
    for (int flags = 0; flags < 8; ++flags) {
        bool clockwise = flags & 1, endRelative = flags & 2, centreRelative = flags & 4;
        if (CircularWord(clockwise, endRelative, centreRelative) == word) {
            arc.Clockwise = clockwise;
            arc.EndRelative = endRelative;
            arc.CentreRelative = centreRelative;
            return true;
        }
    }
    return false;
}

std::string MoveCircular(DeviceState& device, const RequestLine& request)
{
    auto fields = ParseFields(request.Args, ArcLetters);
    std::optional<ArcMoveItem> arc = fields ? ArcFromFields(*fields) : std::nullopt;
    if (!arc || !ArcModesOfWord(request.Word, *arc))
        return Reply::Error(Reply::ParamError);
    StepPoint start = device.Motion.PlannedPosition();
    ArcTarget target = ArcEnd(*arc, start);
    AxisPoint from{};
    for (int axis = 0; axis < AxisCount; ++axis)
        from[axis] = static_cast<double>(start[axis]);
    if (!FitsInSteps(target.End) ||
        MotionPath::ArcIsDegenerate(from, arc->AxisA, arc->AxisB, target.CentreA, target.CentreB))
        return Reply::Error(Reply::ParamError);
    return QueueCommand(device, request, *arc);
}

constexpr CommandEntry Entries[] = {
    {CommandWord::MoveRelative, &MoveLinear<true>},
    {CommandWord::MoveAbsolute, &MoveLinear<false>},
    {CommandWord::SetActualPosition, &SetActualPosition},
    {CircularWord(true, false, true), &MoveCircular},
    {CircularWord(false, false, true), &MoveCircular},
    {CircularWord(true, false, false), &MoveCircular},
    {CircularWord(false, false, false), &MoveCircular},
    {CircularWord(true, true, true), &MoveCircular},
    {CircularWord(false, true, true), &MoveCircular},
    {CircularWord(true, true, false), &MoveCircular},
    {CircularWord(false, true, false), &MoveCircular},
};
} // namespace

std::span<const CommandEntry> MotionCommands()
{
    return Entries;
}
