// Helix chords: as few as keep each within the tolerance, ending exactly on
// the helix's end, turning the way of the arc, with the third axis moving
// evenly; checked against the curve computed afresh with cos and sin.
#include "HelixSegments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct HelixCase {
    const char* Name;
    HelixArc Arc;
    double Tolerance;
    std::uint32_t Chords;
};

std::vector<StepTriple> Points(const HelixArc& arc, const HelixChords& chords)
{
    std::vector<StepTriple> points;
    ForEachHelixChordEnd(arc, chords, [&](const StepTriple& point) { points.push_back(point); });
    return points;
}

// The signed turn from the start to a point, in the arc's direction, in [0, 2 pi).
double TurnTo(const HelixArc& arc, double a, double b)
{
    const double start = std::atan2(static_cast<double>(arc.Start[arc.Axes.Second]) - arc.Centre.B,
                                    static_cast<double>(arc.Start[arc.Axes.First]) - arc.Centre.A);
    double turn = std::atan2(b - arc.Centre.B, a - arc.Centre.A) - start;
    if (arc.Clockwise)
        turn = -turn;
    while (turn < 0)
        turn += 2 * std::numbers::pi;
    return turn;
}

class Helices : public ::testing::TestWithParam<HelixCase> {};

TEST_P(Helices, ChordsStayOnTheCurve)
{
    const HelixCase& c = GetParam();
    const HelixArc& arc = c.Arc;
    const HelixChords chords = HelixChordsOf(arc, c.Tolerance, 1u << 20);
    EXPECT_EQ(chords.Count, c.Chords);
    const std::vector<StepTriple> points = Points(arc, chords);
    ASSERT_EQ(points.size(), chords.Count);
    EXPECT_EQ(points.back(), arc.End);
    const int a = arc.Axes.First, b = arc.Axes.Second, n = arc.Axes.Normal;
    const double radius = std::hypot(static_cast<double>(arc.Start[a]) - arc.Centre.A,
                                     static_cast<double>(arc.Start[b]) - arc.Centre.B);
    StepTriple previous = arc.Start;
    double previousTurn = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const StepTriple& point = points[k];
        // On the circle within a step, turning forward, the third axis in step.
        EXPECT_NEAR(std::hypot(point[a] - arc.Centre.A, point[b] - arc.Centre.B), radius, 1.5) << k;
        const bool fullTurn = arc.Start[a] == arc.End[a] && arc.Start[b] == arc.End[b];
        const double turn = k + 1 == points.size() && fullTurn ? 2 * std::numbers::pi : TurnTo(arc, point[a], point[b]);
        EXPECT_GT(turn, previousTurn) << k;
        const double share = static_cast<double>(k + 1) / points.size();
        EXPECT_NEAR(point[n], arc.Start[n] + (arc.End[n] - arc.Start[n]) * share, 0.5) << k;
        // The chord's middle strays from the curve by at most the tolerance
        // and the rounding of its ends.
        const double midA = (previous[a] + point[a]) / 2.0 - arc.Centre.A;
        const double midB = (previous[b] + point[b]) / 2.0 - arc.Centre.B;
        EXPECT_LE(radius - std::hypot(midA, midB), c.Tolerance + 1.0) << k;
        previous = point;
        previousTurn = turn;
    }
}

constexpr PlaneAxes XY{0, 1, 2};
constexpr PlaneAxes XZ{0, 2, 1};
constexpr PlaneAxes YZ{1, 2, 0};

// Radius 10000 steps: a chord over a turn t strays 10000 (1 - cos(t/2)).
const HelixCase HelixCases[] = {
    // A quarter turn needs t <= 2 acos(1 - 2/10000) = 0.04 rad: 39.3 chords,
    // so 64.
    {"QuarterCounter", {{10000, 0, 0}, {0, 10000, -500}, XY, {0, 0}, false}, 2, 64},
    {"QuarterClockwise", {{10000, 0, 0}, {0, -10000, -500}, XY, {0, 0}, true}, 2, 64},
    // Three quarters the other way round.
    {"ThreeQuarters", {{10000, 0, 0}, {0, 10000, -500}, XY, {0, 0}, true}, 2, 128},
    {"FullTurn", {{10000, 0, 0}, {10000, 0, -2000}, XY, {0, 0}, false}, 2, 256},
    {"FullTurnCoarse", {{10000, 0, 0}, {10000, 0, -2000}, XY, {0, 0}, true}, 200, 16},
    {"InXZ", {{5000, 300, 0}, {-5000, 900, 0}, XZ, {0, 0}, true}, 1, 128},
    {"InYZ", {{7, 5000, 0}, {-3, 0, 5000}, YZ, {0, 0}, false}, 1, 64},
    // A tolerance as large as the radius: two chords still make a turn.
    {"TinyRadius", {{2, 0, 0}, {2, 0, 10}, XY, {0, 0}, false}, 4, 2},
    // Off centre and a step off the circle at the end: the radius blends.
    {"Spiral", {{1000, 500, 100}, {500, 1001, 0}, XY, {500, 500}, false}, 0.5, 32},
};
INSTANTIATE_TEST_SUITE_P(Helices, Helices, ::testing::ValuesIn(HelixCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(HelixChords, MoreThanTheMostGivesNone)
{
    const HelixArc arc{{10000, 0, 0}, {10000, 0, -2000}, XY, {0, 0}, false};
    EXPECT_EQ(HelixChordsOf(arc, 2, 255).Count, 0u);
    EXPECT_EQ(HelixChordsOf(arc, 2, 256).Count, 256u);
}

// The points come from halving and turning alone: the same on every target,
// and exact where the turn is a right angle.
TEST(HelixChords, QuarterTurnsLandOnTheAxes)
{
    const HelixArc arc{{1000, 0, 0}, {1000, 0, 400}, XY, {0, 0}, false};
    const std::vector<StepTriple> points = Points(arc, HelixChordsOf(arc, 300, 64));
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], (StepTriple{0, 1000, 100}));
    EXPECT_EQ(points[1], (StepTriple{-1000, 0, 200}));
    EXPECT_EQ(points[2], (StepTriple{0, -1000, 300}));
    EXPECT_EQ(points[3], (StepTriple{1000, 0, 400}));
}

} // namespace
