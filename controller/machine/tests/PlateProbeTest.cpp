// The touch plate against the simulated device, in both switch modes: where
// Z touches, the work offset that follows, and a plate out of reach.
#include "PlateProbe.h"
#include "SimulatedMachine.h"
#include "ToolProbe.h"

#include <gtest/gtest.h>

namespace {

// 1000 steps/s down for at most 5000 steps, 2000 back up; a plate 1.5 mm
// thick on the U axis's R input.
MachineSetup MachineOf()
{
    MachineSetup s;
    s.Plate.Input = 3; // RU
    s.Plate.Thickness = 1.5;
    s.Plate.Speed = 60;
    s.Plate.MaxDistance = 5;
    s.Plate.Retract = 2;
    return s;
}

SimOptions Device(bool switchesStop, std::int32_t plateAt)
{
    SimOptions options;
    options.TimeScale = 4;
    options.SwitchesStop = switchesStop;
    options.Plates.push_back(TouchPlate{2, plateAt, SwitchInput{3, true}});
    return options;
}

ProbePlan Plan(const MachineSetup& setup = MachineOf())
{
    std::string error;
    const std::optional<ProbePlan> plan = PlanProbe(setup, SimulatedMachine::UnitsPerStep, error);
    EXPECT_TRUE(plan) << error;
    return plan.value_or(ProbePlan{});
}

class PlateProbe : public ::testing::TestWithParam<bool> {};

TEST_P(PlateProbe, TouchesSetsTheWorkZAndRetracts)
{
    SimulatedMachine machine(Device(GetParam(), -3000));
    const ProbeResult result = RunProbe(machine.Link(), Plan(), SimulatedMachine::Speeds());
    ASSERT_TRUE(result.Ok) << result.Reason;
    ASSERT_TRUE(result.Touched);
    EXPECT_NEAR(result.TouchZ, -3000, 5);
    EXPECT_EQ(machine.Physical(2), result.TouchZ + 2000);
    CoordinateSystems systems;
    systems.Shift = {0, 0, 100};
    // Work Z at the touch: machine - fixture - shift = the thickness.
    EXPECT_EQ(FixtureZForTouch(systems, Plan(), result.TouchZ), result.TouchZ - 100 - 1500);
    const DeviceActs acts = machine.Status();
    EXPECT_EQ(acts.ErrorBit, 0);
    EXPECT_EQ(acts.RunState, 0);
}

TEST_P(PlateProbe, PlateBeyondTheDistanceChangesNothing)
{
    SimulatedMachine machine(Device(GetParam(), -8000));
    const ProbeResult result = RunProbe(machine.Link(), Plan(), SimulatedMachine::Speeds());
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Touched);
    EXPECT_EQ(result.Reason, "no touch within Plate.MaxDistance: nothing was changed");
    EXPECT_EQ(machine.Physical(2), -5000);
    EXPECT_EQ(machine.Status().RunState, 0);
}

// At a tool change: up to SafeZ from below it, over the plate, then the
// same probe.
TEST_P(PlateProbe, NewToolIsMeasuredOverThePlate)
{
    MachineSetup setup = MachineOf();
    setup.SafeZ = 1;
    setup.Plate.X = 2;
    setup.Plate.Y = -3;
    std::string error;
    const std::optional<ToolProbePlan> plan = PlanToolProbe(setup, SimulatedMachine::UnitsPerStep, error);
    ASSERT_TRUE(plan) << error;
    SimulatedMachine machine(Device(GetParam(), -3000));
    const ProbeResult result = RunToolProbe(machine.Link(), *plan, SimulatedMachine::Speeds());
    ASSERT_TRUE(result.Ok) << result.Reason;
    EXPECT_NEAR(result.TouchZ, -3000, 5);
    EXPECT_EQ(machine.Physical(0), 2000);
    EXPECT_EQ(machine.Physical(1), -3000);
    EXPECT_EQ(machine.Physical(2), result.TouchZ + 2000);

    setup.Plate.Input = -1;
    EXPECT_FALSE(PlanToolProbe(setup, SimulatedMachine::UnitsPerStep, error));
    EXPECT_NE(error.find("no touch plate"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Switches, PlateProbe, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "StopTheAxis" : "OnlyReport"); });

// Already closed: a touch there would say nothing.
TEST(PlateProbeReports, ClosedBeforehandIsRefused)
{
    SimulatedMachine machine(Device(false, 10));
    const ProbeResult result = RunProbe(machine.Link(), Plan(), SimulatedMachine::Speeds());
    EXPECT_FALSE(result.Touched);
    EXPECT_EQ(result.Reason,
              "the plate's input RU is closed before the probe: lift the tool off the plate or check the wiring");
    EXPECT_EQ(machine.Physical(2), 0);
}

struct ProbeRefusal {
    const char* Name;
    void (*Edit)(MachineSetup&);
    const char* Error;
};

const ProbeRefusal ProbeRefusalCases[] = {
    {"NoPlate", [](MachineSetup& s) { s.Plate.Input = -1; },
     "no touch plate: set Plate.Input (section Machine) to the input it closes, RX to LU"},
    {"NoSpeed", [](MachineSetup& s) { s.Plate.Speed = 0; },
     "Plate.Speed is not set (section Machine): the probe needs a speed above 0"},
    {"NoDistance", [](MachineSetup& s) { s.Plate.MaxDistance = 0; },
     "Plate.MaxDistance is not set (section Machine): the probe needs the longest way down"},
};

class ProbeRefusals : public ::testing::TestWithParam<ProbeRefusal> {};

TEST_P(ProbeRefusals, NameTheReason)
{
    MachineSetup s = MachineOf();
    GetParam().Edit(s);
    std::string error;
    EXPECT_FALSE(PlanProbe(s, 0.001, error));
    EXPECT_EQ(error, GetParam().Error);
}

INSTANTIATE_TEST_SUITE_P(Each, ProbeRefusals, ::testing::ValuesIn(ProbeRefusalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
