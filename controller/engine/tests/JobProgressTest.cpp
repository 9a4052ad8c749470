// Progress percentages and elapsed-time texts of the live display.
#include "JobProgress.h"

#include <gtest/gtest.h>

TEST(JobProgress, PercentOfTheListing)
{
    const struct {
        std::int32_t line, count;
        double percent;
    } cases[] = {
        {5, 11, 50.0},   {10, 11, 100.0}, {0, 11, 0.0},
        {-1, 11, 0.0},   // after a FIFO reset, before the first line
        {99, 11, 0.0},   // a line of an earlier, longer job
        {0, 1, 100.0},   {-1, 1, 0.0},    {0, 0, 0.0},
        {50000000, 50000001, 100.0}, // past the range of a 32-bit product
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(JobProgress(c.line, c.count), c.percent) << c.line << " of " << c.count;
}

TEST(JobProgress, PercentOfAJobStartedAtALine)
{
    const struct {
        std::int32_t line, count, first;
        double percent;
    } cases[] = {
        {4, 11, 4, 0.0},  {7, 11, 4, 50.0}, {10, 11, 4, 100.0},
        {2, 11, 4, 0.0},  // the approach reports a line before the first
        {10, 11, 10, 100.0}, {9, 11, 10, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(JobProgress(c.line, c.count, c.first), c.percent) << c.line << " of " << c.count << " from " << c.first;
}

TEST(JobProgress, ElapsedText)
{
    const struct {
        std::uint32_t ms;
        const char* text;
    } cases[] = {{0, "00:00:00.000"},          {3723004, "01:02:03.004"},  {360000000, "100:00:00.000"},
                 {59999, "00:00:59.999"},      {4294967295U, "1193:02:47.295"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatElapsed(c.ms), c.text);
}
