// The multi-value payload parsers: fields, partial stores and conversion
// errors, as tables.
#include "ConversionError.h"
#include "UnitVX7.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs ParseAxisQuad and ParseActs directly on payload texts, without a port. Both take fields
// from left to right and store each one as soon as it converts. A missing field returns
// ERR_DATA_INVALID and a field that does not convert throws ConversionError; either way the fields
// stored before it stay. The tests therefore start from known fill values and check the outputs
// after failures too.
struct QuadCase {
    const char* payload;
    ResultCode result;
    AxisQuad quad; // what the outputs hold afterwards, from all 9
};

// No payload in these tables stores a 9 in a quad, so a 9 found afterwards means that the field
// was not written.
constexpr AxisQuad kNines{9, 9, 9, 9};

TEST(PayloadParsers, AxisQuadCases)
{
    // A field counts only once its semicolon is found: "1;2;3;4" stores three values and fails.
    // Parsing stops after the fourth, so "junk" behind it does no harm. The lowest int is written
    // as -2147483647 - 1 because 2147483648 by itself does not fit an int.
    const QuadCase cases[] = {
        {"100;200;300;400;", RESULT_SUCCESS, {100, 200, 300, 400}},
        {"-1; 2 ;3;-2147483648;", RESULT_SUCCESS, {-1, 2, 3, -2147483647 - 1}},
        {"1;2;3;4;5;", RESULT_SUCCESS, {1, 2, 3, 4}},
        {"1;2;3;4;junk", RESULT_SUCCESS, {1, 2, 3, 4}},
        {"1;2;3;", ERR_DATA_INVALID, {1, 2, 3, 9}},
        {"1;2;3;4", ERR_DATA_INVALID, {1, 2, 3, 9}},
        {"1", ERR_DATA_INVALID, kNines},
        {"", ERR_DATA_INVALID, kNines},
    };
    for (const QuadCase& c : cases) {
        AxisQuad quad = kNines;
        EXPECT_EQ(ParseAxisQuad(c.payload, quad), c.result) << c.payload;
        EXPECT_EQ(quad.X, c.quad.X) << c.payload;
        EXPECT_EQ(quad.Y, c.quad.Y) << c.payload;
        EXPECT_EQ(quad.Z, c.quad.Z) << c.payload;
        EXPECT_EQ(quad.U, c.quad.U) << c.payload;
    }
}

struct ThrowCase {
    const char* payload;
    const char* message;
};

TEST(PayloadParsers, AxisQuadFieldsThatDoNotConvertThrow)
{
    // Blanks are trimmed before converting, so " 2x " is reported as '2x'. An empty field still
    // has its semicolon and throws, unlike a missing one. 2147483648 is one more than a signed
    // 32-bit value can hold.
    const ThrowCase cases[] = {
        {"1;x;3;4;", "'x' is not a valid integer value"},
        {"1; 2x ;3;4;", "'2x' is not a valid integer value"},
        {";2;3;4;", "'' is not a valid integer value"},
        {"1;2;3;2147483648;", "'2147483648' is not a valid integer value"},
    };
    for (const ThrowCase& c : cases) {
        AxisQuad quad = kNines;
        try {
            ParseAxisQuad(c.payload, quad);
            ADD_FAILURE() << c.payload;
        } catch (const ConversionError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // Fields before the bad one are already stored.
    AxisQuad quad = kNines;
    EXPECT_THROW(ParseAxisQuad("5;6;x;4;", quad), ConversionError);
    EXPECT_EQ(quad.X, 5);
    EXPECT_EQ(quad.Y, 6);
    EXPECT_EQ(quad.Z, 9);
}

// Gives the fields a 7, which differs from each value that the example payload stores, so fields
// left alone can be told from fields written.
DeviceActs Filled()
{
    DeviceActs acts;
    acts.ErrorBit = acts.FifoEnabled = acts.DelayBit = 7;
    acts.RunState = acts.Switches = acts.FlagBits = 7;
    acts.PosX = acts.PosY = acts.PosZ = acts.PosU = acts.CurrentLine = 7;
    acts.Velocity = 7;
    return acts;
}

TEST(PayloadParsers, ActsOfTheExample)
{
    DeviceActs acts = Filled();
    // The order is status word, line, X, Y, Z, U, velocity. The status word is read as hexadecimal
    // and the others as decimal: 1205 is 0x1205, but 17 is seventeen.
    ASSERT_EQ(ParseActs("1205;17;1000;-250;0;0;800;", acts), RESULT_SUCCESS);
    EXPECT_EQ(acts.RunState, 2);
    EXPECT_EQ(acts.FifoEnabled, 1);
    EXPECT_EQ(acts.ErrorBit, 0);
    EXPECT_EQ(acts.DelayBit, 0);
    EXPECT_EQ(acts.Switches, 0x05); // RX and RZ
    EXPECT_EQ(acts.FlagBits, 0);
    EXPECT_EQ(acts.CurrentLine, 17);
    EXPECT_EQ(acts.PosX, 1000);
    EXPECT_EQ(acts.PosY, -250);
    EXPECT_EQ(acts.PosZ, 0);
    EXPECT_EQ(acts.PosU, 0);
    EXPECT_EQ(acts.Velocity, 800u);
}

TEST(PayloadParsers, ActsStoreFieldsUntilOneIsMissing)
{
    // Fields found before the missing ';' stay stored; the rest keep 7.
    struct Case {
        const char* payload;
        ResultCode result;
        int storedFields;
    };
    // storedFields counts payload fields, so the status word is one although it fills several
    // members. Without its last semicolon "800" is not a field, which leaves six stored and the
    // velocity at 7.
    const Case cases[] = {
        {"1205;17;1000;-250;0;0;800;", RESULT_SUCCESS, 7},
        {"1205;17;1000;-250;0;0;800;99;x", RESULT_SUCCESS, 7},
        {"1205;17;1000;-250;0;0;", ERR_DATA_INVALID, 6},
        {"1205;17;1000;-250;0;0;800", ERR_DATA_INVALID, 6},
        {"1205;17;", ERR_DATA_INVALID, 2},
        {"1205;", ERR_DATA_INVALID, 1},
        {"1205", ERR_DATA_INVALID, 0},
        {"", ERR_DATA_INVALID, 0},
    };
    for (const Case& c : cases) {
        DeviceActs acts = Filled();
        EXPECT_EQ(ParseActs(c.payload, acts), c.result) << c.payload;
        // Each check has the position of its field as threshold: with two fields stored,
        // CurrentLine is 17 while PosX is still 7.
        EXPECT_EQ(acts.RunState, c.storedFields >= 1 ? 2 : 7) << c.payload;
        EXPECT_EQ(acts.CurrentLine, c.storedFields >= 2 ? 17 : 7) << c.payload;
        EXPECT_EQ(acts.PosX, c.storedFields >= 3 ? 1000 : 7) << c.payload;
        EXPECT_EQ(acts.PosU, c.storedFields >= 6 ? 0 : 7) << c.payload;
        EXPECT_EQ(acts.Velocity, c.storedFields >= 7 ? 800u : 7u) << c.payload;
    }
}

TEST(PayloadParsers, ActsVelocityIsShownUnsigned)
{
    DeviceActs acts;
    // The velocity is converted as a signed number and then kept unsigned, so -1 becomes
    // 0xFFFFFFFF, while the same text stays -1 in CurrentLine.
    ASSERT_EQ(ParseActs("0;-1;0;0;0;0;-1;", acts), RESULT_SUCCESS);
    EXPECT_EQ(acts.Velocity, 0xFFFFFFFFu);
    EXPECT_EQ(acts.CurrentLine, -1);
}

TEST(PayloadParsers, ActsFieldsThatDoNotConvertThrow)
{
    // The status word fails on a ninth digit or a character that is not hexadecimal, such as G.
    // The decimal fields take no fraction, and 4294967295 is out of range even for the velocity,
    // because the conversion is signed.
    const ThrowCase cases[] = {
        {"123456789;17;0;0;0;0;0;", "'123456789' is not a valid integer value"},
        {"12G5;17;0;0;0;0;0;", "'12G5' is not a valid integer value"},
        {";17;0;0;0;0;0;", "'' is not a valid integer value"},
        {"1205;1.5;0;0;0;0;0;", "'1.5' is not a valid integer value"},
        {"1205;17;0;0;0;0;4294967295;", "'4294967295' is not a valid integer value"},
    };
    for (const ThrowCase& c : cases) {
        DeviceActs acts;
        try {
            ParseActs(c.payload, acts);
            ADD_FAILURE() << c.payload;
        } catch (const ConversionError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // Eight hex digits are the most, whatever their value.
    DeviceActs acts;
    EXPECT_EQ(ParseActs("FFFFFFFF;0;0;0;0;0;0;", acts), RESULT_SUCCESS);
    // The top byte of the word, here FF, ends up in FlagBits.
    EXPECT_EQ(acts.FlagBits, 0xFF);
}

} // namespace
