// The line parser: comments, signs, points, duplicates, code numbers and
// the order in which faults are found.
#include "uGCodeAnatomizer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Appended piece by piece: g++ 12 at -O3 warns -Wrestrict falsely on
// "," + std::string(...) (GCC bug 105329).
template <typename Codes>
void AppendCodes(std::string& text, const Codes& codes)
{
    for (std::size_t i = 0; i < codes.Count(); ++i) {
        if (i > 0)
            text += ',';
        text += codes[i].Text;
    }
}

// "G[10,010] M[30] X=10 Y=-2.5": what a parse left in the three lists.
std::string Describe(const TGCodeLine& line)
{
    std::string text = "G[";
    AppendCodes(text, line.GCodes);
    text += "] M[";
    AppendCodes(text, line.MCodes);
    text += "]";
    for (std::size_t i = 0; i < line.Params.Count(); ++i) {
        text += " ";
        text += line.Params.Letter(i);
        text += '=';
        text += line.Params.Object(i)->Value;
    }
    return text;
}

struct ParseCase {
    const char* Line;
    ResultCode Result;
    const char* Words; // Describe() after a successful parse
};

class ParserCases : public ::testing::TestWithParam<ParseCase> {
protected:
    // The parser reads "." as the point whatever the locale; these
    // expectations are written for a "." separator.
    void SetUp() override { line_.DecimalSep = '.'; }
    TGCodeLine line_;
};

TEST_P(ParserCases, ResultAndWords)
{
    const ParseCase& c = GetParam();
    bool hasWords = true;
    EXPECT_EQ(line_.Parse(c.Line, hasWords), c.Result) << ResultCodeText(line_.Parse(c.Line, hasWords));
    EXPECT_EQ(hasWords, c.Result == RESULT_SUCCESS);
    if (c.Result == RESULT_SUCCESS) {
        EXPECT_EQ(Describe(line_), c.Words);
    }
}

const ParseCase Comments[] = {
    {"", ERR_LINE_EMPTY, ""},
    {"   \t  ", ERR_LINE_EMPTY, ""},
    {"(only a comment)", ERR_LINE_EMPTY, ""},
    {"; only a comment", ERR_LINE_EMPTY, ""},
    {"G1 X10 (open", ERR_BAD_FORMAT, ""},
    {"G1 X10 )", ERR_BAD_FORMAT, ""},
    {")(", ERR_BAD_FORMAT, ""},
    {"((a))", ERR_BAD_FORMAT, ""},
    {"(a) X1 (b)", RESULT_SUCCESS, "G[] M[] X=1"},
    {"(a;b) X1", RESULT_SUCCESS, "G[] M[] X=1"},
    {"X1 ; note", RESULT_SUCCESS, "G[] M[] X=1"},
    // After a parenthesised comment ";" is no marker: NOTE's T has no value.
    {"(a) X1 ; note", ERR_GCODE_NO_VALUE, ""},
    // Nothing before a leading ";" is examined, a stray ")" included.
    {"X1 ) ; (", RESULT_SUCCESS, "G[] M[] X=1"},
    {"(x)(y)G1(z)X2", RESULT_SUCCESS, "G[10] M[] X=2"},
    {"G1 X1 (a(b)", RESULT_SUCCESS, "G[10] M[] X=1"},
    {"(A)x(B)1", RESULT_SUCCESS, "G[] M[] X=1"},
};
INSTANTIATE_TEST_SUITE_P(Comments, ParserCases, ::testing::ValuesIn(Comments));

const ParseCase Values[] = {
    {"g1x10y-2.5", RESULT_SUCCESS, "G[10] M[] X=10 Y=-2.5"},
    {"G1 X10 Y-2.5", RESULT_SUCCESS, "G[10] M[] X=10 Y=-2.5"},
    {"X.5", RESULT_SUCCESS, "G[] M[] X=0.5"},
    {"X-.5", RESULT_SUCCESS, "G[] M[] X=-.5"},
    {"X+5", RESULT_SUCCESS, "G[] M[] X=+5"},
    {"X5.", RESULT_SUCCESS, "G[] M[] X=5."},
    {"X5-", ERR_BAD_FORMAT, ""},
    {"X--5", ERR_BAD_FORMAT, ""},
    {"X+-5", ERR_BAD_FORMAT, ""},
    {"X1.2.3", ERR_BAD_FORMAT, ""},
    {"X..5", ERR_BAD_FORMAT, ""},
    {"X1,5", RESULT_SUCCESS, "G[] M[] X=1"},
    {"X-", RESULT_SUCCESS, "G[] M[] X=-"},
    {"GX1", ERR_GCODE_NO_VALUE, ""},
    {"X", ERR_GCODE_NO_VALUE, ""},
    {"X\t1", ERR_GCODE_NO_VALUE, ""},
    {"X 1 0", RESULT_SUCCESS, "G[] M[] X=10"},
};
INSTANTIATE_TEST_SUITE_P(Values, ParserCases, ::testing::ValuesIn(Values));

// Forms other number syntaxes would accept: E, x, A, N are letters, so
// none of them reaches a value.
const ParseCase ForeignNumbers[] = {
    {"X1e5", RESULT_SUCCESS, "G[] M[] X=1"}, // E is no word letter and is ignored
    {"X0x10", ERR_PARAM_DUPLICATE, ""},       // upper-cased: X0X10
    {"Xnan", ERR_GCODE_NO_VALUE, ""},
    {"Xinf", ERR_GCODE_NO_VALUE, ""},
    {"X$10", ERR_GCODE_NO_VALUE, ""},
};
INSTANTIATE_TEST_SUITE_P(ForeignNumbers, ParserCases, ::testing::ValuesIn(ForeignNumbers));

const ParseCase Codes[] = {
    {"G1", RESULT_SUCCESS, "G[10] M[]"},
    {"G01", RESULT_SUCCESS, "G[010] M[]"},
    {"G0", RESULT_SUCCESS, "G[00] M[]"},
    {"G92.1", RESULT_SUCCESS, "G[921] M[]"},
    {"G38.2", RESULT_SUCCESS, "G[382] M[]"},
    {"G.5", RESULT_SUCCESS, "G[05] M[]"},
    {"G1.25", RESULT_SUCCESS, "G[125] M[]"},
    {"G1 G1 X1", RESULT_SUCCESS, "G[10,10] M[] X=1"},
    {"M3 S1000 M5", RESULT_SUCCESS, "G[] M[30,50] S=1000"},
    {"X10G1", RESULT_SUCCESS, "G[10] M[] X=10"},
    {"N100 G1 X1", RESULT_SUCCESS, "G[10] M[] X=1 N=100"},
    {"Z3 Y2 X1 P4 O5", RESULT_SUCCESS, "G[] M[] X=1 Y=2 Z=3 O=5 P=4"},
    {"G1.2.3", ERR_BAD_FORMAT, ""},
    {"G", ERR_GCODE_NO_VALUE, ""},
};
INSTANTIATE_TEST_SUITE_P(Codes, ParserCases, ::testing::ValuesIn(Codes));

const ParseCase WordsAndLeftovers[] = {
    {"X1 X2", ERR_PARAM_DUPLICATE, ""},
    {"x1 X1", ERR_PARAM_DUPLICATE, ""},
    {"%", ERR_GCODELIST_EMPTY, ""},
    {"A5", ERR_GCODELIST_EMPTY, ""},
    {"A5 X1", RESULT_SUCCESS, "G[] M[] X=1"},
    {"U1 V2 W3 B4 C5 E6", ERR_GCODELIST_EMPTY, ""},
    {"#$%&*!?", ERR_GCODELIST_EMPTY, ""},
    {",,,...---", ERR_GCODELIST_EMPTY, ""},
};
INSTANTIATE_TEST_SUITE_P(WordsAndLeftovers, ParserCases, ::testing::ValuesIn(WordsAndLeftovers));

// Faults are judged G words first, then M words, then the parameter
// letters in the order XYZIJKRQLFSTDHNOP, not in the order of the text.
const ParseCase FaultOrder[] = {
    {"X G1.2.3", ERR_BAD_FORMAT, ""},         // the G fault wins over X's
    {"Y X1 X2", ERR_PARAM_DUPLICATE, ""},     // X before Y
    {"X1 Y X2", ERR_PARAM_DUPLICATE, ""},
    {"Y1 X- X", ERR_GCODE_NO_VALUE, ""},      // second X fails to read
    {"P X1.2.3", ERR_BAD_FORMAT, ""},         // X before P
    {"M G", ERR_GCODE_NO_VALUE, ""},
    {"M3.1.1 G", ERR_GCODE_NO_VALUE, ""},     // G before M
};
INSTANTIATE_TEST_SUITE_P(FaultOrder, ParserCases, ::testing::ValuesIn(FaultOrder));

TEST(Parser, NulByteInsideLineIsIgnoredLikeAnyStrayCharacter)
{
    TGCodeLine line;
    bool hasWords = false;
    const std::string text("G1 X1\0Y2", 9);
    EXPECT_EQ(line.Parse(text, hasWords), RESULT_SUCCESS);
    EXPECT_EQ(Describe(line), "G[10] M[] X=1 Y=2");
}

TEST(Parser, CodeNumbersReadAsIntegers)
{
    EXPECT_EQ(CodeNumberOf("010"), 10);
    EXPECT_EQ(CodeNumberOf("-10"), -10);
    EXPECT_EQ(CodeNumberOf("+0"), 0);
    EXPECT_EQ(CodeNumberOf("-"), CodeNumber::NotAnInteger);
    EXPECT_EQ(CodeNumberOf("99999999990"), CodeNumber::NotAnInteger);
    EXPECT_EQ(CodeNumberOf("2147483647"), 2147483647);
    EXPECT_EQ(CodeNumberOf("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(CodeNumberOf(std::string(400, '9')), CodeNumber::NotAnInteger);
}

TEST(Parser, FindCodeFindsFirstEqualNumber)
{
    TGCodeLine line;
    bool hasWords = false;
    ASSERT_EQ(line.Parse("G17 G01 G1 G-", hasWords), RESULT_SUCCESS);
    EXPECT_EQ(TGCodeLine::FindCode(line.GCodes, 10), 1);
    EXPECT_EQ(TGCodeLine::FindCode(line.GCodes, 170), 0);
    // "G-" is "-0", the integer 0.
    EXPECT_EQ(TGCodeLine::FindCode(line.GCodes, 0), 3);
    EXPECT_EQ(TGCodeLine::FindCode(line.GCodes, 20), -1);
}

TEST(Parser, ReadParamConsumesOnceWhateverTheOutcome)
{
    TGCodeLine line;
    line.DecimalSep = '.';
    bool hasWords = false;
    ASSERT_EQ(line.Parse("X-2.5 Y-", hasWords), RESULT_SUCCESS);
    double value = 7;
    EXPECT_EQ(line.ReadParam('X', value, false), TParamRead::Read);
    EXPECT_DOUBLE_EQ(value, -2.5);
    EXPECT_EQ(line.ReadParam('X', value, true), TParamRead::Read);
    EXPECT_EQ(line.ReadParam('X', value, true), TParamRead::Absent);
    value = 7;
    EXPECT_EQ(line.ReadParam('Y', value, true), TParamRead::NotANumber);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(line.ReadParam('Y', value, true), TParamRead::Absent);
    EXPECT_EQ(line.ReadParam('Z', value, true), TParamRead::Absent);
    // Released entries stay until the caller deletes them.
    EXPECT_EQ(line.Params.Count(), 2u);
    EXPECT_EQ(line.Params.Object(0), nullptr);
}

TEST(Parser, ReadParamRefusesNumbersBeyondDouble)
{
    TGCodeLine line;
    line.DecimalSep = '.';
    bool hasWords = false;
    ASSERT_EQ(line.Parse("X" + std::string(400, '9') + " Y0." + std::string(400, '0') + "1", hasWords),
              RESULT_SUCCESS);
    double value = 0;
    EXPECT_EQ(line.ReadParam('X', value, true), TParamRead::NotANumber);
    EXPECT_EQ(line.ReadParam('Y', value, true), TParamRead::Read);
    EXPECT_EQ(value, 0.0);
}

TEST(Parser, ExtractWordCutsTheFirstWordOut)
{
    TGCodeLine line;
    line.Text = "X1Y.5X2";
    std::string value;
    EXPECT_EQ(line.ExtractWord('Y', value, true), RESULT_SUCCESS);
    EXPECT_EQ(value, "0.5");
    EXPECT_EQ(line.Text, "X1X2");
    EXPECT_EQ(line.ExtractWord('X', value, false), RESULT_SUCCESS);
    EXPECT_EQ(value, "1");
    EXPECT_EQ(line.Text, "X1X2");
    EXPECT_EQ(line.ExtractWord('Z', value, true), ERR_GCODE_NOT_FOUND);
    EXPECT_EQ(line.ExtractWord('A', value, true), ERR_UNKNOWN_GCODE);
    EXPECT_EQ(line.ExtractWord('x', value, true), ERR_UNKNOWN_GCODE);
    line.Text.clear();
    EXPECT_EQ(line.ExtractWord('X', value, true), ERR_LINE_EMPTY);
}

TEST(Parser, StripCommentsAndLocalizeDecimal)
{
    TGCodeLine line;
    line.Text = "A(b)C(d)E";
    EXPECT_TRUE(line.StripComments());
    EXPECT_EQ(line.Text, "ACE");
    line.Text = "X1;(a)";
    EXPECT_TRUE(line.StripComments());
    EXPECT_EQ(line.Text, "X1");
    line.Text = ")";
    EXPECT_FALSE(line.StripComments());
    line.Text = "X 1 \t2 ";
    line.RemoveSpaces();
    EXPECT_EQ(line.Text, "X1\t2");
    line.DecimalSep = ',';
    EXPECT_EQ(line.LocalizeDecimal("-1.5"), "-1,5");
    line.DecimalSep = '.';
    EXPECT_EQ(line.LocalizeDecimal("1,5"), "1.5");
}

TEST(Parser, CapturesTheLocaleSeparatorAtCreation)
{
    EXPECT_EQ(TGCodeLine().DecimalSep, *std::localeconv()->decimal_point);
}

TEST(Parser, AFailedParseStartsTheNextOneClean)
{
    TGCodeLine line;
    bool hasWords = false;
    EXPECT_EQ(line.Parse("G1 M3 X1 X2", hasWords), ERR_PARAM_DUPLICATE);
    EXPECT_EQ(line.Parse("Y5", hasWords), RESULT_SUCCESS);
    EXPECT_EQ(Describe(line), "G[] M[] Y=5");
}

TEST(Parser, LongLinesStayLinear)
{
    TGCodeLine line;
    bool hasWords = false;
    std::string comments;
    for (int i = 0; i < 1000000; ++i)
        comments += "(c)";
    EXPECT_EQ(line.Parse(comments + "X1", hasWords), RESULT_SUCCESS);
    std::string codes;
    for (int i = 0; i < 200000; ++i)
        codes += "G1";
    EXPECT_EQ(line.Parse(codes, hasWords), RESULT_SUCCESS);
    EXPECT_EQ(line.GCodes.Count(), 200000u);
    EXPECT_EQ(line.Parse(std::string(10 << 20, 'X'), hasWords), ERR_GCODE_NO_VALUE);
    EXPECT_EQ(line.Parse(std::string(10 << 20, '1'), hasWords), ERR_GCODELIST_EMPTY);
}

} // namespace
