// What CAM programs write, through the converter: arcs in the radius form,
// with words left out, full circles and helices in each plane; drilling
// cycles under G98 and G99 in G90 and G91; rapid rates; the program end;
// the tolerances at both sides of their limits; and what the refusals say.
// UnitsPerStep 0.001 mm, the job starting at machine 0 unless said.
#include "ConverterSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

class DialectScenarios : public ConverterFixture, public ::testing::TestWithParam<Scenario> {};
class Dialect : public ConverterFixture, public ::testing::Test {};

TEST_P(DialectScenarios, Produce)
{
    RunLines(GetParam().Steps);
}

std::string NameOf(const ::testing::TestParamInfo<Scenario>& info)
{
    return info.param.Name;
}

// From 0 to (10, 10) with R 10: the centre is (10, 0) or (0, 10).
const Scenario RadiusArcs[] = {
    {"ClockwiseShortXY", {{"G17 G90 G2 X10 Y10 R10", 0, "s52:N0X10000Y10000I10000J0"}}},
    {"ClockwiseLongXY", {{"G17 G90 G2 X10 Y10 R-10", 0, "s52:N0X10000Y10000I0J10000"}}},
    {"CounterShortXY", {{"G17 G90 G3 X10 Y10 R10", 0, "s53:N0X10000Y10000I0J10000"}}},
    {"CounterLongXY", {{"G17 G90 G3 X10 Y10 R-10", 0, "s53:N0X10000Y10000I10000J0"}}},
    {"ClockwiseShortXZ", {{"G18 G90 G2 X10 Z10 R10", 0, "s52:N0X10000Z10000I10000J0"}}},
    {"CounterLongXZ", {{"G18 G90 G3 X10 Z10 R-10", 0, "s53:N0X10000Z10000I10000J0"}}},
    {"CounterShortYZ", {{"G19 G90 G3 Y10 Z10 R10", 0, "s53:N0Y10000Z10000I0J10000"}}},
    {"ClockwiseLongYZ", {{"G19 G90 G2 Y10 Z10 R-10", 0, "s52:N0Y10000Z10000I0J10000"}}},
    // Relative ends; the centre goes incremental whatever the centre mode.
    {"Relative", {{"G17 G91 G2 X10 Y10 R10", 0, "s56:N0X10000Y10000I10000J0"}}},
    {"CentreModeAbsolute", {{"G17 G90 G90.1 G2 X10 Y10 R10", 0, "s52:N0X10000Y10000I10000J0"}}},
    // The centre words win over R, which is then passed over.
    {"CentreWordsBeforeR", {{"G17 G90 G2 X10 Y0 I5 J0 R7", 0, "s52:N0X10000Y0I5000J0"}}},
    // From a start that is not 0, and then onward from the arc's end.
    {"FromWhereTheToolIs",
     {{"G17 G90 G0 X5 Y5", 0, "s51:N0X5000Y5000"}, {"G2 X15 Y15 R10", 0, "s52:N1X15000Y15000I10000J0"},
      {"G91 G3 X-10 Y-10 R10", 0, "s57:N2X-10000Y-10000I0J-10000"}}},
};
INSTANTIATE_TEST_SUITE_P(RadiusArcs, DialectScenarios, ::testing::ValuesIn(RadiusArcs), NameOf);

const Scenario WordsLeftOut[] = {
    // An end word left out keeps its axis: absolute, and relative (0).
    {"AbsoluteEndKeepsTheAxis", {{"G17 G90 G1 X10", 0, "s51:N0X10000"}, {"G2 Y10 I0 J5", 0, "s52:N1X10000Y10000I0J5000"}}},
    {"RelativeEndIsZero", {{"G17 G91 G3 X10 I5", 0, "s57:N0X10000Y0I5000J0"}}},
    {"RadiusWithOneEndWord", {{"G17 G90 G2 X10 R5", 0, "s52:N0X10000Y0I5000J0"}}},
    // A centre word left out is 0: relative to the start, or at the
    // fixture's 0 in absolute centre mode.
    {"CentreIncremental", {{"G18 G90 G2 X10 K0 I5", 0, "s52:N0X10000Z0I5000J0"}, {"G19 G3 Y10 J5", 0,
                                                                                    "s53:N1Y10000Z0I5000J0"}}},
    {"CentreAbsolute", {{"G17 G90 G90.1 G2 X10 Y0 I5", 0, "s54:N0X10000Y0I5000J0"}}},
    // Y is left out: it stays at 0, and the arc goes on from (10, 0).
    {"LaterLineCarriesOn", {{"G17 G90 G2 X10 I5", 0, "s52:N0X10000Y0I5000J0"}, {"X0 I-5", 0, "s52:N1X0Y0I-5000J0"}}},
};
INSTANTIATE_TEST_SUITE_P(WordsLeftOut, DialectScenarios, ::testing::ValuesIn(WordsLeftOut), NameOf);

const Scenario FullCircles[] = {
    {"EndWordsOnTheStart", {{"G17 G90 G2 X0 Y0 I5 J0", 0, "s52:N0X10000Y0I5000J0 s52:N0X0Y0I-5000J0"}}},
    {"NoEndWords", {{"G17 G90 G3 I0 J-5", 0, "s53:N0X0Y-10000I0J-5000 s53:N0X0Y0I0J5000"}}},
    {"Relative", {{"G17 G91 G3 I0 J-5", 0, "s57:N0X0Y-10000I0J-5000 s57:N0X0Y10000I0J5000"}}},
    {"AbsoluteCentre", {{"G17 G90 G90.1 G2 I5 J0", 0, "s54:N0X10000Y0I5000J0 s54:N0X0Y0I5000J0"}}},
    {"InXZ", {{"G18 G90 G2 I5", 0, "s52:N0X10000Z0I5000J0 s52:N0X0Z0I-5000J0"}}},
    {"InYZ", {{"G19 G90 G2 K-3", 0, "s52:N0Y0Z-6000I0J-3000 s52:N0Y0Z0I0J3000"}}},
    // Away from 0: the halves turn about the centre given.
    {"AwayFromZero", {{"G17 G90 G0 X3 Y4", 0, "s51:N0X3000Y4000"},
                      {"G2 X3 Y4 I-3 J-4", 0, "s52:N1X-3000Y-4000I-3000J-4000 s52:N1X3000Y4000I3000J4000"}}},
    // No circle to turn: the centre on the start, or a radius alone.
    {"CentreOnTheStart", {{"G17 G90 G2 I0 J0", ERR_MISSING_PARAM, ""}, {"G2 X0 Y0", ERR_MISSING_PARAM, ""}}},
    {"RadiusAlone", {{"G17 G90 G2 R5", ERR_MISSING_PARAM, ""}, {"G2 X0 Y0 R5", ERR_MISSING_PARAM, ""}}},
    // Half a step rounds onto the start: no circle for the device, and no
    // helix of radius 0 either.
    {"RadiusUnderAStep", {{"G17 G90 G2 X0.001 Y0 I0.0005 J0", ERR_MISSING_PARAM, ""},
                          {"G2 X0 Y0 Z-1 I0.0005 J0", ERR_MISSING_PARAM, ""},
                          {"G2 X0.001 Y0 Z-1 R0.0005", ERR_MISSING_PARAM, ""}}},
};
INSTANTIATE_TEST_SUITE_P(FullCircles, DialectScenarios, ::testing::ValuesIn(FullCircles), NameOf);

// ArcTolerance 0.3 mm on a radius of 1 mm: a full turn is four chords.
const Scenario Helices[] = {
    {"CounterXY", {{"G17 G90 G0 X1 Y0 Z0", 0, "s51:N0X1000Y0Z0"},
                   {"G3 X1 Y0 Z-0.4 I-1 J0", 0,
                    "s51:N1X0Y1000Z-100 s51:N1X-1000Y0Z-200 s51:N1X0Y-1000Z-300 s51:N1X1000Y0Z-400"}}},
    {"ClockwiseXY", {{"G17 G90 G0 X1 Y0 Z0", 0, "s51:N0X1000Y0Z0"},
                     {"G2 X1 Y0 Z-0.4 I-1", 0,
                      "s51:N1X0Y-1000Z-100 s51:N1X-1000Y0Z-200 s51:N1X0Y1000Z-300 s51:N1X1000Y0Z-400"}}},
    {"RelativeXY", {{"G17 G91 G3 Z-0.4 I-1 J0", 0,
                     "s50:N0X-1000Y1000Z-100 s50:N0X-1000Y-1000Z-100 s50:N0X1000Y-1000Z-100 s50:N0X1000Y1000Z-100"}}},
    {"CounterXZWithY", {{"G18 G90 G0 X1 Y0 Z0", 0, "s51:N0X1000Y0Z0"},
                        {"G3 Y-0.4 I-1", 0,
                         "s51:N1X0Y-100Z1000 s51:N1X-1000Y-200Z0 s51:N1X0Y-300Z-1000 s51:N1X1000Y-400Z0"}}},
    {"CounterYZWithX", {{"G19 G90 G0 X0 Y1 Z0", 0, "s51:N0X0Y1000Z0"},
                        {"G3 X0.4 J-1", 0, "s51:N1X100Y0Z1000 s51:N1X200Y-1000Z0 s51:N1X300Y0Z-1000 s51:N1X400Y1000Z0"}}},
    // A half turn down: two chords, the last on the end.
    {"HalfTurn", {{"G17 G90 G0 X1 Y0 Z0", 0, "s51:N0X1000Y0Z0"},
                  {"G3 X-1 Y0 Z-1 R1", 0, "s51:N1X0Y1000Z-500 s51:N1X-1000Y0Z-1000"}}},
    // A Z word that leaves Z where it is makes no helix.
    {"UnchangedZ", {{"G17 G90 G0 X1 Y0 Z2", 0, "s51:N0X1000Y0Z2000"},
                    {"G3 X-1 Y0 Z2 I-1", 0, "s53:N1X-1000Y0I-1000J0"}}},
};

class HelixScenarios : public ConverterFixture, public ::testing::TestWithParam<Scenario> {};

TEST_P(HelixScenarios, Produce)
{
    converter_.Param.SetArcToleranceMm(0.3);
    RunLines(GetParam().Steps);
}
INSTANTIATE_TEST_SUITE_P(Helices, HelixScenarios, ::testing::ValuesIn(Helices), NameOf);

// At the default tolerance (0.002 mm, 2 steps) a full turn of radius 10 mm
// is 256 chords, the last on the end, Z falling evenly.
TEST_F(Dialect, HelixAtTheDefaultTolerance)
{
    ASSERT_EQ(converter_.ConvertLine("G17 G90 G0 X10 Y0 Z0", 0), RESULT_SUCCESS);
    ASSERT_EQ(converter_.ConvertLine("G2 X10 Y0 Z-2.56 I-10 J0 F300", 1), RESULT_SUCCESS);
    ASSERT_EQ(converter_.Output.Count(), 4u + 256u);
    EXPECT_EQ(converter_.Output.Line(4), "s51:N1X9997Y-245Z-10");
    EXPECT_EQ(converter_.Output.Line(131), "s51:N1X-10000Y0Z-1280");
    EXPECT_EQ(converter_.Output.Line(259), "s51:N1X10000Y0Z-2560");
    EXPECT_EQ(converter_.Position(), (StepTriple{10000, 0, -2560}));
}

// Within the tolerance each chord's middle stays: a coarser tolerance,
// fewer chords; below half a step the tolerance is half a step.
TEST_F(Dialect, HelixChordsFollowArcTolerance)
{
    const auto chords = [this](double tolerance) {
        converter_.Param.SetArcToleranceMm(tolerance);
        converter_.StartJob({10000, 0, 0});
        EXPECT_EQ(converter_.ConvertLine("G17 G90 G2 X10 Y0 Z-1 I-10 J0", 0), RESULT_SUCCESS);
        return converter_.Output.Count();
    };
    EXPECT_EQ(chords(0.002), 256u);
    EXPECT_EQ(chords(0.01), 128u);
    EXPECT_EQ(chords(0.1), 32u);
    EXPECT_EQ(chords(0.0001), chords(0.0005));
}

// Arcs whose end lies off the circle of the start: both limits must be
// passed, 0.005 mm and 0.1 % of the radius.
const Scenario OffCircle[] = {
    {"SmallRadiusAbsoluteLimit",
     {{"G17 G90 G2 X10.0049 Y0 I5 J0", 0, "s52:N0X10005Y0I5000J0"}, {"G0 X0", 0, "s51:N1X0"},
      {"G2 X10.0051 Y0 I5 J0", ERR_BAD_NUMBER, ""}}},
    {"LargeRadiusShare",
     {{"G17 G90 G2 X40.0199 Y0 I20 J0", 0, "s52:N0X40020Y0I20000J0"}, {"G0 X0", 0, "s51:N1X0"},
      {"G2 X40.0201 Y0 I20 J0", ERR_BAD_NUMBER, ""}, {"G2 X39.9799 Y0 I20 J0", ERR_BAD_NUMBER, ""}}},
    // A radius shorter than half the chord: by 0.005 mm it is the half
    // circle, by more it is refused.
    {"RadiusShortfall",
     {{"G17 G90 G2 X10 Y0 R4.9951", 0, "s52:N0X10000Y0I5000J0"}, {"G0 X0", 0, "s51:N1X0"},
      {"G2 X10 Y0 R4.9949", ERR_BAD_NUMBER, ""}}},
    // In inches the limits stay in millimetres: 0.0002 inch is 0.00508 mm.
    {"Inches", {{"G20 G17 G90 G2 X0.02019 Y0 I0.01 J0", 0, "s52:N0X513Y0I254J0"}, {"G0 X0", 0, "s51:N1X0"},
                {"G2 X0.0202 Y0 I0.01 J0", ERR_BAD_NUMBER, ""}}},
};
INSTANTIATE_TEST_SUITE_P(OffCircle, DialectScenarios, ::testing::ValuesIn(OffCircle), NameOf);

// Each cycle from (0, 0, 10): the hole at (5, 5), R at 1, the bottom at -2.
// G90 gives the levels as they are; G91 gives R 9 below the initial level
// and the bottom 3 below R: the same places, so the same moves.
struct CycleCase {
    const char* Code;
    const char* Words;
    const char* G98;
    const char* G99;
};

class DrillingCycles : public ConverterFixture, public ::testing::TestWithParam<std::tuple<CycleCase, bool, bool>> {};

TEST_P(DrillingCycles, ExpandIntoMoves)
{
    const auto& [c, absolute, g98] = GetParam();
    const std::string line = std::string(g98 ? "G98 " : "G99 ") + c.Code +
                             (absolute ? " G90 X5 Y5 Z-2 R1" : " G91 X5 Y5 Z-3 R-9") + c.Words;
    RunLines({{"G17 G90 G0 X0 Y0 Z10", 0, "s51:N0X0Y0Z10000"}, {line.c_str(), 0, g98 ? c.G98 : c.G99}});
    // A later line's X and Y drill again, from the level the hole left.
    ASSERT_EQ(converter_.ConvertLine(absolute ? "X10" : "X5 Y0", 2), RESULT_SUCCESS);
    EXPECT_EQ(Joined(2).rfind("s51:N2X10000 ", 0), 0u) << Joined(2);
    EXPECT_EQ(converter_.Position(), (StepTriple{10000, 5000, g98 ? 10000 : 1000}));
}

const CycleCase CycleCases[] = {
    {"G81", "", "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z-2000 s51:N1Z10000",
     "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z-2000 s51:N1Z1000"},
    {"G82", " P0.5", "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z-2000 s40:500000 s51:N1Z10000",
     "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z-2000 s40:500000 s51:N1Z1000"},
    // Out at feed to R, then up at rapid.
    {"G85", "", "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z-2000 s51:N1Z1000 s51:N1Z10000",
     "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z-2000 s51:N1Z1000"},
    {"G89", " P0.5", "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z-2000 s40:500000 s51:N1Z1000 s51:N1Z10000",
     "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z-2000 s40:500000 s51:N1Z1000"},
    // Pecks of 1 mm: to 0, -1 and -2, back to R between them and down again
    // to 0.25 mm above the depth reached.
    {"G83", " Q1",
     "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z0 s51:N1Z1000 s51:N1Z250 s51:N1Z-1000 s51:N1Z1000 s51:N1Z-750 "
     "s51:N1Z-2000 s51:N1Z10000",
     "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z0 s51:N1Z1000 s51:N1Z250 s51:N1Z-1000 s51:N1Z1000 s51:N1Z-750 "
     "s51:N1Z-2000 s51:N1Z1000"},
    // Chip breaking backs off 0.25 mm after each peck.
    {"G73", " Q1",
     "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z0 s51:N1Z250 s51:N1Z-1000 s51:N1Z-750 s51:N1Z-2000 s51:N1Z10000",
     "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z0 s51:N1Z250 s51:N1Z-1000 s51:N1Z-750 s51:N1Z-2000 s51:N1Z1000"},
};
INSTANTIATE_TEST_SUITE_P(Cycles, DrillingCycles,
                         ::testing::Combine(::testing::ValuesIn(CycleCases), ::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Code) +
                                    (std::get<1>(info.param) ? "G90" : "G91") +
                                    (std::get<2>(info.param) ? "G98" : "G99");
                         });

const Scenario CycleForms[] = {
    // L repeats along the relative step; under G90 it drills the one hole
    // again.
    {"RepeatsRelative",
     {{"G17 G90 G0 X0 Y0 Z10", 0, "s51:N0X0Y0Z10000"},
      {"G91 G99 G81 X5 Z-3 R-9 L3", 0,
       "s51:N1X5000 s51:N1Z1000 s51:N1Z-2000 s51:N1Z1000 s51:N1X10000 s51:N1Z-2000 s51:N1Z1000 s51:N1X15000 "
       "s51:N1Z-2000 s51:N1Z1000"}}},
    {"RepeatsAbsolute",
     {{"G17 G90 G0 X0 Y0 Z10", 0, "s51:N0X0Y0Z10000"},
      {"G99 G81 X5 Z-2 R1 L2", 0, "s51:N1X5000 s51:N1Z1000 s51:N1Z-2000 s51:N1Z1000 s51:N1Z-2000 s51:N1Z1000"}}},
    // Below R the tool first rises to it, and G98 then comes back to R.
    {"StartBelowR",
     {{"G17 G90 G0 X0 Y0 Z0", 0, "s51:N0X0Y0Z0"},
      {"G98 G81 X5 Y5 Z-2 R1", 0, "s51:N1Z1000 s51:N1X5000Y5000 s51:N1Z-2000 s51:N1Z1000"}}},
    // The words stay for the cycle's later lines; G80 and G0 end it, and
    // its words with it.
    {"G80EndsTheCycle",
     {{"G17 G90 G0 X0 Y0 Z10", 0, "s51:N0X0Y0Z10000"},
      {"G99 G81 X5 Y5 Z-2 R1", 0, "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z-2000 s51:N1Z1000"},
      {"G80", 0, ""},
      {"X1", ERR_GCODE_NOT_SUPPORTED, ""},
      {"G81 X1", ERR_MISSING_PARAM, ""},
      {"G0 X1", 0, "s51:N5X1000"},
      {"Y1", 0, "s51:N6Y1000"}}},
    // A new R or Z holds from its line on; the initial level stays.
    {"NewLevels",
     {{"G17 G90 G0 X0 Y0 Z10", 0, "s51:N0X0Y0Z10000"},
      {"G98 G81 X5 Y5 Z-2 R1", 0, "s51:N1X5000Y5000 s51:N1Z1000 s51:N1Z-2000 s51:N1Z10000"},
      {"X6 Z-3 R2", 0, "s51:N2X6000 s51:N2Z2000 s51:N2Z-3000 s51:N2Z10000"},
      {"G83 X7 Q4", 0, "s51:N3X7000 s51:N3Z2000 s51:N3Z-2000 s51:N3Z2000 s51:N3Z-1750 s51:N3Z-3000 s51:N3Z10000"}}},
    // Words the cycles need, and what is refused.
    {"MissingWords",
     {{"G17 G90 G0 X0 Y0 Z10", 0, "s51:N0X0Y0Z10000"},
      {"G81 X5 Y5 Z-2", ERR_MISSING_PARAM, ""}, {"G80", 0, ""},
      {"G81 X5 Y5 R1", ERR_MISSING_PARAM, ""}, {"G80", 0, ""},
      {"G83 X5 Y5 Z-2 R1", ERR_MISSING_PARAM, ""}, {"G80", 0, ""},
      {"G82 X5 Y5 Z-2 R1", ERR_MISSING_PARAM, ""}, {"G80", 0, ""},
      {"G83 X5 Y5 Z-2 R1 Q0", ERR_BAD_NUMBER, ""},
      {"G83 X5 Y5 Z-2 R1 Q-1", ERR_BAD_NUMBER, ""},
      {"G83 X5 Y5 Z-2 R1 Q0.0001", ERR_BAD_NUMBER, ""},
      {"G82 X5 Y5 Z-2 R1 P-1", ERR_BAD_NUMBER, ""},
      {"G81 X5 Y5 Z2 R1", ERR_BAD_NUMBER, ""},
      {"G81 X5 Y5 Z-2 R1 L0", ERR_BAD_NUMBER, ""},
      {"G81 X5 Y5 Z-2 R1 L1.5", ERR_BAD_NUMBER, ""}}},
    // Too many pecks for one line: refused, not allocated.
    {"TooManyPecks",
     {{"G17 G90 G0 X0 Y0 Z10", 0, "s51:N0X0Y0Z10000"},
      {"G83 X5 Y5 Z-2000000 R1 Q0.001", ERR_BAD_NUMBER, ""},
      {"G81 X5 Y5 Z-2 R1 L10000000", ERR_BAD_NUMBER, ""}}},
    // A line in cycle mode without axis words drills nothing.
    {"NoAxisWordsNoHole",
     {{"G17 G90 G0 X0 Y0 Z10", 0, "s51:N0X0Y0Z10000"}, {"G81 R1", 0, ""}, {"Z-2", 0,
                                                                            "s51:N2Z1000 s51:N2Z-2000 s51:N2Z10000"}}},
};
INSTANTIATE_TEST_SUITE_P(CycleForms, DialectScenarios, ::testing::ValuesIn(CycleForms), NameOf);

// With a rapid rate: rapid moves get its velocity lines, the next feed move
// those of the feed again; a job's first feed move sets the feed, as the
// device may still hold the rapid rate of the job before.
TEST_F(Dialect, RapidRateSwitchesTheVelocity)
{
    converter_.Param.SetRapidVmax(50000);
    RunLines({{"G1 X1", 0, "s5:1000 s6:400 s7:1200 s8:1200 s51:N0X1000"},
              {"G0 X10", 0, "s5:50000 s6:20000 s7:60000 s8:60000 s51:N1X10000"},
              {"G0 Y5", 0, "s51:N2Y5000"},
              {"G1 X0", 0, "s5:1000 s6:400 s7:1200 s8:1200 s51:N3X0"},
              {"G1 X1", 0, "s51:N4X1000"},
              {"G0 X2 F600", 0, "s5:10000 s6:4000 s7:12000 s8:12000 s5:50000 s6:20000 s7:60000 s8:60000 s51:N5X2000"},
              {"G2 X4 Y5 I1", 0, "s5:10000 s6:4000 s7:12000 s8:12000 s52:N6X4000Y5000I1000J0"}});
}

TEST_F(Dialect, RapidRateOfZeroKeepsEveryMoveAtTheFeed)
{
    RunLines({{"G0 X10", 0, "s51:N0X10000"}, {"G1 X0", 0, "s51:N1X0"}, {"G0 X1", 0, "s51:N2X1000"}});
}

// After M2 or M30 nothing is sent and nothing refused; the lines that hold
// more than comments and "%" are counted.
TEST_F(Dialect, ProgramEndSkipsTheRest)
{
    RunLines({{"G1 X1", 0, "s51:N0X1000"},
              {"M30 G1 X2", 0, "s51:N1X2000"},
              {"G1 X3", 0, ""},
              {"G1 X1..2 $$ #1", 0, ""},
              {"", 0, ""},
              {"%", 0, ""},
              {"(end)", 0, ""},
              {"A90", 0, ""}});
    EXPECT_TRUE(converter_.ProgramEnded());
    EXPECT_EQ(converter_.Report().Count(NoteKind::AfterProgramEnd), 3u);
    EXPECT_EQ(converter_.Report().FirstLine(NoteKind::AfterProgramEnd), 3u);
    // The next job starts anew.
    converter_.StartJob({});
    RunLines({{"M2", 0, ""}, {"G1 X4", 0, ""}});
    converter_.StartJob({});
    RunLines({{"G1 X4", 0, "s51:N0X4000"}});
}

// The words and forms the controller refuses, and what it says.
struct RefusalCase {
    const char* Line;
    ResultCode Result;
    const char* Refusal;
};

class Refusals : public ConverterFixture, public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NameTheWordOrTheForm)
{
    ASSERT_EQ(converter_.ConvertLine("G17 G90 G1 X0 Y0 Z0", 0), RESULT_SUCCESS);
    EXPECT_EQ(converter_.ConvertLine(GetParam().Line, 1), GetParam().Result);
    EXPECT_EQ(converter_.Refusal(), GetParam().Refusal);
}

const RefusalCase RefusalCases[] = {
    {"G1 X5 A90", ERR_GCODE_NOT_SUPPORTED,
     "A90: this controller drives X, Y and Z only, and would lose the A word (an extra axis, an extruder, or a "
     "damaged number such as 1e5)"},
    {"G1 X5 B30", ERR_GCODE_NOT_SUPPORTED,
     "B30: this controller drives X, Y and Z only, and would lose the B word (an extra axis, an extruder, or a "
     "damaged number such as 1e5)"},
    {"G1Z-58145e87f0c3", ERR_GCODE_NOT_SUPPORTED,
     "E87: this controller drives X, Y and Z only, and would lose the E word (an extra axis, an extruder, or a "
     "damaged number such as 1e5)"},
    {"G1 X1,5", ERR_BAD_FORMAT, "damaged block: ',5' does not form G-code words"},
    {"G93 G1 X1 F2", ERR_GCODE_NOT_SUPPORTED,
     "G93: only feeds in units per minute (G94) are supported; F would be misread"},
    {"G95 F0.1", ERR_GCODE_NOT_SUPPORTED, "G95: only feeds in units per minute (G94) are supported; F would be misread"},
    {"#1=5", ERR_GCODE_NOT_SUPPORTED,
     "a # parameter: this controller does not run the macro language (parameters, expressions, O-word and M98 "
     "subprograms)"},
    {"#<depth>=5", ERR_GCODE_NOT_SUPPORTED,
     "a # parameter: this controller does not run the macro language (parameters, expressions, O-word and M98 "
     "subprograms)"},
    {"G1 X[1+2]", ERR_GCODE_NOT_SUPPORTED,
     "an expression in brackets: this controller does not run the macro language (parameters, expressions, O-word "
     "and M98 subprograms)"},
    {"o100 sub", ERR_GCODE_NOT_SUPPORTED,
     "'O100SUB': this controller does not run the macro language (parameters, expressions, O-word and M98 "
     "subprograms)"},
    {"M98 P100", ERR_GCODE_NOT_SUPPORTED,
     "M98: this controller does not run the macro language (parameters, expressions, O-word and M98 subprograms)"},
    {"G84 X1 Z-5 R1", ERR_GCODE_NOT_SUPPORTED,
     "G84: this cycle needs a spindle the controller cannot synchronise or orient"},
    {"G76", ERR_GCODE_NOT_SUPPORTED, "G76: this cycle needs a spindle the controller cannot synchronise or orient"},
    {"G86 X1", ERR_GCODE_NOT_SUPPORTED, "G86: this cycle needs a spindle the controller cannot synchronise or orient"},
    {"G41 D1", ERR_GCODE_NOT_SUPPORTED, "G41: cutter radius compensation is not supported"},
    {"G2 X10.1 Y0 I5", ERR_BAD_NUMBER,
     "the arc's end lies 0.1000 mm off the circle of its start (radius 5.0000 at the start, 5.1000 at the end)"},
    {"G2 X10 Y0 R4", ERR_BAD_NUMBER, "R4.0000 is shorter than half the chord 5.0000 mm (the chord is 10.0000 mm)"},
    {"G3 R5", ERR_MISSING_PARAM,
     "R5.0000: an arc given by its radius cannot be a full circle; give its centre with I, J or K"},
    {"G81 X1 Y1 Z-1", ERR_MISSING_PARAM, "G81 needs R, the level it feeds from"},
    {"G83 X1 Y1 Z-1 R1", ERR_MISSING_PARAM, "G83 needs Q, the depth of one peck"},
    {"G89 X1 Y1 Z-1 R1", ERR_MISSING_PARAM, "G89 needs P, the dwell at the bottom in seconds"},
    {"G81 X1 Y1 Z2 R1", ERR_BAD_NUMBER, "G81: the bottom of the hole lies 1.0000 above R"},
    // The faults of the line format keep their codes alone.
    {"G1 X1 X2", ERR_PARAM_DUPLICATE, ""},
    {"G4", ERR_MISSING_PARAM, ""},
};
INSTANTIATE_TEST_SUITE_P(Lines, Refusals, ::testing::ValuesIn(RefusalCases));

// What the controller passes over, by kind, with the words that did nothing.
TEST_F(Dialect, NotesOfTheLinesPassedOver)
{
    const char* const lines[] = {"G21 G90 G17 G40 G49 G80 G94 G54", "M3 S12000", "T2", "G43 H2 G0 Z5", "G64 P0.01",
                                 "M8",
                                 "G1 X1 P3 D4",
                                 "G28",
                                 "G28 G91 Z0",
                                 "G90 M1",
                                 "G5.3 M100",
                                 "T3 M6",
                                 "M5 M9"};
    for (std::uint32_t i = 0; i < std::size(lines); ++i)
        ASSERT_EQ(converter_.ConvertLine(lines[i], i), RESULT_SUCCESS) << lines[i];
    const TranslationReport& report = converter_.Report();
    const std::pair<NoteKind, std::size_t> expected[] = {
        {NoteKind::Spindle, 2},      {NoteKind::Coolant, 2},  {NoteKind::ToolWord, 1},    {NoteKind::ToolLength, 1},
        {NoteKind::PathControl, 1},  {NoteKind::HomingPoint, 1}, {NoteKind::HomingWithoutReference, 1},
        {NoteKind::OptionalStop, 1},
        {NoteKind::UnusedWord, 1},   {NoteKind::UnknownCode, 1}, {NoteKind::AfterProgramEnd, 0},
        {NoteKind::ToolChangeWithoutPark, 1},
    };
    for (const auto& [kind, count] : expected)
        EXPECT_EQ(report.Count(kind), count) << static_cast<int>(kind);
    EXPECT_EQ(report.FirstLine(NoteKind::Spindle), 2u);
    const std::vector<std::string> texts = report.Texts();
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_EQ(texts[8], "words that do nothing on their line are passed over: D, P (first at line 7, 1 line)");
    EXPECT_EQ(texts[9], "codes this controller does not know are passed over, the first G5.3 (first at line 11, 1 "
                        "line)");
    EXPECT_EQ(texts[10], "M6 stops the job where the tool stands: set ToolChange.Park to 1 (section Machine) to park "
                         "it (first at line 12, 1 line)");
}

// The first absolute word on an axis ends the job's use of its start there:
// device lines that came out of the start make the job start-dependent.
struct StartCase {
    const char* Name;
    std::vector<const char*> Lines;
    bool Dependent;
};

class StartDependence : public ConverterFixture, public ::testing::TestWithParam<StartCase> {};

TEST_P(StartDependence, FollowsWhatTheLinesTookFromTheStart)
{
    converter_.StartJob({1000, 2000, 3000});
    for (std::uint32_t i = 0; i < GetParam().Lines.size(); ++i)
        ASSERT_EQ(converter_.ConvertLine(GetParam().Lines[i], i), RESULT_SUCCESS) << GetParam().Lines[i];
    EXPECT_EQ(converter_.StartDependent(), GetParam().Dependent);
}

const StartCase StartCases[] = {
    {"LinearMoves", {"G90 G1 X1", "G91 Y2", "G0 Z1"}, false},
    {"RelativeArcs", {"G17 G91 G2 X2 Y0 I1 J0", "G3 X0 Y0 I5"}, false},
    {"AbsoluteArcAfterAbsoluteMoves", {"G17 G90 G0 X0 Y0", "G2 X2 Y0 I1 J0"}, false},
    {"AbsoluteArcFromTheStart", {"G17 G90 G2 X3 Y2 I1 J0"}, true},
    {"ArcLeavingOutAnAxisNeverSet", {"G17 G90 G0 X0", "G2 X2 I1"}, true},
    {"HelixWithZFromTheStart", {"G17 G90 G0 X0 Y0", "G2 X2 Y0 Z1 I1"}, true},
    {"CycleFromTheStartZ", {"G17 G90 G0 X0 Y0", "G81 X1 Y1 Z-1 R1"}, true},
    {"CycleAfterZ", {"G17 G90 G0 X0 Y0 Z5", "G81 X1 Y1 Z-1 R1"}, false},
    // Whether it moves sideways at all depends on where X and Y stand.
    {"CycleBeforeXAndY", {"G17 G90 G0 Z5", "G81 Y0 Z1 R1"}, true},
};
INSTANTIATE_TEST_SUITE_P(Jobs, StartDependence, ::testing::ValuesIn(StartCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Relative arcs and helices are worked out about their own start: centres
// and chord ends on half steps round the same wherever the job begins.
TEST_F(Dialect, RelativeArcsAreTheSameFromAnyStart)
{
    const char* const lines[] = {"G17 G91 G2 X0.003 R0.0015", "G3 X0.003 Z0.001 I0.0015", "G2 X0.0031 Y0.0007 R0.0016",
                                 "G3 Z-0.5 I0.0025 J-0.0005"};
    std::vector<std::string> outputs[2];
    const std::array<std::int32_t, 3> starts[2] = {{0, 0, 0}, {12345, -6789, 1001}};
    for (int k = 0; k < 2; ++k) {
        converter_.StartJob(starts[k]);
        for (std::uint32_t i = 0; i < std::size(lines); ++i) {
            ASSERT_EQ(converter_.ConvertLine(lines[i], i), RESULT_SUCCESS) << lines[i];
            outputs[k].push_back(Joined(i));
        }
        EXPECT_FALSE(converter_.StartDependent());
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[0][0], "s56:N0X3Y0I2J0");
}

// The start counts until the first absolute word: relative moves and arcs
// go on from it.
TEST_F(Dialect, StartPositionCountsUntilTheFirstAbsoluteWord)
{
    converter_.StartJob({1000, 2000, 3000});
    RunLines({{"G17 G91 G1 X1", 0, "s50:N0X1000"}, {"G90 G2 X4 I1", 0, "s52:N1X4000Y2000I1000J0"}});
    EXPECT_EQ(converter_.Position(), (StepTriple{4000, 2000, 3000}));
    EXPECT_TRUE(converter_.StartDependent());
}

} // namespace
