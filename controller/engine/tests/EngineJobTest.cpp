// Jobs streamed by the engine into the simulated device: what the device
// receives, what ends a job, pause, resume and stop, and the hand-over of
// the requested mode.
#include "DeviceLock.h"
#include "JobMessages.h"
#include "EngineThread.h"
#include "JobHost.h"
#include "SimTraffic.h"
#include "UnitComport.h"
#include "Vx7Simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::pair<std::string, std::uint32_t>>;

// Moves along X of `steps` each, G-code line i carrying tag and N i.
Lines Moves(int count, int steps, int firstLine = 0)
{
    Lines lines;
    for (int i = 0; i < count; ++i) {
        const int line = firstLine + i;
        lines.push_back({"s51:N" + std::to_string(line) + "X" + std::to_string((i + 1) * steps),
                         static_cast<std::uint32_t>(line)});
    }
    return lines;
}

class EngineJobTest : public ::testing::Test {
protected:
    void Connect(SimOptions options = {})
    {
        logPath_ = (std::filesystem::temp_directory_path() /
                    ("vx7engine-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log"))
                       .string();
        options.LogPath = logPath_;
        if (options.TimeScale == 1.0)
            options.TimeScale = 50;
        const std::string path = simulator_.Start(options);
        ASSERT_EQ(OpenComPortPath(port_, path), RESULT_SUCCESS);
        ASSERT_EQ(SetComTimeouts(port_, 200, 200), RESULT_SUCCESS);
        engine_ = std::make_unique<TEngineThread>(host_, port_);
    }
    static SimOptions Scaled(double timeScale)
    {
        SimOptions options;
        options.TimeScale = timeScale;
        return options;
    }
    void StartJob(const Lines& lines, std::int32_t gcodeLines, const SimOptions& options = {})
    {
        Connect(options);
        Run(lines, gcodeLines);
        engine_->Start();
    }
    void Run(const Lines& lines, std::int32_t gcodeLines)
    {
        host_.SetJob(lines, gcodeLines);
        host_.Press(1);
    }
    // Ends the engine and the device; the traffic is complete afterwards.
    std::vector<SimExchange> Finish()
    {
        if (engine_) {
            {
                std::lock_guard lock(DeviceLock);
                engine_->StopRequest = true;
            }
            engine_->Join();
        }
        simulator_.Stop();
        return ReadTraffic(logPath_);
    }
    std::vector<SimExchange> JobTraffic(std::size_t job = 0)
    {
        const auto jobs = SplitAtFifoResets(Finish());
        return job < jobs.size() ? jobs[job] : std::vector<SimExchange>();
    }
    bool JobDisplayed(const std::function<bool(const JobHost::Display&)>& pred)
    {
        return host_.WaitFor([&](const JobHost& host) {
            return !host.displays.empty() && host.displays.back().runMode != 0 && pred(host.displays.back());
        });
    }
    void RunToTheEnd(const Lines& lines, std::int32_t gcodeLines)
    {
        StartJob(lines, gcodeLines);
        ASSERT_TRUE(host_.WaitForPublished({1, 0}));
        const JobHost::Display last = host_.Displays().back();
        EXPECT_EQ(last.acts.CurrentLine, 11);
        EXPECT_EQ(last.acts.RunState, 0);
        EXPECT_EQ(host_.Request(), 0);
        EXPECT_EQ(engine_->LineIndex, -1);
        const auto job = JobTraffic();
        EXPECT_EQ(CheckStreaming(job, host_.JobLines()), "");
        EXPECT_EQ(CountRequests(job, "t"), 0);
        EXPECT_EQ(CountRequests(job, "c"), 0);
        ExpectEndNotice("Job:..done, " + std::to_string(gcodeLines) + " lines in 00:00:");
    }
    // The job's end said why: its one notice at the end starts with start.
    void ExpectEndNotice(const std::string& start)
    {
        const auto notices = host_.Notices();
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.back().rfind(start, 0), 0U) << notices.back();
    }
    // Every request of the traffic so far.
    std::vector<std::string> RequestsSoFar() const
    {
        std::vector<std::string> requests;
        for (const SimExchange& exchange : ReadTraffic(logPath_))
            requests.push_back(exchange.request);
        return requests;
    }
    void TearDown() override
    {
        engine_.reset();
        if (ComPortIsOpen(port_))
            CloseComPort(port_);
        simulator_.Stop();
        std::filesystem::remove(logPath_);
    }

    Vx7Simulator simulator_;
    std::string logPath_;
    TPortHandle port_ = INVALID_PORT_HANDLE;
    JobHost host_;
    std::unique_ptr<TEngineThread> engine_;
};

// The listing's lines reach the device in order, one per cycle, each
// followed by one status read, after a FIFO reset; the job ends by itself
// on the last line.
TEST_F(EngineJobTest, JobRunsToItsEndByItself)
{
    RunToTheEnd(Moves(12, 200), 12);
}

// A file that ends in lines without motion (M2, a comment) still ends when
// the device stands on the line of the last device line sent.
TEST_F(EngineJobTest, JobEndingInLinesWithoutMotionEndsByItself)
{
    RunToTheEnd(Moves(12, 200), 14);
}

// A dwell carries no line number, so the device keeps reporting the move
// before it: the job ends once the dwell is over, not before, not never.
TEST_F(EngineJobTest, JobEndingInADwellEndsWhenTheDwellIsOver)
{
    Lines lines = Moves(12, 200);
    lines.push_back({"s40:2000000", 12});
    RunToTheEnd(lines, 14);
    const auto displays = host_.Displays();
    EXPECT_TRUE(std::any_of(displays.begin(), displays.end(), [](const JobHost::Display& d) {
        return d.runMode != 0 && d.acts.DelayBit != 0;
    }));
    const auto lastJobDisplay = std::find_if(displays.rbegin(), displays.rend(),
                                             [](const JobHost::Display& d) { return d.runMode != 0; });
    ASSERT_NE(lastJobDisplay, displays.rend());
    EXPECT_EQ(lastJobDisplay->acts.DelayBit, 0);
}

TEST_F(EngineJobTest, FullFifoKeepsTheLinePendingForManyCycles)
{
    SimOptions options = Scaled(20);
    options.FifoDepth = 2;
    StartJob(Moves(10, 1500), 10, options);
    ASSERT_TRUE(host_.WaitForPublished({1, 0}));
    const auto job = JobTraffic();
    EXPECT_EQ(CheckStreaming(job, host_.JobLines()), "");
    const auto refused = std::count_if(job.begin(), job.end(),
                                       [](const SimExchange& e) { return e.reply == "?:fifo_full;"; });
    EXPECT_GT(refused, 20);
}

// PAUSE sends one soft stop and then only status reads; RESUME one continue
// and streaming goes on from the pending line.
TEST_F(EngineJobTest, PauseThenResumeContinuesFromThePendingLine)
{
    SimOptions options = Scaled(20);
    options.FifoDepth = 3;
    StartJob(Moves(10, 1500), 10, options);
    ASSERT_TRUE(JobDisplayed([](const JobHost::Display& d) { return d.lastBufferedLine >= 3; }));
    host_.Press(2);
    ASSERT_TRUE(host_.WaitForPublished({1, 2}));
    ASSERT_TRUE(JobDisplayed([](const JobHost::Display& d) { return d.runMode == 2 && d.acts.RunState == 0; }));
    const std::size_t pausedDisplays = host_.Displays().size();
    ASSERT_TRUE(host_.WaitFor([&](const JobHost& h) { return h.displays.size() >= pausedDisplays + 20; }));
    host_.Press(3);
    ASSERT_TRUE(host_.WaitForPublished({1, 2, 1, 0}));
    const auto job = JobTraffic();
    EXPECT_EQ(CheckStreaming(job, host_.JobLines()), "");
    ASSERT_EQ(CountRequests(job, "t"), 1);
    ASSERT_EQ(CountRequests(job, "c"), 1);
    // Between the soft stop and the continue the device hears status reads only.
    const auto isRequest = [](const char* r) { return [r](const SimExchange& e) { return e.request == r; }; };
    const auto pause = std::find_if(job.begin(), job.end(), isRequest("t"));
    const auto resume = std::find_if(job.begin(), job.end(), isRequest("c"));
    ASSERT_LT(pause, resume);
    EXPECT_GE(resume - pause, 20);
    EXPECT_TRUE(std::all_of(pause + 1, resume, isRequest("g10")));
}

// STOP ends the job after its cycle; the device gets a soft stop only while
// it still moves.
TEST_F(EngineJobTest, StopSoftStopsOnlyAMovingDevice)
{
    StartJob(Moves(3, 20000), 3, Scaled(10));
    ASSERT_TRUE(JobDisplayed([](const JobHost::Display& d) { return d.acts.RunState != 0; }));
    host_.Press(0);
    ASSERT_TRUE(host_.WaitForPublished({1, 0}));
    auto job = JobTraffic();
    ASSERT_EQ(CountRequests(job, "t"), 1);
    // J4: one status read, then the soft stop.
    const auto stop = std::find_if(job.begin(), job.end(), [](const SimExchange& e) { return e.request == "t"; });
    EXPECT_EQ((stop - 1)->request, "g10");
    ExpectEndNotice("Job:..stopped at line ");
}

TEST_F(EngineJobTest, StopAfterThePauseHasStoppedTheDeviceSendsNoSecondSoftStop)
{
    StartJob(Moves(3, 20000), 3, Scaled(10));
    ASSERT_TRUE(JobDisplayed([](const JobHost::Display& d) { return d.acts.RunState != 0; }));
    host_.Press(2);
    ASSERT_TRUE(JobDisplayed([](const JobHost::Display& d) { return d.runMode == 2 && d.acts.RunState == 0; }));
    host_.Press(0);
    ASSERT_TRUE(host_.WaitForPublished({1, 2, 0}));
    EXPECT_EQ(CountRequests(JobTraffic(), "t"), 1);
}

// A device in a dwell stands still (run state 0) but holds the job's later
// lines: STOP then soft-stops it too, or it would run them after the job.
TEST_F(EngineJobTest, StopDuringADwellHoldsTheLinesQueuedBehindIt)
{
    Lines lines = Moves(1, 1500);
    lines.push_back({"s40:20000000", 1}); // 500 ms at this time scale
    const Lines after = Moves(3, 1500, 2);
    lines.insert(lines.end(), after.begin(), after.end());
    StartJob(lines, 5, Scaled(40));
    ASSERT_TRUE(JobDisplayed([](const JobHost::Display& d) { return d.acts.DelayBit != 0; }));
    host_.Press(0);
    ASSERT_TRUE(host_.WaitForPublished({1, 0}));
    // Well past the dwell the device still stands where it began.
    std::this_thread::sleep_for(700ms);
    const JobHost::Display last = host_.Displays().back();
    EXPECT_EQ(last.runMode, 0);
    EXPECT_EQ(last.acts.CurrentLine, 0);
    EXPECT_EQ(last.acts.PosX, 1500);
    EXPECT_EQ(CountRequests(JobTraffic(), "t"), 1);
}

TEST_F(EngineJobTest, DeviceErrorBitEndsTheJob)
{
    SimOptions options = Scaled(20);
    options.ErrorAtLine = 2;
    StartJob(Moves(8, 1500), 8, options);
    ASSERT_TRUE(host_.WaitForPublished({1, 0}));
    // The job's last display in job mode saw the error; the engine idles on.
    const auto displays = host_.Displays();
    const auto lastJobDisplay = std::find_if(displays.rbegin(), displays.rend(),
                                             [](const JobHost::Display& d) { return d.runMode != 0; });
    ASSERT_NE(lastJobDisplay, displays.rend());
    EXPECT_EQ(lastJobDisplay->acts.ErrorBit, 1);
    EXPECT_EQ(lastJobDisplay->acts.CurrentLine, 2);
    EXPECT_FALSE(host_.WaitFor([](const JobHost& h) { return h.ended; }, 100ms));
    ExpectEndNotice("Job:..device error at line 3");
}

// A device that falls silent ends the job (no soft stop can go out) and,
// at the idle read after it, the thread.
TEST_F(EngineJobTest, SilentDeviceEndsTheJobAndThenTheThread)
{
    SimOptions options;
    options.Faults.SilentAfter = 6; // idle g10, r, line, g10, line, g10
    StartJob(Moves(6, 200), 6, options);
    ASSERT_TRUE(host_.WaitFor([](const JobHost& h) { return h.ended; }));
    EXPECT_EQ(host_.Published(), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(CountRequests(JobTraffic(), "t"), 0);
    ExpectEndNotice("Job:..ERR_COM_TIMEOUT (0x20010003) at line ");
}

// The owner closes the port under DeviceLock after marking the stop: the
// job ends through J5, the thread ends, and nothing more reaches the line.
TEST_F(EngineJobTest, ClosingThePortDuringAJobEndsItAndTheThread)
{
    StartJob(Moves(40, 2000), 40, Scaled(5));
    ASSERT_TRUE(JobDisplayed([](const JobHost::Display& d) { return d.lastBufferedLine >= 2; }));
    std::size_t sent = 0;
    {
        std::lock_guard lock(DeviceLock);
        engine_->StopRequest = true;
        ASSERT_EQ(CloseComPort(port_), RESULT_SUCCESS);
        sent = ReadTraffic(logPath_).size();
    }
    ASSERT_TRUE(host_.WaitFor([](const JobHost& h) { return h.ended; }));
    EXPECT_EQ(host_.Published(), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(Finish().size(), sent);
}

// The second job streams its own lines after its own FIFO reset, and its
// end test does not meet the first job's line count.
TEST_F(EngineJobTest, SecondJobAfterTheFirst)
{
    Connect();
    const Lines first = Moves(5, 300);
    Run(first, 5);
    engine_->Start();
    ASSERT_TRUE(host_.WaitForPublished({1, 0}));
    const Lines second = Moves(8, -300, 0);
    Run(second, 8);
    ASSERT_TRUE(host_.WaitForPublished({1, 0, 1, 0}));
    const auto jobs = SplitAtFifoResets(Finish());
    ASSERT_EQ(jobs.size(), 2U);
    std::vector<std::string> texts;
    for (const auto& line : first)
        texts.push_back(line.first);
    EXPECT_EQ(CheckStreaming(jobs[0], texts), "");
    texts.clear();
    for (const auto& line : second)
        texts.push_back(line.first);
    EXPECT_EQ(CheckStreaming(jobs[1], texts), "");
    EXPECT_EQ(host_.Displays().back().acts.CurrentLine, 7);
}

// No device line: no FIFO reset, no line, the job ends at once.
TEST_F(EngineJobTest, EmptyListingStartsNoStreaming)
{
    StartJob({}, 3);
    ASSERT_TRUE(host_.WaitForPublished({1, 0}));
    EXPECT_EQ(CountRequests(Finish(), "r"), 0);
}

// An exception inside a host call ends the thread at once: no stop steps,
// no soft stop, but the host still hears of the end.
TEST_F(EngineJobTest, ExceptionEndsTheThreadWithoutTheStopSteps)
{
    host_.onFetch = [](TEngineThread& engine) {
        if (engine.LineIndex == 2)
            throw std::runtime_error("listing gone");
    };
    StartJob(Moves(5, 20000), 5, Scaled(10));
    ASSERT_TRUE(host_.WaitFor([](const JobHost& h) { return h.ended; }));
    EXPECT_EQ(host_.Published(), (std::vector<std::uint8_t>{1}));
    // No mode 0 was published; the reason is there before the end notice.
    ASSERT_TRUE(engine_->LastJobEnd);
    EXPECT_EQ(JobEndText(*engine_->LastJobEnd).rfind("Job:..engine ended at line ", 0), 0U);
    EXPECT_EQ(engine_->LastJobEnd->Detail, "listing gone");
    const auto job = JobTraffic();
    EXPECT_EQ(CountRequests(job, "t"), 0);
    // The failing fetch joins the display after the line's status read.
    ASSERT_GE(job.size(), 2U);
    EXPECT_EQ(job[job.size() - 2].request, "s51:N1X40000");
    EXPECT_EQ(job.back().request, "g10");
}

// A host whose calls cross threads waits for that thread each time: a job
// cycle (a line, a status read) crosses once, the next line's fetch joined
// to the display. Besides one call per display there is only the job's
// first fetch and the publishes.
TEST_F(EngineJobTest, EachCycleCrossesToTheHostOnce)
{
    StartJob(Moves(40, 100), 40, Scaled(1000));
    ASSERT_TRUE(host_.WaitForPublished({1, 0}));
    const int published = static_cast<int>(host_.Published().size());
    const auto traffic = Finish();
    EXPECT_EQ(CheckStreaming(SplitAtFifoResets(traffic).at(0), host_.JobLines()), "");
    EXPECT_EQ(host_.handOvers, CountRequests(traffic, "g10") + published + 1);
}

// STOP pressed while the engine sends the pause's soft stop survives the
// engine's write-back of mode 2 and ends the job.
TEST_F(EngineJobTest, PressDuringThePublishIsNotLost)
{
    bool pressed = false;
    host_.afterHandOver = [&](TEngineThread& engine) {
        if (engine.RunMode == 2 && !pressed) {
            pressed = true;
            host_.Press(0);
        }
    };
    StartJob(Moves(3, 20000), 3, Scaled(10));
    ASSERT_TRUE(JobDisplayed([](const JobHost::Display& d) { return d.acts.RunState != 0; }));
    host_.Press(2);
    ASSERT_TRUE(host_.WaitForPublished({1, 2, 0}));
    EXPECT_TRUE(pressed);
    EXPECT_EQ(host_.Request(), 0);
}

// A program stop (M6) in the middle of a job: the device finishes every
// line before it, then the job pauses without a soft stop; nothing after
// the stop goes out until RESUME, and then the job runs to its end.
TEST_F(EngineJobTest, ProgramStopHoldsTheJobUntilResume)
{
    Lines lines = Moves(3, 1500);
    lines.push_back({"(stop: M6 T2)", 3});
    const Lines after = Moves(3, -1500, 4);
    lines.insert(lines.end(), after.begin(), after.end());
    StartJob(lines, 7, Scaled(20));
    ASSERT_TRUE(host_.WaitForPublished({1, 2}));
    EXPECT_EQ(host_.Notices(), (std::vector<std::string>{"Job:..paused at line 4: M6 T2, change the tool"}));
    const std::size_t pausedDisplays = host_.Displays().size();
    ASSERT_TRUE(host_.WaitFor([&](const JobHost& h) { return h.displays.size() >= pausedDisplays + 30; }));
    for (const JobHost::Display& d : host_.Displays()) {
        if (d.runMode != 2)
            continue;
        EXPECT_EQ(d.acts.RunState, 0);
        EXPECT_EQ(d.acts.CurrentLine, 2);
        EXPECT_EQ(d.acts.PosX, 4500);
    }
    const std::vector<std::string> sent = RequestsSoFar();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "s51:N4X-1500"), 0) << "sent past the stop";
    EXPECT_EQ(host_.Published(), (std::vector<std::uint8_t>{1, 2}));

    host_.Press(3);
    ASSERT_TRUE(host_.WaitForPublished({1, 2, 1, 0}));
    EXPECT_EQ(host_.Displays().back().acts.PosX, -4500);
    ExpectEndNotice("Job:..done, 7 lines in ");
    std::vector<std::string> deviceLines = host_.JobLines();
    deviceLines.erase(deviceLines.begin() + 3);
    const auto job = JobTraffic();
    EXPECT_EQ(CheckStreaming(job, deviceLines), "");
    EXPECT_EQ(CountRequests(job, "t"), 0);
    EXPECT_EQ(CountRequests(job, "c"), 0);
}

// A planned stop after the file's last move: the device standing on the
// last line is no end while the stop waits.
TEST_F(EngineJobTest, ProgramStopAfterTheLastMoveIsNotSkipped)
{
    StartJob({{"s51:N0X1500", 0}, {"(stop: M0)", 0}}, 1, Scaled(20));
    ASSERT_TRUE(host_.WaitForPublished({1, 2}));
    EXPECT_EQ(host_.Notices(), (std::vector<std::string>{"Job:..paused at line 1: M0"}));
    host_.Press(3);
    ASSERT_TRUE(host_.WaitForPublished({1, 2, 1, 0}));
    ExpectEndNotice("Job:..done, 1 line in ");
}

// A job of nothing but a planned stop ends after RESUME: there is no line
// whose number the device could report.
TEST_F(EngineJobTest, JobOfAStopAloneEndsAfterResume)
{
    StartJob({{"(stop: M0)", 0}}, 1);
    ASSERT_TRUE(host_.WaitForPublished({1, 2}));
    host_.Press(3);
    ASSERT_TRUE(host_.WaitForPublished({1, 2, 1, 0}));
    ExpectEndNotice("Job:..done, 1 line in ");
    EXPECT_EQ(CountRequests(JobTraffic(), "t"), 0);
}

// STOP at a program stop: the device holds nothing, so no soft stop.
TEST_F(EngineJobTest, StopAtAProgramStopSendsNoSoftStop)
{
    Lines lines = Moves(1, 1500);
    lines.push_back({"(stop: M0)", 1});
    const Lines after = Moves(2, 1500, 2);
    lines.insert(lines.end(), after.begin(), after.end());
    StartJob(lines, 4, Scaled(20));
    ASSERT_TRUE(host_.WaitForPublished({1, 2}));
    host_.Press(0);
    ASSERT_TRUE(host_.WaitForPublished({1, 2, 0}));
    ExpectEndNotice("Job:..stopped at line 2");
    const auto job = JobTraffic();
    EXPECT_EQ(CountRequests(job, "t"), 0);
    EXPECT_EQ(CheckStreamedPrefix(job, {"s51:N0X1500"}), "");
}

// PAUSE inside the job's last move (every line sent, M2 after it): the
// device stands on the last line, held by the soft stop, and that is no
// end. The job stays paused over many polls; after RESUME the device
// finishes the move and the job ends by itself.
TEST_F(EngineJobTest, PauseInsideTheLastMoveHoldsUntilResume)
{
    StartJob({{"s51:N0X20000", 0}}, 2, Scaled(5));
    ASSERT_TRUE(JobDisplayed([](const JobHost::Display& d) { return d.acts.RunState != 0 && d.acts.PosX > 2000; }));
    host_.Press(2);
    ASSERT_TRUE(host_.WaitForPublished({1, 2}));
    ASSERT_TRUE(JobDisplayed([](const JobHost::Display& d) { return d.runMode == 2 && d.acts.RunState == 0; }));
    const std::size_t heldDisplays = host_.Displays().size();
    ASSERT_TRUE(host_.WaitFor([&](const JobHost& h) { return h.displays.size() >= heldDisplays + 50; }));
    EXPECT_EQ(host_.Published(), (std::vector<std::uint8_t>{1, 2}));
    const JobHost::Display held = host_.Displays().back();
    EXPECT_EQ(held.runMode, 2);
    EXPECT_LT(held.acts.PosX, 20000);
    EXPECT_EQ(engine_->LineIndex, -1);

    host_.Press(3);
    ASSERT_TRUE(host_.WaitForPublished({1, 2, 1, 0}));
    const JobHost::Display last = host_.Displays().back();
    EXPECT_EQ(last.acts.PosX, 20000);
    EXPECT_EQ(last.acts.RunState, 0);
    ExpectEndNotice("Job:..done, 2 lines in ");
    const auto job = JobTraffic();
    EXPECT_EQ(CountRequests(job, "t"), 1);
    EXPECT_EQ(CountRequests(job, "c"), 1);
}

} // namespace
