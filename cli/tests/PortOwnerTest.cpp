// Two vx7cli programs on one device: the second is refused while the first streams its job.
#include "RunProgram.h"
#include "ScratchDir.h"
#include "SimTraffic.h"
#include "Vx7Simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Moves of about 100 ms each at the time scale used below.
std::string LongJob(int moves)
{
    std::ostringstream text;
    for (int i = 1; i <= moves; ++i)
        text << "G1 X" << i * 1000 << (i == 1 ? " F60000" : "") << '\n';
    text << "M2\n";
    return text.str();
}

// True once the job's own FIFO reset and a few of its lines reached the
// device (the start-up's reset comes first).
bool JobIsStreaming(const std::string& logPath)
{
    const auto parts = SplitAtFifoResets(ReadTraffic(logPath));
    return parts.size() >= 2 && parts[1].size() > 4;
}

TEST(PortOwner, ASecondProgramIsRefusedWhileTheFirstStreamsItsJob)
{
    ScratchDir scratch("vx7cli-owner");
    SimOptions options;
    options.TimeScale = 10;
    options.LogPath = scratch.Path() + "/traffic.log";
    Vx7Simulator sim;
    const std::string device = sim.Start(options);
    const std::string job = scratch.Write("job.ngc", LongJob(20));

    RunningProgram first(VX7CLI_PATH, {"run", "--device", device, "--timeout", "500", job});
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!JobIsStreaming(options.LogPath) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(JobIsStreaming(options.LogPath)) << "the job did not start";

    const ProgramRun second = RunProgram(VX7CLI_PATH, {"--device", device, "--timeout", "200", "getvmax"});
    EXPECT_EQ(second.exitStatus, 1) << second.out << second.err;
    EXPECT_EQ(second.out, "Open ComPort:..Device or resource busy (0x00000010)\n");

    const ProgramRun run = first.Wait();
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(run.out.rfind("Done: ", 0), 0u) << run.out;
    EXPECT_EQ(CountRequests(ReadTraffic(options.LogPath), "g1"), 0);
    sim.Stop();
}

} // namespace
