// The engine's idle cycle against a scripted device: what it shows, what
// ends it, and that nothing reaches the port once it has been told to stop.
#include "DeviceLock.h"
#include "EngineHost.h"
#include "EngineThread.h"
#include "ScriptedPeer.h"
#include "UnitComport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

const std::string kActsReply = "g10:1205;17;1000;-250;0;0;800;";

ScriptedPeer::Step ActsEverywhere(const std::string&)
{
    return {Line(kActsReply)};
}

class RecordingHost : public EngineHost {
public:
    std::function<void(TEngineThread&)> onShow;

    void FetchLine(TEngineThread&) override {}
    void UpdateRunControls(TEngineThread&) override {}
    void ShowStatus(TEngineThread& engine) override
    {
        {
            std::lock_guard lock(mutex_);
            ++shows_;
            last_ = engine.Acts;
        }
        changed_.notify_all();
        if (onShow)
            onShow(engine);
    }
    void EngineEnded(TEngineThread&) override
    {
        {
            std::lock_guard lock(mutex_);
            ++ended_;
        }
        changed_.notify_all();
    }

    bool WaitForShows(int count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return shows_ >= count; });
    }
    bool WaitForEnd()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return ended_ > 0; });
    }
    int Shows()
    {
        std::lock_guard lock(mutex_);
        return shows_;
    }
    int Ended()
    {
        std::lock_guard lock(mutex_);
        return ended_;
    }
    DeviceActs Last()
    {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int shows_ = 0;
    int ended_ = 0;
    DeviceActs last_;
};

class EngineThreadTest : public ::testing::Test {
protected:
    void Connect(ScriptedPeer& peer)
    {
        ASSERT_EQ(OpenComPortPath(port_, peer.DevicePath()), RESULT_SUCCESS);
        ASSERT_EQ(SetComTimeouts(port_, 150, 150), RESULT_SUCCESS);
        engine_ = std::make_unique<TEngineThread>(*host_, port_);
    }
    void TearDown() override
    {
        engine_.reset();
        if (ComPortIsOpen(port_))
            CloseComPort(port_);
    }

    TPortHandle port_ = INVALID_PORT_HANDLE;
    std::unique_ptr<RecordingHost> host_ = std::make_unique<RecordingHost>();
    std::unique_ptr<TEngineThread> engine_;
};

TEST_F(EngineThreadTest, ShowsEverySnapshotUntilAskedToEnd)
{
    const std::function<void(TEngineThread&)> endBy[] = {
        [](TEngineThread& engine) { engine.StopRequest = true; },
        [](TEngineThread& engine) { engine.Terminate(); },
    };
    for (const auto& end : endBy) {
        ScriptedPeer peer([](const std::string& request) {
            return ScriptedPeer::Step{request == "g10" ? Line(kActsReply) : std::string()};
        });
        host_ = std::make_unique<RecordingHost>();
        Connect(peer);
        engine_->Start();
        ASSERT_TRUE(host_->WaitForShows(3));
        const DeviceActs acts = host_->Last();
        EXPECT_EQ(acts.RunState, 2);
        EXPECT_EQ(acts.FifoEnabled, 1);
        EXPECT_EQ(acts.Switches, 0x05);
        EXPECT_EQ(acts.CurrentLine, 17);
        EXPECT_EQ(acts.PosX, 1000);
        EXPECT_EQ(acts.PosY, -250);
        EXPECT_EQ(acts.Velocity, 800U);

        end(*engine_);
        ASSERT_TRUE(host_->WaitForEnd());
        engine_->Join();
        EXPECT_EQ(host_->Ended(), 1);
        for (const std::string& request : peer.Requests())
            EXPECT_EQ(request, "g10");
        TearDown();
    }
}

// Any failed status read while idle ends the thread by itself, without a
// display; a reply field that does not convert ends it the same way.
TEST_F(EngineThreadTest, FailedStatusReadEndsTheThread)
{
    const std::optional<std::string> replies[] = {
        std::nullopt,                       // silent: read time-out
        std::string("?:unknown_cmd;"),      // device refusal
        std::string("g10:1205;17;1000;"),   // fields missing
        std::string("g10:zz;1;2;3;4;5;6;"), // status word not hexadecimal: exception
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.value_or("(silent)"));
        ScriptedPeer peer([&](const std::string&) { return ScriptedPeer::Step{reply ? Line(*reply) : std::string()}; });
        host_ = std::make_unique<RecordingHost>();
        Connect(peer);
        engine_->Start();
        ASSERT_TRUE(host_->WaitForEnd());
        engine_->Join();
        EXPECT_EQ(host_->Shows(), 0);
        EXPECT_EQ(host_->Ended(), 1);
        TearDown();
    }
}

TEST_F(EngineThreadTest, ExceptionFromTheDisplayEndsTheThreadAndStillReportsTheEnd)
{
    ScriptedPeer peer(ActsEverywhere);
    host_->onShow = [](TEngineThread&) { throw std::runtime_error("display failed"); };
    Connect(peer);
    engine_->Start();
    ASSERT_TRUE(host_->WaitForEnd());
    engine_->Join();
    EXPECT_EQ(host_->Shows(), 1);
    EXPECT_EQ(host_->Ended(), 1);
}

// The owner stops the engine and closes the port inside one DeviceLock
// section; after that section the engine must not write another request.
TEST_F(EngineThreadTest, NoRequestAfterStopMarkedUnderDeviceLock)
{
    ScriptedPeer peer(ActsEverywhere);
    Connect(peer);
    engine_->Start();
    ASSERT_TRUE(host_->WaitForShows(5));
    std::size_t sent = 0;
    {
        std::lock_guard lock(DeviceLock);
        engine_->StopRequest = true;
        sent = peer.Requests().size();
    }
    ASSERT_TRUE(host_->WaitForEnd());
    engine_->Join();
    EXPECT_EQ(peer.Requests().size(), sent);
}

TEST_F(EngineThreadTest, DisplayHandsTheRequestedModeIntoTheThread)
{
    ScriptedPeer peer(ActsEverywhere);
    std::atomic<int> modeSeen{-1};
    host_->onShow = [&](TEngineThread& engine) {
        if (modeSeen == -1) {
            modeSeen = engine.RunMode;
            engine.RunMode = 2;
        } else {
            modeSeen = engine.RunMode;
            engine.StopRequest = true;
        }
    };
    Connect(peer);
    engine_->Start();
    ASSERT_TRUE(host_->WaitForEnd());
    engine_->Join();
    // Mode 2 has no effect while idle: the thread keeps polling in it.
    EXPECT_EQ(modeSeen, 2);
}

} // namespace
