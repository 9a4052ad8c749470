// "vx7cli home", "vx7cli probe-z" and the travel of "vx7cli run" and
// "estimate", as programs against the simulated device: exit status, what
// they say, where the axes end physically and what the settings file keeps.
#include "VxRunTest.h"

#include <gtest/gtest.h>

namespace {

// 0.001 mm per step; X homes down onto its L switch, Z up onto its R; the
// plate closes U's R input; X travels -1.8 .. 5 mm.
constexpr const char* Settings = "[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\n"
                                 "[Machine]\nHomeOrder=ZX\nHomingSearch=10\n"
                                 "X.Home=1\nX.HomeDir=-\nX.HomeSwitch=L\nX.HomeSeek=300\nX.HomeLocate=3\n"
                                 "X.HomePullOff=0.5\nX.HomePosition=1\n"
                                 "Z.Home=1\nZ.HomeDir=+\nZ.HomeSwitch=R\nZ.HomeSeek=300\nZ.HomeLocate=3\n"
                                 "Z.HomePullOff=0.5\n"
                                 "X.Travel=1\nX.TravelMin=-1.8\nX.TravelMax=5\n"
                                 "Plate.Input=RU\nPlate.Thickness=1.5\nPlate.Speed=60\nPlate.MaxDistance=5\n"
                                 "Plate.Retract=2\n";

class MachineCommandTest : public VxRunTest {
protected:
    // Z's switch at +1000 physical steps, X's at xSwitch, the plate at plateZ.
    void StartMachine(std::int32_t xSwitch = -2000, std::int32_t plateZ = -3000)
    {
        SimOptions options;
        options.TimeScale = 4;
        options.Limits[0] = TravelLimit{xSwitch, 100000};
        options.Limits[2] = TravelLimit{-100000, 1000};
        options.Plates.push_back(TouchPlate{2, plateZ, SwitchInput{3, true}});
        StartDevice(options);
        settings_ = WriteFile("machine.ini", Settings);
    }
    ProgramRun Machine(const char* command, std::vector<std::string> tail = {}) const
    {
        std::vector<std::string> args{command, "--device", device_, "--settings", settings_};
        args.insert(args.end(), tail.begin(), tail.end());
        return RunProgram(VX7CLI_PATH, args);
    }
    std::int64_t Physical(int axis) const { return sim_.PhysicalPosition()[static_cast<std::size_t>(axis)]; }

    std::string settings_;
};

TEST_F(MachineCommandTest, HomeSetsTheCounters)
{
    StartMachine();
    const ProgramRun run = Machine("home");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("Homing Z: seeking the switch\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Homed: the device's counters are machine coordinates now\n"), std::string::npos);
    EXPECT_NEAR(Physical(2), 500, 5);
    EXPECT_NEAR(Physical(0), -1500, 5);
}

TEST_F(MachineCommandTest, HomeFailuresExitWithTheReason)
{
    StartMachine(-20000);
    ProgramRun run = Machine("home", {"X"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "ERROR: X: no switch within the search distance\n");
    EXPECT_EQ(Physical(0), -10000);
    run = Machine("home", {"Y"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "ERROR: Y does not take part in homing: Y.Home is not 1 (section Machine)\n");
    run = Machine("home", {"X", "Z"});
    EXPECT_EQ(run.exitStatus, 2);
}

TEST_F(MachineCommandTest, ProbeSavesTheWorkZ)
{
    StartMachine();
    const ProgramRun run = Machine("probe-z");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::string saved = ReadBytes(settings_);
    const std::size_t at = saved.find("[Fixtures]\nG54=0;0;");
    ASSERT_NE(at, std::string::npos) << saved;
    EXPECT_NEAR(std::stoi(saved.substr(at + 19)), -4500, 5);
    EXPECT_NE(run.out.find("G54 Z = -4."), std::string::npos) << run.out;
    EXPECT_NEAR(Physical(2), -1000, 25);
}

TEST_F(MachineCommandTest, ProbeWithoutATouchChangesNothing)
{
    StartMachine(-2000, -8000);
    const ProgramRun run = Machine("probe-z");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "ERROR: no touch within Plate.MaxDistance: nothing was changed\n");
    EXPECT_EQ(ReadBytes(settings_), Settings);
    EXPECT_EQ(Physical(2), -5000);
}

// A travel in the settings wants a reference or --unchecked; with one, a
// job that leaves it sends nothing.
TEST_F(MachineCommandTest, RunChecksTheTravel)
{
    StartMachine();
    const std::string job = WriteFile("wide.nc", "G21 G90 G0 X1\nG0 X6\n");
    ProgramRun run = RunProgram(VX7CLI_PATH, Args({"--settings", settings_, job}));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "ERROR: the settings check the travel, but the machine has no reference: home it (vx7cli home) "
                       "and give --machine-zero-known, or give --unchecked\n");
    run = RunProgram(VX7CLI_PATH, Args({"--settings", settings_, "--machine-zero-known", job}));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "ERROR: X 6.000 is above the travel 5.000 at line 2\n");
    EXPECT_TRUE(JobTraffic().empty());
    run = RunProgram(VX7CLI_PATH, Args({"--settings", settings_, "--unchecked", job}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(Physical(0), 6000);
    run = RunProgram(VX7CLI_PATH, Args({"--settings", settings_, "--unchecked", "--machine-zero-known", job}));
    EXPECT_EQ(run.exitStatus, 2);

    const ProgramRun estimate =
        RunProgram(VX7CLI_PATH, {"estimate", "--settings", settings_, "--machine-zero-known", job});
    EXPECT_EQ(estimate.exitStatus, 1);
    EXPECT_EQ(estimate.err, "X 6.000 is above the travel 5.000 at line 2\n");
}

} // namespace
