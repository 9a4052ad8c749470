// Strict number texts: what converts, what does not, and the written form.
#include "DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct FloatCase {
    const char* Text;
    char Sep;
    bool Converts;
    double Value;
};

class TextToFloatCases : public ::testing::TestWithParam<FloatCase> {};

TEST_P(TextToFloatCases, ConvertsOnlyWholeNumbers)
{
    const FloatCase& c = GetParam();
    double value = -12345;
    EXPECT_EQ(TextToFloat(c.Text, c.Sep, value), c.Converts) << c.Text;
    EXPECT_EQ(value, c.Converts ? c.Value : -12345) << c.Text;
}

const FloatCase FloatCases[] = {
    {"10", '.', true, 10},
    {"-2.5", '.', true, -2.5},
    {"+5", '.', true, 5},
    {"0.5", '.', true, 0.5},
    {"-.5", '.', true, -0.5},
    {"5.", '.', true, 5},
    {"0.001", '.', true, 0.001},
    {"1E-5", '.', true, 1e-5},
    {"3.93700787401575E-5", '.', true, 3.93700787401575e-5},
    {"1e+3", '.', true, 1000},
    {"0,001", ',', true, 0.001},
    {"-1,5", ',', true, -1.5},
    {"12345678.123456789", '.', true, 12345678.123456789},
    {"0.1", '.', true, 0.1},
    {"9007199254740993", '.', true, 9007199254740992.0},
    {"1.5", ',', false, 0},
    {"1,5", '.', false, 0},
    {"", '.', false, 0},
    {"-", '.', false, 0},
    {"+", '.', false, 0},
    {".", '.', false, 0},
    {"-.", '.', false, 0},
    {"+-5", '.', false, 0},
    {"--5", '.', false, 0},
    {"1.2.3", '.', false, 0},
    {" 1", '.', false, 0},
    {"1 ", '.', false, 0},
    {"1e", '.', false, 0},
    {"1e+", '.', false, 0},
    {"e5", '.', false, 0},
    {"inf", '.', false, 0},
    {"nan", '.', false, 0},
    {"0x10", '.', false, 0},
    {"1e400", '.', false, 0},
};
INSTANTIATE_TEST_SUITE_P(Texts, TextToFloatCases, ::testing::ValuesIn(FloatCases));

TEST(DecimalText, HugeDigitStringsFailAndTinyOnesReadAsZero)
{
    double value = 1;
    EXPECT_FALSE(TextToFloat(std::string(400, '9'), '.', value));
    EXPECT_TRUE(TextToFloat("0." + std::string(400, '0') + "1", '.', value));
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(TextToFloat("1e-400", '.', value));
    EXPECT_EQ(value, 0.0);
}

TEST(DecimalText, ShortFormMatchesTheGeneralConversion)
{
    // Every three-decimal value of a realistic range, both signs: the fast
    // path must give the very same double as strtod.
    for (int i = -300000; i <= 300000; i += 7) {
        char text[32];
        std::snprintf(text, sizeof text, "%d.%03d", i / 1000, std::abs(i % 1000));
        if (i < 0 && i > -1000)
            std::snprintf(text, sizeof text, "-0.%03d", -i);
        double value = 0;
        ASSERT_TRUE(TextToFloat(text, '.', value)) << text;
        ASSERT_EQ(value, std::strtod(text, nullptr)) << text;
    }
}

TEST(DecimalText, FloatToTextWritesShortestGeneralForm)
{
    EXPECT_EQ(FloatToText(0.001, '.'), "0.001");
    EXPECT_EQ(FloatToText(0.001, ','), "0,001");
    EXPECT_EQ(FloatToText(1.0, '.'), "1");
    EXPECT_EQ(FloatToText(1e-5, '.'), "1E-5");
    EXPECT_EQ(FloatToText(0.001 / 25.4, ','), "3,93700787401575E-5");
    EXPECT_EQ(FloatToText(0.0001, '.'), "0.0001");
    EXPECT_EQ(FloatToText(1e20, '.'), "1E20");
    EXPECT_EQ(FloatToText(-2.5, '.'), "-2.5");
    double back = 0;
    ASSERT_TRUE(TextToFloat(FloatToText(0.001 / 25.4, ','), ',', back));
    EXPECT_NEAR(back, 0.001 / 25.4, 1e-19);
}

} // namespace
