// Which points of the path the screen needs: the line through the points kept passes within a quarter pixel of
// every point left out, so the picture stays the same to the eye with far fewer segments to draw.
#include "PathThinning.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Tolerance2 = TPathThinning::Tolerance * TPathThinning::Tolerance;
constexpr double Step2 = TPathThinning::Step * TPathThinning::Step;
// Points projected per pass: their screen places stay in the processor's nearest cache.
constexpr std::size_t PlacedPoints = 1024;

// Positive when (bx, by) lies counterclockwise of (ax, ay).
double Cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

}  // namespace

TPathThinning::TPathThinning(const TScreenPlacement& placement)
{
    // Pixel x = (clip x / clip w + 1) * width / 2, so its row is (row x + row w) * width / 2; likewise for y.
    const double half[2] = {placement.Pixels.width() / 2.0, placement.Pixels.height() / 2.0};
    for (int column = 0; column < 4; ++column) {
        const double w = placement.Transform(3, column);
        for (int row = 0; row < 2; ++row)
            rows_[row][column] = (placement.Transform(row, column) + w) * half[row];
        rows_[2][column] = w;
    }
}

void TPathThinning::Place(const double* xyz, std::size_t count, const TChartPoint& origin)
{
    // A pass of its own, without branches, so that the compiler can project several points at once.
    place_.resize(count);
    const auto& r = rows_;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = xyz[3 * i] - origin.X;
        const double y = xyz[3 * i + 1] - origin.Y;
        const double z = xyz[3 * i + 2] - origin.Z;
        const double w = r[2][0] * x + r[2][1] * y + r[2][2] * z + r[2][3];
        // Behind the eye: no place on screen.
        const double inverse = w > 0 ? 1 / w : std::numeric_limits<double>::quiet_NaN();
        place_[i] = {(r[0][0] * x + r[0][1] * y + r[0][2] * z + r[0][3]) * inverse,
                     (r[1][0] * x + r[1][1] * y + r[1][2] * z + r[1][3]) * inverse};
    }
}

inline bool TPathThinning::Fits(const TStretch& s, TVector d, double distance2)
{
    // Back by more than the tolerance from the farthest point: that point is a tip.
    if (distance2 < s.Reach2) {
        const double back = std::sqrt(s.Reach2) - Tolerance;
        if (back > 0 && distance2 < back * back)
            return false;
    }
    return distance2 <= Tolerance2 || !s.Aimed ||
           (Cross(s.Right.X, s.Right.Y, d.X, d.Y) >= 0 && Cross(d.X, d.Y, s.Left.X, s.Left.Y) >= 0);
}

inline void TPathThinning::Narrow(TStretch& s, TVector d, double distance2)
{
    if (distance2 > s.Reach2)
        s.Reach2 = distance2;
    // Near the last point that set the directions, or near the anchor, a point sets nothing new.
    const TVector step{s.Anchor.X + d.X - s.Guide.X, s.Anchor.Y + d.Y - s.Guide.Y};
    if (step.X * step.X + step.Y * step.Y <= Step2 || distance2 <= Tolerance2)
        return;
    s.Guide = {s.Anchor.X + d.X, s.Anchor.Y + d.Y};
    // A unit vector inside the allowed directions is still allowed if its line passes within the tolerance of d.
    const bool rightOut = !s.Aimed || Cross(s.Right.X, s.Right.Y, d.X, d.Y) > Tolerance ||
                          s.Right.X * d.X + s.Right.Y * d.Y <= 0;
    const bool leftOut = !s.Aimed || Cross(d.X, d.Y, s.Left.X, s.Left.Y) > Tolerance ||
                         s.Left.X * d.X + s.Left.Y * d.Y <= 0;
    if (!rightOut && !leftOut)
        return;
    // d turned by the angle whose sine is Tolerance / |d|, either way, as unit vectors.
    const double along = std::sqrt(distance2 - Tolerance2);
    const double scale = 1 / distance2;
    if (rightOut)
        s.Right = {(d.X * along + d.Y * Tolerance) * scale, (d.Y * along - d.X * Tolerance) * scale};
    if (leftOut)
        s.Left = {(d.X * along - d.Y * Tolerance) * scale, (d.Y * along + d.X * Tolerance) * scale};
    s.Aimed = true;
}

inline void TPathThinning::Keep(TStretch& s, TChartPoint offset, TVector at, std::vector<float>& kept)
{
    kept.insert(kept.end(), {float(offset.X), float(offset.Y), float(offset.Z)});
    s = {};
    s.Anchored = true;
    s.Anchor = at;
    s.Guide = at;
}

void TPathThinning::Add(const double* xyz, std::size_t count, const TChartPoint& origin, std::vector<float>& kept)
{
    for (std::size_t first = 0; first < count; first += PlacedPoints)
        AddPlaced(xyz + 3 * first, std::min(count - first, PlacedPoints), origin, kept);
}

void TPathThinning::AddPlaced(const double* xyz, std::size_t count, const TChartPoint& origin,
                              std::vector<float>& kept)
{
    // This runs over every point of the path whenever the view changes: the state stays in a local meanwhile.
    Place(xyz, count, origin);
    TStretch s = stretch_;
    for (std::size_t i = 0; i < count; ++i) {
        const double* p = xyz + 3 * i;
        const TVector at = place_[i];
        const TChartPoint offset{p[0] - origin.X, p[1] - origin.Y, p[2] - origin.Z};
        TVector d{at.X - s.Anchor.X, at.Y - s.Anchor.Y};
        double distance2 = d.X * d.X + d.Y * d.Y;
        // NaN, from this point or the anchor, fails every comparison: such a point and its neighbours are kept.
        if (!s.Anchored || !std::isfinite(distance2)) {
            if (s.Pending)
                Keep(s, s.PendingOffset, s.PendingAt, kept);
            Keep(s, offset, at, kept);
            continue;
        }
        if (!Fits(s, d, distance2)) {
            // This point leaves the stretch: it ends at the point before, which starts the next one.
            Keep(s, s.PendingOffset, s.PendingAt, kept);
            d = {at.X - s.Anchor.X, at.Y - s.Anchor.Y};
            distance2 = d.X * d.X + d.Y * d.Y;
        }
        Narrow(s, d, distance2);
        s.Pending = true;
        s.PendingOffset = offset;
        s.PendingAt = at;
    }
    stretch_ = s;
}

std::optional<TChartPoint> TPathThinning::Tail() const
{
    const TStretch& s = stretch_;
    if (!s.Pending || (s.PendingAt.X == s.Anchor.X && s.PendingAt.Y == s.Anchor.Y))
        return std::nullopt;
    return s.PendingOffset;
}
