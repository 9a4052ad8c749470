// Child programs of the benchmarks.
#include "ChildProcess.h"

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts programs with their output sent to files, reads their resident size while they run, and
// collects their exit status and peak memory. A pid from SpawnProgram goes to the blocking
// WaitChild or the polling ChildEnded; whichever reaps the child uses the pid up.
extern char** environ;

namespace {

ChildEnd EndOf(int status, const rusage& usage)
{
    ChildEnd end;
    // A child killed by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
    end.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    end.PeakRssKb = usage.ru_maxrss;
    return end;
}

} // namespace

// Returns 0 if the program cannot be started. The first argument must be a path, as PATH is not
// searched; an empty errPath leaves stderr shared with the parent.
pid_t SpawnProgram(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!errPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

ChildEnd WaitChild(pid_t pid)
{
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return {};
    return EndOf(status, usage);
}

// WNOHANG makes wait4 return 0 at once while the child runs, so end is written only after reaping.
bool ChildEnded(pid_t pid, ChildEnd& end)
{
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, WNOHANG, &usage) != pid)
        return false;
    end = EndOf(status, usage);
    return true;
}

long ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // For "VmRSS:  2048 kB", stol skips the blanks and stops at the unit, giving 2048.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
