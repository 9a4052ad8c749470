// Where a queued command leaves the axes.
#include "MoveTargets.h"

#include <limits>

StepPoint LinearEnd(const LinearMoveItem& move, const StepPoint& start)
{
    StepPoint end = start;
    for (int axis = 0; axis < AxisCount; ++axis)
        if (move.Axes[axis])
            end[axis] = (move.Relative ? start[axis] : 0) + *move.Axes[axis];
    return end;
}

ArcTarget ArcEnd(const ArcMoveItem& arc, const StepPoint& start)
{
    ArcTarget target;
    target.End = start;
    std::int64_t baseA = arc.EndRelative ? start[arc.AxisA] : 0;
    std::int64_t baseB = arc.EndRelative ? start[arc.AxisB] : 0;
    target.End[arc.AxisA] = baseA + arc.EndA;
    target.End[arc.AxisB] = baseB + arc.EndB;
    target.CentreA = static_cast<double>((arc.CentreRelative ? start[arc.AxisA] : 0) + arc.I);
    target.CentreB = static_cast<double>((arc.CentreRelative ? start[arc.AxisB] : 0) + arc.J);
    return target;
}

StepPoint PositionAfter(const FifoItem& item, const StepPoint& start)
{
    if (auto* move = std::get_if<LinearMoveItem>(&item))
        return LinearEnd(*move, start);
    if (auto* arc = std::get_if<ArcMoveItem>(&item))
        return ArcEnd(*arc, start).End;
    if (auto* set = std::get_if<PositionItem>(&item)) {
        StepPoint end = start;
        for (int axis = 0; axis < AxisCount; ++axis)
            if (set->Axes[axis])
                end[axis] = *set->Axes[axis];
        return end;
    }
    return start;
}

bool FitsInSteps(const StepPoint& point)
{
    for (std::int64_t value : point)
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            return false;
    return true;
}
