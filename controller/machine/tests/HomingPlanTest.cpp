// The homing plan from the machine's setup: which axes, in which order,
// in steps, and why there is none.
#include "HomingCycle.h"

#include <gtest/gtest.h>

namespace {

// Millimetres at 0.001 mm per step: X and Z take part.
MachineSetup MachineOf()
{
    MachineSetup s;
    s.HomeOrder = "ZXY";
    s.HomingSearch = 300;
    for (AxisSetup& a : s.Axes) {
        a.HomeSeek = 1200;
        a.HomeLocate = 60;
        a.HomePullOff = 2;
    }
    s.Axes[0].Home = s.Axes[2].Home = true;
    s.Axes[0].HomePosition = -1.5;
    return s;
}

TEST(HomingPlan, StepsSpeedsAndOrder)
{
    std::string error;
    const std::optional<HomingPlan> plan = PlanHoming(MachineOf(), 0.001, "", error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->Search, 300000);
    // A tenth of the search, at least twice the pull-off.
    EXPECT_EQ(plan->BackOff, 30000);
    ASSERT_EQ(plan->Axes.size(), 2u);
    const HomingAxis& z = plan->Axes[0];
    EXPECT_EQ(z.Axis, 2);
    EXPECT_EQ(z.Direction, 1);
    EXPECT_EQ(z.SwitchBit, 2); // RZ
    EXPECT_EQ(z.Seek, 20000u);
    EXPECT_EQ(z.Locate, 1000u);
    EXPECT_EQ(z.PullOff, 2000);
    const HomingAxis& x = plan->Axes[1];
    EXPECT_EQ(x.Axis, 0);
    EXPECT_EQ(x.Direction, -1);
    EXPECT_EQ(x.SwitchBit, 4); // LX
    EXPECT_EQ(x.Position, -1500);
}

// A negative step length turns the directions; the switch stays as named.
TEST(HomingPlan, NegativeStepLengthTurnsTheDirection)
{
    std::string error;
    const std::optional<HomingPlan> plan = PlanHoming(MachineOf(), -0.001, "Z", error);
    ASSERT_TRUE(plan) << error;
    ASSERT_EQ(plan->Axes.size(), 1u);
    EXPECT_EQ(plan->Axes[0].Direction, -1);
    EXPECT_EQ(plan->Axes[0].SwitchBit, 2);
}

struct Refusal {
    const char* Name;
    void (*Edit)(MachineSetup&);
    const char* Axes;
    const char* Error;
};

const Refusal RefusalCases[] = {
    {"NoAxis", [](MachineSetup& s) { s.Axes[0].Home = s.Axes[2].Home = false; }, "",
     "no axis takes part in homing: set X.Home, Y.Home or Z.Home to 1 (section Machine)"},
    {"AxisNotTakingPart", [](MachineSetup&) {}, "Y",
     "Y does not take part in homing: Y.Home is not 1 (section Machine)"},
    {"NoSuchAxis", [](MachineSetup&) {}, "XA", "no axis A: home X, Y or Z"},
    {"NoSearch", [](MachineSetup& s) { s.HomingSearch = 0; }, "",
     "HomingSearch is not set (section Machine): homing needs the longest search distance"},
    {"NoSeek", [](MachineSetup& s) { s.Axes[0].HomeSeek = 0; }, "x",
     "X.HomeSeek is not set (section Machine): homing needs a speed above 0"},
    {"NoLocate", [](MachineSetup& s) { s.Axes[2].HomeLocate = -1; }, "",
     "Z.HomeLocate is not set (section Machine): homing needs a speed above 0"},
    {"PullOffBelowZero", [](MachineSetup& s) { s.Axes[2].HomePullOff = -1; }, "", "Z.HomePullOff is below 0"},
    {"PositionBeyondTheSteps", [](MachineSetup& s) { s.Axes[0].HomePosition = 5e6; }, "",
     "X.HomePosition lies outside the device's step range"},
};

class HomingRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(HomingRefusals, NameTheReason)
{
    MachineSetup s = MachineOf();
    GetParam().Edit(s);
    std::string error;
    EXPECT_FALSE(PlanHoming(s, 0.001, GetParam().Axes, error));
    EXPECT_EQ(error, GetParam().Error);
}

INSTANTIATE_TEST_SUITE_P(Each, HomingRefusals, ::testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
