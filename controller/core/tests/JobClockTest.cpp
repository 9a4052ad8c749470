// The run time of a streamed job: the device's commands back to back, the
// line's cycles when they take longer, and the FIFO's room.
#include "JobClock.h"

#include <gtest/gtest.h>

namespace {

// At 100 baud a byte takes 0.1 s, so the per-exchange turn-around is lost
// in the byte times. "s5:1" is 5 bytes out and "s5:;" 5 back, the status
// read 4 out and, with the device standing still, 10 back: 2.4 s a cycle.
constexpr std::uint32_t SlowBaud = 100;
constexpr StatusReply Reply{20, 10};
constexpr double Cycle = 2.4;

TEST(JobClockTest, WithoutLineTimeTheCommandsRunBackToBack)
{
    JobClock clock(0, 64);
    for (double seconds : {1.5, 0.0, 2.0, 0.25})
        clock.Send("s51:N1X100", seconds, Reply);
    EXPECT_DOUBLE_EQ(clock.Seconds(), 3.75);
}

TEST(JobClockTest, CommandsShorterThanACycleWaitForTheLine)
{
    JobClock clock(SlowBaud, 64);
    for (int i = 0; i < 5; ++i)
        clock.Send("s5:1", 0.1, Reply);
    EXPECT_NEAR(clock.Seconds(), 5 * Cycle, 0.01);
}

TEST(JobClockTest, LongCommandsHideTheLine)
{
    JobClock clock(SlowBaud, 64);
    for (int i = 0; i < 5; ++i)
        clock.Send("s5:1", 100, Reply);
    // The first line is in after its 5 bytes; the last status read that
    // finds the device still takes 4 + 10 bytes.
    EXPECT_NEAR(clock.Seconds(), 0.5 + 500 + 1.4, 0.01);
}

// After a long command the FIFO holds only `depth` of the short ones; the
// rest come one a cycle once the long one has started, and not before.
TEST(JobClockTest, AFullFifoHoldsTheLineBack)
{
    auto total = [](std::size_t depth) {
        JobClock clock(SlowBaud, depth);
        clock.Send("s5:1", 100, Reply);
        for (int i = 0; i < 10; ++i)
            clock.Send("s5:1", 0, Reply);
        return clock.Seconds();
    };
    EXPECT_NEAR(total(64), 100.5 + 1.4, 0.01);
    // The second short line waits until the first has left the FIFO.
    EXPECT_NEAR(total(2), 100.5 + 8 * Cycle, 0.2);
}

TEST(JobClockTest, AProgramStopWaitsForTheDevice)
{
    JobClock clock(SlowBaud, 64);
    clock.Send("s5:1", 10, Reply);
    clock.WaitForDevice();
    clock.Send("s5:1", 0, Reply);
    EXPECT_NEAR(clock.Seconds(), 0.5 + 10 + 1.4 + Cycle, 0.01);
}

TEST(JobClockTest, StatusRepliesCountTheirDigits)
{
    // "g10:1200;12;-5;300;0;0;4000;" and CR against "g10:0;12;-5;300;0;0;0;" and CR.
    const StatusReply reply = StatusReplyBytes(12, StepPoint{-5, 300, 0, 0}, 4000);
    EXPECT_EQ(reply.Running, 29u);
    EXPECT_EQ(reply.Still, 23u);
}

} // namespace
