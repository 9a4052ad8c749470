// G-code files always use "."; a converter created under a "," locale must
// translate them exactly as one created under ".".
#include "uVX7Converter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

const char* const Job[] = {
    "G17 G21 G40 G90 G91.1", "F600.5", "G1 X10.25 Y-2.5", "G2 X20.5 Y-3.5 I5.125 J-.5", "G4 P0.25",
    "G91 G1 X.001 Z-1.0005", "G20 F12.5", "G1 X1.5",
};

// Every device line of the job, or the first fault, in one text.
std::string Translate()
{
    TGCodeConverter converter;
    converter.Param.SetUnitsPerStep(0.001);
    std::string text;
    for (std::uint32_t i = 0; i < std::size(Job); ++i) {
        const ResultCode result = converter.ConvertLine(Job[i], i);
        if (result != RESULT_SUCCESS)
            return text + "fault " + ResultCodeText(result);
        for (std::size_t k = 0; k < converter.Output.Count(); ++k)
            text += std::string(converter.Output.Line(k)) + "\n";
    }
    return text;
}

class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
            GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(CommaLocale, TranslatesLikeThePointLocale)
{
    const std::string comma = Translate();
    std::setlocale(LC_ALL, "C");
    const std::string point = Translate();
    EXPECT_EQ(comma, point);
    EXPECT_EQ(point.find("fault"), std::string::npos) << point;
    EXPECT_NE(point.find("s51:N2X10250Y-2500\n"), std::string::npos) << point;
}

TEST_F(CommaLocale, StoresValuesWithTheLocaleSeparator)
{
    TGCodeLine line;
    EXPECT_EQ(line.DecimalSep, ',');
    bool hasWords = false;
    ASSERT_EQ(line.Parse("g1x10y-2.5 z.5", hasWords), RESULT_SUCCESS);
    ASSERT_EQ(line.Params.Count(), 3u);
    EXPECT_EQ(line.Params.Object(1)->Value, "-2,5");
    EXPECT_EQ(line.Params.Object(2)->Value, "0,5");
    double value = 0;
    EXPECT_EQ(line.ReadParam('Y', value, true), TParamRead::Read);
    EXPECT_EQ(value, -2.5);
}

} // namespace
