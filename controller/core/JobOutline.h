// The moves that trace a job's XY bounding rectangle before it is cut: up
// to the travel height, round the rectangle's corners, back over the start
// and down to where the tool stood. The device lines carry numbers of their
// own, apart from any job's lines.
#pragma once

#include "LineStore.h"
#include "MoveTargets.h"

#include <cstdint>

struct OutlineBox {
    std::int64_t XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

struct JobOutline {
    JobListing Lines;
    // The number of the last move: the outline is done when the device
    // stands with it as its current line.
    std::int32_t LastNumber = 0;
};

// From `start` (steps), traced at `travelZ` (the higher of it and where Z
// stands, with `up` the sign of up in steps).
JobOutline OutlineMoves(const StepPoint& start, const OutlineBox& box, std::int64_t travelZ, int up);

inline constexpr std::int32_t FirstOutlineNumber = 700000000;
