// The simulator on its pseudo-terminal: a streamed job, stops, options and every injected fault.
#include "ModelDriver.h"
#include "SimPort.h"
#include "Vx7Simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {
using namespace std::chrono_literals;

class LineTest : public ::testing::Test {
protected:
    Vx7Simulator sim;
    std::unique_ptr<SimPort> port;

    void Open(SimOptions options)
    {
        std::string path = sim.Start(options);
        port = std::make_unique<SimPort>(path);
        ASSERT_TRUE(port->IsOpen()) << path;
    }
    void OpenWithFaults(const FaultOptions& faults)
    {
        SimOptions options;
        options.Faults = faults;
        Open(options);
    }
    ActsReply Acts() { return ParseActs(port->Exchange("g10")); }
    std::string Position() { return port->Exchange("g6"); }
};

SimOptions Scaled(double scale)
{
    SimOptions options;
    options.TimeScale = scale;
    return options;
}

TEST_F(LineTest, StreamedJobFillsFifoFollowsLinesAndEndsExactly)
{
    SimOptions options = Scaled(50);
    options.FifoDepth = 4;
    Open(options);
    // A long first delay held by a soft stop keeps the FIFO from draining while it fills.
    ASSERT_EQ(port->Exchange("s40:20000000"), "s40:;"); // 0.4 s real
    ASSERT_EQ(port->Exchange("t"), "t:;");
    const std::vector<std::string> job = {
        "s5:10000", "s6:1000", "s7:100000", "s8:100000",
        "s51:N1X1000Y-250", "s50:N2X500Z300", "s52:N3X2500Y-250I500J0", "s55:N4X2500Z1300I2500J800",
        "s40:20000", "s57:N5Y1000Z0I500J0", "s58:N6X-1000Y0I2000J750", "s61:N7U5",
        "s51:N8X0Y0Z0U0", "s53:N9X0Y0I0J-300", "s50:N10X7Y-3",
    };
    std::size_t next = 0;
    bool sawFull = false, sawFifoBit = false;
    std::vector<std::int32_t> lines;
    bool continued = false;
    ActsReply acts;
    bool finished = PollUntil([&] {
        if (next < job.size()) {
            std::string reply = port->Exchange(job[next]);
            if (reply == "?:fifo_full;")
                sawFull = true;
            else if (reply.substr(0, reply.find(':')) == job[next].substr(0, job[next].find(':')))
                ++next;
            else
                ADD_FAILURE() << job[next] << " -> " << reply;
        }
        if (sawFull && !continued)
            continued = port->Exchange("c") == "c:;";
        acts = Acts();
        sawFifoBit = sawFifoBit || acts.Fifo();
        if (lines.empty() || lines.back() != acts.Line)
            lines.push_back(acts.Line);
        return next == job.size() && acts.Line == 10 && acts.RunState() == 0;
    });
    ASSERT_TRUE(finished) << "stuck at line " << acts.Line;
    EXPECT_TRUE(sawFull);
    EXPECT_TRUE(sawFifoBit);
    EXPECT_FALSE(Acts().Fifo());
    EXPECT_FALSE(acts.Error());
    EXPECT_EQ(Position(), "g6:7;-3;0;0;");
    // Lines only ever move forward through the job's numbers.
    const std::vector<std::int32_t> order = {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    auto at = order.begin();
    for (std::int32_t line : lines) {
        at = std::find(at, order.end(), line);
        ASSERT_NE(at, order.end()) << "line " << line << " out of order";
    }
}

class StopLineTest : public LineTest {
protected:
    void SetUp() override
    {
        Open(Scaled(20));
        for (const char* request : {"s1: 5000", "s2: 1000", "s3: 10000", "s4: 10000"})
            ASSERT_EQ(port->Exchange(request).back(), ';');
        ASSERT_EQ(port->Exchange("s51:N1X100000"), "s51:;"); // 20.3 s simulated, about 1 s real
        ASSERT_EQ(port->Exchange("s51:N2X100000Y500"), "s51:;");
        ASSERT_TRUE(PollUntil([&] { return Acts().RunState() == 2; }));
    }
};

TEST_F(StopLineTest, SoftStopHoldsAndContinueResumesFromSamePoint)
{
    ASSERT_EQ(port->Exchange("t"), "t:;");
    ASSERT_TRUE(PollUntil([&] { return Acts().RunState() == 0; }));
    ActsReply paused = Acts();
    EXPECT_TRUE(paused.Fifo());
    EXPECT_EQ(paused.Line, 1);
    EXPECT_LT(paused.X, 100000);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Acts().X, paused.X);

    ASSERT_EQ(port->Exchange("c"), "c:;");
    ActsReply resumed = Acts();
    EXPECT_GE(resumed.X, paused.X);
    EXPECT_LT(resumed.X, 100000);
    EXPECT_EQ(resumed.Line, 1);
    ASSERT_TRUE(PollUntil([&] {
        ActsReply acts = Acts();
        return acts.Line == 2 && acts.RunState() == 0;
    }));
    EXPECT_EQ(Position(), "g6:100000;500;0;0;");
}

TEST_F(StopLineTest, HardStopEmptiesFifo)
{
    ASSERT_EQ(port->Exchange("d"), "d:;");
    ASSERT_TRUE(PollUntil([&] { return Acts().RunState() == 0; }));
    ActsReply stopped = Acts();
    EXPECT_FALSE(stopped.Fifo());
    EXPECT_EQ(stopped.Line, 1);
    EXPECT_EQ(port->Exchange("c"), "c:;");
    EXPECT_EQ(Acts().X, stopped.X);
    EXPECT_EQ(Acts().Y, 0);
}

TEST_F(StopLineTest, FifoResetEmptiesQueueBehindThePausedMove)
{
    ASSERT_EQ(port->Exchange("t"), "t:;");
    ASSERT_TRUE(PollUntil([&] { return Acts().RunState() == 0; }));
    ASSERT_EQ(port->Exchange("r"), "r:;");
    ActsReply reset = Acts();
    EXPECT_FALSE(reset.Fifo());
    EXPECT_EQ(reset.Line, -1);
    EXPECT_EQ(port->Exchange("c"), "c:;");
    EXPECT_EQ(Acts().RunState(), 0u);
    EXPECT_EQ(Acts().X, reset.X);
}

TEST_F(LineTest, FifoDepthOptionBoundsTheQueue)
{
    SimOptions options;
    options.FifoDepth = 2;
    Open(options);
    ASSERT_EQ(port->Exchange("s40:20000000"), "s40:;"); // runs 20 s: the queue behind it waits
    EXPECT_EQ(port->Exchange("s5:1000"), "s5:;");
    EXPECT_EQ(port->Exchange("s5:1000"), "s5:;");
    EXPECT_EQ(port->Exchange("s5:1000"), "?:fifo_full;");
    EXPECT_EQ(port->Exchange("r"), "r:;");
    EXPECT_EQ(port->Exchange("s5:1000"), "s5:;");
}

TEST_F(LineTest, TravelLimitOptionStopsMoveWithErrorAndSwitch)
{
    SimOptions options = Scaled(100);
    options.Limits[0] = TravelLimit{-100, 500};
    Open(options);
    ASSERT_EQ(port->Exchange("s51:N1X1000"), "s51:;");
    ASSERT_TRUE(PollUntil([&] { return Acts().Error(); }));
    ActsReply hit = Acts();
    EXPECT_EQ(hit.X, 500);
    EXPECT_EQ(hit.Status & 0xFF0000FFu, 0x01000001u); // RX switch and flag
}

// The plate and the switch mode reach the device; where the axes ended stays readable after it stopped.
TEST(PlateLineTest, PhysicalEndFollowsTheSwitchModeAndNotSetPosition)
{
    struct Case {
        bool SwitchesStop;
        std::int64_t EndZ;
        bool Error;
    };
    for (const Case& c : {Case{true, -300, true}, Case{false, -1000, false}}) {
        SCOPED_TRACE(c.SwitchesStop ? "stopping" : "going on");
        SimOptions options = Scaled(100);
        options.SwitchesStop = c.SwitchesStop;
        options.Plates = {{2, -300, {2, false}}};
        Vx7Simulator sim;
        SimPort port(sim.Start(options));
        auto acts = [&] { return ParseActs(port.Exchange("g10")); };
        ASSERT_EQ(port.Exchange("s51:N1Z-1000"), "s51:;");
        ASSERT_TRUE(PollUntil([&] {
            ActsReply now = acts();
            return now.RunState() == 0 && !now.Fifo();
        }));
        ActsReply end = acts();
        EXPECT_EQ(end.Z, c.EndZ);
        EXPECT_EQ(end.Switches(), 0x40u);
        EXPECT_EQ(end.Error(), c.Error);
        ASSERT_EQ(port.Exchange("s61:Z0"), "s61:;");
        ASSERT_TRUE(PollUntil([&] { return port.Exchange("g6") == "g6:0;0;0;0;"; }));
        EXPECT_EQ(sim.PhysicalPosition(), (StepPoint{0, 0, c.EndZ, 0}));
        sim.Stop();
        EXPECT_EQ(sim.PhysicalPosition(), (StepPoint{0, 0, c.EndZ, 0}));
    }
}

TEST_F(LineTest, PhysicalPositionHoldsStillOnceStopped)
{
    Open(Scaled(1));
    ASSERT_EQ(port->Exchange("s51:N1Y100000"), "s51:;");
    ASSERT_TRUE(PollUntil([&] { return Acts().Y > 0; }));
    sim.Stop();
    StepPoint stopped = sim.PhysicalPosition();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sim.PhysicalPosition(), stopped);
    EXPECT_GT(stopped[1], 0);
}

TEST_F(LineTest, ErrorAtLineOptionRaisesErrorBitAtThatLine)
{
    SimOptions options = Scaled(100);
    options.ErrorAtLine = 2;
    Open(options);
    ASSERT_EQ(port->Exchange("s51:N1X100"), "s51:;");
    ASSERT_EQ(port->Exchange("s51:N2X200"), "s51:;");
    ASSERT_TRUE(PollUntil([&] { return Acts().Error(); }));
    EXPECT_EQ(Acts().Line, 2);
}

TEST_F(LineTest, I2cWriteReadAndClock)
{
    Open(SimOptions{});
    EXPECT_EQ(port->Exchange("iw: 420410A1B2C3"), "iw:04;");
    EXPECT_EQ(port->Exchange("iw: 420111"), "iw:01;");
    EXPECT_EQ(port->Exchange("ir: 4302"), "ir:02B2C3;");
    EXPECT_EQ(port->Exchange("iw: 420110"), "iw:01;");
    EXPECT_EQ(port->Exchange("ir: 4303"), "ir:03A1B2C3;");
    EXPECT_EQ(port->Exchange("ir: 4503"), "?:i2c_param_err;");
    EXPECT_EQ(port->Exchange("if: 25"), "if:;");
    EXPECT_EQ(port->Exchange("if: 400"), "?:i2c_scl_err;");
}

TEST_F(LineTest, DropEveryNthExecutesButSendsNoReply)
{
    OpenWithFaults({.DropEvery = 3});
    EXPECT_EQ(port->Exchange("g1"), "g1:4000;");
    EXPECT_EQ(port->Exchange("g2"), "g2:400;");
    port->Write("s1: 1234"); // third: done, not answered
    EXPECT_EQ(port->Exchange("g1"), "g1:1234;");
}

TEST_F(LineTest, GarbleEveryNthCorruptsOneReplyLine)
{
    OpenWithFaults({.GarbleEvery = 2});
    EXPECT_EQ(port->Exchange("g6"), "g6:0;0;0;0;");
    std::string garbled = port->Exchange("g6");
    EXPECT_NE(garbled, "<no reply>");
    EXPECT_EQ(garbled.find_first_of(":;"), std::string::npos) << garbled;
    EXPECT_EQ(port->Exchange("g1"), "g1:4000;");
}

TEST_F(LineTest, LateRepliesComeAfterTheDelay)
{
    OpenWithFaults({.LateMs = 150, .LateEvery = 2});
    EXPECT_EQ(port->Exchange("g1"), "g1:4000;");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port->Exchange("g2"), "g2:400;");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
}

TEST_F(LineTest, SilentAfterNIgnoresLaterCommands)
{
    OpenWithFaults({.SilentAfter = 2});
    EXPECT_EQ(port->Exchange("g1"), "g1:4000;");
    EXPECT_EQ(port->Exchange("s1: 99"), "s1:;");
    port->Write("g1");
    EXPECT_FALSE(port->ReadLine(300ms).has_value());
    EXPECT_TRUE(sim.Running());
}

TEST_F(LineTest, CloseAfterNHangsUpAndRemovesTheLink)
{
    char dir[] = "/tmp/vx7sim-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    SimOptions options;
    options.LinkPath = std::string(dir) + "/com1";
    options.Faults.CloseAfter = 2;
    Open(options);
    SimPort byLink(options.LinkPath);
    ASSERT_TRUE(byLink.IsOpen());
    EXPECT_EQ(byLink.Exchange("g0"), "g0:207;");
    EXPECT_EQ(byLink.Exchange("g0"), "g0:207;");
    EXPECT_TRUE(byLink.HungUp(3000ms));
    EXPECT_TRUE(PollUntil([&] { return !sim.Running(); }));
    EXPECT_NE(access(options.LinkPath.c_str(), F_OK), 0);
    rmdir(dir);
}

TEST_F(LineTest, BaudPacesBothDirections)
{
    SimOptions options;
    options.Baud = 2400;
    Open(options);
    auto start = std::chrono::steady_clock::now();
    std::string reply = port->Exchange("g10");
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(reply, "g10:0;-1;0;0;0;0;0;");
    auto bytes = std::string("g10\r").size() + reply.size() + 1;
    EXPECT_GE(took, std::chrono::microseconds(bytes * 10 * 1'000'000 / 2400));
}

// "2026-12-17T01:50:00.123456Z"
bool IsUtcStamp(const std::string& text)
{
    const std::string shape = "dddd-dd-ddTdd:dd:dd.ddddddZ";
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
            return false;
    return true;
}

TEST_F(LineTest, LogHasEveryRequestAndReplyWithTime)
{
    char path[] = "/tmp/vx7sim-log-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    SimOptions options;
    options.LogPath = path;
    options.Faults.DropEvery = 2;
    Open(options);
    EXPECT_EQ(port->Exchange("g1"), "g1:4000;");
    port->Write("bogus");
    EXPECT_EQ(port->Exchange("g0"), "g0:207;");
    sim.Stop();
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::remove(path);
    std::vector<std::string> entries;
    std::string line;
    while (std::getline(text, line)) {
        EXPECT_TRUE(IsUtcStamp(line.substr(0, 27))) << line;
        entries.push_back(line.substr(std::min<std::size_t>(28, line.size())));
    }
    const std::vector<std::string> expected = {"> g1", "< g1:4000;", "> bogus", "< ?:unknown_cmd; [dropped]",
                                               "> g0", "< g0:207;"};
    for (const std::string& entry : expected)
        EXPECT_EQ(std::count(entries.begin(), entries.end(), entry), 1) << entry;
}

TEST(SimulatorLifecycleTest, StopsTwiceAndStartsAgain)
{
    Vx7Simulator sim;
    std::string first = sim.Start(SimOptions{});
    EXPECT_TRUE(sim.Running());
    sim.Stop();
    sim.Stop();
    EXPECT_FALSE(sim.Running());
    std::string second = sim.Start(SimOptions{});
    SimPort port(second);
    EXPECT_EQ(port.Exchange("g0"), "g0:207;");
}

TEST(SimulatorLifecycleTest, RefusesToReplaceAFileThatIsNoLink)
{
    char path[] = "/tmp/vx7sim-file-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    SimOptions options;
    options.LinkPath = path;
    Vx7Simulator sim;
    EXPECT_THROW(sim.Start(options), std::runtime_error);
    EXPECT_EQ(access(path, F_OK), 0);
    std::remove(path);
}
} // namespace
