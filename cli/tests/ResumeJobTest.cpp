// "vx7cli run --resume" against the simulated device: a run killed in the
// middle goes on from the line its state file names and ends where the
// whole job ends; every job that cannot be resumed is refused with its
// reason, before anything of it is sent.
#include "JobState.h"
#include "VxRunTest.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Steps = std::array<long, 3>;

constexpr const char* Settings =
    "[Settings]\nLengthUnit=0\nUnitsPerStep=0.01\nVelUnit=1\nVmax=20000\nVmin=600\nAccel=70000\nDecel=80000\n";

// Relative moves and arcs from the second line on: a resume from the wrong
// origin or a wrong line ends somewhere else.
std::string LongJob()
{
    std::string job = "G21 G91 G1 X2 Y3 F600\nG90 G0 Z5\nG91\n";
    for (int i = 0; i < 30; ++i)
        job += i % 2 == 0 ? "G1 X5 Y2.5 Z-0.1 F900\n" : "G2 X5 Y0 I2.5 J0 F700\n";
    return job + "G90 G0 Z8\nM2\n";
}

// X, Y, Z from "g10:<status>;<line>;<x>;<y>;<z>;..." of the last status
// read of the traffic.
std::optional<Steps> LastPosition(const std::vector<Exchange>& traffic)
{
    for (auto it = traffic.rbegin(); it != traffic.rend(); ++it) {
        if (it->request != "g10" || it->reply.rfind("g10:", 0) != 0)
            continue;
        Steps at{};
        std::size_t field = it->reply.find(';', it->reply.find(';') + 1);
        for (long& axis : at) {
            axis = std::stol(it->reply.substr(field + 1));
            field = it->reply.find(';', field + 1);
        }
        return at;
    }
    return std::nullopt;
}

class VxResumeTest : public VxRunTest {
protected:
    VxResumeTest()
    {
        job_ = WriteFile("long.ngc", LongJob());
        settings_ = WriteFile("machine.ini", Settings);
        statePath_ = JobStatePath(settings_);
    }
    void StartDeviceAt(const Steps& at, double timeScale)
    {
        sim_.Stop();
        SimOptions options;
        options.TimeScale = timeScale;
        StartDevice(options);
        const std::string fields =
            "X" + std::to_string(at[0]) + "Y" + std::to_string(at[1]) + "Z" + std::to_string(at[2]);
        const ProgramRun placed = RunProgram(VX7CLI_PATH, {"--device", device_, "act", fields});
        ASSERT_EQ(placed.exitStatus, 0) << placed.out << placed.err;
    }
    ProgramRun Resume(const std::string& answer, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"--settings", settings_, "--resume"};
        args.insert(args.end(), extra.begin(), extra.end());
        RunningProgram program(VX7CLI_PATH, Args(args), true);
        program.WriteInput(answer);
        program.CloseInput();
        return program.Wait();
    }
    JobState State() const
    {
        const JobStateRead read = ReadJobState(statePath_);
        EXPECT_EQ(read.Outcome, JobStateRead::Kind::Read) << read.Error;
        return read.State;
    }

    std::string job_, settings_, statePath_;
    static constexpr Steps Present{1234, -567, 89};
};

TEST_F(VxResumeTest, AKilledRunResumesAndEndsWhereTheWholeJobEnds)
{
    StartDeviceAt(Present, 1000);
    const ProgramRun whole = RunProgram(VX7CLI_PATH, Args({"--settings", settings_, job_}));
    ASSERT_EQ(whole.exitStatus, 0) << whole.out << whole.err;
    const std::optional<Steps> wholeEnd = LastPosition(Traffic());
    ASSERT_TRUE(wholeEnd);
    EXPECT_EQ(State().Phase, JobPhase::Finished);

    // Slow enough that the state is written within the job, once a few
    // lines are confirmed.
    StartDeviceAt(Present, 2);
    {
        RunningProgram run(VX7CLI_PATH, Args({"--settings", settings_, job_}));
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            const JobStateRead read = ReadJobState(statePath_);
            if (read.Outcome == JobStateRead::Kind::Read && read.State.Phase == JobPhase::Running &&
                read.State.ConfirmedLine >= 5)
                break;
            std::this_thread::sleep_for(20ms);
        }
        kill(run.Pid(), SIGKILL);
        run.Wait();
    }
    const JobState cut = State();
    ASSERT_EQ(cut.Phase, JobPhase::Running) << "the state was not written while the job ran";
    ASSERT_GE(cut.ConfirmedLine, 5);
    ASSERT_LT(cut.ConfirmedLine, 33) << "the job ended before it was killed";

    // The device finishes what it holds, as after a crash of the program.
    sim_.Stop();
    SimOptions fast;
    fast.TimeScale = 1000;
    StartDevice(fast);
    const ProgramRun resumed = Resume("y\n");
    EXPECT_EQ(resumed.exitStatus, 0) << resumed.out << resumed.err;
    const std::string line = std::to_string(cut.ConfirmedLine + 1);
    EXPECT_NE(resumed.out.find("It was cut off at line " + line), std::string::npos) << resumed.out;
    EXPECT_NE(resumed.out.find("Run from line " + line), std::string::npos) << resumed.out;
    EXPECT_EQ(LastPosition(Traffic()), wholeEnd);
    EXPECT_EQ(State().Phase, JobPhase::Finished);
}

TEST_F(VxResumeTest, AJobThatCannotBeResumedIsRefusedWithItsReason)
{
    StartDeviceAt(Present, 1000);
    ProgramRun run = Resume("y\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("no job to resume"), std::string::npos) << run.err;

    run = RunProgram(VX7CLI_PATH, Args({"--settings", settings_, job_}));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    JobState stopped = State();
    stopped.Phase = JobPhase::Stopped;
    std::string error;
    ASSERT_TRUE(WriteJobState(statePath_, stopped, error)) << error;
    JobState homed = stopped;
    homed.ReferenceKnown = {true, true, true};

    const struct {
        const char* Name;
        std::function<void()> Arrange;
        const char* Answer;
        const char* Reason;
    } cases[] = {
        {"the answer is no", [] {}, "n\n", "Not resumed: nothing was sent."},
        {"no answer", [] {}, "", "Not resumed: nothing was sent."},
        {"a homed job on a machine without its reference",
         [&] { WriteJobState(statePath_, homed, error); }, "y\n", "home the machine first"},
        {"the job file changed", [&] { WriteFile("long.ngc", LongJob() + "(edited)\n"); }, "y\n", "has changed"},
        {"the job file is gone", [&] { std::filesystem::remove(job_); }, "y\n", "missing"},
        {"a damaged state", [&] { WriteFile("vx7job.state", JobStateText(stopped).substr(0, 200)); }, "y\n",
         "is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile("long.ngc", LongJob());
        ASSERT_TRUE(WriteJobState(statePath_, stopped, error)) << error;
        c.Arrange();
        StartDeviceAt(Present, 1000);
        run = Resume(c.Answer);
        EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
        EXPECT_NE((run.out + run.err).find(c.Reason), std::string::npos) << run.out << run.err;
        EXPECT_TRUE(JobTraffic().empty()) << "something of the job was sent";
    }
    // Homed again, it goes on.
    ASSERT_TRUE(WriteJobState(statePath_, homed, error)) << error;
    run = Resume("y\n", {"--machine-zero-known"});
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("It stopped at line " + std::to_string(stopped.ConfirmedLine + 1)), std::string::npos)
        << run.out;
    EXPECT_EQ(State().Phase, JobPhase::Finished);
    // A finished job has nothing to resume.
    run = Resume("y\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("finished: there is nothing to resume"), std::string::npos) << run.err;

    const ProgramRun usage = RunProgram(VX7CLI_PATH, Args({"--resume", job_}));
    EXPECT_EQ(usage.exitStatus, 2);
    EXPECT_NE(usage.err.find("--resume takes the job and its line from the job state"), std::string::npos);
}

} // namespace
