// Position and status reads over the line: requests, partial stores and
// conversion errors raised after the lock is free again.
#include "ConversionError.h"
#include "LockProbe.h"
#include "ScriptedPeer.h"
#include "UnitVX7.h"

#include <gtest/gtest.h>


namespace {

using Step = ScriptedPeer::Step;

// Follows position and status reads from the request through the reply line into the caller's
// structure. A read first gets its payload as text, where refusals and silence end it, and then
// stores field by field, so a failure halfway leaves the earlier fields changed. Fields that do
// not convert throw, and the lock must be free by then.
constexpr std::uint32_t kShortMs = 60;

TEST(MultiValueReads, PositionReadsAskTheirWord)
{
    const std::pair<ResultCode (*)(TPortHandle, AxisQuad&), const char*> reads[] = {
        {GetActualPosition, "g6"}, {GetTargetPosition, "g7"}};
    // Checking Y and U catches fields stored in the wrong order, and the negative value shows that
    // positions are signed.
    for (const auto& [read, word] : reads) {
        ScriptedPeer peer(std::vector<Step>{{Line(std::string(word) + ":1;-2;3;4;")}});
        PeerPort port(peer, kShortMs);
        AxisQuad quad;
        EXPECT_EQ(read(port, quad), RESULT_SUCCESS);
        EXPECT_EQ(peer.Received(), std::string(word) + "\r");
        EXPECT_EQ(quad.Y, -2);
        EXPECT_EQ(quad.U, 4);
    }
}

TEST(MultiValueReads, PositionEdgeCases)
{
    struct Case {
        std::string reply;
        ResultCode result;
        AxisQuad quad;
    };
    // Starting from nines shows which fields were stored: "1;2;3;" fills three and leaves U at 9,
    // while a fifth field is ignored. A blank line is a successful query with an empty payload, so
    // there it is the parser that reports bad data.
    const Case cases[] = {
        {Line("g6:1;2;3;"), ERR_DATA_INVALID, {1, 2, 3, 9}},
        {Line("g6:1;2;3;4;5;"), RESULT_SUCCESS, {1, 2, 3, 4}},
        {Line("g6:"), ERR_DATA_INVALID, {9, 9, 9, 9}},
        {Line(" "), ERR_DATA_INVALID, {9, 9, 9, 9}}, // empty payload
        {Line("?:unknown_cmd;"), ERR_UNKNOWN_CMD, {9, 9, 9, 9}},
        {"", ERR_DATA_INVALID, {9, 9, 9, 9}}, // silence
    };
    for (const Case& c : cases) {
        ScriptedPeer peer(std::vector<Step>{{c.reply}});
        PeerPort port(peer, kShortMs);
        AxisQuad quad{9, 9, 9, 9};
        EXPECT_EQ(GetActualPosition(port, quad), c.result) << c.reply;
        EXPECT_EQ(quad.X, c.quad.X) << c.reply;
        EXPECT_EQ(quad.Y, c.quad.Y) << c.reply;
        EXPECT_EQ(quad.Z, c.quad.Z) << c.reply;
        EXPECT_EQ(quad.U, c.quad.U) << c.reply;
    }
}

TEST(MultiValueReads, ABadFieldThrowsWithTheLockReleased)
{
    // The first reply fails at its second field, x. The second fails at once, because its status
    // word has nine hex digits and eight is the limit.
    ScriptedPeer peer(std::vector<Step>{{Line("g6:1;x;3;4;")}, {Line("g10:123456789;0;0;0;0;0;0;")}});
    PeerPort port(peer, kShortMs);
    AxisQuad quad;
    try {
        GetActualPosition(port, quad);
        ADD_FAILURE() << "no exception";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'x' is not a valid integer value");
    }
    // The field before the bad one was stored before the exception left the call.
    EXPECT_EQ(quad.X, 1);
    EXPECT_TRUE(DeviceLockIsFreeForOtherThreads());

    DeviceActs acts;
    EXPECT_THROW(GetActs(port, acts), ConversionError);
    EXPECT_TRUE(DeviceLockIsFreeForOtherThreads());
}

TEST(MultiValueReads, GetActsOfTheExample)
{
    ScriptedPeer peer(std::vector<Step>{{Line("g10:1205;17;1000;-250;0;0;800;")}});
    PeerPort port(peer, kShortMs);
    DeviceActs acts;
    ASSERT_EQ(GetActs(port, acts), RESULT_SUCCESS);
    EXPECT_EQ(peer.Received(), "g10\r");
    // Encoding the decoded bits again checks the status fields together in one comparison.
    EXPECT_EQ(EncodeStatusWord(acts), 0x1205u);
    EXPECT_EQ(acts.CurrentLine, 17);
    EXPECT_EQ(acts.PosX, 1000);
    EXPECT_EQ(acts.PosY, -250);
    EXPECT_EQ(acts.Velocity, 800u);
}

TEST(MultiValueReads, GetActsWithSixFieldsKeepsWhatItStored)
{
    // The line ends with a semicolon and passes as a reply; it fails because the seventh field,
    // the velocity, is absent.
    ScriptedPeer peer(std::vector<Step>{{Line("g10:1205;17;1000;-250;0;0;")}});
    PeerPort port(peer, kShortMs);
    DeviceActs acts;
    // A value that the reply does not contain, so an overwritten velocity would show.
    acts.Velocity = 5;
    EXPECT_EQ(GetActs(port, acts), ERR_DATA_INVALID);
    EXPECT_EQ(acts.RunState, 2);
    EXPECT_EQ(acts.CurrentLine, 17);
    EXPECT_EQ(acts.PosY, -250);
    EXPECT_EQ(acts.Velocity, 5u);
}

TEST(MultiValueReads, GetActsRefusedByTheDevice)
{
    ScriptedPeer peer(std::vector<Step>{{Line("?:running;")}});
    PeerPort port(peer, kShortMs);
    DeviceActs acts;
    // The refusal is returned as its own code and not as the ERR_DATA_INVALID that parsing its
    // text would give.
    EXPECT_EQ(GetActs(port, acts), ERR_SE_RUNNING);
}

} // namespace
