// Section Machine: every key written and read back, damaged keys named and
// left at their default, and a change of unit.
#include "MachineSetup.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

namespace {

MachineSetup Everything()
{
    MachineSetup s;
    s.HomeOrder = "YZX";
    s.HomingSearch = 250.5;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        AxisSetup& a = s.Axes[axis];
        a.Home = axis != 1;
        a.HomeDir = axis == 0 ? 1 : -1;
        a.HomeSwitchR = axis == 1;
        a.HomeSeek = 1000 + axis;
        a.HomeLocate = 50 + axis;
        a.HomePullOff = 1.25;
        a.HomePosition = -3.5 * static_cast<double>(axis);
        a.Travel = true;
        a.TravelMin = -10;
        a.TravelMax = 300;
        a.JogSpeed = 2000;
    }
    s.Plate = {6, 19.05, 50, 25, 5, 100.5, -20};
    s.ToolChange = {true, 10, 20.25, true};
    s.ManualSpindle = true;
    return s;
}

MachineSetup ReadBack(const std::string& path, std::vector<std::string>& problems)
{
    SettingsFile file(path);
    EXPECT_TRUE(file.Load());
    MachineSetup s;
    s.Read(file, problems);
    return s;
}

TEST(MachineSetup, WrittenAndReadBack)
{
    ScratchDir scratch("vx7-machine-setup");
    const std::string path = scratch.Write("vx7settings.ini", "[Settings]\nLengthUnit=0\n");
    for (const char sep : {'.', ','}) {
        SettingsFile file(path);
        ASSERT_TRUE(file.Load());
        ASSERT_TRUE(Everything().Write(file, sep));
        ASSERT_TRUE(file.Save());
        std::vector<std::string> problems;
        const MachineSetup back = ReadBack(path, problems);
        EXPECT_TRUE(problems.empty());
        const MachineSetup want = Everything();
        EXPECT_EQ(back.HomeOrder, want.HomeOrder);
        EXPECT_EQ(back.HomingSearch, want.HomingSearch);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(back.Axes[axis].Home, want.Axes[axis].Home);
            EXPECT_EQ(back.Axes[axis].HomeDir, want.Axes[axis].HomeDir);
            EXPECT_EQ(back.Axes[axis].HomeSwitchR, want.Axes[axis].HomeSwitchR);
            EXPECT_EQ(back.Axes[axis].HomePosition, want.Axes[axis].HomePosition);
            EXPECT_EQ(back.Axes[axis].TravelMax, want.Axes[axis].TravelMax);
        }
        EXPECT_EQ(back.Plate.Input, 6);
        EXPECT_EQ(back.Plate.Thickness, 19.05);
        EXPECT_EQ(back.Plate.X, 100.5);
        EXPECT_EQ(back.Plate.Y, -20);
        EXPECT_TRUE(back.ToolChange.Park);
        EXPECT_TRUE(back.ToolChange.Probe);
        EXPECT_EQ(back.ToolChange.Y, 20.25);
        EXPECT_TRUE(back.ManualSpindle);
    }
    EXPECT_NE(ReadBytes(path).find("X.HomeDir=+\n"), std::string::npos) << ReadBytes(path);
    EXPECT_NE(ReadBytes(path).find("Plate.Input=LZ\n"), std::string::npos);
}

// Missing keys: no homing, no travel, no plate; Z homes up on R.
TEST(MachineSetup, DefaultsAreSafe)
{
    const MachineSetup s;
    EXPECT_EQ(s.HomeOrder, "ZXY");
    for (const AxisSetup& a : s.Axes) {
        EXPECT_FALSE(a.Home);
        EXPECT_FALSE(a.Travel);
    }
    EXPECT_EQ(s.Axes[2].HomeDir, 1);
    EXPECT_TRUE(s.Axes[2].HomeSwitchR);
    EXPECT_EQ(s.Axes[0].HomeDir, -1);
    EXPECT_EQ(s.Plate.Input, -1);
    EXPECT_EQ(s.Problem(), "");
}

TEST(MachineSetup, DamagedKeysKeepTheirDefault)
{
    ScratchDir scratch("vx7-machine-setup");
    const std::string path = scratch.Write(
        "vx7settings.ini", "[Machine]\nHomeOrder=ZZ\nX.Home=yes\nY.HomeDir=up\nZ.HomeSwitch=Q\nHomingSearch=1,0.5\n"
                           "Plate.Input=RW\nX.TravelMax=inf\nY.JogSpeed=1500\n");
    std::vector<std::string> problems;
    const MachineSetup s = ReadBack(path, problems);
    const std::vector<std::string> expected = {
        "Machine: HomeOrder=ZZ is damaged: it keeps its default",
        "Machine: HomingSearch=1,0.5 is damaged: it keeps its default",
        "Machine: X.Home=yes is damaged: it keeps its default",
        "Machine: X.TravelMax=inf is damaged: it keeps its default",
        "Machine: Y.HomeDir=up is damaged: it keeps its default",
        "Machine: Z.HomeSwitch=Q is damaged: it keeps its default",
        "Machine: Plate.Input=RW is damaged: it keeps its default",
    };
    EXPECT_EQ(problems, expected);
    EXPECT_EQ(s.HomeOrder, "ZXY");
    EXPECT_FALSE(s.Axes[0].Home);
    EXPECT_EQ(s.Axes[1].JogSpeed, 1500);
}

TEST(MachineSetup, UnitChangeKeepsTheMachine)
{
    MachineSetup s = Everything();
    s.ConvertLengths(1 / 25.4);
    EXPECT_NEAR(s.Axes[0].TravelMax, 300 / 25.4, 1e-12);
    EXPECT_NEAR(s.Axes[0].HomeSeek, 1000 / 25.4, 1e-12);
    EXPECT_NEAR(s.Plate.Thickness, 0.75, 1e-12);
    EXPECT_NEAR(s.Plate.X, 100.5 / 25.4, 1e-12);
    EXPECT_NEAR(s.ToolChange.Y, 20.25 / 25.4, 1e-12);
    EXPECT_EQ(s.Axes[0].Travel, true);
}

TEST(MachineSetup, Problems)
{
    const struct {
        void (*Edit)(MachineSetup&);
        const char* Problem;
    } cases[] = {
        {[](MachineSetup& s) { s.HomeOrder = "XA"; }, "Home order: XA is not made of X, Y and Z, each once"},
        {[](MachineSetup& s) { s.Axes[1].TravelMin = 400; }, "Y: the travel's minimum is not below its maximum"},
        {[](MachineSetup& s) { s.Axes[2].HomeSeek = -1; }, "Z: a speed below 0"},
        {[](MachineSetup& s) { s.Plate.Retract = -1; }, "Touch plate: a speed or distance below 0"},
    };
    for (const auto& c : cases) {
        MachineSetup s = Everything();
        c.Edit(s);
        EXPECT_EQ(s.Problem(), c.Problem);
    }
    EXPECT_EQ(Everything().Problem(), "");
}

} // namespace
