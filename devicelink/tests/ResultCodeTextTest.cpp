// Display texts of result codes: every named code, the unnamed own codes,
// system errors and the last-error stand-in.
#include "UnitErrorCode.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

struct CodeText {
    ResultCode code;
    const char* text;
};

const CodeText kCodeTexts[] = {
    {0x00000000, "SUCCESS (0x00000000)"},
    {0x20010001, "ERR_COM_READ (0x20010001)"},
    {0x20010002, "ERR_COM_WRITE (0x20010002)"},
    {0x20010003, "ERR_COM_TIMEOUT (0x20010003)"},
    {0x20010004, "ERR_NUM_BYTE_WRITTEN (0x20010004)"},
    {0x20010005, "ERR_DATA_INVALID (0x20010005)"},
    {0x20020001, "ERR_FIFO_FULL (0x20020001)"},
    {0x20020002, "ERR_PARAM_INVALID (0x20020002)"},
    {0x20020003, "ERR_I2C_PARAM (0x20020003)"},
    {0x20020004, "ERR_I2C_SCL (0x20020004)"},
    {0x20020005, "ERR_UNKNOWN (0x20020005)"}, // ERR_I2C_LENGTH has no name
    {0x20020006, "ERR_I2C_WRITE (0x20020006)"},
    {0x20020007, "ERR_I2C_READ (0x20020007)"},
    {0x20020008, "ERR_SE_RUNNING (0x20020008)"},
    {0x20020009, "ERR_UNKNOWN_CMD (0x20020009)"},
    {0x200000FF, "ERR_UNKNOWN (0x200000FF)"}, // ERR_REPLY_UNKNOWN has no name
    {0x20030001, "ERR_GCODE_NOT_FOUND (0x20030001)"},
    {0x20030002, "ERR_LINE_EMPTY (0x20030002)"},
    {0x20030003, "ERR_UNKNOWN_GCODE (0x20030003)"},
    {0x20030004, "ERR_BAD_FORMAT (0x20030004)"},
    {0x20030005, "ERR_GCODE_NO_VALUE (0x20030005)"},
    {0x20030006, "ERR_PARAM_DUPLICATE (0x20030006)"},
    {0x20030007, "ERR_MULTI_GCODE (0x20030007)"},
    {0x20030008, "ERR_MISSING_PARAM (0x20030008)"},
    {0x20030009, "ERR_BAD_NUMBER (0x20030009)"},
    {0x2003000A, "ERR_GCODE_NOT_SUPPORTED (0x2003000A)"},
    {0x2003000B, "ERR_NIL_GCODELINE_OBJECT (0x2003000B)"},
    {0x2003000C, "ERR_GCODELINE_OBJECT_EMPTY (0x2003000C)"},
    {0x2003000D, "ERR_GCODELIST_EMPTY (0x2003000D)"},
    // Own codes outside the table.
    {0x20000000, "ERR_UNKNOWN (0x20000000)"},
    {0x2003000E, "ERR_UNKNOWN (0x2003000E)"},
    {0x20010000, "ERR_UNKNOWN (0x20010000)"},
    {0xFFFFFFFE, "ERR_UNKNOWN (0xFFFFFFFE)"},
};

TEST(ResultCodeText, EveryOwnCodeByTheTable)
{
    for (const CodeText& entry : kCodeTexts)
        EXPECT_EQ(ResultCodeText(entry.code), entry.text) << std::hex << entry.code;
}

TEST(ResultCodeText, ConstantsCarryTheirValues)
{
    EXPECT_EQ(ERR_I2C_LENGTH, 0x20020005u);
    EXPECT_EQ(ERR_REPLY_UNKNOWN, 0x200000FFu);
    EXPECT_EQ(ResultCodeText(ERR_COM_TIMEOUT), "ERR_COM_TIMEOUT (0x20010003)");
}

TEST(ResultCodeText, SystemErrorsShowTheSystemText)
{
    EXPECT_EQ(ResultCodeText(ENOENT), std::string(std::strerror(ENOENT)) + " (0x00000002)");
    EXPECT_EQ(ResultCodeText(EIO), std::string(std::strerror(EIO)) + " (0x00000005)");
    EXPECT_EQ(SystemErrorText(ENOENT), std::strerror(ENOENT));
}

TEST(ResultCodeText, SystemNumberWithoutTextLeavesOnlyTheNumber)
{
    EXPECT_EQ(SystemErrorText(0x10000000), "");
    EXPECT_EQ(ResultCodeText(0x10000000), " (0x10000000)");
    EXPECT_EQ(ResultCodeText(0x1FFFFFFF), " (0x1FFFFFFF)");
}

TEST(ResultCodeText, AllOnesReadsTheThreadsErrno)
{
    errno = ENOENT;
    EXPECT_EQ(ResultCodeText(LAST_SYSTEM_ERROR), std::string(std::strerror(ENOENT)) + " (0x00000002)");
    // The test for success comes before the substitution: errno 0 prints
    // the system's text for 0, not SUCCESS.
    errno = 0;
    const std::string text = ResultCodeText(LAST_SYSTEM_ERROR);
    EXPECT_EQ(text, std::string(std::strerror(0)) + " (0x00000000)");
    EXPECT_NE(text, "SUCCESS (0x00000000)");
}

} // namespace
