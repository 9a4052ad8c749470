// Run state names of the live display, including the unnamed codes.
#include "RunStateText.h"

#include <gtest/gtest.h>

TEST(RunStateText, NamesEveryCode)
{
    const struct {
        unsigned code;
        const char* text;
    } cases[] = {{0, "STOPPED"},       {1, "ACCELERATION"},  {2, "CONSTANT VELOCITY"}, {3, "DECELERATION"},
                 {4, "RUN_TO_STOP"},   {5, "SOFT_STOPPING"}, {6, "HARD_STOPPING"},     {7, "STOPPING"},
                 {8, ""},              {9, ""},              {15, ""}};
    for (const auto& entry : cases)
        EXPECT_EQ(RunStateText(entry.code), entry.text) << entry.code;
}
