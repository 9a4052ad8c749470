// Move fields into FIFO commands.
#include "MoveFields.h"

#include <cstdint>
#include <limits>

namespace {

bool InSteps(std::int64_t value)
{
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// The line number is unsigned on the wire and reported back as a signed 32-bit number.
bool LineValid(const FieldSet& fields)
{
    const std::optional<std::int64_t> line = fields.Get('n');
    return !line || (*line >= 0 && *line <= std::numeric_limits<std::int32_t>::max());
}

std::optional<std::int32_t> LineOf(const FieldSet& fields)
{
    const std::optional<std::int64_t> line = fields.Get('n');
    return line ? std::optional<std::int32_t>(static_cast<std::int32_t>(*line)) : std::nullopt;
}

std::optional<AxisFields> AxesOf(const FieldSet& fields)
{
    AxisFields axes;
    for (int axis = 0; axis < AxisCount; ++axis) {
        const std::optional<std::int64_t> value = fields.Get(AxisLetters[axis]);
        if (value && !InSteps(*value))
            return std::nullopt;
        if (value)
            axes[axis] = static_cast<std::int32_t>(*value);
    }
    return axes;
}

} // namespace

std::optional<LinearMoveItem> LinearMoveOf(const FieldSet& fields, bool relative)
{
    const std::optional<AxisFields> axes = AxesOf(fields);
    if (!axes || !LineValid(fields))
        return std::nullopt;
    return LinearMoveItem{LineOf(fields), relative, *axes};
}

std::optional<PositionItem> PositionOf(const FieldSet& fields)
{
    const std::optional<AxisFields> axes = AxesOf(fields);
    if (!axes || !LineValid(fields))
        return std::nullopt;
    return PositionItem{LineOf(fields), *axes};
}

std::optional<ArcMoveItem> ArcMoveOf(const FieldSet& fields, bool clockwise, bool endRelative, bool centreRelative)
{
    ArcMoveItem arc;
    int found = 0;
    for (int axis = 0; axis < AxisCount; ++axis) {
        const std::optional<std::int64_t> value = fields.Get(AxisLetters[axis]);
        if (!value)
            continue;
        if (found == 2 || !InSteps(*value))
            return std::nullopt;
        (found == 0 ? arc.AxisA : arc.AxisB) = axis;
        (found == 0 ? arc.EndA : arc.EndB) = static_cast<std::int32_t>(*value);
        ++found;
    }
    const std::optional<std::int64_t> i = fields.Get('i');
    const std::optional<std::int64_t> j = fields.Get('j');
    if (found != 2 || !i || !j || !InSteps(*i) || !InSteps(*j) || !LineValid(fields))
        return std::nullopt;
    arc.I = static_cast<std::int32_t>(*i);
    arc.J = static_cast<std::int32_t>(*j);
    arc.Line = LineOf(fields);
    arc.Clockwise = clockwise;
    arc.EndRelative = endRelative;
    arc.CentreRelative = centreRelative;
    return arc;
}
