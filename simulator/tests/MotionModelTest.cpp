// Motion of the device model in simulated time: profile, FIFO, stops, limits and status bits.
#include "ModelDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {
// Vmin 1000, Vmax 5000, 10000 steps/s² both ways: ramps take 0.4 s and 1200 steps each.
void SetTestSpeeds(ModelDriver& device, double time)
{
    for (const char* request : {"s1: 5000", "s2: 1000", "s3: 10000", "s4: 10000"})
        ASSERT_EQ(device.At(time, request).substr(0, 3), std::string(request).substr(0, 2) + ":");
}

TEST(MotionProfileTest, TrapezoidStatesAndVelocities)
{
    ModelDriver device;
    SetTestSpeeds(device, 0);
    ASSERT_EQ(device.At(0, "s51:N1X10000"), "s51:;"); // cruise 7600 steps: 1.52 s, total 2.32 s

    ActsReply accel = device.Acts(0.2);
    EXPECT_EQ(accel.RunState(), 1u);
    EXPECT_EQ(accel.Velocity, 3000u);
    EXPECT_EQ(accel.X, 400); // 1000·0.2 + 10000·0.2²/2

    ActsReply cruise = device.Acts(1.0);
    EXPECT_EQ(cruise.RunState(), 2u);
    EXPECT_EQ(cruise.Velocity, 5000u);
    EXPECT_EQ(cruise.X, 1200 + 3000);

    ActsReply decel = device.Acts(2.1);
    EXPECT_EQ(decel.RunState(), 4u); // nothing queued behind: running to stop
    EXPECT_EQ(decel.Velocity, 3200u);
    EXPECT_TRUE(decel.Fifo());

    EXPECT_LT(device.Acts(2.3).X, 10000);
    ActsReply done = device.Acts(2.3201);
    EXPECT_EQ(done.RunState(), 0u);
    EXPECT_EQ(done.Velocity, 0u);
    EXPECT_EQ(done.X, 10000);
    EXPECT_FALSE(done.Fifo());
    EXPECT_EQ(done.Line, 1);
}

TEST(MotionProfileTest, DecelWithMoveQueuedBehindIsDecel)
{
    ModelDriver device;
    SetTestSpeeds(device, 0);
    device.At(0, "s51:N1X10000");
    device.At(0, "s51:N2X0");
    EXPECT_EQ(device.Acts(2.1).RunState(), 3u);
}

TEST(MotionProfileTest, ShortMoveNeverReachesVmax)
{
    ModelDriver device;
    SetTestSpeeds(device, 0);
    device.At(0, "s50:N1Y-1000"); // peak v² = 1000² + 2·1000·5000 → 3316 steps/s
    std::uint32_t fastest = 0;
    for (double t = 0; t < 1; t += 0.01)
        fastest = std::max(fastest, device.Acts(t).Velocity);
    EXPECT_GT(fastest, 3000u);
    EXPECT_LE(fastest, 3317u);
    EXPECT_EQ(device.Acts(1).Y, -1000);
}

TEST(MotionProfileTest, ImmediateSpeedRefusedWhileMovingFifoFormQueued)
{
    ModelDriver device;
    SetTestSpeeds(device, 0);
    device.At(0, "s51:N1X10000");
    EXPECT_EQ(device.At(0.5, "s1: 2000"), "?:running;");
    EXPECT_EQ(device.At(0.5, "s5:2000"), "s5:;");
    EXPECT_EQ(device.At(0.5, "g1"), "g1:5000;");
    EXPECT_EQ(device.At(3, "g1"), "g1:2000;"); // taken when its turn came
    EXPECT_EQ(device.At(3, "s1: 3000"), "s1:;");
    EXPECT_EQ(device.At(3, "g1"), "g1:3000;");
}

TEST(MotionPathTest, ArcPositionsStayOnCircleAndEndExactly)
{
    ModelDriver device;
    SetTestSpeeds(device, 0);
    device.At(0, "s61: x1000 y0");
    // Clockwise half circle around (0,0) from (1000,0) to (-1000,0): through negative Y.
    ASSERT_EQ(device.At(0, "s54:N1X-1000Y0I0J0"), "s54:;");
    bool sawNegativeY = false;
    for (double t = 0.05; t < 1.2; t += 0.05) {
        ActsReply acts = device.Acts(t);
        EXPECT_NEAR(std::hypot(acts.X, acts.Y), 1000, 1.0) << "t=" << t;
        EXPECT_LE(acts.Y, 0) << "t=" << t;
        sawNegativeY = sawNegativeY || acts.Y < -500;
    }
    EXPECT_TRUE(sawNegativeY);
    ActsReply end = device.Acts(2);
    EXPECT_EQ(end.X, -1000);
    EXPECT_EQ(end.Y, 0);
}

TEST(MotionPathTest, EqualEndAndStartIsAFullCircle)
{
    ModelDriver device;
    SetTestSpeeds(device, 0);
    ASSERT_EQ(device.At(0, "s53:N1X0Y0I0J-500"), "s53:;"); // ccw circle around (0,-500)
    int lowestY = 0;
    for (double t = 0.05; t < 1.0; t += 0.02)
        lowestY = std::min(lowestY, device.Acts(t).Y);
    EXPECT_LE(lowestY, -999);
    ActsReply end = device.Acts(3);
    EXPECT_EQ(end.X, 0);
    EXPECT_EQ(end.Y, 0);
    EXPECT_EQ(end.RunState(), 0u);
}

TEST(MotionPathTest, PanelFieldFormsMoveAndSetPosition)
{
    ModelDriver device;
    ASSERT_EQ(device.At(0, "s50: n7 x100 z-5 "), "s50:;");
    ActsReply moved = device.Acts(5);
    EXPECT_EQ(moved.Line, 7);
    EXPECT_EQ(moved.X, 100);
    EXPECT_EQ(moved.Z, -5);
    ASSERT_EQ(device.At(5, "s50: X-250"), "s50:;"); // the jog form
    EXPECT_EQ(device.Acts(10).X, -150);
    EXPECT_EQ(device.Acts(10).Line, 7); // no N: the line number stays
    ASSERT_EQ(device.At(10, "s61: X0 Y0 Z0"), "s61:;");
    EXPECT_EQ(device.At(10, "g6"), "g6:0;0;0;0;");
    ASSERT_EQ(device.At(10, "s52 n4 x100 y0 i50 j0"), "s52:;");
    EXPECT_EQ(device.Acts(10.001).Line, 4);
    EXPECT_EQ(device.At(20, "g6"), "g6:100;0;0;0;");
}

TEST(FifoTest, FullFifoRefusesUntilAMoveEnds)
{
    ModelDriver device{MotionConfig{2, {}, {}}};
    SetTestSpeeds(device, 0);
    EXPECT_EQ(device.At(0, "s51:N1X1000"), "s51:;"); // starts at once
    EXPECT_EQ(device.At(0, "s51:N2X2000"), "s51:;");
    EXPECT_EQ(device.At(0, "s40:1000"), "s40:;");
    EXPECT_EQ(device.At(0, "s51:N3X3000"), "?:fifo_full;");
    EXPECT_EQ(device.At(0, "s5:100"), "?:fifo_full;");
    EXPECT_EQ(device.At(0, "s52:N3X0Y0I0J5"), "?:fifo_full;");
    EXPECT_EQ(device.At(0, "g1"), "g1:5000;"); // reads are never refused
    EXPECT_EQ(device.At(0.6, "s51:N3X3000"), "s51:;");
}

TEST(FifoTest, DelayRaisesDelayBitAndHoldsTheQueue)
{
    ModelDriver device;
    device.At(0, "s40:500000");
    device.At(0, "s61: n9 x5 ");
    ActsReply waiting = device.Acts(0.25);
    EXPECT_TRUE(waiting.Delay());
    EXPECT_TRUE(waiting.Fifo());
    EXPECT_EQ(waiting.RunState(), 0u);
    EXPECT_EQ(waiting.X, 0);
    ActsReply after = device.Acts(0.5001);
    EXPECT_FALSE(after.Delay());
    EXPECT_FALSE(after.Fifo());
    EXPECT_EQ(after.X, 5);
    EXPECT_EQ(after.Line, 9);
}

// A job of linear and circular moves streamed as the controller does: one line per step,
// a refused line retried, one status read per step.
TEST(JobTest, StreamedJobFillsAndDrainsFifoAndEndsExactly)
{
    const std::vector<std::string> job = {
        "s5:10000", "s6:1000", "s7:100000", "s8:100000",
        "s51:N1X1000Y-250",
        "s50:N2X500Z300",
        "s52:N3X2500Y-250I500J0",     // cw half circle, centre 500 ahead
        "s55:N4X2500Z1300I2500J800",  // ccw, XZ plane, absolute centre
        "s40:20000",
        "s57:N5Y1000Z0I500J0",        // ccw, YZ plane, end and centre incremental
        "s58:N6X-1000Y0I2000J750",    // cw, end incremental, absolute centre
        "s61:N7U5",
        "s51:N8X0Y0Z0U0",
        "s53:N9X0Y0I0J-300",          // full circle
        "s50:N10X7Y-3",
    };
    ModelDriver device{MotionConfig{3, {}, {}}};
    std::size_t next = 0;
    bool sawFull = false;
    std::vector<std::int32_t> lines;
    double t = 0;
    ActsReply acts;
    for (int step = 0; step < 20000; ++step, t += 0.002) {
        if (next < job.size()) {
            std::string reply = device.At(t, job[next]);
            if (reply == "?:fifo_full;")
                sawFull = true;
            else if (reply.substr(0, reply.find(':')) == job[next].substr(0, job[next].find(':')))
                ++next;
            else
                FAIL() << job[next] << " -> " << reply;
        }
        acts = device.Acts(t);
        ASSERT_FALSE(acts.Error());
        if (lines.empty() || lines.back() != acts.Line)
            lines.push_back(acts.Line);
        if (next == job.size() && acts.Line == 10 && acts.RunState() == 0)
            break;
    }
    EXPECT_TRUE(sawFull);
    EXPECT_FALSE(acts.Fifo());
    EXPECT_EQ(acts.X, 7);
    EXPECT_EQ(acts.Y, -3);
    EXPECT_EQ(acts.Z, 0);
    EXPECT_EQ(acts.U, 0);
    std::vector<std::int32_t> moves;
    for (std::int32_t line : lines)
        if (line != 7 && line != -1) // the set-position line passes in no time
            moves.push_back(line);
    EXPECT_EQ(moves, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 8, 9, 10}));
}

TEST(JobTest, MoveEndsAreExactAfterEachArc)
{
    ModelDriver device;
    device.At(0, "s51:N1X1000Y-250");
    device.At(0, "s50:N2X500Z300");
    device.At(0, "s52:N3X2500Y-250I500J0");
    device.At(0, "s55:N4X2500Z1300I2500J800");
    device.At(0, "s57:N5Y1000Z0I500J0");
    device.At(0, "s58:N6X-1000Y0I2000J750");
    EXPECT_EQ(device.At(0, "g7"), "g7:1000;-250;0;0;");
    EXPECT_EQ(device.At(60, "g6"), "g6:1500;750;1300;0;");
}

class StopTest : public ::testing::Test {
protected:
    ModelDriver device;
    void SetUp() override
    {
        SetTestSpeeds(device, 0);
        ASSERT_EQ(device.At(0, "s51:N1X10000"), "s51:;");
        ASSERT_EQ(device.At(0, "s51:N2X0Y500"), "s51:;");
    }
};

TEST_F(StopTest, SoftStopRampsDownKeepsFifoAndContinueResumesFromSamePoint)
{
    ASSERT_EQ(device.At(1.0, "t"), "t:;"); // cruising at 5000 at X 4200
    ActsReply stopping = device.Acts(1.2);
    EXPECT_EQ(stopping.RunState(), 5u);
    EXPECT_EQ(stopping.Velocity, 3000u);
    ActsReply paused = device.Acts(1.5);
    EXPECT_EQ(paused.RunState(), 0u);
    EXPECT_EQ(paused.Velocity, 0u);
    EXPECT_EQ(paused.X, 4200 + 1200);
    EXPECT_TRUE(paused.Fifo());
    EXPECT_EQ(paused.Line, 1);
    EXPECT_EQ(device.Acts(9).X, paused.X); // holds until continue
    EXPECT_EQ(device.At(9, "s51:N3X1"), "s51:;"); // the FIFO still takes commands

    ASSERT_EQ(device.At(9, "c"), "c:;");
    ActsReply resumed = device.Acts(9.01);
    EXPECT_EQ(resumed.RunState(), 1u);
    EXPECT_GE(resumed.X, paused.X);
    EXPECT_LE(resumed.X, paused.X + 11);
    EXPECT_EQ(resumed.Line, 1);
    EXPECT_EQ(device.Acts(30).Line, 3);
    EXPECT_EQ(device.At(30, "g6"), "g6:1;500;0;0;");
}

TEST_F(StopTest, SoftStopInFinalRampEndsMoveAndHoldsNext)
{
    ASSERT_EQ(device.At(2.1, "t"), "t:;");
    ActsReply held = device.Acts(5);
    EXPECT_EQ(held.X, 10000);
    EXPECT_EQ(held.Line, 1);
    EXPECT_TRUE(held.Fifo());
    device.At(5, "c");
    EXPECT_EQ(device.Acts(20).Line, 2);
    EXPECT_EQ(device.At(20, "g6"), "g6:0;500;0;0;");
}

TEST_F(StopTest, ContinueWhileStoppingResumesAfterTheRamp)
{
    device.At(1.0, "t");
    device.At(1.1, "c");
    EXPECT_EQ(device.Acts(1.2).RunState(), 5u);
    EXPECT_EQ(device.At(40, "g6"), "g6:0;500;0;0;");
}

TEST_F(StopTest, HardStopFreezesAndEmptiesFifo)
{
    ActsReply before = device.Acts(1.0);
    ASSERT_EQ(device.At(1.0, "d"), "d:;");
    ActsReply stopped = device.Acts(1.0);
    EXPECT_EQ(stopped.RunState(), 6u);
    EXPECT_EQ(stopped.X, before.X);
    EXPECT_EQ(stopped.Velocity, 0u);
    EXPECT_FALSE(stopped.Fifo());
    ActsReply later = device.Acts(20);
    EXPECT_EQ(later.RunState(), 0u);
    EXPECT_EQ(later.X, before.X);
    EXPECT_EQ(later.Y, 0);
    EXPECT_EQ(later.Line, 1);
    EXPECT_EQ(device.At(20, "g7"), "g7:" + std::to_string(before.X) + ";0;0;0;");
    device.At(20, "c");
    EXPECT_EQ(device.Acts(40).X, before.X);
}

TEST_F(StopTest, FifoResetDropsPausedRemainderAndQueue)
{
    device.At(1.0, "t");
    ActsReply paused = device.Acts(2);
    ASSERT_EQ(device.At(2, "r"), "r:;");
    ActsReply reset = device.Acts(2);
    EXPECT_FALSE(reset.Fifo());
    EXPECT_EQ(reset.Line, -1);
    device.At(2, "c");
    EXPECT_EQ(device.Acts(30).X, paused.X);
    EXPECT_EQ(device.Acts(30).Y, 0);
    // The hold is gone: a new job starts without continue.
    device.At(30, "s51:N0X0");
    EXPECT_EQ(device.Acts(30.001).Line, 0);
    EXPECT_EQ(device.Acts(60).X, 0);
}

TEST_F(StopTest, FifoResetWhileMovingLetsTheMoveRunOut)
{
    device.At(1.0, "r");
    ActsReply end = device.Acts(30);
    EXPECT_EQ(end.X, 10000);
    EXPECT_EQ(end.Y, 0);
    EXPECT_EQ(end.Line, -1);
}

TEST(StopIdleTest, SoftStopWithNothingToDoDoesNotHold)
{
    ModelDriver device;
    device.At(0, "t");
    device.At(0, "s51:N1X100");
    EXPECT_EQ(device.Acts(10).X, 100);
}

TEST(LimitTest, MovePastLimitStopsOnItWithErrorSwitchAndFlag)
{
    TravelLimits limits{};
    limits[0] = TravelLimit{-100, 500};
    ModelDriver device{MotionConfig{64, limits, {}}};
    device.At(0, "s51:N1X1000");
    device.At(0, "s51:N2X0");
    ActsReply hit = device.Acts(10);
    EXPECT_EQ(hit.X, 500);
    EXPECT_TRUE(hit.Error());
    EXPECT_EQ(hit.Switches(), 0x01u); // RX
    EXPECT_EQ(hit.Flags(), 0x01u);
    EXPECT_FALSE(hit.Fifo()); // the rest of the FIFO is dropped
    EXPECT_EQ(hit.Line, 1);

    device.At(10, "f");
    ActsReply cleared = device.Acts(10);
    EXPECT_FALSE(cleared.Error());
    EXPECT_EQ(cleared.Flags(), 0u);
    EXPECT_EQ(cleared.Switches(), 0x01u); // still resting on the switch

    device.At(10, "s50:N3X1"); // further out: stopped at once
    ActsReply again = device.Acts(20);
    EXPECT_EQ(again.X, 500);
    EXPECT_TRUE(again.Error());

    device.At(20, "f");
    device.At(20, "s51:N4X-1000");
    ActsReply low = device.Acts(40);
    EXPECT_EQ(low.X, -100);
    EXPECT_EQ(low.Switches(), 0x10u); // LX; RX released on the way
    EXPECT_EQ(low.Flags(), 0x10u);
    EXPECT_TRUE(low.Error());
}

TEST(LimitTest, MoveToExactlyTheLimitIsNoError)
{
    TravelLimits limits{};
    limits[1] = TravelLimit{0, 500};
    ModelDriver device{MotionConfig{64, limits, {}}};
    device.At(0, "s51:N1Y500");
    ActsReply end = device.Acts(10);
    EXPECT_EQ(end.Y, 500);
    EXPECT_FALSE(end.Error());
    EXPECT_EQ(end.Switches(), 0u);
}

TEST(LimitTest, ArcPastLimitStopsOnIt)
{
    TravelLimits limits{};
    limits[1] = TravelLimit{-1000, 100};
    ModelDriver device{MotionConfig{64, limits, {}}};
    device.At(0, "s53:N1X0Y0I0J-200"); // ccw circle below the start: stays inside
    device.At(0, "s52:N2X0Y0I200J0");  // cw circle around (200,0): rises to Y 200
    ActsReply end = device.Acts(20);
    EXPECT_EQ(end.Y, 100);
    EXPECT_TRUE(end.Error());
    EXPECT_EQ(end.Switches(), 0x02u); // RY
    EXPECT_EQ(end.Line, 2);
}

TEST(ErrorAtLineTest, ErrorBitRisesWhenTheLineStarts)
{
    ModelDriver device{MotionConfig{64, {}, 2}};
    device.At(0, "s51:N1X1000");
    device.At(0, "s51:N2X2000");
    device.At(0, "s51:N3X3000");
    EXPECT_FALSE(device.Acts(0.1).Error());
    double t = 0.1;
    while (device.Acts(t).Line != 2 && t < 10)
        t += 0.01;
    ActsReply atLine = device.Acts(t);
    EXPECT_TRUE(atLine.Error());
    EXPECT_NE(atLine.RunState(), 0u); // the device keeps moving; the controller decides
    EXPECT_EQ(device.Acts(20).X, 3000);
    device.At(20, "r");
    EXPECT_FALSE(device.Acts(20).Error());
}
} // namespace
