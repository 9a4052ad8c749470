// The operator's stops of a job: a spindle switched by hand (M3, M4, M5)
// and the tool change that parks the tool.
#include "ConverterSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class HandSpindle : public ConverterFixture, public ::testing::TestWithParam<Scenario> {
protected:
    HandSpindle() { converter_.Param.ManualSpindle = true; }
};

TEST_P(HandSpindle, StopsForTheOperator)
{
    RunLines(GetParam().Steps);
}

const Scenario SpindleScenarios[] = {
    {"StartNamesTheSpeed",
     {{"M3 S12000", 0, "(stop: M3 S12000)"},
      {"M4", 0, "(stop: M4)"},
      {"S9000 M03", 0, "(stop: M3 S9000)"},
      {"G1 X1 M3 S100", 0, "(stop: M3 S100) s51:N3X1000"}}},
    // The switch-off waits for the next move: a dwell is none.
    {"SwitchOffBeforeTheNextMove",
     {{"M5", 0, ""},
      {"G4 P1", 0, "s40:1000000"},
      {"G0 X1", 0, "(stop: M5) s51:N2X1000"},
      {"G1 X2 M5", 0, "(stop: M5) s51:N3X2000"},
      {"X3", 0, "s51:N4X3000"}}},
    {"SwitchOffBeforeAnArc",
     {{"G17 G1 X0 Y0", 0, "s51:N0X0Y0"}, {"M5", 0, ""}, {"G2 X2 Y0 I1 J0", 0, "(stop: M5) s52:N2X2000Y0I1000J0"}}},
    // A stop or the program end before any move makes it needless.
    {"SwitchOffThatNoMoveFollows",
     {{"M5", 0, ""},
      {"M0", 0, "(stop: M0)"},
      {"G0 X1", 0, "s51:N2X1000"},
      {"M5", 0, ""},
      {"M6 T2", 0, "(stop: M6 T2)"},
      {"G0 X2", 0, "s51:N5X2000"},
      {"M5 M30", 0, ""}}},
    {"SwitchOffAndStartAgain",
     {{"M5", 0, ""}, {"M3 S500", 0, "(stop: M3 S500)"}, {"G0 X1", 0, "s51:N2X1000"}}},
    {"TwoOnALineAreRefused", {{"M3 M5", ERR_MULTI_GCODE, ""}, {"M4 M3 S1", ERR_MULTI_GCODE, ""}, {"M5 M5", 0, ""}}},
};
INSTANTIATE_TEST_SUITE_P(Stops, HandSpindle, ::testing::ValuesIn(SpindleScenarios),
                         [](const auto& info) { return std::string(info.param.Name); });

class ToolChange : public ConverterFixture, public ::testing::Test {
protected:
    ToolChange()
    {
        converter_.Param.Park = {true, -5000, -6000, 10000};
        converter_.Param.ReferenceKnown = {true, true, true};
    }
};

// Without a spindle switched by hand its codes stay passed over.
TEST_F(ToolChange, SpindleCodesWithoutHandSwitchingMakeNoStop)
{
    RunLines({{"M3 S12000", 0, ""}, {"M5", 0, ""}, {"G0 X1", 0, "s51:N2X1000"}});
}

// Up, over the park, the stop, back over the spot, down to it; and the
// job goes on from the spot.
TEST_F(ToolChange, ParksAndComesBack)
{
    converter_.StartJob({1000, 2000, -3000});
    RunLines({{"M6 T2", 0,
               "s51:N0Z10000 s51:N0X-5000Y-6000 (stop: M6 T2) s51:N0X1000Y2000 s51:N0Z-3000"},
              {"G91 G0 X1", 0, "s50:N1X1000"}});
    EXPECT_EQ(converter_.Notes().Kinds, 0);
}

// Above the safe height the tool does not go down to it; a negative step
// turns up into fewer steps.
TEST_F(ToolChange, StaysAboveTheSafeHeight)
{
    converter_.StartJob({0, 0, 20000});
    RunLines({{"M6", 0, "s51:N0Z20000 s51:N0X-5000Y-6000 (stop: M6) s51:N0X0Y0 s51:N0Z20000"}});
    converter_.Param.SetUnitsPerStep(-0.001);
    converter_.Param.Park.SafeZ = -10000;
    converter_.StartJob({0, 0, -3000});
    RunLines({{"M6", 0, "s51:N0Z-10000 s51:N0X-5000Y-6000 (stop: M6) s51:N0X0Y0 s51:N0Z-3000"}});
}

// With a rapid rate the park moves run at it and the next cut at the feed.
TEST_F(ToolChange, ParkMovesAreRapid)
{
    converter_.Param.SetRapidVmax(20000);
    converter_.StartJob({0, 0, 0});
    RunLines({{"G1 F600", 0, "s5:10000 s6:4000 s7:12000 s8:12000"},
              {"M6", 0,
               "s5:20000 s6:8000 s7:24000 s8:24000 s51:N1Z10000 s51:N1X-5000Y-6000 (stop: M6) s51:N1X0Y0 s51:N1Z0"},
              {"X1", 0, "s5:10000 s6:4000 s7:12000 s8:12000 s51:N2X1000"}});
}

struct NoParkCase {
    const char* Name;
    bool Enabled;
    bool Referenced;
    NoteKind Why;
};

// Without a park or a reference M6 stops where the tool stands and the
// note says why.
TEST_F(ToolChange, StopsInPlaceWithAReason)
{
    const NoParkCase cases[] = {
        {"no park", false, true, NoteKind::ToolChangeWithoutPark},
        {"no reference", true, false, NoteKind::ToolChangeWithoutReference},
    };
    for (const NoParkCase& c : cases) {
        converter_.Param.Park.Enabled = c.Enabled;
        converter_.Param.ReferenceKnown = {c.Referenced, c.Referenced, c.Referenced};
        converter_.StartJob({0, 0, 0});
        ASSERT_EQ(converter_.ConvertLine("M6 T1", 0), RESULT_SUCCESS) << c.Name;
        EXPECT_EQ(Joined(0), "(stop: M6 T1)") << c.Name;
        EXPECT_EQ(converter_.Notes().Kinds, 1u << static_cast<unsigned>(c.Why)) << c.Name;
    }
}

// A job that starts where the tool stands has no spot to come back to
// until it is known.
TEST_F(ToolChange, ParkFromAnUnknownSpotDependsOnTheStart)
{
    ASSERT_EQ(converter_.ConvertLine("M6", 0), RESULT_SUCCESS);
    EXPECT_TRUE(converter_.StartDependent());
}

} // namespace
