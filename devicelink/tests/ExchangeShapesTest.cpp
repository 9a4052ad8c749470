// The exchange shapes against a scripted device: bytes out, how replies
// are judged, late replies and silence.
#include "ScriptedPeer.h"
#include "SendCommandLine.h"
#include "UnitVX7.h"

#include <gtest/gtest.h>

#include <thread>
#include <tuple>

namespace {

using namespace std::chrono_literals;
using Step = ScriptedPeer::Step;

// Pins down how each kind of exchange treats the line: the exact bytes sent, the result code for
// each reply and what happens to the output variable. Most tests build a new ScriptedPeer and
// PeerPort per case, so a late or unread reply cannot spill into the next one. Commands and text
// queries judge the first line they get, while ReadNumber skips lines until one echoes its word.
// This timeout is short because the silent cases wait it out in full.
constexpr std::uint32_t kShortMs = 60;

struct AckCase {
    const char* name;
    std::vector<Step> script;
    ResultCode result;
};

TEST(ExchangeShapes, SimpleCommandJudgesEachReply)
{
    // Blanks around the line are trimmed first, so a line of blanks counts as an empty read. Only
    // a line starting exactly with "?:" is an error reply, which is why "? :fifo_full;" passes as
    // an echo, and the error word must match exactly, blanks included. Other lines need just a
    // closing semicolon, whatever word they echo. Without a CR the line never completes and the
    // read times out, as it does when the reply comes 150 ms into a 60 ms wait.
    const AckCase cases[] = {
        {"matching echo", {{Line("d:;")}}, RESULT_SUCCESS},
        {"foreign echo", {{Line("x:y;")}}, RESULT_SUCCESS},
        {"padded reply", {{Line(" \t d:; \n")}}, RESULT_SUCCESS},
        {"fifo full", {{Line("?:fifo_full;")}}, ERR_FIFO_FULL},
        {"running", {{Line("?:running;")}}, ERR_SE_RUNNING},
        {"unknown word", {{Line("?:busy;")}}, ERR_REPLY_UNKNOWN},
        {"empty word", {{Line("?:;")}}, ERR_REPLY_UNKNOWN},
        {"echo with blank", {{Line("? :fifo_full;")}}, RESULT_SUCCESS},
        {"word with blank", {{Line("?: fifo_full;")}}, ERR_REPLY_UNKNOWN},
        {"no semicolon", {{Line("d:")}}, ERR_DATA_INVALID},
        {"lone CR", {{Line("")}}, ERR_COM_READ},
        {"only blanks", {{Line(" \n\t")}}, ERR_COM_READ},
        {"silence", {{""}}, ERR_COM_TIMEOUT},
        {"no CR", {{"d:;"}}, ERR_COM_TIMEOUT},
        {"too late", {{Line("d:;"), 150ms}}, ERR_COM_TIMEOUT},
    };
    for (const AckCase& c : cases) {
        ScriptedPeer peer(c.script);
        PeerPort port(peer, kShortMs);
        EXPECT_EQ(SendSimpleCommand(port, "d"), c.result) << c.name;
        EXPECT_EQ(peer.Received(), "d\r") << c.name;
    }
}

TEST(ExchangeShapes, ValueCommandWritesTheValueUnsigned)
{
    // The largest value must go out as 4294967295 and not as -1.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {1000, "s1: 1000\r"}, {0, "s1: 0\r"}, {0xFFFFFFFF, "s1: 4294967295\r"}};
    for (const auto& [value, bytes] : cases) {
        ScriptedPeer peer(std::vector<Step>{{Line("s1:;")}});
        PeerPort port(peer, kShortMs);
        EXPECT_EQ(SendValueCommand(port, "s1", value), RESULT_SUCCESS);
        EXPECT_EQ(peer.Received(), bytes);
    }
}

TEST(ExchangeShapes, ValueCommandPassesRefusals)
{
    ScriptedPeer peer(std::vector<Step>{{Line("?:param_error;")}});
    PeerPort port(peer, kShortMs);
    // The request is well formed and is sent; the code comes from the peer's "param_error".
    // Requests refused before sending return the same code, so the code alone does not tell the
    // two apart.
    EXPECT_EQ(SendValueCommand(port, "s1", static_cast<std::uint32_t>(-1)), ERR_PARAM_INVALID);
}

// One ReadNumber call: the word asked for, what the peer answers, and the result with the output
// afterwards. An expected 99 means that the failed read left the caller's variable alone.
struct NumberCase {
    const char* word;
    std::vector<Step> script;
    ResultCode result;
    std::uint32_t value; // expected; 99 is the value before the read
};

TEST(ExchangeShapes, ReadNumberCases)
{
    // The word decides the base: "10" is 0x10 for g0 but 10 for g1, and g8 is hexadecimal too,
    // without a 0x prefix. Decimal values wrap at 32 bits, so 4294967297 becomes 1 and -1 becomes
    // 0xFFFFFFFF. The split literals keep "\0" from swallowing the digits after it as an octal
    // escape, and the explicit length 7 keeps the text from ending at the NUL.
    const NumberCase cases[] = {
        {"g1", {{Line("g1: 1000 ;")}}, RESULT_SUCCESS, 1000},
        {"g1", {{Line("  g1 :7;")}}, RESULT_SUCCESS, 7},
        {"g8", {{Line("g8:1A05;")}}, RESULT_SUCCESS, 0x1A05},
        {"g0", {{Line("g0:0103;")}}, RESULT_SUCCESS, 0x0103},
        {"g0", {{Line("g0:10;")}}, RESULT_SUCCESS, 0x10},
        {"g1", {{Line("g1:10;")}}, RESULT_SUCCESS, 10},
        {"g1", {{Line("g1:-1;")}}, RESULT_SUCCESS, 0xFFFFFFFF},
        {"g1", {{Line("g1:4294967297;")}}, RESULT_SUCCESS, 1},
        {"g1", {{Line("g1:12a;")}}, ERR_DATA_INVALID, 99},
        {"g1", {{Line("g1:1000")}}, ERR_DATA_INVALID, 99},
        {"g1", {{Line("g1:;")}}, ERR_DATA_INVALID, 99},
        {"g8", {{Line("g8:0x10;")}}, ERR_DATA_INVALID, 99},
        {"g1", {{Line(std::string("g1:5\0" "0;", 7))}}, ERR_DATA_INVALID, 99},
        {"g1", {{Line(std::string("g1:\0" "50;", 7))}}, RESULT_SUCCESS, 50}, // NUL is trimmed
        // Lines that do not echo the word are skipped.
        {"g1", {{Line("g3:5;") + Line("g1:7;")}}, RESULT_SUCCESS, 7},
        {"g1", {{Line("d:;") + Line("g1") + Line("?:fifo_full;") + Line("g1:8;")}}, RESULT_SUCCESS, 8},
        // An error reply never echoes the word: the read runs into silence.
        {"g1", {{Line("?:unknown_cmd;")}}, ERR_COM_TIMEOUT, 99},
        {"g1", {{""}}, ERR_COM_TIMEOUT, 99},
        // A blank line ends the read without a number.
        {"g1", {{Line(" \t")}}, ERR_COM_READ, 99},
    };
    for (const NumberCase& c : cases) {
        ScriptedPeer peer(c.script);
        PeerPort port(peer, kShortMs);
        std::uint32_t value = 99;
        const std::string what = c.script[0].reply;
        EXPECT_EQ(ReadNumber(port, c.word, value), c.result) << what;
        EXPECT_EQ(value, c.value) << what;
        EXPECT_EQ(peer.Received(), std::string(c.word) + "\r") << what;
    }
}

TEST(ExchangeShapes, ReadNumberWaitsForTheReplyWhileForeignLinesKeepComingInTime)
{
    // A late reply completing just over one read timeout after the
    // request, each line within its own read's timeout, and the right
    // reply at once behind it.
    constexpr std::uint32_t timeoutMs = 400;
    // The empty first step leaves the g1 request unanswered, so the thread below decides when
    // lines arrive. The second step belongs to the g6 query at the end.
    ScriptedPeer peer(std::vector<Step>{{}, {Line("g6:1;2;3;4;")}});
    PeerPort port(peer, timeoutMs);
    // The lines arrive about 200 ms and 450 ms after the start. The second is past 400 ms counted
    // from the request, but just 250 ms after the first, so a timeout that restarts with each line
    // still holds.
    std::thread device([&peer] {
        std::this_thread::sleep_for(200ms);
        peer.Send(Line("d:;"));
        std::this_thread::sleep_for(250ms);
        peer.Send(Line("?:fifo_full;") + Line("g1:7;"));
    });
    std::uint32_t value = 99;
    EXPECT_EQ(ReadNumber(port, "g1", value), RESULT_SUCCESS);
    EXPECT_EQ(value, 7u);
    // The thread uses peer and must end before peer is destroyed; a std::thread destroyed while
    // still joinable ends the program.
    device.join();
    // Nothing of it is left for the next command.
    std::string payload;
    // QueryText does not skip foreign lines, so a leftover line would show up here as a wrong
    // payload or an error.
    EXPECT_EQ(QueryText(port, "g6", "", payload), RESULT_SUCCESS);
    EXPECT_EQ(payload, "1;2;3;4;");
}

TEST(ExchangeShapes, ReadNumberSkipsAtMost256ForeignLines)
{
    // A device chattering without pause must not hold the read (and the
    // lock) for ever: the 257th foreign line in a row ends it as a timeout.
    const std::tuple<int, ResultCode, std::uint32_t> cases[] = {
        {256, RESULT_SUCCESS, 7},
        {257, ERR_COM_TIMEOUT, 99},
    };
    // The right answer follows the chatter in both cases. After 256 foreign lines it is still read
    // and gives 7; after 257 the read has already given up and value keeps its 99.
    for (const auto& [foreign, result, expected] : cases) {
        std::string chatter;
        for (int i = 0; i < foreign; ++i)
            chatter += Line("g3:5;");
        ScriptedPeer peer(std::vector<Step>{{chatter + Line("g1:7;")}});
        PeerPort port(peer, kShortMs);
        std::uint32_t value = 99;
        EXPECT_EQ(ReadNumber(port, "g1", value), result) << foreign;
        EXPECT_EQ(value, expected) << foreign;
    }
}

TEST(ExchangeShapes, QueryTextReturnsTheTrimmedPayload)
{
    // The payload is what follows the first colon, so "g6:a:b;" gives "a:b;". A blank line is a
    // success with an empty payload here, whereas ReadNumber reports ERR_COM_READ for it. Silence
    // gives ERR_DATA_INVALID and not ERR_COM_TIMEOUT, so callers cannot tell it from a malformed
    // reply.
    const std::tuple<std::string, ResultCode, std::string> cases[] = {
        {Line("g6:100;200;300;400;"), RESULT_SUCCESS, "100;200;300;400;"},
        {Line(" g6:  1;2; \n"), RESULT_SUCCESS, "1;2;"},
        {Line("g6:a:b;"), RESULT_SUCCESS, "a:b;"},
        {Line(" "), RESULT_SUCCESS, ""},
        {Line("?:unknown_cmd;"), ERR_UNKNOWN_CMD, ""},
        {Line("g6:12"), ERR_DATA_INVALID, ""},
        // Any failed read is bad data, silence included.
        {"", ERR_DATA_INVALID, ""},
        {"g6:1;2;3;4;", ERR_DATA_INVALID, ""},
    };
    for (const auto& [reply, result, payload] : cases) {
        ScriptedPeer peer(std::vector<Step>{{reply}});
        PeerPort port(peer, kShortMs);
        // Starts non-empty to show that a failed query clears the output instead of leaving the
        // old text.
        std::string text = "stale";
        EXPECT_EQ(QueryText(port, "g6", "", text), result) << reply;
        EXPECT_EQ(text, payload) << reply;
    }
}

TEST(ExchangeShapes, QueryTextAppendsTheArgumentsUnchanged)
{
    ScriptedPeer peer(std::vector<Step>{{Line("iw:01;")}});
    PeerPort port(peer, kShortMs);
    std::string payload;
    // The caller supplies the colon and the blank as part of the arguments; word and arguments are
    // simply joined and ended with a CR.
    EXPECT_EQ(QueryText(port, "iw", ": 420101", payload), RESULT_SUCCESS);
    EXPECT_EQ(peer.Received(), "iw: 420101\r");
}

TEST(ExchangeShapes, SendCommandLineExpectsTheWordBeforeTheColon)
{
    // An echo of a different word, s51 for s50, still succeeds; what counts is the "?:" prefix and
    // the closing semicolon. Lines without a colon, and even an empty line, are sent as they are
    // with a CR added.
    const std::tuple<const char*, std::string, ResultCode> cases[] = {
        {"s50:N3X10", Line("s50:;"), RESULT_SUCCESS},
        {"s50:N3X10", Line("s51:;"), RESULT_SUCCESS},
        {"s50:N3X10", Line("?:fifo_full;"), ERR_FIFO_FULL},
        {"s50:N3X10", Line("s50"), ERR_DATA_INVALID},
        {"s50:N3X10", "", ERR_COM_TIMEOUT},
        {"nocolon", Line(":;"), RESULT_SUCCESS},
        {"nocolon", Line("x:;"), RESULT_SUCCESS},
        {"", Line("?:unknown_cmd;"), ERR_UNKNOWN_CMD},
    };
    for (const auto& [line, reply, result] : cases) {
        ScriptedPeer peer(std::vector<Step>{{reply}});
        PeerPort port(peer, kShortMs);
        EXPECT_EQ(SendCommandLine(port, line), result) << line << " / " << reply;
        EXPECT_EQ(peer.Received(), std::string(line) + "\r");
    }
}

TEST(ExchangeShapes, ALateReplyIsChargedToTheNextCommand)
{
    // The first reply comes after the read gave up; the second command
    // reads it as its own, and an error reply arriving late counts too.
    ScriptedPeer peer(std::vector<Step>{{Line("?:fifo_full;"), 150ms}, {Line("t:;")}});
    PeerPort port(peer, kShortMs);
    EXPECT_EQ(SendSimpleCommand(port, "d"), ERR_COM_TIMEOUT);
    // The first read gives up after 60 ms and the reply is due at 150 ms. Sleeping 200 ms more
    // makes sure that it is waiting in the port before the next command goes out.
    std::this_thread::sleep_for(200ms);
    // The waiting "?:fifo_full;" is taken as the answer to "t", although it belongs to "d".
    EXPECT_EQ(SendSimpleCommand(port, "t"), ERR_FIFO_FULL);
    EXPECT_EQ(peer.Received(), "d\rt\r");
}

TEST(ExchangeShapes, ReadNumberSkipsALateReply)
{
    ScriptedPeer peer(std::vector<Step>{{Line("d:;"), 150ms}, {Line("g1:1000;")}});
    PeerPort port(peer, kShortMs);
    EXPECT_EQ(SendSimpleCommand(port, "d"), ERR_COM_TIMEOUT);
    std::this_thread::sleep_for(200ms);
    std::uint32_t value = 0;
    // The late "d:;" does not echo g1, so the read passes over it and takes the next line.
    EXPECT_EQ(ReadNumber(port, "g1", value), RESULT_SUCCESS);
    EXPECT_EQ(value, 1000u);
}

TEST(ExchangeShapes, UnsafeRequestsAreRefusedUnsent)
{
    // No step is scripted because nothing may reach the peer. A CR inside a request would end it
    // early, turning "d\rt" into two commands; LF and NUL are refused as well.
    ScriptedPeer peer(std::vector<Step>{});
    PeerPort port(peer, kShortMs);
    std::uint32_t value = 0;
    std::string payload = "stale";
    EXPECT_EQ(SendSimpleCommand(port, "d\rt"), ERR_PARAM_INVALID);
    EXPECT_EQ(SendValueCommand(port, "s1\n", 5), ERR_PARAM_INVALID);
    EXPECT_EQ(ReadNumber(port, "g1\r", value), ERR_PARAM_INVALID);
    EXPECT_EQ(QueryText(port, "iw", ": 4201\r0", payload), ERR_PARAM_INVALID);
    // The output is cleared even when the request is refused before sending.
    EXPECT_EQ(payload, "");
    EXPECT_EQ(SendCommandLine(port, "s50:N1X5\rd"), ERR_PARAM_INVALID);
    // The length 9 carries the NUL into the string; without it the text would stop at "s50:N1" and
    // be a valid line.
    EXPECT_EQ(SendCommandLine(port, std::string("s50:N1\0X5", 9)), ERR_PARAM_INVALID);
    EXPECT_EQ(peer.Received(), "");
}

} // namespace
