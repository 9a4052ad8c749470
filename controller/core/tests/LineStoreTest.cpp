// Listings: lines and tags come back as stored, in contiguous memory.
#include "LineStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LineStore, KeepsLinesAndEmptyLinesInOrder)
{
    LineStore store;
    store.Append("G1 X1");
    store.Append("");
    store.Append(std::string("A\0B", 3));
    ASSERT_EQ(store.Count(), 3u);
    EXPECT_EQ(store.Line(0), "G1 X1");
    EXPECT_EQ(store.Line(1), "");
    EXPECT_EQ(store.Line(2), std::string("A\0B", 3));
    store.Clear();
    EXPECT_TRUE(store.Empty());
}

TEST(LineStore, AMillionLinesCostAFewDozenBytesEach)
{
    LineStore store;
    for (int i = 0; i < 1000000; ++i)
        store.Append("G1 X123.456 Y78.9");
    EXPECT_EQ(store.Line(999999), "G1 X123.456 Y78.9");
    // 17 characters plus the offset, with room for growth.
    EXPECT_LT(store.MemoryBytes() / store.Count(), 64u);
}

TEST(JobListing, TagsTravelWithTheirLines)
{
    JobListing job;
    job.Append("s5:10000", 3);
    job.Append("s51:N3X1", 3);
    JobListing more;
    more.Append("s50:N7Y2", 7);
    job.AppendAll(more);
    ASSERT_EQ(job.Count(), 3u);
    EXPECT_EQ(job.Line(2), "s50:N7Y2");
    EXPECT_EQ(job.Tag(0), 3u);
    EXPECT_EQ(job.Tag(2), 7u);
    job.Clear();
    EXPECT_TRUE(job.Empty());
}

} // namespace
