// Arc geometry as tables: the centre of radius arcs (short and long way,
// both turns), the half circle of a radius just short of the chord, and the
// off-circle limits at both sides.
#include "ArcGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct RadiusCase {
    const char* Name;
    PlanePoint Start, End;
    double Radius;
    bool Clockwise;
    RadiusArcFault Fault;
    PlanePoint Centre;
};

class RadiusArcs : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(RadiusArcs, FindTheirCentre)
{
    const RadiusCase& c = GetParam();
    const RadiusArc arc = ArcFromRadius(c.Start, c.End, c.Radius, c.Clockwise, 5);
    ASSERT_EQ(arc.Fault, c.Fault);
    if (c.Fault != RadiusArcFault::None)
        return;
    EXPECT_NEAR(arc.Centre.A, c.Centre.A, 1e-9);
    EXPECT_NEAR(arc.Centre.B, c.Centre.B, 1e-9);
}

// From (0, 0) to (2, 0) with radius sqrt(2): the centre lies 1 above or
// below the chord. Clockwise (a falling angle) the short way goes over the
// top, so its centre lies below.
const double Root2 = std::sqrt(2.0);
const RadiusCase RadiusCases[] = {
    {"ClockwiseShort", {0, 0}, {2, 0}, Root2, true, RadiusArcFault::None, {1, -1}},
    {"ClockwiseLong", {0, 0}, {2, 0}, -Root2, true, RadiusArcFault::None, {1, 1}},
    {"CounterShort", {0, 0}, {2, 0}, Root2, false, RadiusArcFault::None, {1, 1}},
    {"CounterLong", {0, 0}, {2, 0}, -Root2, false, RadiusArcFault::None, {1, -1}},
    {"ChordAlongB", {0, 0}, {0, 2}, Root2, true, RadiusArcFault::None, {1, 1}},
    {"HalfCircle", {0, 0}, {2000, 0}, 1000, true, RadiusArcFault::None, {1000, 0}},
    // Up to the shortfall allowed (5) a short radius is the half circle.
    {"ShortWithinLimit", {0, 0}, {2000, 0}, 995, true, RadiusArcFault::None, {1000, 0}},
    {"ShortBeyondLimit", {0, 0}, {2000, 0}, 994.9, true, RadiusArcFault::TooShort, {}},
    {"SameEnds", {5, 5}, {5, 5}, 10, false, RadiusArcFault::SameEnds, {}},
};
INSTANTIATE_TEST_SUITE_P(Arcs, RadiusArcs, ::testing::ValuesIn(RadiusCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RadiusArcs, HalfChordIsReportedForTheMessage)
{
    EXPECT_DOUBLE_EQ(ArcFromRadius({0, 0}, {3, 4}, 1, true, 0).HalfChord, 2.5);
}

struct CircleCase {
    double StartRadius, EndRadius;
    double MmPerUnit;
    bool Off;
};

class OffCircle : public ::testing::TestWithParam<CircleCase> {};

TEST_P(OffCircle, NeedsBothLimitsExceeded)
{
    const CircleCase& c = GetParam();
    EXPECT_EQ(EndLiesOffCircle(c.StartRadius, c.EndRadius, c.MmPerUnit), c.Off)
        << c.StartRadius << " -> " << c.EndRadius;
}

// Radii in millimetres (1 mm per unit) unless said: 0.005 mm and 0.1 % of
// the start radius must both be exceeded.
const CircleCase CircleCases[] = {
    // At 5 mm both limits are 0.005 mm.
    {5, 5.0049, 1, false},
    {5, 5.0051, 1, true},
    {5, 4.9949, 1, true},
    // At 10 mm the share decides: 0.01 mm.
    {10, 10.0099, 1, false},
    {10, 10.0101, 1, true},
    // At 1 mm the absolute limit decides.
    {1, 1.0049, 1, false},
    {1, 1.0051, 1, true},
    // In steps of 0.001 mm.
    {1000, 1004.9, 0.001, false},
    {1000, 1005.1, 0.001, true},
    // In inches: at 1 inch the share (0.001 inch), at 0.01 inch 0.005 mm.
    {1, 1.00099, 25.4, false},
    {1, 1.00101, 25.4, true},
    {0.01, 0.01019, 25.4, false},
    {0.01, 0.0102, 25.4, true},
};
INSTANTIATE_TEST_SUITE_P(Limits, OffCircle, ::testing::ValuesIn(CircleCases));

TEST(PlaneAxes, FirstSecondAndNormalByPlane)
{
    const PlaneAxes xy = PlaneAxesOf(170), xz = PlaneAxesOf(180), yz = PlaneAxesOf(190);
    EXPECT_EQ((std::array{xy.First, xy.Second, xy.Normal}), (std::array{0, 1, 2}));
    EXPECT_EQ((std::array{xz.First, xz.Second, xz.Normal}), (std::array{0, 2, 1}));
    EXPECT_EQ((std::array{yz.First, yz.Second, yz.Normal}), (std::array{1, 2, 0}));
}

} // namespace
