// Every command word and argument form answered by the device model: acknowledgement or error word.
#include "DeviceModel.h"
#include "StrictNumber.h"
#include "UnitVX7.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {
struct ReplyCase {
    const char* Request;
    const char* Reply;
};

class ReplyGrammarTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyGrammarTest, FreshDeviceAnswers)
{
    DeviceModel model{MotionConfig{}};
    EXPECT_EQ(model.Handle(GetParam().Request, 0), GetParam().Reply) << "request '" << GetParam().Request << "'";
}

constexpr ReplyCase ControlCases[] = {
    {"d", "d:;"}, {"t", "t:;"}, {"r", "r:;"}, {"c", "c:;"}, {"f", "f:;"}, {"d:", "d:;"}, {"d x", "?:param_error;"},
};
INSTANTIATE_TEST_SUITE_P(Control, ReplyGrammarTest, ::testing::ValuesIn(ControlCases));

constexpr ReplyCase SettingCases[] = {
    {"s1: 1000", "s1:;"},
    {"s1:1000", "s1:;"},
    {"s2: 0", "s2:;"},
    {"s3: 4294967295", "s3:;"},
    {"s4: 1", "s4:;"},
    {"s1: 0", "?:param_error;"},
    {"s1: -1", "?:param_error;"},
    {"s1: 4294967296", "?:param_error;"},
    {"s1:", "?:param_error;"},
    {"s1: 10x", "?:param_error;"},
    {"s5: 1000", "s5:;"},
    {"s5:1000", "s5:;"},
    {"s6:400", "s6:;"},
    {"s7:12000", "s7:;"},
    {"s8:12000", "s8:;"},
    {"s5:0", "?:param_error;"},
    {"s40:500000", "s40:;"},
    {"s40:20000000", "s40:;"},
    {"s40:20000001", "?:param_error;"},
    {"s60: 44", "s60:;"},
    {"s60: 256", "?:param_error;"},
};
INSTANTIATE_TEST_SUITE_P(Settings, ReplyGrammarTest, ::testing::ValuesIn(SettingCases));

constexpr ReplyCase MoveCases[] = {
    {"s50: n7 x100 z-5 ", "s50:;"},
    {"s50: ", "s50:;"},
    {"s51:N12X1000Y-250", "s51:;"},
    {"s50: X-250", "s50:;"},
    {"s61: X0 Y0 Z0", "s61:;"},
    {"s61: n3 u-7 ", "s61:;"},
    {"s50: x1.5", "?:param_error;"},
    {"s50: x100 x5", "?:param_error;"},
    {"s50: q5", "?:param_error;"},
    {"s50: x", "?:param_error;"},
    {"s50: n-1 x5", "?:param_error;"},
    {"s51: x2147483648", "?:param_error;"},
    {"s51: x-2147483648", "s51:;"},
    {"s52 n4 x100 y0 i50 j0", "s52:;"},
    {"s52:N3X10000Y0I5000J0", "s52:;"},
    {"s53:N0X1000Z2000I3000J4000", "s53:;"},
    {"s54:N0X11000Y2000I6000J2000", "s54:;"},
    {"s59:N1Y10Z0I5J0", "s59:;"},
    {"s56 n1 y5 u5 i1 j0", "s56:;"},
    {"s57 n1 z5 u5 i1 j0", "s57:;"},
    {"s52:N1X10I5J0", "?:param_error;"},
    {"s52:N1X10Y0Z0I5J0", "?:param_error;"},
    {"s54:N1X10Y0J0", "?:param_error;"},
    {"s52:N1X10Y0I0J0", "?:param_error;"},
    {"s55:N1X10Y0I0J0", "?:param_error;"},
};
INSTANTIATE_TEST_SUITE_P(Moves, ReplyGrammarTest, ::testing::ValuesIn(MoveCases));

constexpr ReplyCase ReadCases[] = {
    {"g0", "g0:207;"},    {"g1", "g1:4000;"},    {"g2", "g2:400;"},
    {"g3", "g3:0;"},      {"g4", "g4:8000;"},    {"g5", "g5:8000;"},
    {"g6", "g6:0;0;0;0;"}, {"g7", "g7:0;0;0;0;"}, {"g8", "g8:0;"},
    {"g9", "g9:-1;"},     {"g10", "g10:0;-1;0;0;0;0;0;"}, {"g11", "g11:10;"},
    {"g1 5", "?:param_error;"},
};
INSTANTIATE_TEST_SUITE_P(Reads, ReplyGrammarTest, ::testing::ValuesIn(ReadCases));

constexpr ReplyCase I2cCases[] = {
    {"iw: 42020102", "iw:02;"},
    {"iw:42020102", "iw:02;"},
    {"iw: 4402AABB", "?:i2c_param_err;"}, // no slave at 0x22
    {"iw: 4302AABB", "?:i2c_param_err;"}, // read bit on a write
    {"iw: 4203AABB", "?:i2c_param_err;"}, // count and data disagree
    {"iw: 4200", "?:i2c_param_err;"},
    {"iw: 42", "?:param_error;"},
    {"iw: 4202AAB", "?:param_error;"},
    {"iw: 42ZZ", "?:param_error;"},
    {"ir: 4302", "ir:020000;"},
    {"ir: 4300", "?:i2c_param_err;"},
    {"ir: 4321", "?:i2c_param_err;"}, // 33 bytes
    {"ir: 4320", "ir:200000000000000000000000000000000000000000000000000000000000000000;"},
    {"ir: 4202", "?:i2c_param_err;"}, // write bit on a read
    {"ir: 430201", "?:param_error;"},
    {"if: 25", "if:;"},
    {"if: 50", "if:;"},
    {"if: 100", "if:;"},
    {"if: 200", "?:i2c_scl_err;"},
    {"if: 0", "?:i2c_scl_err;"},
    {"if: fast", "?:param_error;"},
};
INSTANTIATE_TEST_SUITE_P(I2c, ReplyGrammarTest, ::testing::ValuesIn(I2cCases));

constexpr ReplyCase UnknownCases[] = {
    {"x", "?:unknown_cmd;"}, {"D", "?:unknown_cmd;"}, {"s9: 1", "?:unknown_cmd;"},
    {"g12", "?:unknown_cmd;"}, {":1", "?:unknown_cmd;"}, {"s51X10", "?:unknown_cmd;"},
    {"", ""}, {"  \t", ""}, {"?:unknown_cmd;", ""},
};
INSTANTIATE_TEST_SUITE_P(Unknown, ReplyGrammarTest, ::testing::ValuesIn(UnknownCases));

bool WellFormed(const std::string& reply)
{
    static const std::set<std::string> errorWords = {"fifo_full", "unknown_cmd", "param_error",
                                                     "i2c_param_err", "i2c_scl_err", "running"};
    std::size_t colon = reply.find(':');
    if (colon == std::string::npos || colon == 0 || reply.back() != ';')
        return false;
    std::string echo = reply.substr(0, colon);
    std::string payload = reply.substr(colon + 1, reply.size() - colon - 2);
    if (echo == "?")
        return errorWords.count(payload) == 1;
    return echo.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string::npos &&
           payload.find_first_not_of("0123456789ABCDEF;-") == std::string::npos;
}

// Garbled requests built from real words and field characters: every one gets a well-formed
// reply and the device stays readable.
TEST(RandomRequestTest, EveryRequestGetsAWellFormedReply)
{
    const char* words[] = {"s1", "s5", "s40", "s50", "s51", "s52", "s58", "s60", "s61", "g6", "g10",
                           "iw", "ir", "if", "d", "t", "r", "c", "f", "q"};
    const std::string tails = "nxyzuijNXYZUIJ0123456789-+: ;\t.ABCDEF";
    std::mt19937 random(7);
    DeviceModel model{MotionConfig{8, {}, {}}};
    double time = 0;
    for (int i = 0; i < 20000; ++i, time += 0.001) {
        std::string request = words[random() % std::size(words)];
        for (std::size_t n = random() % 24; n > 0; --n)
            request += tails[random() % tails.size()];
        std::string reply = model.Handle(request, time);
        ASSERT_TRUE(WellFormed(reply)) << "'" << request << "' -> '" << reply << "'";
    }
    model.Handle("d", time);
    std::string acts = model.Handle("g10", time + 1);
    EXPECT_TRUE(WellFormed(acts)) << acts;
    EXPECT_EQ(std::count(acts.begin(), acts.end(), ';'), 7) << acts;
}

// The status record and the velocity read go through the device link's own parsers at every speed
// the settings allow: a velocity above 2^31 - 1 travels as the signed number of the same bits.
TEST(VelocityReplyTest, DeviceLinkReadsTheVelocityAtAnySpeed)
{
    const std::uint32_t speeds[] = {5000, 2147483647u, 2147483648u, 4294967295u};
    for (const std::uint32_t speed : speeds) {
        DeviceModel model{MotionConfig{}};
        // No ramps: the move runs at Vmax from its start.
        const std::string settings[] = {"s1: " + std::to_string(speed), "s3: 0", "s4: 0"};
        for (const std::string& request : settings)
            ASSERT_EQ(model.Handle(request, 0).substr(0, 3), request.substr(0, 2) + ":") << request;
        ASSERT_EQ(model.Handle("s51:N1X2000000000", 0), "s51:;");

        const std::string acts = model.Handle("g10", 0.1);
        DeviceActs record;
        ResultCode parsed = ERR_DATA_INVALID;
        EXPECT_NO_THROW(parsed = ParseActs(acts.substr(4), record)) << acts;
        EXPECT_EQ(parsed, RESULT_SUCCESS) << acts;
        EXPECT_EQ(record.Velocity, speed) << acts;
        const std::string vact = model.Handle("g3", 0.1);
        EXPECT_EQ(ReplyNumberLow32(vact.substr(3, vact.size() - 4), false), speed) << vact;
    }
}
} // namespace
