// Limit switches and touch plates in both switch modes, and set position moving only the counters.
#include "ModelDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr unsigned RX = 0x01, LX = 0x10, LZ = 0x40;

// X travels -100..500; a plate at Z -300 closes LZ, one at U -50 closes RX beside the X limit.
MotionConfig Machine(bool switchesStop)
{
    MotionConfig config;
    config.Limits[0] = TravelLimit{-100, 500};
    config.Plates = {{2, -300, {2, false}}, {3, -50, {0, true}}};
    config.SwitchesStop = switchesStop;
    return config;
}

struct StopCase {
    const char* Name;
    bool SwitchesStop;
    const char* Move;
    StepPoint End;
    unsigned Switches, Flags;
    bool Error;
};

const StopCase StopCases[] = {
    {"LimitStops", true, "s51:N1X1000", {500, 0, 0, 0}, RX, RX, true},
    {"LimitPassed", false, "s51:N1X1000", {1000, 0, 0, 0}, RX, RX, false},
    {"LowLimitStops", true, "s51:N1X-1000", {-100, 0, 0, 0}, LX, LX, true},
    {"LowLimitPassed", false, "s51:N1X-1000", {-1000, 0, 0, 0}, LX, LX, false},
    {"PlateStops", true, "s51:N1Z-1000", {0, 0, -300, 0}, LZ, LZ, true},
    {"PlatePassed", false, "s51:N1Z-1000", {0, 0, -1000, 0}, LZ, LZ, false},
    {"PlateStopsEveryAxisOnThePath", true, "s51:N1X400Z-600", {200, 0, -300, 0}, LZ, LZ, true},
    {"PlateOnAnotherAxisInput", true, "s51:N1U-400", {0, 0, 0, -50}, RX, RX, true},
    {"PlateOnAnotherAxisInputPassed", false, "s51:N1U-400", {0, 0, 0, -400}, RX, RX, false},
    // Only a move that would go past a switch is stopped by it.
    {"OntoThePlateStopping", true, "s51:N1Z-300", {0, 0, -300, 0}, 0, 0, false},
    {"OntoThePlateGoingOn", false, "s51:N1Z-300", {0, 0, -300, 0}, LZ, LZ, false},
};

class SwitchStopTable : public testing::TestWithParam<StopCase> {};

TEST_P(SwitchStopTable, EndSwitchFlagErrorAndFifo)
{
    const StopCase& c = GetParam();
    ModelDriver device{Machine(c.SwitchesStop)};
    ASSERT_EQ(device.At(0, c.Move), "s51:;");
    ASSERT_EQ(device.At(0, "s40:20000000"), "s40:;"); // still running at the read unless cleared
    ActsReply acts = device.Acts(5);
    EXPECT_EQ(device.Physical(5), c.End);
    EXPECT_EQ(acts.Switches(), c.Switches);
    EXPECT_EQ(acts.Flags(), c.Flags);
    EXPECT_EQ(acts.Error(), c.Error);
    EXPECT_EQ(acts.Fifo(), !c.Error); // a stop on a switch clears the FIFO
    EXPECT_EQ(acts.RunState(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchStopTable, testing::ValuesIn(StopCases),
                         [](const testing::TestParamInfo<StopCase>& info) { return info.param.Name; });

struct CrossingCase {
    const char* Name;
    std::vector<const char*> Moves;
    unsigned Flags;
};

const CrossingCase CrossingCases[] = {
    {"DownThroughThePlateAndBack", {"s51:N1Z-1000", "s51:N2Z0"}, LZ},
    {"ArcDippingBelowThePlate", {"s53:N1Y0Z0I0J-500"}, LZ}, // full circle down to Z -1000
    {"PastTheLimitAndBack", {"s51:N1X1000", "s51:N2X0"}, RX},
    {"DownToJustAboveThePlate", {"s51:N1Z-299", "s51:N2Z0"}, 0},
};

class SwitchCrossingTable : public testing::TestWithParam<CrossingCase> {};

// The moves run between two status reads: the flags tell what was crossed on the way.
TEST_P(SwitchCrossingTable, FlagsLatchWhenAMoveGoesOnThroughASwitch)
{
    const CrossingCase& c = GetParam();
    ModelDriver device{Machine(false)};
    EXPECT_EQ(device.Acts(0).Flags(), 0u);
    for (const char* move : c.Moves)
        ASSERT_NE(device.At(0, move)[0], '?') << move;
    ActsReply after = device.Acts(30);
    EXPECT_EQ(after.RunState(), 0u);
    EXPECT_EQ(after.Switches(), 0u);
    EXPECT_EQ(after.Flags(), c.Flags);
    EXPECT_FALSE(after.Error());
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchCrossingTable, testing::ValuesIn(CrossingCases),
                         [](const testing::TestParamInfo<CrossingCase>& info) { return info.param.Name; });

TEST(SwitchFlagTest, GoingOnLatchesAFlagWhenTheInputClosesNotWhileItStaysClosed)
{
    ModelDriver device{Machine(false)};
    device.At(0, "s51:N1Z-1000");
    EXPECT_EQ(device.Acts(10).Flags(), LZ);
    ASSERT_EQ(device.At(10, "f"), "f:;");
    device.At(10, "s51:N2Z-1200");
    ActsReply below = device.Acts(20);
    EXPECT_EQ(below.Switches(), LZ);
    EXPECT_EQ(below.Flags(), 0u);
    device.At(20, "s51:N3Z0");
    device.At(20, "s51:N4Z-400");
    EXPECT_EQ(device.Acts(40).Flags(), LZ);
}

TEST(SwitchFlagTest, ResetFlagsClearsFlagAndErrorButTheStoppedOnPlateStaysClosed)
{
    ModelDriver device{Machine(true)};
    device.At(0, "s51:N1Z-1000");
    ASSERT_TRUE(device.Acts(10).Error());
    ASSERT_EQ(device.At(10, "f"), "f:;");
    ActsReply reset = device.Acts(10);
    EXPECT_FALSE(reset.Error());
    EXPECT_EQ(reset.Flags(), 0u);
    EXPECT_EQ(reset.Switches(), LZ);
    device.At(10, "s50:N2Z100"); // lifted off the plate
    EXPECT_EQ(device.Acts(20).Switches(), 0u);
    EXPECT_EQ(device.Physical(20), (StepPoint{0, 0, -200, 0}));
}

struct Request {
    double At;
    const char* Text;
};

struct OffsetCase {
    const char* Name;
    bool SwitchesStop;
    std::vector<Request> Requests;
    const char* Counters; // g6
    StepPoint Physical;
    unsigned Switches;
};

const OffsetCase OffsetCases[] = {
    {"LimitStaysWhereItIs", true, {{0, "s61:X1000"}, {0, "s51:N1X1600"}}, "g6:1500;0;0;0;", {500, 0, 0, 0}, RX},
    {"PlateStaysWhereItIs", true, {{0, "s61:Z-1000"}, {0, "s51:N1Z-1400"}}, "g6:0;0;-1300;0;", {0, 0, -300, 0}, LZ},
    {"PlateStaysWhereItIsGoingOn", false, {{0, "s61:Z-1000"}, {0, "s51:N1Z-1250"}}, "g6:0;0;-1250;0;",
     {0, 0, -250, 0}, 0},
    {"SetPositionOnThePressedSwitch", true, {{0, "s51:N1X1000"}, {10, "s61:X0"}}, "g6:0;0;0;0;", {500, 0, 0, 0}, RX},
    {"FurtherOutAfterSetPositionStopsAtOnce", true, {{0, "s51:N1X1000"}, {10, "s61:X0"}, {10, "s50:N2X10"}},
     "g6:0;0;0;0;", {500, 0, 0, 0}, RX},
};

class SetPositionTable : public testing::TestWithParam<OffsetCase> {};

TEST_P(SetPositionTable, CountersMoveSwitchesStay)
{
    const OffsetCase& c = GetParam();
    ModelDriver device{Machine(c.SwitchesStop)};
    for (const Request& request : c.Requests)
        ASSERT_NE(device.At(request.At, request.Text)[0], '?') << request.Text;
    EXPECT_EQ(device.At(30, "g6"), c.Counters);
    EXPECT_EQ(device.Physical(30), c.Physical);
    EXPECT_EQ(device.Acts(30).Switches(), c.Switches);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetPositionTable, testing::ValuesIn(OffsetCases),
                         [](const testing::TestParamInfo<OffsetCase>& info) { return info.param.Name; });
} // namespace
