// Arc geometry of the G-code forms, over positions in steps: the centre of
// an arc given by its radius, and how far an end lies off the circle of its
// start. The tolerances that decide what is refused are named here.
#pragma once

#include "udef.h"

#include <cstdint>

// A point in an arc's plane: along its first and second axis.
struct PlanePoint {
    double A = 0;
    double B = 0;
};

// X, Y, Z as 0, 1, 2: the plane's first and second axis (the order of the
// device's fields, in which clockwise means a falling angle) and the axis
// out of the plane.
struct PlaneAxes {
    int First = 0;
    int Second = 1;
    int Normal = 2;
};
constexpr PlaneAxes PlaneAxesOf(std::int32_t planeCode)
{
    if (planeCode == CodeNumber::G18)
        return {0, 2, 1};
    if (planeCode == CodeNumber::G19)
        return {1, 2, 0};
    return {0, 1, 2};
}

namespace ArcTolerance {
// An end may lie off the circle of its start by this much, or by this share
// of the radius, whichever is larger: CAM output rounded to a few decimals
// never misses by more.
inline constexpr double EndOffCircleMm = 0.005;
inline constexpr double EndOffCircleShare = 0.001;
// A radius this much shorter than half the chord is taken for a half
// circle; one shorter still describes no arc.
inline constexpr double RadiusShortfallMm = 0.005;
} // namespace ArcTolerance

enum class RadiusArcFault { None, SameEnds, TooShort };

struct RadiusArc {
    RadiusArcFault Fault = RadiusArcFault::None;
    PlanePoint Centre;
    double HalfChord = 0;
};

// The centre of the arc from start to end with radius |radius|: a positive
// radius goes the short way, a negative one the long way. A radius shorter
// than half the chord by at most `shortfall` gives the half circle.
RadiusArc ArcFromRadius(PlanePoint start, PlanePoint end, double radius, bool clockwise, double shortfall);

double Distance(PlanePoint a, PlanePoint b);

// True when the end's radius differs from the start's by more than both
// tolerances; radii in any unit, mmPerUnit turns them into millimetres.
bool EndLiesOffCircle(double startRadius, double endRadius, double mmPerUnit);
