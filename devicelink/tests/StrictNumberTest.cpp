// Strict conversions of reply fields and typed values.
#include "ConversionError.h"
#include "StrictNumber.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(StrictNumber, DecimalInt32AcceptsWholeNumbersInRange)
{
    const std::pair<const char*, std::int32_t> cases[] = {
        {"0", 0}, {"17", 17}, {"-250", -250}, {"+5", 5}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(StrictDecimalInt32(text), value) << text;
}

TEST(StrictNumber, DecimalInt32RefusesWithTheMessage)
{
    const char* cases[] = {"", "x", "1x", "12a", " 1", "1 ", "--1", "+-1", "-", "2147483648",
                           "-2147483649", "1.5", "0x10", "99999999999999999999999"};
    for (const char* text : cases) {
        try {
            StrictDecimalInt32(text);
            ADD_FAILURE() << "converted '" << text << "'";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(StrictNumber, HexUInt32TakesOneToEightDigits)
{
    EXPECT_EQ(StrictHexUInt32("1205"), 0x1205u);
    EXPECT_EQ(StrictHexUInt32("ffffFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(StrictHexUInt32("00000001"), 1u);
    for (const char* text : {"", "123456789", "000000001", "-1", "+1", "g", "0x1", "$1"})
        EXPECT_THROW(StrictHexUInt32(text), ConversionError) << text;
}

TEST(StrictNumber, ReplyNumbersKeepTheLow32BitsOfA64BitValue)
{
    struct Case {
        const char* text;
        bool hex;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"1000", false, 1000u},
        {"-1", false, 0xFFFFFFFFu},
        {"+7", false, 7u},
        {"4294967296", false, 0u},
        {"4294967297", false, 1u},
        {"9223372036854775807", false, 0xFFFFFFFFu},
        {"-9223372036854775808", false, 0u},
        {"9223372036854775808", false, std::nullopt},
        {"12a", false, std::nullopt},
        {"", false, std::nullopt},
        {"-", false, std::nullopt},
        {"1A05", true, 0x1A05u},
        {"1a05", true, 0x1A05u},
        {"123456789", true, 0x23456789u},
        {"FFFFFFFFFFFFFFFF", true, 0xFFFFFFFFu},
        {"1FFFFFFFFFFFFFFFF", true, std::nullopt},
        {"0x10", true, std::nullopt},
        {"G1", true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplyNumberLow32(c.text, c.hex), c.value) << c.text;
}

} // namespace
