// vx7sim as a child process, started with posix_spawn.
#include "SimProcess.h"

#include "LaunchCommand.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

std::string ProgramBesideThisOne(const std::string& name)
{
    return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

SimProcess::SimProcess(const std::string& linkPath, const std::vector<std::string>& options) : link_(linkPath)
{
    std::vector<std::string> args{"--link", link_};
    args.insert(args.end(), options.begin(), options.end());
    args = LaunchCommand(ProgramBesideThisOne("vx7sim"), args);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The first line of its output (the device path) is not needed: the link says it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pid_ > 0 && !fs::is_symlink(link_) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    started_ = pid_ > 0 && fs::is_symlink(link_);
}

SimProcess::~SimProcess()
{
    End(SIGTERM);
}

void SimProcess::Kill()
{
    End(SIGKILL);
}

void SimProcess::End(int signal)
{
    if (pid_ <= 0)
        return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}
