// Centre of a radius arc and the circle check, with square roots and the
// four basic operations only, so every target gets the same numbers.
#include "ArcGeometry.h"

#include <algorithm>
#include <cmath>

double Distance(PlanePoint a, PlanePoint b)
{
    const double da = b.A - a.A;
    const double db = b.B - a.B;
    return std::sqrt(da * da + db * db);
}

RadiusArc ArcFromRadius(PlanePoint start, PlanePoint end, double radius, bool clockwise, double shortfall)
{
    RadiusArc arc;
    const double chord = Distance(start, end);
    arc.HalfChord = chord / 2;
    if (chord == 0) {
        arc.Fault = RadiusArcFault::SameEnds;
        return arc;
    }
    const double magnitude = std::abs(radius);
    double rise = 0;
    if (magnitude < arc.HalfChord) {
        if (arc.HalfChord - magnitude > shortfall) {
            arc.Fault = RadiusArcFault::TooShort;
            return arc;
        }
    } else {
        rise = std::sqrt((magnitude - arc.HalfChord) * (magnitude + arc.HalfChord));
    }
    // Turning clockwise (falling angle) the short way, the centre lies to
    // the right of the chord; counter-clockwise, or the long way, left.
    const double unitA = (end.A - start.A) / chord;
    const double unitB = (end.B - start.B) / chord;
    const bool right = clockwise == (radius > 0);
    const double side = right ? 1.0 : -1.0;
    arc.Centre.A = (start.A + end.A) / 2 + side * rise * unitB;
    arc.Centre.B = (start.B + end.B) / 2 - side * rise * unitA;
    return arc;
}

bool EndLiesOffCircle(double startRadius, double endRadius, double mmPerUnit)
{
    const double off = std::abs(endRadius - startRadius);
    return off * mmPerUnit > ArcTolerance::EndOffCircleMm && off > ArcTolerance::EndOffCircleShare * startRadius;
}
