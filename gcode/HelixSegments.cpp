// The chord count and turn of a helix, found by halving the whole turn.
#include "HelixSegments.h"

#include <algorithm>

namespace {

// Cosine and sine of an angle in (0, 2 pi], and of its half.
struct Turn {
    double Cos;
    double Sin;
    bool OverHalf; // beyond pi
};

Turn Half(const Turn& turn)
{
    // The half of an angle up to 2 pi lies in (0, pi]: its sine is never
    // negative, and its cosine is negative beyond a half turn.
    const double cosHalf = (turn.OverHalf ? -1.0 : 1.0) * std::sqrt(std::max(0.0, (1 + turn.Cos) / 2));
    const double sinHalf = std::abs(cosHalf) > 0.5 ? turn.Sin / (2 * cosHalf) : std::sqrt(std::max(0.0, (1 - turn.Cos) / 2));
    return {cosHalf, sinHalf, false};
}

// The arc's whole turn, as an angle counted in its own direction.
Turn WholeTurn(const HelixArc& arc)
{
    const int a = arc.Axes.First, b = arc.Axes.Second;
    if (arc.Start[a] == arc.End[a] && arc.Start[b] == arc.End[b])
        return {1, 0, true};
    const double startA = static_cast<double>(arc.Start[a]) - arc.Centre.A;
    const double startB = static_cast<double>(arc.Start[b]) - arc.Centre.B;
    const double endA = static_cast<double>(arc.End[a]) - arc.Centre.A;
    const double endB = static_cast<double>(arc.End[b]) - arc.Centre.B;
    const double product = std::sqrt(startA * startA + startB * startB) * std::sqrt(endA * endA + endB * endB);
    if (!(product > 0))
        return {1, 0, true};
    const double cosine = (startA * endA + startB * endB) / product;
    const double cross = (startA * endB - startB * endA) / product;
    const double sine = arc.Clockwise ? -cross : cross;
    return {std::clamp(cosine, -1.0, 1.0), sine, sine < 0};
}

} // namespace

HelixChords HelixChordsOf(const HelixArc& arc, double toleranceSteps, std::uint32_t maxChords)
{
    const int a = arc.Axes.First, b = arc.Axes.Second;
    const double startRadius = Distance({static_cast<double>(arc.Start[a]), static_cast<double>(arc.Start[b])}, arc.Centre);
    const double endRadius = Distance({static_cast<double>(arc.End[a]), static_cast<double>(arc.End[b])}, arc.Centre);
    const double radius = std::max(startRadius, endRadius);
    Turn chord = WholeTurn(arc);
    std::uint32_t count = 1;
    // A chord over a turn t strays r (1 - cos(t/2)) from its circle.
    for (;;) {
        const Turn half = Half(chord);
        if (!chord.OverHalf && radius * (1 - half.Cos) <= toleranceSteps)
            break;
        if (count > maxChords / 2)
            return {};
        chord = half;
        count *= 2;
    }
    return {count, chord.Cos, arc.Clockwise ? -chord.Sin : chord.Sin};
}
