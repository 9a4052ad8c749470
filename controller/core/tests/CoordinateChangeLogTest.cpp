// A running job's coordinate changes reach the machine's systems only once
// the device has run past their lines.
#include "CoordinateChangeLog.h"

#include <gtest/gtest.h>

namespace {

using Kind = CoordinateChange::Kind;

std::vector<CoordinateChange> JobChanges()
{
    return {{3, Kind::SetFixture, 1, 1, {500, 0, 0}},
            {3, Kind::Select, 1, 0, {}},
            {7, Kind::SetShift, 0, 4, {0, 0, 9}},
            {12, Kind::SetStored, 0, 7, {1, 2, 3}}};
}

TEST(CoordinateChangeLog, AppliesTheLinesTheDeviceRanPast)
{
    CoordinateChangeLog log;
    log.Start(JobChanges());
    CoordinateSystems c;
    // Executing line 3: its own changes are not done yet.
    KeptCoordinates kept = log.ApplyRunPast(3, 5, c);
    EXPECT_FALSE(kept.Any());
    EXPECT_EQ(c, CoordinateSystems{});
    kept = log.ApplyRunPast(4, 5, c);
    EXPECT_EQ(kept.Fixtures, 2);
    EXPECT_TRUE(kept.Active);
    EXPECT_EQ(c.Active, 1);
    EXPECT_EQ(c.Fixture[1], (AxisSteps{500, 0, 0}));
    // Each change once, and the shift is nothing the file keeps.
    kept = log.ApplyRunPast(10, 10, c);
    EXPECT_FALSE(kept.Any());
    EXPECT_EQ(c.Shift, (AxisSteps{0, 0, 9}));
    EXPECT_TRUE(log.Pending());
    kept = log.ApplyAll(c);
    EXPECT_EQ(kept.Stored, 1);
    EXPECT_FALSE(log.Pending());
}

// A line beyond those sent is still an earlier job's on the device.
TEST(CoordinateChangeLog, EarlierJobsLineSaysNothing)
{
    CoordinateChangeLog log;
    log.Start(JobChanges());
    CoordinateSystems c;
    EXPECT_FALSE(log.ApplyRunPast(5000, 2, c).Any());
    EXPECT_FALSE(log.ApplyRunPast(-1, 2, c).Any());
    EXPECT_EQ(c, CoordinateSystems{});
    log.Clear();
    EXPECT_FALSE(log.ApplyAll(c).Any());
}

} // namespace
