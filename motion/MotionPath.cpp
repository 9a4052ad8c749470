// Geometry of one move: line or arc, its length, points along it and limit crossings.
#include "MotionPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

MotionPath MotionPath::Line(const AxisPoint& from, const AxisPoint& to)
{
    MotionPath path;
    path.from_ = from;
    path.to_ = to;
    double sum = 0;
    for (int axis = 0; axis < AxisCount; ++axis)
        sum += (to[axis] - from[axis]) * (to[axis] - from[axis]);
    path.length_ = std::sqrt(sum);
    return path;
}

bool MotionPath::ArcIsDegenerate(const AxisPoint& from, int axisA, int axisB, double centreA, double centreB)
{
    return std::hypot(from[axisA] - centreA, from[axisB] - centreB) < 0.5;
}

MotionPath MotionPath::Arc(const AxisPoint& from, const AxisPoint& to, int axisA, int axisB, double centreA,
                           double centreB, bool clockwise)
{
    constexpr double fullTurn = 2 * std::numbers::pi;
    MotionPath path;
    path.arc_ = true;
    path.from_ = from;
    path.to_ = to;
    // Axes outside the plane keep their start values.
    for (int axis = 0; axis < AxisCount; ++axis)
        if (axis != axisA && axis != axisB)
            path.to_[axis] = from[axis];
    path.axisA_ = axisA;
    path.axisB_ = axisB;
    path.centreA_ = centreA;
    path.centreB_ = centreB;
    path.startRadius_ = std::hypot(from[axisA] - centreA, from[axisB] - centreB);
    path.endRadius_ = std::hypot(to[axisA] - centreA, to[axisB] - centreB);
    path.startAngle_ = std::atan2(from[axisB] - centreB, from[axisA] - centreA);
    double endAngle = std::atan2(to[axisB] - centreB, to[axisA] - centreA);
    double turn = clockwise ? path.startAngle_ - endAngle : endAngle - path.startAngle_;
    turn = std::fmod(turn, fullTurn);
    if (turn < 0)
        turn += fullTurn;
    if (turn <= 1e-12)
        turn = fullTurn;
    path.sweep_ = clockwise ? -turn : turn;
    double meanRadius = (path.startRadius_ + path.endRadius_) / 2;
    path.length_ = std::hypot(turn * meanRadius, path.endRadius_ - path.startRadius_);
    return path;
}

AxisPoint MotionPath::At(double distance) const
{
    if (length_ <= 0 || distance >= length_)
        return to_;
    double fraction = std::max(0.0, distance / length_);
    AxisPoint point = from_;
    if (!arc_) {
        for (int axis = 0; axis < AxisCount; ++axis)
            point[axis] += (to_[axis] - from_[axis]) * fraction;
        return point;
    }
    double angle = startAngle_ + sweep_ * fraction;
    double radius = startRadius_ + (endRadius_ - startRadius_) * fraction;
    point[axisA_] = centreA_ + radius * std::cos(angle);
    point[axisB_] = centreB_ + radius * std::sin(angle);
    return point;
}

// A chord over a turn of t strays about k·s²/8 from a curve of curvature k over an arc of
// length s. With the radius r growing by g per radian, k·s² = (r² + 2g²) / sqrt(r² + g²) · t²,
// largest at the larger radius; for a circle (g = 0) it is r·t², an upper bound.
int MotionPath::ChordCount(double tolerance, int maxChords) const
{
    if (!arc_ || length_ <= 0 || maxChords <= 1)
        return 1;
    double turn = std::abs(sweep_);
    double growth = (endRadius_ - startRadius_) / turn;
    double radius = std::max(startRadius_, endRadius_);
    double bend = (radius * radius + 2 * growth * growth) / std::hypot(radius, growth);
    double chords = std::ceil(turn / std::sqrt(8 * tolerance / bend));
    if (!(chords >= 1)) // a tolerance below 0 gives no number
        return 1;
    return chords >= maxChords ? maxChords : static_cast<int>(chords);
}

std::optional<ZoneHit> MotionPath::FirstZoneHit(std::span<const AxisZone> zones) const
{
    return arc_ ? SampledZoneHit(zones) : LineZoneHit(zones);
}

std::optional<ZoneHit> MotionPath::LineZoneHit(std::span<const AxisZone> zones) const
{
    std::optional<ZoneHit> first;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const AxisZone& zone = zones[i];
        double from = from_[zone.Axis], delta = to_[zone.Axis] - from;
        if (delta == 0 || (delta > 0) != zone.Above || !zone.Past(to_[zone.Axis]))
            continue;
        double fraction = zone.Holds(from) ? 0 : (zone.Edge - from) / delta;
        ZoneHit hit{fraction * length_, i};
        if (!first || hit.Distance < first->Distance)
            first = hit;
    }
    return first;
}

// An arc's extremes lie between its ends, so it is walked in steps of a tenth of a degree.
int MotionPath::Samples() const
{
    return std::max(64, static_cast<int>(std::ceil(std::abs(sweep_) * 1800 / std::numbers::pi)));
}

std::optional<ZoneHit> MotionPath::SampledZoneHit(std::span<const AxisZone> zones) const
{
    if (std::none_of(zones.begin(), zones.end(), [this](const AxisZone& zone) { return InPlane(zone.Axis); }))
        return std::nullopt;
    int samples = Samples();
    AxisPoint previous = from_;
    for (int k = 1; k <= samples; ++k) {
        double distance = length_ * k / samples;
        AxisPoint point = At(distance);
        double before = length_ * (k - 1) / samples;
        for (int axis : {axisA_, axisB_}) {
            for (std::size_t i = 0; i < zones.size(); ++i) {
                const AxisZone& zone = zones[i];
                bool outward = zone.Above ? point[axis] > previous[axis] : point[axis] < previous[axis];
                if (zone.Axis != axis || !outward || !zone.Past(point[axis]))
                    continue;
                double at = zone.Holds(previous[axis]) ? before : RefineCrossing(axis, zone.Edge, before, distance);
                return ZoneHit{at, i};
            }
        }
        previous = point;
    }
    return std::nullopt;
}

std::vector<double> MotionPath::ZoneEntries(const AxisZone& zone) const
{
    if (arc_)
        return SampledZoneEntries(zone);
    double from = from_[zone.Axis];
    if (zone.Holds(from) || !zone.Holds(to_[zone.Axis]))
        return {};
    return {(zone.Edge - from) / (to_[zone.Axis] - from) * length_};
}

std::vector<double> MotionPath::SampledZoneEntries(const AxisZone& zone) const
{
    std::vector<double> entries;
    if (!InPlane(zone.Axis))
        return entries;
    int samples = Samples();
    bool inside = zone.Holds(from_[zone.Axis]);
    for (int k = 1; k <= samples; ++k) {
        double distance = length_ * k / samples;
        bool was = inside;
        inside = zone.Holds(At(distance)[zone.Axis]);
        if (inside && !was)
            entries.push_back(RefineCrossing(zone.Axis, zone.Edge, length_ * (k - 1) / samples, distance));
    }
    return entries;
}

double MotionPath::RefineCrossing(int axis, double limit, double low, double high) const
{
    bool rising = At(high)[axis] > At(low)[axis];
    for (int i = 0; i < 60; ++i) {
        double mid = (low + high) / 2;
        bool past = rising ? At(mid)[axis] > limit : At(mid)[axis] < limit;
        (past ? high : low) = mid;
    }
    return low;
}
