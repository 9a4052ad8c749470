// The path a job will take, as the path window would get it while the job
// runs: machine positions in the length unit, arcs as chords that stray at
// most a given distance from the arc. Three floats a point; its extents
// count every point, also those past the point limit.
#pragma once

#include "HugePageAllocator.h"
#include "MotionPath.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

struct PathPoint {
    float X = 0, Y = 0, Z = 0;
};

struct PathExtents {
    std::array<double, 3> Min{}; // X, Y, Z
    std::array<double, 3> Max{};
};

class PlannedPath {
public:
    explicit PlannedPath(std::size_t maxPoints = 0) : maxPoints_(maxPoints) {}

    std::span<const PathPoint> Points() const { return points_; }
    std::size_t Count() const { return points_.size(); }
    // Points past the limit were left out.
    bool Truncated() const { return truncated_; }
    const PathExtents& Extents() const { return extents_; }

    // Built in steps: the start, then every move; then once into the unit.
    void Start(const AxisPoint& steps);
    // maxChords bounds an arc's points whatever its radius.
    void Follow(const MotionPath& move, double toleranceSteps, int maxChords);
    void ScaleToUnits(double unitsPerStep);
    void Clear();

private:
    void Add(const AxisPoint& steps);

    std::vector<PathPoint, HugePageAllocator<PathPoint>> points_;
    std::size_t maxPoints_;
    bool truncated_ = false;
    PathExtents extents_;
};
