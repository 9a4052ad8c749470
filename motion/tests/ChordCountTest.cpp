// Chords along arcs and spirals stay within the tolerance asked for, and use not many more than needed.
#include "MotionPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
struct ArcCase {
    const char* Name;
    AxisPoint From, To;
    double CentreA, CentreB;
    bool Clockwise;
    double Tolerance;
};

const ArcCase Cases[] = {
    {"SmallCircle", {10, 0, 0, 0}, {10, 0, 0, 0}, 0, 0, false, 1},
    {"LargeHalfCircle", {100000, 0, 0, 0}, {-100000, 0, 0, 0}, 0, 0, true, 1},
    {"FineTolerance", {5000, 0, 0, 0}, {0, 5000, 0, 0}, 0, 0, false, 0.1},
    {"SpiralOutward", {1000, 0, 0, 0}, {-300000, 20000, 0, 0}, 0, 0, false, 1},
    {"SpiralInward", {200000, 0, 0, 0}, {0, 10, 0, 0}, 0, 0, true, 1},
    {"TinyRadius", {1, 0, 0, 0}, {-1, 0, 0, 0}, 0, 0, false, 1},
};

double DistanceToSegment(const AxisPoint& p, const AxisPoint& a, const AxisPoint& b)
{
    double dx = b[0] - a[0], dy = b[1] - a[1];
    double squared = dx * dx + dy * dy;
    double t = squared > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / squared, 0.0, 1.0) : 0;
    return std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy);
}

class ChordTable : public testing::TestWithParam<ArcCase> {};

TEST_P(ChordTable, EveryChordStaysWithinTolerance)
{
    const ArcCase& c = GetParam();
    MotionPath arc = MotionPath::Arc(c.From, c.To, 0, 1, c.CentreA, c.CentreB, c.Clockwise);
    int chords = arc.ChordCount(c.Tolerance, 1 << 20);
    ASSERT_GE(chords, 1);
    double worst = 0;
    for (int k = 0; k < chords; ++k) {
        AxisPoint a = arc.At(arc.Length() * k / chords);
        AxisPoint b = arc.At(arc.Length() * (k + 1) / chords);
        for (int i = 1; i < 16; ++i)
            worst = std::max(worst, DistanceToSegment(arc.At(arc.Length() * (k + i / 16.0) / chords), a, b));
    }
    EXPECT_LE(worst, c.Tolerance);
    // Half as many chords would stray about four times as far: not wastefully fine.
    EXPECT_GT(worst, c.Tolerance / 8) << chords << " chords";
}

INSTANTIATE_TEST_SUITE_P(Arcs, ChordTable, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<ArcCase>& info) { return info.param.Name; });

TEST_P(ChordTable, ChordEndsAreThePathsOwnPoints)
{
    const ArcCase& c = GetParam();
    MotionPath arc = MotionPath::Arc(c.From, c.To, 0, 1, c.CentreA, c.CentreB, c.Clockwise);
    const int chords = arc.ChordCount(c.Tolerance, 1 << 20);
    int k = 0;
    arc.ForEachChordEnd(chords, [&](const AxisPoint& point) {
        ++k;
        AxisPoint expected = k == chords ? arc.End() : arc.At(arc.Length() * k / chords);
        EXPECT_NEAR(point[0], expected[0], 1e-6) << k;
        EXPECT_NEAR(point[1], expected[1], 1e-6) << k;
    });
    EXPECT_EQ(k, chords);
}

TEST(ChordCountTest, LinesTakeOneAndTheCapHolds)
{
    EXPECT_EQ(MotionPath::Line({0, 0, 0, 0}, {1e6, 0, 0, 0}).ChordCount(1, 100), 1);
    MotionPath circle = MotionPath::Arc({1e6, 0, 0, 0}, {1e6, 0, 0, 0}, 0, 1, 0, 0, false);
    EXPECT_EQ(circle.ChordCount(1, 100), 100);
    EXPECT_EQ(circle.ChordCount(0, 100), 100);
    EXPECT_EQ(circle.ChordCount(-1, 100), 1);
}
} // namespace
