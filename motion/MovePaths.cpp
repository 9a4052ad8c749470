// The path a move command takes from where the axes stand.
#include "MovePaths.h"

AxisPoint PointOf(const StepPoint& steps)
{
    AxisPoint point{};
    for (int axis = 0; axis < AxisCount; ++axis)
        point[axis] = static_cast<double>(steps[axis]);
    return point;
}

MotionPath MovePath(const LinearMoveItem& move, const StepPoint& start)
{
    return MotionPath::Line(PointOf(start), PointOf(LinearEnd(move, start)));
}

MotionPath MovePath(const ArcMoveItem& arc, const StepPoint& start)
{
    ArcTarget target = ArcEnd(arc, start);
    AxisPoint from = PointOf(start);
    AxisPoint to = PointOf(target.End);
    if (MotionPath::ArcIsDegenerate(from, arc.AxisA, arc.AxisB, target.CentreA, target.CentreB))
        return MotionPath::Line(from, to);
    return MotionPath::Arc(from, to, arc.AxisA, arc.AxisB, target.CentreA, target.CentreB, arc.Clockwise);
}
