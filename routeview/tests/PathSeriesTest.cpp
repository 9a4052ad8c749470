// The path's storage: insertion order, duplicates, running bounds, and clearing.
#include "PathSeries.h"

#include <gtest/gtest.h>

namespace {

TChartPoint Nth(std::size_t i)
{
    // Repeats every 7 points and runs backwards, so sorting or de-duplication would show.
    const double v = double(i % 7);
    return {-v, v * 2, 100 - v};
}

TEST(PathSeries, KeepsInsertionOrderAndDuplicatesAcrossBlocks)
{
    TPathSeries series;
    // Ten points spill into a second block, so the reads below cross a block boundary.
    const std::size_t count = TPathSeries::BlockPoints + 10;
    for (std::size_t i = 0; i < count; ++i)
        series.Add(Nth(i));
    ASSERT_EQ(series.Count(), count);
    // Index 7 holds the same values as index 0 (7 % 7 = 0), so a dropped duplicate would shift
    // what follows; the next two indices sit on either side of the block boundary.
    for (std::size_t i : {std::size_t(0), std::size_t(1), std::size_t(7), TPathSeries::BlockPoints - 1,
                          TPathSeries::BlockPoints, count - 1}) {
        const TChartPoint p = series.Point(i);
        EXPECT_EQ(p.X, Nth(i).X) << i;
        EXPECT_EQ(p.Y, Nth(i).Y) << i;
        EXPECT_EQ(p.Z, Nth(i).Z) << i;
    }
}

TEST(PathSeries, RunsStopAtTheEndOfABlockAndOfThePath)
{
    TPathSeries series;
    const std::size_t count = TPathSeries::BlockPoints + 10;
    for (std::size_t i = 0; i < count; ++i)
        series.Add(Nth(i));
    // n goes in as the number of points wanted and comes back as the number available in one
    // piece: three points are left in the block, so 100 becomes 3.
    std::size_t n = 100;
    const double* run = series.Run(TPathSeries::BlockPoints - 3, n);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(run[0], Nth(TPathSeries::BlockPoints - 3).X);
    // Set again because the previous call overwrote it; the second block holds ten points, so five
    // remain from its index 5.
    n = 100;
    series.Run(TPathSeries::BlockPoints + 5, n);
    EXPECT_EQ(n, 5u);
}

TEST(PathSeries, TracksBoundsAndOriginAndStartsOverWhenCleared)
{
    TPathSeries series;
    // The extremes checked below come from different points, so each axis has to be tracked by
    // itself.
    series.Add({1, 2, 3});
    series.Add({-4, 8, 0});
    series.Add({2, -1, 5});
    EXPECT_EQ(series.Bounds().Min.X, -4);
    EXPECT_EQ(series.Bounds().Max.Y, 8);
    EXPECT_EQ(series.Bounds().Min.Y, -1);
    EXPECT_EQ(series.Bounds().Max.Z, 5);
    EXPECT_EQ(series.Origin().X, 1);

    const auto generation = series.Generation();
    series.Clear();
    EXPECT_TRUE(series.Empty());
    EXPECT_NE(series.Generation(), generation);
    // 9 lies outside the old X range of -4 to 2, so a minimum left over from before Clear would
    // show.
    series.Add({9, 9, 9});
    EXPECT_EQ(series.Origin().X, 9);
    EXPECT_EQ(series.Bounds().Min.X, 9);
    EXPECT_EQ(series.Bounds().Max.X, 9);
}

}  // namespace
