// The planned path: points, extents and the scale into the length unit.
#include "PlannedPath.h"

#include <algorithm>
#include <utility>

void PlannedPath::Start(const AxisPoint& steps)
{
    Clear();
    // Address space only: pages are taken as points come, and the points
    // are never copied to a larger buffer.
    points_.reserve(maxPoints_);
    for (int axis = 0; axis < 3; ++axis)
        extents_.Min[axis] = extents_.Max[axis] = steps[axis];
    Add(steps);
}

void PlannedPath::Follow(const MotionPath& move, double toleranceSteps, int maxChords)
{
    if (move.Length() <= 0)
        return;
    move.ForEachChordEnd(move.ChordCount(toleranceSteps, maxChords), [this](const AxisPoint& point) { Add(point); });
}

void PlannedPath::Add(const AxisPoint& steps)
{
    for (int axis = 0; axis < 3; ++axis) {
        extents_.Min[axis] = std::min(extents_.Min[axis], steps[axis]);
        extents_.Max[axis] = std::max(extents_.Max[axis], steps[axis]);
    }
    if (points_.size() >= maxPoints_) {
        truncated_ = true;
        return;
    }
    points_.push_back({static_cast<float>(steps[0]), static_cast<float>(steps[1]), static_cast<float>(steps[2])});
}

void PlannedPath::ScaleToUnits(double unitsPerStep)
{
    for (PathPoint& point : points_) {
        point.X = static_cast<float>(point.X * unitsPerStep);
        point.Y = static_cast<float>(point.Y * unitsPerStep);
        point.Z = static_cast<float>(point.Z * unitsPerStep);
    }
    for (int axis = 0; axis < 3; ++axis) {
        extents_.Min[axis] *= unitsPerStep;
        extents_.Max[axis] *= unitsPerStep;
        // A negative step length turns the axis round.
        if (extents_.Min[axis] > extents_.Max[axis])
            std::swap(extents_.Min[axis], extents_.Max[axis]);
    }
}

void PlannedPath::Clear()
{
    points_.clear();
    truncated_ = false;
    extents_ = {};
}
