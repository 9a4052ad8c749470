// A device that sends garbage, NUL bytes, endless lines or hangs up: every
// operation ends with a code or a conversion error, never a hang.
#include "ConversionError.h"
#include "ScriptedPeer.h"
#include "SendCommandLine.h"
#include "UnitVX7.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace {

using namespace std::chrono_literals;
using Step = ScriptedPeer::Step;

// Plays broken replies to the device operations over a scripted peer and checks that each run ends
// in an error code or a ConversionError. One table holds operations already bound to their
// arguments, another the bad replies, and the first test runs them in all pairings. Two more tests
// pin the line-length cap, once through whole operations and once on ReadComLine alone. The last
// test leaves the port out and feeds random text straight to the reply check and the parsers. The
// short timeout keeps runs that end in silence brief.
constexpr std::uint32_t kShortMs = 50;

// The lambdas bind sample arguments and drop any output value, so operations with different
// signatures run through one call. The endless-line test looks entries up by name, so the names it
// lists must stay in kOperations.
struct NamedOperation {
    const char* name;
    std::function<ResultCode(TPortHandle)> run;
};

// One operation per exchange shape and parser.
const NamedOperation kOperations[] = {
    {"HardStop", HardStop},
    {"SetVmax", [](TPortHandle p) { return SetVmax(p, 1000, true); }},
    {"MoveLinear", [](TPortHandle p) { return MoveLinear(p, "x1 ", true); }},
    {"MoveCircular", [](TPortHandle p) { return MoveCircular(p, 1, 2, 3, 4, 5, 0, true, true, false); }},
    {"SendCommandLine", [](TPortHandle p) { return SendCommandLine(p, "s51:N1X5"); }},
    {"GetVmax", [](TPortHandle p) { std::uint32_t v = 0; return GetVmax(p, v); }},
    {"GetStatus", [](TPortHandle p) { std::uint32_t v = 0; return GetStatus(p, v); }},
    {"GetActualPosition", [](TPortHandle p) { AxisQuad q; return GetActualPosition(p, q); }},
    {"GetActs", [](TPortHandle p) { DeviceActs a; return GetActs(p, a); }},
    {"I2cWrite", [](TPortHandle p) { return I2cWrite(p, 0x42, "0102"); }},
    {"I2cRead", [](TPortHandle p) { std::string d; return I2cRead(p, 0x42, 2, d); }},
};

struct BadReply {
    const char* name;
    Step step;
};

// The NUL reply is built with an explicit length of 5, because a plain literal would end at its
// first NUL. The hang-up reply has no carriage return, so its line never completes.
const BadReply kBadReplies[] = {
    {"garbage", {"\x01\x02garbage\xff\x80\r"}},
    {"garbage lines", {"g8\rzz\r;;;\r::\r"}},
    {"NUL bytes", {std::string("\0\0\0\0\r", 5)}},
    {"hang-up mid-reply", {"g10:12", 0ms, true}},
};

TEST(BadInput, EveryOperationEndsWithACodeOrAConversionError)
{
    for (const BadReply& bad : kBadReplies) {
        for (const NamedOperation& operation : kOperations) {
            // A fresh peer and port for each pairing keep unread bytes, such as the later lines of
            // "garbage lines", out of the next run.
            ScriptedPeer peer(std::vector<Step>{bad.step});
            PeerPort port(peer, kShortMs);
            try {
                // The exact code is left open because it depends on the reply and the operation.
                // Any exception other than ConversionError escapes the catch and fails the test.
                EXPECT_NE(operation.run(port), RESULT_SUCCESS) << bad.name << " / " << operation.name;
            } catch (const ConversionError&) {
                // A clear error as well.
            }
        }
    }
}

TEST(BadInput, AnEndlessLineStopsAtTheCapInEveryShape)
{
    // Reading a line this long takes a while, so one operation per shape.
    const std::string endless(MAX_REPLY_LINE + 100, 'A');
    // The line holds 65,636 bytes and no carriage return, so the cap of 65,536 has to end the
    // read. Silence would give ERR_COM_TIMEOUT instead.
    const std::pair<const char*, ResultCode> cases[] = {
        {"HardStop", ERR_DATA_INVALID},
        {"GetVmax", ERR_DATA_INVALID},
        {"GetActs", ERR_DATA_INVALID},
    };
    for (const auto& [name, result] : cases) {
        // The binding is copied into wanted because a C++17 lambda cannot capture a structured
        // binding. Building a std::string compares the characters, not the pointers.
        const auto& operation =
            *std::find_if(std::begin(kOperations), std::end(kOperations),
                          [wanted = name](const NamedOperation& o) { return o.name == std::string(wanted); });
        ScriptedPeer peer(std::vector<Step>{{endless}});
        PeerPort port(peer, kShortMs);
        EXPECT_EQ(operation.run(port), result) << name;
    }
}

TEST(BadInput, OneReplyLineIsCapped)
{
    {
        // The longest line still kept: the cap less one byte, plus CR.
        ScriptedPeer peer(std::vector<Step>{{std::string(MAX_REPLY_LINE - 1, 'A') + "\r"}});
        PeerPort port(peer, kShortMs);
        ASSERT_EQ(WriteComLine(port, "q"), RESULT_SUCCESS);
        std::string text;
        EXPECT_EQ(ReadComLine(port, text), RESULT_SUCCESS);
        // The carriage return counts towards the cap: 65,535 letters plus one CR make exactly
        // 65,536.
        EXPECT_EQ(text.size(), MAX_REPLY_LINE);
    }
    // One letter more makes 65,537 bytes with the CR, which is refused, and the text comes back
    // empty instead of cut short.
    ScriptedPeer peer(std::vector<Step>{{std::string(MAX_REPLY_LINE, 'A') + "\r"}});
    PeerPort port(peer, kShortMs);
    ASSERT_EQ(WriteComLine(port, "q"), RESULT_SUCCESS);
    std::string text;
    EXPECT_EQ(ReadComLine(port, text), ERR_DATA_INVALID);
    EXPECT_EQ(text, "");
}

TEST(BadInput, RandomRepliesOnlyEverThrowConversionErrors)
{
    // The seed is fixed and the standard defines this generator's output, so a failing round comes
    // back on the next run.
    std::mt19937 random(20240613);
    const std::string alphabet = "0123456789abcdefABCDEFxg:;?- \t\r\n\0\x7f\xff";
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        // Lengths run from 0 to 39, so empty replies are covered too.
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        AxisQuad quad;
        DeviceActs acts;
        // The verdict is ignored. The call stands outside the try blocks, so even a
        // ConversionError from CheckReply fails the test.
        EXPECT_NO_FATAL_FAILURE(CheckReply("g10", TrimReply(text)));
        try {
            ParseAxisQuad(TrimReply(text), quad);
        } catch (const ConversionError&) {
        }
        try {
            // ParseActs has its own try block, so it still runs when ParseAxisQuad has thrown on
            // the same text.
            ParseActs(TrimReply(text), acts);
        } catch (const ConversionError&) {
        }
    }
}

} // namespace
