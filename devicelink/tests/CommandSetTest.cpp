// What every command of the set puts on the wire and how its reply is read.
#include "ScriptedPeer.h"
#include "UnitVX7.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Step = ScriptedPeer::Step;
using Operation = std::function<ResultCode(TPortHandle)>;

// Checks the exact bytes that the commands and single-number reads send, and what their replies
// turn into. Tables pair an operation with its expected bytes or value, and a loop plays each row
// against a fresh scripted peer. The circular move gets its own test, because its command word
// depends on three flags and its axis letters on the plane. The remaining tests cover calls that
// must end before anything is written, which they prove by finding that the peer received nothing.
constexpr std::uint32_t kShortMs = 60;

// The operation takes just the port; rows that need arguments bind them in a lambda, while plain
// commands such as HardStop fit as they are.
struct WireCase {
    const char* bytes;
    Operation operation;
};

// Acknowledged commands: the bytes that go out, and the refusal that comes
// back is the command's result.
TEST(CommandSet, AcknowledgedCommandsOnTheWire)
{
    // For the four speed and ramp settings, viaFifo adds 4 to the command number: s1 becomes s5.
    // Radius accuracy 300 goes out as 44, its low byte (300 - 256). Linear moves pass the field
    // text through unchanged, trailing space included, so empty fields still send "s50: ".
    // Circular moves have no colon after the word, and their command number prints unsigned, so
    // 0xFFFFFFFF becomes 4294967295 while coordinates keep their sign.
    const WireCase cases[] = {
        {"d\r", HardStop},
        {"t\r", SoftStop},
        {"r\r", ResetFifo},
        {"c\r", ContinueMotion},
        {"f\r", ResetSwitchFlags},
        {"s1: 1000\r", [](TPortHandle p) { return SetVmax(p, 1000, false); }},
        {"s5: 1000\r", [](TPortHandle p) { return SetVmax(p, 1000, true); }},
        {"s2: 100\r", [](TPortHandle p) { return SetVmin(p, 100, false); }},
        {"s6: 100\r", [](TPortHandle p) { return SetVmin(p, 100, true); }},
        {"s3: 50\r", [](TPortHandle p) { return SetAccel(p, 50, false); }},
        {"s7: 50\r", [](TPortHandle p) { return SetAccel(p, 50, true); }},
        {"s4: 60\r", [](TPortHandle p) { return SetDecel(p, 60, false); }},
        {"s8: 60\r", [](TPortHandle p) { return SetDecel(p, 60, true); }},
        {"s40: 500000\r", [](TPortHandle p) { return SetDelay(p, 500000); }},
        {"s60: 44\r", [](TPortHandle p) { return SetRadiusAccuracy(p, 300); }},
        {"s60: 2\r", [](TPortHandle p) { return SetRadiusAccuracy(p, 2); }},
        {"if: 25\r", [](TPortHandle p) { return I2cSetClock(p, 25); }},
        {"if: 50\r", [](TPortHandle p) { return I2cSetClock(p, 50); }},
        {"if: 100\r", [](TPortHandle p) { return I2cSetClock(p, 100); }},
        {"s50: n7 x100 z-5 \r", [](TPortHandle p) { return MoveLinear(p, "n7 x100 z-5 ", true); }},
        {"s51: x1 \r", [](TPortHandle p) { return MoveLinear(p, "x1 ", false); }},
        {"s50: \r", [](TPortHandle p) { return MoveLinear(p, "", true); }},
        {"s61: x0 y0 \r", [](TPortHandle p) { return SetActualPosition(p, "x0 y0 "); }},
        {"s52 n4 x100 y0 i50 j0\r",
         [](TPortHandle p) { return MoveCircular(p, 4, 100, 0, 50, 0, 0, true, true, false); }},
        {"s55 n4294967295 y-1 u2 i-3 j4\r",
         [](TPortHandle p) { return MoveCircular(p, 0xFFFFFFFF, -1, 2, -3, 4, 4, false, false, false); }},
    };
    for (const WireCase& c : cases) {
        {
            // No row sends the word x, so success here shows that these commands accept an
            // acknowledgement whose echo differs from what was sent.
            ScriptedPeer peer(std::vector<Step>{{Line("x:;")}});
            PeerPort port(peer, kShortMs);
            EXPECT_EQ(c.operation(port), RESULT_SUCCESS) << c.bytes;
            // The whole capture is compared, so an extra byte or a second command would fail the
            // row.
            EXPECT_EQ(peer.Received(), c.bytes);
        }
        // The same operation runs again on a second peer that refuses it. The device's "running"
        // must come back as ERR_SE_RUNNING and not as a general failure.
        ScriptedPeer refusing(std::vector<Step>{{Line("?:running;")}});
        PeerPort port(refusing, kShortMs);
        EXPECT_EQ(c.operation(port), ERR_SE_RUNNING) << c.bytes;
    }
}

TEST(CommandSet, CircularWordsAndPlanes)
{
    // The field order differs from the parameter order of MoveCircular, which takes ijIncremental
    // before endPointIncremental. The call below passes the fields by name, so keep the two orders
    // apart when adding rows.
    struct Flags {
        bool clockwise, endPointIncremental, ijIncremental;
        const char* word;
    };
    // The word number is 52, plus 1 when counter-clockwise, plus 2 when i and j are absolute, plus
    // 4 when the end point is incremental. Counter-clockwise with absolute i and j and an
    // incremental end point gives 52 + 1 + 2 + 4 = 59.
    const Flags words[] = {
        {true, false, true, "s52"},  {false, false, true, "s53"}, {true, false, false, "s54"},
        {false, false, false, "s55"}, {true, true, true, "s56"},  {false, true, true, "s57"},
        {true, true, false, "s58"},  {false, true, false, "s59"},
    };
    for (const Flags& f : words) {
        ScriptedPeer peer(std::vector<Step>{{Line(std::string(f.word) + ":;")}});
        PeerPort port(peer, kShortMs);
        EXPECT_EQ(MoveCircular(port, 1, 2, 3, 4, 5, 0, f.clockwise, f.ijIncremental, f.endPointIncremental),
                  RESULT_SUCCESS);
        // The operands 1 to 5 all differ, so two swapped arguments would show up in the bytes.
        EXPECT_EQ(peer.Received(), std::string(f.word) + " n1 x2 y3 i4 j5\r");
    }
    // The position in this array is the plane index. The plane changes just the two axis letters;
    // i and j keep theirs in all six.
    const char* planes[] = {" x2 y3", " x2 z3", " x2 u3", " y2 z3", " y2 u3", " z2 u3"};
    for (int plane = 0; plane < 6; ++plane) {
        ScriptedPeer peer(std::vector<Step>{{Line("s52:;")}});
        PeerPort port(peer, kShortMs);
        EXPECT_EQ(MoveCircular(port, 1, 2, 3, 4, 5, plane, true, true, false), RESULT_SUCCESS);
        EXPECT_EQ(peer.Received(), std::string("s52 n1") + planes[plane] + " i4 j5\r");
    }
}

TEST(CommandSet, PlaneOutsideTheSixSendsNothing)
{
    // The peer is scripted to refuse, so a command that did go out would return ERR_SE_RUNNING.
    // Success therefore means that no exchange took place.
    ScriptedPeer peer(std::vector<Step>{{Line("?:running;")}});
    PeerPort port(peer, kShortMs);
    for (int plane : {6, -1, 100})
        EXPECT_EQ(MoveCircular(port, 1, 2, 3, 4, 5, plane, true, true, false), RESULT_SUCCESS);
    EXPECT_EQ(peer.Received(), "");
}

TEST(CommandSet, BadBusClockSendsNothing)
{
    ScriptedPeer peer(std::vector<Step>{});
    PeerPort port(peer, kShortMs);
    // The values lie below, between and above the accepted 25, 50 and 100. The peer has no reply
    // to give, so the code must come from the check made before writing.
    for (std::uint32_t kHz : {0u, 24u, 200u, 400u})
        EXPECT_EQ(I2cSetClock(port, kHz), ERR_I2C_SCL);
    EXPECT_EQ(peer.Received(), "");
}

TEST(CommandSet, FieldTextsWithControlBytesAreRefused)
{
    ScriptedPeer peer(std::vector<Step>{});
    PeerPort port(peer, kShortMs);
    // Sent as it stands, this text would end the move at x100 and leave "d" with its own carriage
    // return, which is the HardStop command.
    EXPECT_EQ(MoveLinear(port, "x100\rd", true), ERR_PARAM_INVALID);
    // A line feed is refused as well, although commands end with a carriage return, because the
    // rule covers bytes below 32.
    EXPECT_EQ(SetActualPosition(port, "x\n0 "), ERR_PARAM_INVALID);
    EXPECT_EQ(peer.Received(), "");
}

// ComportTest.cpp defines a different ReadCase; the unnamed namespace keeps the two types apart.
struct ReadCase {
    const char* word;
    std::function<ResultCode(TPortHandle, std::uint32_t&)> read;
    const char* reply;
    std::uint32_t value;
};

TEST(CommandSet, SingleNumberReads)
{
    // The number base depends on the command: g0 and g8 replies are read as hexadecimal, the
    // others as decimal. The status 80001201 has its top bit set, so it needs the full unsigned
    // 32-bit range. Radius accuracy keeps the low byte on reading too, so 300 gives 44.
    const ReadCase cases[] = {
        {"g0", GetVersion, "g0:0A0F;", 0x0A0F},
        {"g1", GetVmax, "g1:1000;", 1000},
        {"g2", GetVmin, "g2:100;", 100},
        {"g3", GetVact, "g3:800;", 800},
        {"g4", GetAccel, "g4:50;", 50},
        {"g5", GetDecel, "g5:60;", 60},
        {"g8", GetStatus, "g8:80001201;", 0x80001201},
        {"g9", GetCommandNumber, "g9:17;", 17},
        {"g11", GetRadiusAccuracy, "g11:300;", 44},
    };
    for (const ReadCase& c : cases) {
        ScriptedPeer peer(std::vector<Step>{{Line(c.reply)}});
        PeerPort port(peer, kShortMs);
        // No expected value is 0, so a read that reports success without storing a number fails.
        std::uint32_t value = 0;
        EXPECT_EQ(c.read(port, value), RESULT_SUCCESS) << c.word;
        EXPECT_EQ(value, c.value) << c.word;
        // Reads send the bare word and a carriage return, without the colon that the settings use.
        EXPECT_EQ(peer.Received(), std::string(c.word) + "\r");
    }
}

} // namespace
