// Work offsets, G10, the G92 family, G53 and G28/G30 through the converter,
// in G90 and G91 and in both length units. UnitsPerStep 0.001 mm; G54 at
// (1, 2, 3) mm and G55 at (10, 0, -5) mm; G56 to G59.3 unset; G28 stores
// (0.1, 0.2, 0.3) mm and G30 (-1, -2, -3) mm; the job starts at machine 0.
#include "ConverterSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CoordinateCase {
    const char* Name;
    bool Referenced;
    std::vector<Step> Steps;
    // The refusal of the last line, when it is refused.
    const char* Refusal = "";
};

class CoordinateLines : public ConverterFixture, public ::testing::TestWithParam<CoordinateCase> {
protected:
    CoordinateLines()
    {
        CoordinateSystems& c = converter_.Param.Coordinates;
        c.Fixture[0] = {1000, 2000, 3000};
        c.Fixture[1] = {10000, 0, -5000};
        c.FixtureSet = 0b11;
        c.Stored[0] = {100, 200, 300};
        c.Stored[1] = {-1000, -2000, -3000};
    }
};

TEST_P(CoordinateLines, Produce)
{
    const CoordinateCase& c = GetParam();
    converter_.Param.ReferenceKnown = {c.Referenced, c.Referenced, c.Referenced};
    converter_.StartJob({0, 0, 0});
    RunLines(c.Steps);
    if (c.Steps.back().Result != RESULT_SUCCESS) {
        EXPECT_EQ(converter_.Refusal(), c.Refusal);
    }
}

std::string NameOf(const ::testing::TestParamInfo<CoordinateCase>& info)
{
    return info.param.Name;
}

const CoordinateCase WorkOffsets[] = {
    {"G54IsTheDefault", false, {{"G90 G0 X1", 0, "s51:N0X2000"}}},
    {"G55InG90", false, {{"G55 G90 G0 X1 Z1", 0, "s51:N0X11000Z-4000"}, {"G54 X1", 0, "s51:N1X2000"}}},
    // Relative moves know no offset.
    {"G55InG91", false, {{"G55 G91 G0 X1", 0, "s50:N0X1000"}}},
    // Inch words, the offset where it was in steps.
    {"G55InInch", false, {{"G20 G55 G90 G0 X1", 0, "s51:N0X35400"}}},
    {"UnsetRefused", false, {{"G56 G0 X1", ERR_MISSING_PARAM, ""}},
     "G56: this work offset was never set: set it in the window, or with G10 L2 P3 earlier in the job"},
    {"G59_3Unset", false, {{"G59.3", ERR_MISSING_PARAM, ""}},
     "G59.3: this work offset was never set: set it in the window, or with G10 L2 P9 earlier in the job"},
    {"TwoOnALine", false, {{"G54 G55 X1", ERR_MULTI_GCODE, ""}}},
    {"ExtendedOffsetsRefused", false, {{"G54.1 P1", ERR_GCODE_NOT_SUPPORTED, ""}},
     "G54.1: extended work offsets are not supported; use G54 to G59.3"},
};
INSTANTIATE_TEST_SUITE_P(WorkOffsets, CoordinateLines, ::testing::ValuesIn(WorkOffsets), NameOf);

const CoordinateCase OffsetSetting[] = {
    // L2: the words are the offset, in machine coordinates, in either mode.
    {"L2SetsAnUnsetOffset", false,
     {{"G10 L2 P3 X5 Y-1", 0, ""}, {"G56 G90 G0 X0 Y0 Z0", 0, "s51:N1X5000Y-1000Z0"}}},
    {"L2InG91", false, {{"G91 G10 L2 P2 X5", 0, ""}, {"G90 G55 G0 X0 Z0", 0, "s51:N1X5000Z-5000"}}},
    {"L2InInch", false, {{"G20 G10 L2 P1 X1", 0, ""}, {"G90 G0 X0 Y0", 0, "s51:N1X25400Y2000"}}},
    // P0 is the active offset, the one this line selected.
    {"L2P0IsTheActive", false, {{"G55 G10 L2 P0 Y7", 0, ""}, {"G90 G0 X0 Y0", 0, "s51:N1X10000Y7000"}}},
    {"L2ChangesTheActiveAtOnce", false, {{"G10 L2 P1 X0", 0, ""}, {"G90 G0 X1", 0, "s51:N1X1000"}}},
    // L20: the position gets the words as its coordinates.
    {"L20", false,
     {{"G90 G0 X5 Y5", 0, "s51:N0X6000Y7000"}, {"G10 L20 P1 X0 Y1", 0, ""}, {"X1 Y1", 0, "s51:N2X7000Y7000"}}},
    {"L20InG91", false,
     {{"G91 G0 X5", 0, "s50:N0X5000"}, {"G10 L20 P2 X0", 0, ""}, {"G90 G55 X2", 0, "s51:N2X7000"}}},
    {"L20InInch", false,
     {{"G20 G90 G0 X1", 0, "s51:N0X26400"}, {"G10 L20 P1 X0", 0, ""}, {"X0.5", 0, "s51:N2X39100"}}},
    {"MissingP", false, {{"G10 L2 X1", ERR_MISSING_PARAM, ""}},
     "G10 L2 needs P: 1 to 9 for G54 to G59.3, 0 for the active offset"},
    {"PBeyondNine", false, {{"G10 L20 P10 X1", ERR_BAD_NUMBER, ""}}, "G10 L20: P must be a whole number from 0 to 9"},
    {"PNotWhole", false, {{"G10 L2 P1.5 X1", ERR_BAD_NUMBER, ""}}, "G10 L2: P must be a whole number from 0 to 9"},
    {"Rotation", false, {{"G10 L2 P1 X1 R30", ERR_GCODE_NOT_SUPPORTED, ""}},
     "G10 L2 R: rotated coordinate systems are not supported"},
    {"RotationZeroIsNone", false, {{"G10 L2 P1 X1 R0", 0, ""}}},
    {"ToolTableWithAxisWords", false, {{"G10 L1 P1 Z5", ERR_GCODE_NOT_SUPPORTED, ""}},
     "G10 with axis words is supported as G10 L2 and G10 L20 (work offsets) only: it would move where the file "
     "does not ask"},
    {"ToolTableAlone", false, {{"G10 L1 P1 R0.5", 0, ""}}},
};
INSTANTIATE_TEST_SUITE_P(G10, CoordinateLines, ::testing::ValuesIn(OffsetSetting), NameOf);

const CoordinateCase Shifts[] = {
    {"G92", false,
     {{"G90 G0 X5", 0, "s51:N0X6000"}, {"G92 X0", 0, ""}, {"X1", 0, "s51:N2X7000"}, {"G92.2", 0, ""},
      {"X1", 0, "s51:N4X2000"}, {"G92.3", 0, ""}, {"X1", 0, "s51:N6X7000"}, {"G92.1", 0, ""},
      {"X1", 0, "s51:N8X2000"}}},
    {"G92InG91", false, {{"G91 G0 X5", 0, "s50:N0X5000"}, {"G92 X0", 0, ""}, {"G90 X1", 0, "s51:N2X6000"}}},
    {"G92InInch", false, {{"G20 G90 G0 X1", 0, "s51:N0X26400"}, {"G92 X0", 0, ""}, {"X1", 0, "s51:N2X51800"}}},
    // Under a new G55 the shift stays in force.
    {"ShiftOverAnotherFixture", false,
     {{"G90 G0 X0", 0, "s51:N0X1000"}, {"G92 X1", 0, ""}, {"G55 X1", 0, "s51:N2X10000"}}},
    // A G92 while suspended: the axes it does not name show what they did.
    {"G92WhileSuspended", false,
     {{"G90 G0 X0 Y0", 0, "s51:N0X1000Y2000"}, {"G92 X1 Y1", 0, ""}, {"G92.2", 0, ""}, {"G92 X0", 0, ""},
      {"X0 Y0", 0, "s51:N4X1000Y2000"}}},
    {"AxisWordsOnTheOthersRefused", false, {{"G92.1 X0", ERR_GCODE_NOT_SUPPORTED, ""}},
     "G92.1 with axis words is not supported: it would move where the file does not ask"},
    {"TwoCodesOnALine", false, {{"G92 G28 X0", ERR_MULTI_GCODE, ""}}},
};
INSTANTIATE_TEST_SUITE_P(G92, CoordinateLines, ::testing::ValuesIn(Shifts), NameOf);

const CoordinateCase MachineMoves[] = {
    {"G53InG90", true, {{"G55 G90 G0 X1", 0, "s51:N0X11000"}, {"G53 X1 Z-2", 0, "s51:N1X1000Z-2000"}}},
    // The words are machine coordinates in G91 too.
    {"G53InG91", true, {{"G91 G53 G1 Z-2", 0, "s51:N0Z-2000"}, {"Z1", 0, "s50:N1Z1000"}}},
    {"G53InInch", true, {{"G20 G53 G0 X1", 0, "s51:N0X25400"}}},
    {"G53IsOneLineOnly", true, {{"G90 G53 G0 X1", 0, "s51:N0X1000"}, {"X1", 0, "s51:N1X2000"}}},
    {"G53AloneMovesNothing", true, {{"G0 G53", 0, ""}}},
    {"G53WithoutReference", false, {{"G53 G0 Z0", ERR_GCODE_NOT_SUPPORTED, ""}},
     "G53 on Z: the machine has no reference: home it first"},
    {"G53UnderAnArc", true, {{"G17 G2 X1 I1", 0, "s52:N0X2000Y0I1000J0"}, {"G53 X0", ERR_GCODE_NOT_SUPPORTED, ""}},
     "G53 moves under G0 or G1 only"},
};
INSTANTIATE_TEST_SUITE_P(G53, CoordinateLines, ::testing::ValuesIn(MachineMoves), NameOf);

const CoordinateCase Homing[] = {
    // To the point the words name, then the named axes to the stored spot.
    {"G28InG90", true, {{"G90 G28 X1 Y1", 0, "s51:N0X2000Y3000 s51:N0X100Y200"}}},
    {"G28InG91", true, {{"G91 G28 Z0", 0, "s50:N0Z0 s51:N0Z300"}, {"G0 Z1", 0, "s50:N1Z1000"}}},
    {"G28InInch", true, {{"G20 G90 G28 Z1", 0, "s51:N0Z28400 s51:N0Z300"}}},
    {"G30", true, {{"G90 G30 Z5", 0, "s51:N0Z8000 s51:N0Z-3000"}}},
    // Without words or without a reference: nothing, and a note.
    {"G28WithoutWords", true, {{"G28", 0, ""}}},
    {"G28WithoutReference", false, {{"G28 G91 Z0", 0, ""}}},
    // G28.1 stores where the tool is, for G28 later in the job.
    {"G28_1ThenG28", true,
     {{"G90 G0 X1 Y1 Z1", 0, "s51:N0X2000Y3000Z4000"}, {"G28.1", 0, ""},
      {"G0 X0 Y0 Z0", 0, "s51:N2X1000Y2000Z3000"}, {"G28 Z0", 0, "s51:N3Z3000 s51:N3Z4000"}}},
    {"G30_1", true, {{"G90 G0 X1", 0, "s51:N0X2000"}, {"G30.1", 0, ""}, {"G30 X0", 0, "s51:N2X1000 s51:N2X2000"}}},
    {"G28_1WithoutReference", false, {{"G28.1", ERR_GCODE_NOT_SUPPORTED, ""}},
     "G28.1 on X, Y, Z: the machine has no reference: home it first"},
    {"G28_1WithAxisWords", true, {{"G28.1 X1", ERR_GCODE_NOT_SUPPORTED, ""}},
     "G28.1 with axis words is not supported: it would move where the file does not ask"},
};
INSTANTIATE_TEST_SUITE_P(G28, CoordinateLines, ::testing::ValuesIn(Homing), NameOf);

class Coordinates : public ConverterFixture, public ::testing::Test {};

// The job's changes reach its own later lines, each listed with its line,
// while the parameters' systems stay until someone carries them over.
TEST_F(Coordinates, ChangesAreListedAndParamKeepsItsOwn)
{
    converter_.Param.ReferenceKnown = {true, true, true};
    converter_.StartJob({500, 0, 0});
    RunLines({{"G10 L2 P2 X1", 0, ""},
              {"G55", 0, ""},
              {"G92 Y0", 0, ""},
              {"G28.1", 0, ""},
              {"G55", 0, ""},
              {"G92.2", 0, ""},
              {"G92.2", 0, ""}});
    using Kind = CoordinateChange::Kind;
    const std::vector<CoordinateChange> expected = {
        {0, Kind::SetFixture, 1, 1, {1000, 0, 0}}, {1, Kind::Select, 1, 0, {}},
        {2, Kind::SetShift, 0, 2, {0, 0, 0}},      {3, Kind::SetStored, 0, 7, {500, 0, 0}},
        {5, Kind::SuspendShift, 0, 0, {}},
    };
    EXPECT_EQ(converter_.CoordinateChanges(), expected);
    EXPECT_EQ(converter_.Coordinates().Active, 1);
    EXPECT_EQ(converter_.Param.Coordinates, CoordinateSystems{});
    CoordinateSystems replayed;
    for (const CoordinateChange& change : expected)
        ApplyChange(replayed, change);
    EXPECT_EQ(replayed, converter_.Coordinates());
    // A new job starts from the parameters' systems again.
    converter_.StartJob({0, 0, 0});
    EXPECT_TRUE(converter_.CoordinateChanges().empty());
    EXPECT_EQ(converter_.Coordinates(), CoordinateSystems{});
}

// What is set from the tool's position depends on where the job starts.
TEST_F(Coordinates, PositionCodesDependOnTheStart)
{
    const char* const dependent[] = {"G92 X0", "G10 L20 P1 Z0", "G28.1"};
    converter_.Param.ReferenceKnown = {true, true, true};
    for (const char* line : dependent) {
        converter_.StartJob({0, 0, 0});
        ASSERT_EQ(converter_.ConvertLine(line, 0), RESULT_SUCCESS) << line;
        EXPECT_TRUE(converter_.StartDependent()) << line;
    }
    converter_.StartJob({0, 0, 0});
    RunLines({{"G10 L2 P1 X1", 0, ""}, {"G90 G0 X0", 0, "s51:N1X1000"}, {"G92 X5", 0, ""}});
    EXPECT_FALSE(converter_.StartDependent());
}

// The mend: an offset kept in steps stays where it is when a job switches
// to inch.
TEST_F(Coordinates, UnitChangeLeavesTheOffset)
{
    converter_.Param.SetFixtureXSteps(1000);
    RunLines({{"G21 G90 G0 X0", 0, "s51:N0X1000"}, {"G20 X0", 0, "s51:N1X1000"}, {"X1", 0, "s51:N2X26400"}});
}

// With a rapid rate the homing moves go at it, and the next feed move gets
// the feed's speeds back.
TEST_F(Coordinates, HomingRunsAtTheRapidRate)
{
    converter_.Param.ReferenceKnown = {true, true, true};
    converter_.Param.SetRapidVmax(20000);
    RunLines({{"F600 G1 X1", 0, "s5:10000 s6:4000 s7:12000 s8:12000 s51:N0X1000"},
              {"G28 Z1", 0, "s5:20000 s6:8000 s7:24000 s8:24000 s51:N1Z1000 s51:N1Z0"},
              {"G1 X2", 0, "s5:10000 s6:4000 s7:12000 s8:12000 s51:N2X2000"}});
}

} // namespace
