// DeviceLock keeps each write-plus-read whole across threads and is
// released on every way out.
#include "DeviceLock.h"
#include "LockProbe.h"
#include "ScriptedPeer.h"
#include "SendCommandLine.h"
#include "UnitVX7.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using namespace std::chrono_literals;
using Step = ScriptedPeer::Step;

// Runs exchanges against a ScriptedPeer through a PeerPort and watches DeviceLock from three
// sides. Two threads compete for one port, a probe on another thread asks after each kind of
// outcome whether the lock is free, and a test holds the lock itself while an exchange tries to
// start. The peer's record of requests shows what really went out.
TEST(DeviceLock, ConcurrentExchangesNeverInterleave)
{
    // Each request is answered with its own word after a pause; a request
    // arriving during the pause would mean two exchanges overlapped.
    ScriptedPeer peer([](const std::string& request) {
        // Without a colon find returns npos and substr keeps the whole request, so "g6" and
        // "g6:N1" both give the word "g6" and the reply "g6:g6;".
        const std::string word = request.substr(0, request.find(':'));
        return Step{Line(word + ":" + word + ";"), 1ms};
    });
    PeerPort port(peer, 1000);
    constexpr int kRounds = 40;
    auto worker = [&port](const std::string& word) {
        int matched = 0;
        for (int i = 0; i < kRounds; ++i) {
            std::string payload;
            // The payload comparison is what notices a swapped reply, such as "g7;" arriving for
            // g6. SendCommandLine below accepts an echo of another word and would not notice.
            if (QueryText(port, word, "", payload) == RESULT_SUCCESS && payload == word + ";")
                ++matched;
            if (SendCommandLine(port, word + ":N1") == RESULT_SUCCESS)
                ++matched;
        }
        return matched;
    };
    auto first = std::async(std::launch::async, worker, "g6");
    auto second = std::async(std::launch::async, worker, "g7");
    EXPECT_EQ(first.get(), 2 * kRounds);
    EXPECT_EQ(second.get(), 2 * kRounds);
    EXPECT_FALSE(peer.RequestsOverlapped());
    // Two workers times 40 rounds times two exchanges make 160 requests.
    EXPECT_EQ(peer.Requests().size(), 4u * kRounds);
}

TEST(DeviceLock, ReleasedOnEveryWayOut)
{
    // The steps are used up in order by HardStop, SoftStop, QueryText and GetVmax: an echo,
    // silence, a refusal and a value that is no number. Adding a call in between shifts the
    // replies.
    ScriptedPeer peer(std::vector<Step>{{Line("d:;")}, {""}, {Line("?:running;")}, {Line("g1:x;")}});
    PeerPort port(peer, 50);
    std::uint32_t value = 0;
    std::string payload;
    EXPECT_EQ(HardStop(port), RESULT_SUCCESS);
    EXPECT_TRUE(DeviceLockIsFreeForOtherThreads());
    EXPECT_EQ(SoftStop(port), ERR_COM_TIMEOUT);
    EXPECT_TRUE(DeviceLockIsFreeForOtherThreads());
    EXPECT_EQ(QueryText(port, "g6", "", payload), ERR_SE_RUNNING);
    EXPECT_TRUE(DeviceLockIsFreeForOtherThreads());
    EXPECT_EQ(GetVmax(port, value), ERR_DATA_INVALID);
    EXPECT_TRUE(DeviceLockIsFreeForOtherThreads());
    // Failed writes and refused requests too.
    EXPECT_EQ(HardStop(INVALID_PORT_HANDLE), static_cast<ResultCode>(EBADF));
    EXPECT_EQ(ReadNumber(INVALID_PORT_HANDLE, "g1", value), static_cast<ResultCode>(EBADF));
    EXPECT_EQ(QueryText(INVALID_PORT_HANDLE, "g6", "", payload), static_cast<ResultCode>(EBADF));
    EXPECT_EQ(MoveLinear(port, "x\r", true), ERR_PARAM_INVALID);
    EXPECT_TRUE(DeviceLockIsFreeForOtherThreads());
}

TEST(DeviceLock, AnExchangeWaitsForTheHolder)
{
    ScriptedPeer peer(std::vector<Step>{{Line("d:;")}});
    PeerPort port(peer, 1000);
    // Taken before the exchange starts, and on a different thread from it, because a recursive
    // lock would let its own holder straight through.
    std::unique_lock holder(DeviceLock);
    auto exchange = std::async(std::launch::async, [&port] { return HardStop(port); });
    EXPECT_EQ(exchange.wait_for(100ms), std::future_status::timeout);
    EXPECT_EQ(peer.Received(), "");
    // Must come before get(), which would otherwise wait for an exchange that is itself waiting
    // for this lock.
    holder.unlock();
    EXPECT_EQ(exchange.get(), RESULT_SUCCESS);
    EXPECT_EQ(peer.Received(), "d\r");
}

} // namespace
