// vx7sim as a process: prints its device path, answers on the link, ends cleanly on SIGTERM and
// leaves where the axes physically ended as its last line.
#include "LaunchCommand.h"
#include "ModelDriver.h"
#include "SimPort.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// vx7sim's command line, made before fork: the child only execs it.
class SimCommand {
public:
    explicit SimCommand(const std::vector<std::string>& args) : words_(LaunchCommand(VX7SIM_PATH, args))
    {
        for (std::string& word : words_)
            argv_.push_back(word.data());
        argv_.push_back(nullptr);
    }
    [[noreturn]] void Exec()
    {
        execv(argv_[0], argv_.data());
        _exit(127);
    }

private:
    std::vector<std::string> words_;
    std::vector<char*> argv_;
};

// vx7sim running with its standard output on a pipe; Pid is -1 when it could not be started.
struct SimProcess {
    pid_t Pid = -1;
    int Out = -1;
};

SimProcess Spawn(SimCommand& sim)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        sim.Exec();
    }
    close(out[1]);
    return {child, out[0]};
}

std::string ReadFirstLine(int fd)
{
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

std::string ReadToEnd(int fd)
{
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

TEST(ProcessTest, PrintsPathServesLinkAndEndsOnSigterm)
{
    char dir[] = "/tmp/vx7sim-proc-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string link = std::string(dir) + "/com1";
    SimCommand sim({"--link", link, "--time-scale", "10"});
    SimProcess process = Spawn(sim);
    pid_t child = process.Pid;
    ASSERT_GE(child, 0);
    std::string path = ReadFirstLine(process.Out);
    close(process.Out);
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    char target[256] = {};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(path, target);
    {
        SimPort port(link);
        ASSERT_TRUE(port.IsOpen());
        EXPECT_EQ(port.Exchange("g0"), "g0:207;");
        EXPECT_EQ(port.Exchange("s51:N3X10"), "s51:;");
    }
    {
        SimPort again(link); // a second client after the first has gone
        EXPECT_EQ(again.Exchange("g1"), "g1:4000;");
    }
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(access(link.c_str(), F_OK), 0);
    rmdir(dir);
}

struct ExitCase {
    const char* Name;
    std::vector<std::string> Args;
    bool Terminate; // SIGTERM; otherwise the line is closed after the third command
};

class ExitLineTable : public testing::TestWithParam<ExitCase> {};

// Set position moves the counters; the last line tells where the axes are.
TEST_P(ExitLineTable, LastLineIsThePhysicalPosition)
{
    SimCommand sim(GetParam().Args);
    SimProcess process = Spawn(sim);
    ASSERT_GE(process.Pid, 0);
    {
        SimPort port(ReadFirstLine(process.Out));
        EXPECT_TRUE(port.IsOpen());
        EXPECT_EQ(port.Exchange("s51:N1X-20Y30Z-1000"), "s51:;");
        EXPECT_EQ(port.Exchange("s61:N2X0Y0Z0"), "s61:;");
        if (GetParam().Terminate) {
            EXPECT_TRUE(PollUntil([&] { return ParseActs(port.Exchange("g10")).Line == 2; }));
            kill(process.Pid, SIGTERM);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // 30 s of device time
            EXPECT_EQ(port.Exchange("g6"), "g6:0;0;0;0;");
        }
    }
    if (HasFailure())
        kill(process.Pid, SIGKILL); // it may never end by itself
    int status = 0;
    ASSERT_EQ(waitpid(process.Pid, &status, 0), process.Pid);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string rest = ReadToEnd(process.Out);
    close(process.Out);
    EXPECT_EQ(rest, "physical -20 30 -1000 0\n");
}

const ExitCase ExitCases[] = {
    {"Sigterm", {"--time-scale", "100"}, true},
    {"LineClosedGoingOnThroughAPlate",
     {"--time-scale", "100", "--close-after", "3", "--switches-stop", "no", "--plate", "Z:-300:LZ"},
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExitLineTable, testing::ValuesIn(ExitCases),
                         [](const testing::TestParamInfo<ExitCase>& info) { return info.param.Name; });

TEST(ProcessTest, BadOptionExitsWithUsage)
{
    SimCommand sim({"--fifo", "0"});
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        freopen("/dev/null", "w", stderr);
        sim.Exec();
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
} // namespace
