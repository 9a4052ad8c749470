// The homing cycle against the simulated device, with switches that stop
// the axis by themselves and with switches that only report: the physical
// end positions, the counters, and what a failure leaves.
#include "HomingCycle.h"
#include "SimulatedMachine.h"

#include <gtest/gtest.h>

namespace {

// X's L switch at -2000 physical steps, Z's R switch at +1000; the axes
// start at 0. Seek 5000 steps/s, locate 50 steps/s, pull-off 500 steps;
// Z's home is 0 and X's 1000 (1 mm). The device runs four times faster
// than real time: slow enough that a status read every few milliseconds
// finds a switch that only reports within a few steps.
MachineSetup MachineOf()
{
    MachineSetup s;
    s.HomeOrder = "ZX";
    s.HomingSearch = 10;
    for (const int axis : {0, 2}) {
        AxisSetup& a = s.Axes[static_cast<std::size_t>(axis)];
        a.Home = true;
        a.HomeSeek = 300;
        a.HomeLocate = 3;
        a.HomePullOff = 0.5;
    }
    s.Axes[0].HomePosition = 1;
    return s;
}

SimOptions Device(bool switchesStop, std::int32_t xLimit = -2000)
{
    SimOptions options;
    options.TimeScale = 4;
    options.SwitchesStop = switchesStop;
    options.Limits[0] = TravelLimit{xLimit, 100000};
    options.Limits[2] = TravelLimit{-100000, 1000};
    return options;
}

HomingResult Home(SimulatedMachine& machine, const MachineSetup& setup, std::string_view axes = {})
{
    std::string error;
    const std::optional<HomingPlan> plan = PlanHoming(setup, SimulatedMachine::UnitsPerStep, axes, error);
    EXPECT_TRUE(plan) << error;
    return plan ? RunHoming(machine.Link(), *plan, SimulatedMachine::Speeds()) : HomingResult{};
}

class HomingCycle : public ::testing::TestWithParam<bool> {};

// Within a few steps of the switch less the pull-off, whether the device
// stopped there by itself or was soft-stopped past it.
constexpr std::int64_t FewSteps = 5;

TEST_P(HomingCycle, HomesInOrderAndLeavesAClearedDevice)
{
    SimulatedMachine machine(Device(GetParam()));
    const HomingResult result = Home(machine, MachineOf());
    ASSERT_TRUE(result.Ok) << result.Reason;
    EXPECT_EQ(result.Homed, (std::array<bool, 3>{true, false, true}));
    EXPECT_NEAR(machine.Physical(2), 500, FewSteps);
    EXPECT_NEAR(machine.Physical(0), -1500, FewSteps);
    const DeviceActs acts = machine.Status();
    EXPECT_EQ(acts.PosZ, 0);
    EXPECT_EQ(acts.PosX, 1000);
    EXPECT_EQ(acts.ErrorBit, 0);
    EXPECT_EQ(acts.FlagBits, 0);
    EXPECT_EQ(acts.RunState, 0);
}

// The search ends where its distance does; X keeps no reference, Z, homed
// before it, keeps its own.
TEST_P(HomingCycle, NoSwitchWithinTheSearch)
{
    SimulatedMachine machine(Device(GetParam(), -20000));
    const HomingResult result = Home(machine, MachineOf());
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Stopped);
    EXPECT_EQ(result.Reason, "X: no switch within the search distance");
    EXPECT_EQ(result.Homed, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(machine.Physical(0), -10000);
    EXPECT_EQ(machine.Status().RunState, 0);
}

TEST_P(HomingCycle, StopSoftStopsAtOnce)
{
    SimulatedMachine machine(Device(GetParam()));
    machine.StopAfterReads(3);
    const HomingResult result = Home(machine, MachineOf());
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Stopped);
    EXPECT_EQ(result.Reason, "stopped while homing Z");
    EXPECT_EQ(result.Homed, (std::array<bool, 3>{}));
    const DeviceActs acts = machine.Status();
    EXPECT_EQ(acts.RunState, 0);
    // Short of the switch: the seek did not go on.
    EXPECT_LT(machine.Physical(2), 1000);
}

// A switch that stays closed whatever the axis does (one that only reports:
// the simulated switch that stops an axis closes only where it stops it).
TEST(HomingCycleReports, SwitchThatDoesNotOpen)
{
    SimOptions options = Device(false);
    options.Plates.push_back(TouchPlate{1, 100000, SwitchInput{2, true}}); // holds RZ closed from the start
    SimulatedMachine machine(options);
    // A short search: the back-off reaches a tenth of it.
    MachineSetup setup = MachineOf();
    setup.HomingSearch = 2;
    setup.Axes[2].HomePullOff = 0.1;
    const HomingResult result = Home(machine, setup, "Z");
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Reason, "Z: the switch did not open on backing off");
    EXPECT_EQ(result.Homed, (std::array<bool, 3>{}));
    EXPECT_EQ(machine.Status().RunState, 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, HomingCycle, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "StopTheAxis" : "OnlyReport"); });

} // namespace
