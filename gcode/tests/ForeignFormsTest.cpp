// Forms of other dialects in a cleaned line: what is refused, how, and what
// passes as the controller's own.
#include "ForeignForms.h"

#include <gtest/gtest.h>

namespace {

struct ForeignCase {
    const char* Cleaned;
    ResultCode Result;
    const char* DetailStart;
};

class ForeignForms : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignForms, AreFoundWithTheFormNamed)
{
    const ForeignForm found = FindForeignForm(GetParam().Cleaned);
    EXPECT_EQ(found.Result, GetParam().Result) << GetParam().Cleaned;
    EXPECT_EQ(found.Detail.rfind(GetParam().DetailStart, 0), 0u) << found.Detail;
}

const ForeignCase ForeignCases[] = {
    // The controller's own words, "%" lines, a block delete and blanks
    // left by the parser (tabs) pass.
    {"G1X10Y-2.5F600", RESULT_SUCCESS, ""},
    {"%", RESULT_SUCCESS, ""},
    {"%%", RESULT_SUCCESS, ""},
    {"/G1X1", RESULT_SUCCESS, ""},
    {"G1\tX1", RESULT_SUCCESS, ""},
    {"X1\x01", RESULT_SUCCESS, ""},
    {"\xEF\xBB\xBFG21", RESULT_SUCCESS, ""},
    {"O1000", RESULT_SUCCESS, ""},
    {"GX1", RESULT_SUCCESS, ""},
    // Axes the controller does not drive.
    {"G1X5A90", ERR_GCODE_NOT_SUPPORTED, "A90: this controller drives X, Y and Z only"},
    {"G1X5B30", ERR_GCODE_NOT_SUPPORTED, "B30:"},
    {"C-1.5", ERR_GCODE_NOT_SUPPORTED, "C-1.5:"},
    {"G1X10E0.5", ERR_GCODE_NOT_SUPPORTED, "E0.5:"},
    {"U1V2W3", ERR_GCODE_NOT_SUPPORTED, "U1:"},
    // A damaged block reads as other letters: refused before Z-58145 runs.
    {"G1Z-58145E87F0C3", ERR_GCODE_NOT_SUPPORTED, "E87:"},
    // The macro language.
    {"#1=5", ERR_GCODE_NOT_SUPPORTED, "a # parameter: this controller does not run the macro language"},
    {"G1X#1", ERR_GCODE_NOT_SUPPORTED, "a # parameter"},
    {"G1X[1+2]", ERR_GCODE_NOT_SUPPORTED, "an expression in brackets"},
    {"O100SUB", ERR_GCODE_NOT_SUPPORTED, "'O100SUB': this controller does not run the macro language"},
    {"O101IF", ERR_GCODE_NOT_SUPPORTED, "'O101IF'"},
    {"O<PECK>CALL", ERR_GCODE_NOT_SUPPORTED, "'O<PECK>CALL'"},
    // What forms no words.
    {"X1,5", ERR_BAD_FORMAT, "damaged block: ',5' does not form G-code words"},
    {"XNAN", ERR_BAD_FORMAT, "damaged block: 'XNAN'"},
    {"G1X1$", ERR_BAD_FORMAT, "damaged block: '$'"},
    {"5G1", ERR_BAD_FORMAT, "damaged block: '5G1'"},
    {"G1X1%", ERR_BAD_FORMAT, "damaged block: '%'"},
    {"N3T0*57", ERR_BAD_FORMAT, "damaged block: '*57'"},
    {"A", ERR_BAD_FORMAT, "damaged block: 'A'"},
    {"G1X\xC3\xA9", ERR_BAD_FORMAT, "damaged block: 'X?" "?'"},
};
INSTANTIATE_TEST_SUITE_P(Lines, ForeignForms, ::testing::ValuesIn(ForeignCases));

} // namespace
