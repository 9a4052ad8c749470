// Where lines and arcs run into a switch's side of an axis: the stop on it, and every entry.
#include "MotionPath.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
MotionPath LineX(double from, double to)
{
    return MotionPath::Line({from, 0, 0, 0}, {to, 0, 0, 0});
}

// Counter-clockwise around (0, -500) in X/Y from (0, 0): down to Y -1000 and back.
MotionPath Circle()
{
    return MotionPath::Arc({0, 0, 0, 0}, {0, 0, 0, 0}, 0, 1, 0, -500, false);
}

struct HitCase {
    const char* Name;
    MotionPath Path;
    std::vector<AxisZone> Zones;
    std::optional<ZoneHit> Hit;
};

const HitCase HitCases[] = {
    {"RunsPastTheEdge", LineX(0, 1000), {{0, 500, true}}, ZoneHit{500, 0}},
    {"EndsOnTheEdge", LineX(0, 500), {{0, 500, true}}, std::nullopt},
    {"StartsOnTheEdgeGoingOut", LineX(500, 1000), {{0, 500, true}}, ZoneHit{0, 0}},
    {"ComesBackFromBeyond", LineX(1000, 0), {{0, 500, true}}, std::nullopt},
    {"NearerZoneListedSecond", LineX(0, -1000), {{0, -800, false}, {0, -300, false}}, ZoneHit{300, 1}},
    {"EqualDistanceGoesToTheFirstListed", LineX(0, 1000), {{0, 400, true}, {0, 400, true}}, ZoneHit{400, 0}},
};

class ZoneHitTable : public testing::TestWithParam<HitCase> {};

TEST_P(ZoneHitTable, FirstHitAlongThePath)
{
    const HitCase& c = GetParam();
    std::optional<ZoneHit> hit = c.Path.FirstZoneHit(c.Zones);
    ASSERT_EQ(hit.has_value(), c.Hit.has_value());
    if (!hit)
        return;
    EXPECT_NEAR(hit->Distance, c.Hit->Distance, 1e-9);
    EXPECT_EQ(hit->Zone, c.Hit->Zone);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoneHitTable, testing::ValuesIn(HitCases),
                         [](const testing::TestParamInfo<HitCase>& info) { return info.param.Name; });

struct EntryCase {
    const char* Name;
    MotionPath Path;
    AxisZone Zone;
    std::size_t Entries;
};

const EntryCase EntryCases[] = {
    {"LineIn", LineX(0, 1000), {0, 500, true}, 1},
    {"LineOntoTheEdge", LineX(0, 500), {0, 500, true}, 1},
    {"LineStartingInside", LineX(600, 1000), {0, 500, true}, 0},
    {"LineLeaving", LineX(600, 0), {0, 500, true}, 0},
    {"CircleDippingIn", Circle(), {1, -900, false}, 1},
    {"CircleLeavingAndComingBack", Circle(), {1, -100, true}, 1},
    {"CircleIntoAndOutOfAHalfPlane", Circle(), {0, 100, true}, 1},
    {"AxisOutsideThePlane", Circle(), {2, 0, true}, 0},
};

class ZoneEntryTable : public testing::TestWithParam<EntryCase> {};

TEST_P(ZoneEntryTable, EntriesLieOnTheEdge)
{
    const EntryCase& c = GetParam();
    std::vector<double> entries = c.Path.ZoneEntries(c.Zone);
    ASSERT_EQ(entries.size(), c.Entries);
    for (double entry : entries)
        EXPECT_NEAR(c.Path.At(entry)[c.Zone.Axis], c.Zone.Edge, 1e-6) << entry;
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoneEntryTable, testing::ValuesIn(EntryCases),
                         [](const testing::TestParamInfo<EntryCase>& info) { return info.param.Name; });
} // namespace
