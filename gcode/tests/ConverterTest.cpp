// The converter: every device line form, modal state carried between lines
// and jobs, unit switching, fixture offsets, arcs, feeds, program stops,
// refused codes and its faults.
#include "ConverterSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

class ConverterScenarios : public ConverterFixture, public ::testing::TestWithParam<Scenario> {};
class Converter : public ConverterFixture, public ::testing::Test {};

TEST_P(ConverterScenarios, Produce)
{
    RunLines(GetParam().Steps);
}

// The numbered examples of the converter's description, UnitsPerStep
// 0.001 mm and fixture origin 0 throughout.
const Scenario Examples[] = {
    {"ModalCodesAloneChangeStateOnly",
     {{"G90", 0, ""}, {"G21", 0, ""}, {"G17", 0, ""}, {"G91", 0, ""}, {"G1 X1", 0, "s50:N4X1000"}}},
    {"FeedAlone", {{"F600", 0, "s5:10000 s6:4000 s7:12000 s8:12000"}}},
    {"Dwell",
     {{"G4 P0.5", 0, "s40:500000"}, {"G4 P30", 0, "s40:20000000"}, {"G4", ERR_MISSING_PARAM, ""},
      {"G04 P0.25", 0, "s40:250000"}}},
    {"LinesComeInSendingOrder",
     {{"F600 G4 P1 G1 X1", 0, "s5:10000 s6:4000 s7:12000 s8:12000 s40:1000000 s51:N0X1000"}}},
    {"GroupConflicts",
     {{"G0 G1 X1", ERR_MULTI_GCODE, ""},
      {"G20 G21", ERR_MULTI_GCODE, ""},
      {"G90 G91", ERR_MULTI_GCODE, ""},
      {"G17 G18 X1", ERR_MULTI_GCODE, ""},
      {"G90.1 G91.1", ERR_MULTI_GCODE, ""},
      // 'G20 G21' switched to inch before it failed.
      {"G1 G1 X1", 0, "s51:N5X25400"}}},
    {"WordsCarryOverOnlyWhenGiven", {{"G1 X1", 0, "s51:N0X1000"}, {"Y2", 0, "s51:N1Y2000"}}},
    {"LinearAbsoluteAndRelative",
     {{"G90", 0, ""}, {"G1 X10 Y-2.5", 0, "s51:N1X10000Y-2500"}, {"G91", 0, ""},
      {"G1 X10 Y-2.5", 0, "s50:N3X10000Y-2500"}, {"G0 X1 Y2 Z3", 0, "s50:N4X1000Y2000Z3000"}}},
    // Words left out: the end stays on its axis, the centre word is 0.
    {"ArcWordsLeftOut",
     {{"G17", 0, ""}, {"G2 X1 Y1 I1", 0, "s52:N1X1000Y1000I1000J0"}, {"G2 X2 Y0 R1", 0, "s52:N2X2000Y0I0J-1000"}}},
    {"ArcInXZ", {{"G18 G90 G91.1", 0, ""}, {"G3 X6 Z8 I3 K4", 0, "s53:N1X6000Z8000I3000J4000"}}},
    {"ArcExample", {{"G17 G90 G91.1", 0, ""}, {"G1", 0, ""}, {"", ERR_LINE_EMPTY, ""},
                    {"G2 X10 Y0 I5 J0", 0, "s52:N3X10000Y0I5000J0"}}},
    {"IgnoredCodesAndWords",
     {{"G1", 0, ""}, {"M3 S1000", 0, ""}, {"G54 X1", 0, "s51:N2X1000"},
      {"T1 M6 D2 H3 L4 Q5 R6 O7", 0, "(stop: M6 T1)"}}},
    {"NumberOfMoveIsTheLineIndex", {{"N100 G1 X1", 0, "s51:N0X1000"}}},
    // E is no word of this controller: X1e5 is refused, not run as X1.
    {"ForeignExponentIsRefused", {{"G1 X1e5", ERR_GCODE_NOT_SUPPORTED, ""}}},
};
INSTANTIATE_TEST_SUITE_P(Examples, ConverterScenarios, ::testing::ValuesIn(Examples),
                         [](const auto& info) { return std::string(info.param.Name); });

// The mends: dwell is G4 (40), a motion mode without a device form and a
// negative dwell are refused, numbers beyond the device's 32 bits too.
const Scenario Mends[] = {
    {"CamPreambleWithG40", {{"G17 G21 G40 G49 G80 G90", 0, ""}, {"G0 X1", 0, "s51:N1X1000"}}},
    {"MoveBeforeAnyMotionCode", {{"X10", ERR_GCODE_NOT_SUPPORTED, ""}}},
    // A cycle without its levels is refused, not run as a plain move.
    {"MoveUnderCannedCycle", {{"G1 X1", 0, "s51:N0X1000"}, {"G81 X1", ERR_MISSING_PARAM, ""},
                              {"G89 Y1", ERR_MISSING_PARAM, ""}, {"G38.2 Z-1", ERR_GCODE_NOT_SUPPORTED, ""},
                              {"G80", 0, ""}, {"Z1", ERR_GCODE_NOT_SUPPORTED, ""}, {"F600", 0,
                              "s5:10000 s6:4000 s7:12000 s8:12000"}}},
    {"NegativeDwell", {{"G4 P-1", ERR_BAD_NUMBER, ""}, {"G4 P-0", 0, "s40:0"}}},
    {"StepsBeyond32Bits",
     {{"G1 X2147483.647", 0, "s51:N0X2147483647"},
      {"G1 X2147483.648", ERR_BAD_NUMBER, ""},
      {"G1 X-2147483.648", 0, "s51:N2X-2147483648"},
      {"G1 Y3000000", ERR_BAD_NUMBER, ""},
      {"G2 X0 Y0 I9999999 J0", ERR_BAD_NUMBER, ""}}},
    {"NotNumbers", {{"G1 X-", ERR_BAD_NUMBER, ""}, {"G1 Y+", ERR_BAD_NUMBER, ""}, {"F-", ERR_BAD_NUMBER, ""},
                    {"G4 P.", 0, "s40:0"}}},
    // Doubles would give X6Y8 and s40:2: each quotient is rounded from
    // its extended value, which lies just beside the half.
    {"ExtendedPrecision", {{"G1 X0.0055 Y0.0085", 0, "s51:N0X5Y9"}, {"G4 P0.0000025", 0, "s40:3"}}},
};
INSTANTIATE_TEST_SUITE_P(Mends, ConverterScenarios, ::testing::ValuesIn(Mends),
                         [](const auto& info) { return std::string(info.param.Name); });

// Lines that must never turn into motion the file did not ask for.
const Scenario Refusals[] = {
    // G53 without a machine reference; G92 and G10 L20 set an offset and
    // move nothing.
    {"PointCodesInRealFiles",
     {{"G53 G0 Z-10", ERR_GCODE_NOT_SUPPORTED, ""},
      {"G92 X0 Y0", 0, ""},
      {"G10 L20 P1 X0", 0, ""},
      {"G38.2 Z-10 F50", ERR_GCODE_NOT_SUPPORTED, ""},
      {"M0 G52 X5", ERR_GCODE_NOT_SUPPORTED, ""}}},
    // G38.2 alone is still a motion mode, under which a move is refused.
    {"ProbeAloneSetsItsMode", {{"G1 X0", 0, "s51:N0X0"}, {"G38.2", 0, ""}, {"X1", ERR_GCODE_NOT_SUPPORTED, ""}}},
    {"CutterCompensation",
     {{"G41 D1", ERR_GCODE_NOT_SUPPORTED, ""},
      {"G41.1 D5", ERR_GCODE_NOT_SUPPORTED, ""},
      {"G42 X1 Y1", ERR_GCODE_NOT_SUPPORTED, ""},
      {"G1 G42.1 D5 X1", ERR_GCODE_NOT_SUPPORTED, ""},
      {"G40", 0, ""},
      {"G40 G1 X1", 0, "s51:N5X1000"}}},
    // The spindle-bound cycles are refused even alone; a drilling cycle
    // sets its mode and then wants its levels.
    {"SpindleCyclesRefused",
     {{"G0 X0", 0, "s51:N0X0"},
      {"G74 X1 Y1 Z-2", ERR_GCODE_NOT_SUPPORTED, ""},
      {"G76 X1 Z-2 P1 Q0.1", ERR_GCODE_NOT_SUPPORTED, ""},
      {"G84", ERR_GCODE_NOT_SUPPORTED, ""},
      {"G73", 0, ""},
      {"Z-2", ERR_MISSING_PARAM, ""}}},
    // Their axis words name an intermediate point: no move, while the
    // modal words and F on the line take effect.
    {"HomingLinesKeepTheirModalWords",
     {{"G1", 0, ""},
      {"G28 G91 Z0", 0, ""},
      {"X1", 0, "s50:N2X1000"},
      {"G30 G90 X5 Y5 F600", 0, "s5:10000 s6:4000 s7:12000 s8:12000"},
      {"X1", 0, "s51:N4X1000"},
      {"G0 G28", 0, ""},
      {"X2", 0, "s51:N6X2000"},
      {"G28 Z0 M0", 0, "(stop: M0)"},
      {"G17 G2 X4 Y2 I1 J1", 0, "s52:N8X4000Y2000I1000J1000"},
      {"G30 X0 Y0", 0, ""}}},
    // A centre without end words is a full circle: two device halves. A
    // radius alone names no circle.
    {"FullCircleWithoutEndWords",
     {{"G17 G3 I-20", 0, "s53:N0X-40000Y0I-20000J0 s53:N0X0Y0I20000J0"},
      {"G2 X2 Y0 I1 J0", 0, "s52:N1X2000Y0I1000J0"},
      {"I-20", 0, "s52:N2X-38000Y0I-20000J0 s52:N2X2000Y0I20000J0"},
      {"R5", ERR_MISSING_PARAM, ""},
      {"G18 K2", 0, "s52:N4X2000Z4000I0J2000 s52:N4X2000Z0I0J-2000"},
      // An arc mode line without centre words is no arc.
      {"G2 F600", 0, "s5:10000 s6:4000 s7:12000 s8:12000"},
      {"G1 I5", 0, ""}}},
};
INSTANTIATE_TEST_SUITE_P(Refusals, ConverterScenarios, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.Name); });

// Program stops and where their rows go among the line's device lines.
const Scenario Stops[] = {
    {"PlannedStop", {{"M0", 0, "(stop: M0)"}, {"M00", 0, "(stop: M0)"}, {"M0 M0", 0, "(stop: M0)"}}},
    {"ToolChangeNamesTheLinesTool",
     {{"M6 T2", 0, "(stop: M6 T2)"},
      {"T02 M06", 0, "(stop: M6 T2)"},
      {"M6", 0, "(stop: M6)"},
      {"M6 T2.5", 0, "(stop: M6 T2.5)"},
      {"T3", 0, ""},
      {"M6", 0, "(stop: M6)"},
      {"M0 T4", 0, "(stop: M0)"}}},
    {"ToolChangeBeforeDwellAndMove",
     {{"G1 F600 G4 P1 X1 M6 T2", 0, "s5:10000 s6:4000 s7:12000 s8:12000 (stop: M6 T2) s40:1000000 s51:N0X1000"}}},
    {"PlannedStopAfterMove", {{"G1 X1 M0", 0, "s51:N0X1000 (stop: M0)"}, {"M0 G4 P1", 0, "s40:1000000 (stop: M0)"}}},
    // The most lines one G-code line gives.
    {"BothStopsOnAFullLine",
     {{"M0 F600 G4 P1 G1 X1 M6 T1", 0,
       "s5:10000 s6:4000 s7:12000 s8:12000 (stop: M6 T1) s40:1000000 s51:N0X1000 (stop: M0)"}}},
    {"OptionalStopIgnored", {{"M1", 0, ""}, {"G1 X1 M1", 0, "s51:N1X1000"}}},
    {"FaultAfterTheStop", {{"M6 G4", ERR_MISSING_PARAM, ""}, {"G1 X- M0", ERR_BAD_NUMBER, ""}}},
};
INSTANTIATE_TEST_SUITE_P(Stops, ConverterScenarios, ::testing::ValuesIn(Stops),
                         [](const auto& info) { return std::string(info.param.Name); });

// Codes whose axis words name an offset, a probe target or a point to
// store that the controller has no use for, under each motion mode set on
// an earlier line; and G53 without a machine reference.
const char* const PointCodes[] = {"G10 L1 P1", "G52", "G53", "G92.1", "G92.2", "G92.3", "G43.1",
                                  "G38", "G38.1", "G38.2", "G38.3", "G38.4", "G38.5", "G38.6",
                                  "G38.7", "G38.8", "G38.9"};

struct MotionSetting {
    // nullptr: no motion code yet.
    const char* Line;
    // What an arc needs beside its end point.
    const char* ArcWords;
};
const MotionSetting MotionSettings[] = {
    {nullptr, ""},
    {"G0 X0", ""},
    {"G1 X0", ""},
    {"G17 G2 X2 Y0 I1 J0", " I1 J0"},
    {"G17 G3 X2 Y0 I1 J0", " I1 J0"},
};

class PointCodeLines : public ConverterFixture,
                       public ::testing::TestWithParam<std::tuple<const char*, MotionSetting>> {};

TEST_P(PointCodeLines, RefuseAxisWordsAndIgnoreTheCodeAlone)
{
    const auto& [code, motion] = GetParam();
    if (motion.Line != nullptr) {
        ASSERT_EQ(converter_.ConvertLine(motion.Line, 0), RESULT_SUCCESS);
    }
    const std::string line = std::string(code) + motion.ArcWords;
    const std::string withX = line + " X1", withY = line + " Y1", withZ = line + " Z-1";
    RunLines({{withX.c_str(), ERR_GCODE_NOT_SUPPORTED, ""},
              {withY.c_str(), ERR_GCODE_NOT_SUPPORTED, ""},
              {withZ.c_str(), ERR_GCODE_NOT_SUPPORTED, ""},
              {line.c_str(), 0, ""}});
}

INSTANTIATE_TEST_SUITE_P(Refusals, PointCodeLines,
                         ::testing::Combine(::testing::ValuesIn(PointCodes), ::testing::ValuesIn(MotionSettings)));

TEST_F(Converter, RefusedLineTakesNoFeedOrMode)
{
    RunLines({{"F600", 0, "s5:10000 s6:4000 s7:12000 s8:12000"},
              {"G38.2 Z-10 F50", ERR_GCODE_NOT_SUPPORTED, ""},
              {"G91 G18 G1 G53 Z-10", ERR_GCODE_NOT_SUPPORTED, ""},
              {"G41 G91 F50", ERR_GCODE_NOT_SUPPORTED, ""}});
    EXPECT_EQ(converter_.Param.Vmax(), 10000u);
    EXPECT_EQ(converter_.Param.MotionMode, 800);
    EXPECT_EQ(converter_.Param.DistanceMode, 900);
    EXPECT_EQ(converter_.Param.Plane, 170);
}

// Any T value fits the row: plain digits, an exponent only for magnitudes
// no tool number has.
struct ToolCase {
    std::string Line;
    const char* Row;
};

class ToolNumbers : public ConverterFixture, public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolNumbers, FitTheRow)
{
    ASSERT_EQ(converter_.ConvertLine(GetParam().Line, 0), RESULT_SUCCESS);
    EXPECT_EQ(Joined(0), GetParam().Row);
}

const ToolCase ToolCases[] = {
    {"M6 T-3", "(stop: M6 T-3)"},
    {"M6 T-0", "(stop: M6 T0)"},
    {"M6 T1.10", "(stop: M6 T1.1)"},
    {"M6 T0.1", "(stop: M6 T0.1)"},
    {"M6 T100000", "(stop: M6 T100000)"},
    {"M6 T0.0001", "(stop: M6 T0.0001)"},
    {"M6 T123456789012345678", "(stop: M6 T123456789012345680)"},
    {"M6 T-0.0000012345678901234567", "(stop: M6 T-0.0000012345678901234567)"},
    {"M6 T" + std::string(300, '9'), "(stop: M6 T1e+300)"},
    {"M6 T0." + std::string(299, '0') + "1", "(stop: M6 T1e-300)"},
};
INSTANTIATE_TEST_SUITE_P(Stops, ToolNumbers, ::testing::ValuesIn(ToolCases));

// All eight arc words, with a fixture origin of X 1, Y 2, Z 3 mm so that
// the offsets show where they belong.
struct ArcCase {
    const char* Modes;
    const char* Arc;
    const char* Line;
};

class ArcWords : public ConverterFixture, public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcWords, PickWordAndOffsets)
{
    converter_.Param.SetFixtureXSteps(1000);
    converter_.Param.SetFixtureYSteps(2000);
    converter_.Param.SetFixtureZSteps(3000);
    ASSERT_EQ(converter_.ConvertLine(GetParam().Modes, 4), RESULT_SUCCESS);
    ASSERT_EQ(converter_.ConvertLine(GetParam().Arc, 5), RESULT_SUCCESS);
    EXPECT_EQ(Joined(5), GetParam().Line);
}

// Half circles from machine 0, so that each end lies on its circle.
const ArcCase ArcCases[] = {
    {"G17 G90 G90.1", "G2 X7 Y10 I3 J4", "s54:N5X8000Y12000I4000J6000"},
    {"G17 G90 G91.1", "G2 X5 Y6 I3 J4", "s52:N5X6000Y8000I3000J4000"},
    {"G17 G91 G90.1", "G2 X8 Y12 I3 J4", "s58:N5X8000Y12000I4000J6000"},
    {"G17 G91 G91.1", "G2 X6 Y8 I3 J4", "s56:N5X6000Y8000I3000J4000"},
    {"G17 G90 G90.1", "G3 X7 Y10 I3 J4", "s55:N5X8000Y12000I4000J6000"},
    {"G17 G90 G91.1", "G3 X5 Y6 I3 J4", "s53:N5X6000Y8000I3000J4000"},
    {"G17 G91 G90.1", "G3 X8 Y12 I3 J4", "s59:N5X8000Y12000I4000J6000"},
    {"G17 G91 G91.1", "G3 X6 Y8 I3 J4", "s57:N5X6000Y8000I3000J4000"},
    // Planes: an axis word outside the plane that leaves its axis where it
    // is, and a centre word of another plane, are not sent.
    {"G17 G90 G90.1", "G2 X7 Y10 Z-3 I3 J4 K5", "s54:N5X8000Y12000I4000J6000"},
    {"G18 G90 G90.1", "G2 X7 Y-2 Z13 I3 J4 K5", "s54:N5X8000Z16000I4000J8000"},
    {"G19 G90 G90.1", "G2 X-1 Y10 Z13 I3 J4 K5", "s54:N5Y12000Z16000I6000J8000"},
    {"G18 G91 G91.1", "G3 X-6 Z-8 I-3 K-4", "s57:N5X-6000Z-8000I-3000J-4000"},
    {"G19 G90 G91.1", "G3 Y4 Z5 J3 K4", "s53:N5Y6000Z8000I3000J4000"},
};
INSTANTIATE_TEST_SUITE_P(Arcs, ArcWords, ::testing::ValuesIn(ArcCases));

// The centre words of each plane: a word of another plane is no centre.
TEST_F(Converter, CentreWordsByPlane)
{
    RunLines({{"G18 G2 X2 Z0 I1 J1", 0, "s52:N0X2000Z0I1000J0"},
              {"G19 G2 Y2 Z0 I1 J1", 0, "s52:N1Y2000Z0I1000J0"},
              {"G19 G2 Y6 Z0 J1 K0", ERR_BAD_NUMBER, ""},
              {"G19 G2 Y4 Z0 J1 K0", 0, "s52:N3Y4000Z0I1000J0"}});
}

TEST_F(Converter, FixtureOffsetOnlyInAbsoluteMode)
{
    converter_.Param.SetFixtureXSteps(5000);
    RunLines({{"G90 G1 X1", 0, "s51:N0X6000"}, {"G91 X1", 0, "s50:N1X1000"}});
    converter_.Param.SetFixtureIndex(2);
    RunLines({{"G90 X1", 0, "s51:N0X1000"}});
}

// The origin is whole steps; the word alone is rounded: 0.5 + 1 gives 1,
// not the 2 of rounding 1.5, and 1.5 + 1 gives 3, not the 2 of 2.5.
TEST_F(Converter, FixtureOriginAndWordRoundSeparately)
{
    converter_.Param.SetUnitsPerStep(4);
    converter_.Param.SetFixtureXSteps(1);
    RunLines({{"G90 G1 X2", 0, "s51:N0X1"}, {"X6", 0, "s51:N1X3"}});
}

TEST_F(Converter, FixtureSumBeyond32BitsIsRefused)
{
    converter_.Param.SetFixtureXSteps(2147483000);
    RunLines({{"G90 G1 X0.647", 0, "s51:N0X2147483647"}, {"X0.648", ERR_BAD_NUMBER, ""}, {"G91 X0.648", 0,
         "s50:N2X648"}});
}

TEST_F(Converter, UnitSwitchingConvertsTheStepAndTheFeed)
{
    // G20 comes before the words: F60 is 60 inch/min.
    RunLines({{"G20 F60", 0, "s5:25400 s6:10160 s7:30480 s8:30480"},
         {"G20", 0, ""},
         {"G1 X1", 0, "s51:N2X25400"},
         {"G21 G1 X1", 0, "s51:N3X1000"}});
    EXPECT_EQ(converter_.Param.LengthUnit(), 0);
}

TEST_F(Converter, FeedFollowsTheDerivationSettings)
{
    converter_.Param.SetVmin(1000);
    RunLines({{"F600", 0, "s5:10000 s6:1000 s7:18000 s8:18000"}});
    converter_.Param.SetAccel(5000);
    converter_.Param.SetDecel(7000);
    RunLines({{"F1200", 0, "s5:20000 s6:1000 s7:5000 s8:7000"}});
    converter_.Param.SetVminPercentOfVmax(50);
    converter_.Param.SetAccelDecelTime(1000);
    RunLines({{"F60.06", 0, "s5:1001 s6:500 s7:501 s8:501"}});
    RunLines({{"F-600", 0, "s5:100000 s6:50000 s7:50000 s8:50000"}});
    RunLines({{"F0", 0, "s5:1 s6:1 s7:1 s8:1"}});
    // 3 / 0.4 is 7.4999... in extended precision and 7.5 in a double.
    converter_.Param.SetVmax(1000);
    converter_.Param.SetVmin(1000);
    converter_.Param.SetAccelDecelTime(400);
    RunLines({{"F60.18", 0, "s5:1003 s6:1000 s7:7 s8:7"}});
}

TEST_F(Converter, StateBeforeAFaultStays)
{
    RunLines({{"G20 G21", ERR_MULTI_GCODE, ""}});
    EXPECT_EQ(converter_.Param.LengthUnit(), 1);
    // Words are read before the modal groups: G91 is not reached.
    RunLines({{"G91 X-", ERR_BAD_NUMBER, ""}});
    EXPECT_EQ(converter_.Param.DistanceMode, 900);
    // The plane is taken before the motion group fails.
    RunLines({{"G18 G0 G1 X1", ERR_MULTI_GCODE, ""}});
    EXPECT_EQ(converter_.Param.Plane, 180);
    EXPECT_EQ(converter_.Param.MotionMode, 0);
    // Of two motion codes the one first in the group's table is taken.
    RunLines({{"G3 G1 G2 X1", ERR_MULTI_GCODE, ""}});
    EXPECT_EQ(converter_.Param.MotionMode, 10);
    // The F before a failing dwell is in force.
    RunLines({{"G21", 0, ""}, {"F600 G4", ERR_MISSING_PARAM, ""}});
    EXPECT_EQ(converter_.Param.Vmax(), 10000u);
}

TEST_F(Converter, ModalStateCarriesIntoTheNextJob)
{
    RunLines({{"G91 G2 X2 Y2 I1 J1", 0, "s56:N0X2000Y2000I1000J1000"},
              {"F600", 0, "s5:10000 s6:4000 s7:12000 s8:12000"}});
    // A second job: indices start again, the arc mode and feed remain.
    converter_.StartJob({});
    RunLines({{"X4 Y4 I2 J2", 0, "s56:N0X4000Y4000I2000J2000"}});
    EXPECT_EQ(converter_.Param.Vmax(), 10000u);
}

TEST_F(Converter, ParseFaultsPassThroughAndLeaveOutputAlone)
{
    ASSERT_EQ(converter_.ConvertLine("G1 X1", 0), RESULT_SUCCESS);
    EXPECT_EQ(converter_.ConvertLine("(open", 1), ERR_BAD_FORMAT);
    EXPECT_EQ(converter_.ConvertLine("%", 2), ERR_GCODELIST_EMPTY);
    EXPECT_EQ(converter_.ConvertLine("  ", 3), ERR_LINE_EMPTY);
    EXPECT_EQ(Joined(0), "s51:N0X1000");
}

TEST_F(Converter, FourHundredDigitNumbers)
{
    const std::string digits(400, '9');
    EXPECT_EQ(converter_.ConvertLine("G1 X" + digits, 0), ERR_BAD_NUMBER);
    EXPECT_EQ(converter_.ConvertLine("F" + digits, 1), ERR_BAD_NUMBER);
    // A G code that is no 32-bit integer belongs to no group.
    EXPECT_EQ(converter_.ConvertLine("G" + digits, 2), RESULT_SUCCESS);
    EXPECT_EQ(converter_.Output.Count(), 0u);
    // Finite but far too fast: limited like any value that is too large.
    ASSERT_EQ(converter_.ConvertLine(std::string(1, 'F') + std::string(300, '9'), 3), RESULT_SUCCESS);
    EXPECT_EQ(Joined(3), "s5:100000 s6:40000 s7:100000 s8:100000");
    EXPECT_EQ(converter_.ConvertLine("G1 X0." + std::string(400, '0') + "1", 4), RESULT_SUCCESS);
    EXPECT_EQ(Joined(4), "s51:N4X0");
}

TEST_F(Converter, ConvertParsedRefusesMissingOrEmptyLines)
{
    EXPECT_EQ(converter_.ConvertParsed(nullptr, 0), ERR_NIL_GCODELINE_OBJECT);
    TGCodeLine empty;
    EXPECT_EQ(converter_.ConvertParsed(&empty, 0), ERR_GCODELINE_OBJECT_EMPTY);
}

TEST_F(Converter, ConvertParsedConsumesWhatItUses)
{
    TGCodeLine line;
    bool hasWords = false;
    ASSERT_EQ(line.Parse("G17 G1 G1 G40 M3 X1 S5", hasWords), RESULT_SUCCESS);
    ASSERT_EQ(converter_.ConvertParsed(&line, 9), RESULT_SUCCESS);
    EXPECT_EQ(Joined(9), "s51:N9X1000");
    // The repeated G1 and the codes outside the groups stay behind.
    ASSERT_EQ(line.GCodes.Count(), 2u);
    EXPECT_EQ(line.GCodes[0].Number, 10);
    EXPECT_EQ(line.GCodes[1].Number, 400);
    EXPECT_EQ(line.MCodes.Count(), 1u);
    EXPECT_EQ(line.Params.Count(), 0u);
}

TEST_F(Converter, ConvertParsedTakesTheStopCodes)
{
    TGCodeLine line;
    bool hasWords = false;
    ASSERT_EQ(line.Parse("M0 M3 M6 M1 M6 T1", hasWords), RESULT_SUCCESS);
    ASSERT_EQ(converter_.ConvertParsed(&line, 2), RESULT_SUCCESS);
    EXPECT_EQ(Joined(2), "(stop: M6 T1) (stop: M0)");
    ASSERT_EQ(line.MCodes.Count(), 2u);
    EXPECT_EQ(line.MCodes[0].Number, 30);
    EXPECT_EQ(line.MCodes[1].Number, 10);
}

TEST_F(Converter, LargestLineIndexAndFields)
{
    // On its circle: from 0 the centre lies halfway along both axes.
    ASSERT_EQ(converter_.ConvertLine("G91 G3 X-2147483.648 Y-2147483.648 I-1073741.824 J-1073741.824", 4294967295u),
              RESULT_SUCCESS);
    EXPECT_EQ(Joined(4294967295u), "s57:N4294967295X-2147483648Y-2147483648I-1073741824J-1073741824");
}

TEST_F(Converter, ConversionsPassToTheParameters)
{
    EXPECT_EQ(converter_.UnitsToSteps(1.5), 1500);
    EXPECT_DOUBLE_EQ(converter_.StepsToUnits(1500), 1.5);
    EXPECT_DOUBLE_EQ(converter_.VelStepsToUnits(10000), 600);
    EXPECT_DOUBLE_EQ(converter_.InchToMm(2), 50.8);
    EXPECT_DOUBLE_EQ(converter_.MmToInch(50.8), 2);
    EXPECT_EQ(converter_.VelUnitsToStepsWith(600, 0.001), 10000u);
    EXPECT_EQ(converter_.AccUnitsToStepsWith(3600, 0.001), 1000u);
}

} // namespace
