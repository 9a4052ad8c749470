#include "DeviceLineNumber.h"

#include <gtest/gtest.h>

TEST(DeviceLineNumber, ReadsTheNumberAfterTheCommandWord)
{
    const struct {
        const char* command;
        std::optional<std::uint32_t> number;
    } cases[] = {
        {"s51:N12X200", 12u},
        {"s50:n7x100", 7u},
        {"s52:N4294967295X1Y1I0J1", 4294967295u},
        {"s40:2000000", std::nullopt},
        {"s5:400", std::nullopt},
        {"s51:NX200", std::nullopt},
        {"s51:N", std::nullopt},
        {"s51:N4294967296X1", std::nullopt},
        {"s51", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceLineNumber(c.command), c.number) << c.command;
}
