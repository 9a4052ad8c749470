// vx7sim as a process: prints its device path, answers on the link, ends cleanly on SIGTERM.
#include "LaunchCommand.h"
#include "SimPort.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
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

std::string ReadFirstLine(int fd)
{
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

TEST(ProcessTest, PrintsPathServesLinkAndEndsOnSigterm)
{
    char dir[] = "/tmp/vx7sim-proc-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string link = std::string(dir) + "/com1";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    SimCommand sim({"--link", link, "--time-scale", "10"});
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        sim.Exec();
    }
    close(out[1]);
    std::string path = ReadFirstLine(out[0]);
    close(out[0]);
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
