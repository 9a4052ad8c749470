// How reply lines are trimmed and judged, as pure functions.
#include "UnitVX7.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(ReplyCheck, TrimRemovesBytesUpTo32AtBothEnds)
{
    EXPECT_EQ(TrimReply(" \t d:;\r\n"), "d:;");
    EXPECT_EQ(TrimReply("\0\x01 x y \x1f\x20"s), "x y");
    EXPECT_EQ(TrimReply("\r"), "");
    EXPECT_EQ(TrimReply(""), "");
    // 127 and 8-bit bytes are not blanks.
    EXPECT_EQ(TrimReply("\x7f" "a\xff"), "\x7f" "a\xff");
}

TEST(ReplyCheck, ErrorWordsAreComparedExactly)
{
    const std::pair<const char*, ResultCode> cases[] = {
        {"fifo_full", ERR_FIFO_FULL},
        {"unknown_cmd", ERR_UNKNOWN_CMD},
        {"param_error", ERR_PARAM_INVALID},
        {"i2c_param_err", ERR_I2C_PARAM},
        {"i2c_scl_err", ERR_I2C_SCL},
        {"running", ERR_SE_RUNNING},
        {"", ERR_REPLY_UNKNOWN},
        {"busy", ERR_REPLY_UNKNOWN},
        {"FIFO_FULL", ERR_REPLY_UNKNOWN},
        {" fifo_full", ERR_REPLY_UNKNOWN},
        {"fifo_full ", ERR_REPLY_UNKNOWN},
    };
    for (const auto& [word, code] : cases)
        EXPECT_EQ(ErrorWordToCode(word), code) << word;
}

TEST(ReplyCheck, RepliesToTheCommandD)
{
    const std::pair<const char*, ResultCode> cases[] = {
        {"d:;", RESULT_SUCCESS},
        {"x:y;", RESULT_SUCCESS},          // a foreign echo acknowledges too
        {"d:anything;more", RESULT_SUCCESS},
        {"?:fifo_full;", ERR_FIFO_FULL},
        {"?:running;", ERR_SE_RUNNING},
        {"?:unknown_cmd;", ERR_UNKNOWN_CMD},
        {"?:param_error;", ERR_PARAM_INVALID},
        {"?:i2c_param_err;", ERR_I2C_PARAM},
        {"?:i2c_scl_err;", ERR_I2C_SCL},
        {"?:busy;", ERR_REPLY_UNKNOWN},
        {"?:;", ERR_REPLY_UNKNOWN},
        {"?;:fifo_full", RESULT_SUCCESS},    // the echo is "?;"
        {"?:fifo_full;x;", ERR_FIFO_FULL},   // the first ';' ends the word
        {"? :fifo_full;", RESULT_SUCCESS},   // the echo "? " is not "?"
        {"?: fifo_full;", ERR_REPLY_UNKNOWN}, // the word is not trimmed
        {"d:", ERR_DATA_INVALID},
        {"d;", ERR_DATA_INVALID},
        {"garbage", ERR_DATA_INVALID},
        {"", ERR_COM_READ},
    };
    for (const auto& [reply, code] : cases)
        EXPECT_EQ(CheckReply("d", reply), code) << reply;
}

TEST(ReplyCheck, EmptyExpectedEchoAcceptsAnyAcknowledgement)
{
    EXPECT_EQ(CheckReply("", ":;"), RESULT_SUCCESS);
    EXPECT_EQ(CheckReply("", "s50:;"), RESULT_SUCCESS);
    EXPECT_EQ(CheckReply("", "?:fifo_full;"), ERR_FIFO_FULL);
}

TEST(ReplyCheck, RequestsWithControlBytesAreUnsafe)
{
    EXPECT_TRUE(RequestTextIsSafe("s50: n7 x100 z-5 "));
    EXPECT_TRUE(RequestTextIsSafe(""));
    EXPECT_TRUE(RequestTextIsSafe("\x7f\xe4"));
    EXPECT_FALSE(RequestTextIsSafe("s50: x1\rd"));
    EXPECT_FALSE(RequestTextIsSafe("s50: x1\n"));
    EXPECT_FALSE(RequestTextIsSafe("a\tb"));
    EXPECT_FALSE(RequestTextIsSafe("x\0y"s));
    EXPECT_FALSE(RequestTextIsSafe("\x1f"));
}

} // namespace
