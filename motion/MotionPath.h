// Geometry of one move through X, Y, Z, U: a straight line or an arc in a plane of two axes.
#pragma once

#include "AxisZone.h"
#include "TravelLimits.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

using AxisPoint = std::array<double, AxisCount>;

class MotionPath {
public:
    // Length is the Euclidean distance over all four axes in steps.
    static MotionPath Line(const AxisPoint& from, const AxisPoint& to);
    // Clockwise means decreasing angle in the (axisA, axisB) coordinate system; an end point
    // equal to the start makes a full circle. Unequal start and end radii blend along the arc.
    static MotionPath Arc(const AxisPoint& from, const AxisPoint& to, int axisA, int axisB,
                          double centreA, double centreB, bool clockwise);
    // The start lies on the centre: no direction to turn around.
    static bool ArcIsDegenerate(const AxisPoint& from, int axisA, int axisB, double centreA, double centreB);

    double Length() const { return length_; }
    const AxisPoint& Start() const { return from_; }
    const AxisPoint& End() const { return to_; }
    AxisPoint At(double distance) const;
    // Chords of equal turn (1 for a line) that stray at most `tolerance` steps from the path,
    // and at most maxChords.
    int ChordCount(double tolerance, int maxChords) const;
    // visit(point) for the end of each of `chords` chords of equal turn, the last one End(): the
    // points At() gives, found by turning a step at a time instead of anew for each.
    template <class Visit>
    void ForEachChordEnd(int chords, Visit&& visit) const;
    // Where the path first runs past the edge of one of `zones` into it, moving outward: distance 0
    // when it starts at or past that edge. Nullopt when it never does; ties go to the zone listed first.
    std::optional<ZoneHit> FirstZoneHit(std::span<const AxisZone> zones) const;
    // The distances, in order, at which the path comes into `zone` from outside it.
    std::vector<double> ZoneEntries(const AxisZone& zone) const;

private:
    AxisPoint from_{}, to_{};
    double length_ = 0;
    bool arc_ = false;
    int axisA_ = 0, axisB_ = 1;
    double centreA_ = 0, centreB_ = 0;
    double startAngle_ = 0, sweep_ = 0; // sweep signed: negative is clockwise
    double startRadius_ = 0, endRadius_ = 0;

    std::optional<ZoneHit> LineZoneHit(std::span<const AxisZone> zones) const;
    std::optional<ZoneHit> SampledZoneHit(std::span<const AxisZone> zones) const;
    std::vector<double> SampledZoneEntries(const AxisZone& zone) const;
    int Samples() const;
    bool InPlane(int axis) const { return axis == axisA_ || axis == axisB_; }
    double RefineCrossing(int axis, double limit, double low, double high) const;
};

template <class Visit>
void MotionPath::ForEachChordEnd(int chords, Visit&& visit) const
{
    if (arc_ && chords > 1) {
        const double turnCos = std::cos(sweep_ / chords), turnSin = std::sin(sweep_ / chords);
        double cosine = std::cos(startAngle_), sine = std::sin(startAngle_);
        AxisPoint point = from_;
        for (int k = 1; k < chords; ++k) {
            const double turned = cosine * turnCos - sine * turnSin;
            sine = sine * turnCos + cosine * turnSin;
            cosine = turned;
            const double radius = startRadius_ + (endRadius_ - startRadius_) * k / chords;
            point[axisA_] = centreA_ + radius * cosine;
            point[axisB_] = centreB_ + radius * sine;
            visit(point);
        }
    } else {
        for (int k = 1; k < chords; ++k)
            visit(At(length_ * k / chords));
    }
    visit(to_);
}
