// The straight device moves along a helix: an arc in its plane whose third
// axis moves with the turn. Chords of equal turn, as few as keep every one
// within a tolerance of the curve; their ends rounded to steps, the last one
// the arc's own end. Only square roots and the four basic operations: every
// target gets the same steps.
#pragma once

#include "ArcGeometry.h"
#include "StepTriple.h"

#include <array>
#include <cmath>
#include <cstdint>

struct HelixArc {
    StepTriple Start{};
    StepTriple End{};
    PlaneAxes Axes;
    PlanePoint Centre;
    bool Clockwise = true;
};

// The turn of one chord, and how many chords of it make the arc.
struct HelixChords {
    std::uint32_t Count = 0; // 0: more than the most allowed
    double Cos = 1;
    double Sin = 0; // signed: negative turns clockwise
};

// A power of two, so that each chord's turn comes from the whole turn by
// halving. An arc whose end equals its start in the plane is a full turn.
HelixChords HelixChordsOf(const HelixArc& arc, double toleranceSteps, std::uint32_t maxChords);

// visit(point) for the end of every chord, in order.
template <class Visit>
void ForEachHelixChordEnd(const HelixArc& arc, const HelixChords& chords, Visit&& visit)
{
    const int a = arc.Axes.First, b = arc.Axes.Second, n = arc.Axes.Normal;
    const double startA = static_cast<double>(arc.Start[a]) - arc.Centre.A;
    const double startB = static_cast<double>(arc.Start[b]) - arc.Centre.B;
    const double endA = static_cast<double>(arc.End[a]) - arc.Centre.A;
    const double endB = static_cast<double>(arc.End[b]) - arc.Centre.B;
    const double startRadius = std::sqrt(startA * startA + startB * startB);
    const double endRadius = std::sqrt(endA * endA + endB * endB);
    double cosine = startA / startRadius, sine = startB / startRadius;
    const double rise = static_cast<double>(arc.End[n] - arc.Start[n]);
    for (std::uint32_t k = 1; k < chords.Count; ++k) {
        const double turned = cosine * chords.Cos - sine * chords.Sin;
        sine = sine * chords.Cos + cosine * chords.Sin;
        cosine = turned;
        // Back onto the unit circle now and then, so that rounding in the
        // turns cannot pull the points off the curve.
        if (k % 64 == 0) {
            const double length = std::sqrt(cosine * cosine + sine * sine);
            cosine /= length;
            sine /= length;
        }
        const double share = static_cast<double>(k) / chords.Count;
        const double radius = startRadius + (endRadius - startRadius) * share;
        StepTriple point{};
        point[a] = static_cast<std::int64_t>(std::nearbyint(arc.Centre.A + radius * cosine));
        point[b] = static_cast<std::int64_t>(std::nearbyint(arc.Centre.B + radius * sine));
        point[n] = arc.Start[n] + static_cast<std::int64_t>(std::nearbyint(rise * share));
        visit(point);
    }
    visit(arc.End);
}
