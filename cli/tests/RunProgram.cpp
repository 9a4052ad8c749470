// posix_spawn with stdout and stderr captured in temporary files.
#include "RunProgram.h"

#include "LaunchCommand.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string TempPath(const char* stem)
{
    char path[] = "/tmp/vx7cli-test-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    close(fd);
    return std::string(path) + stem;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RemoveTemp(const std::string& path)
{
    std::remove(path.c_str());
    std::remove(path.substr(0, path.size() - 4).c_str());
}

} // namespace

RunningProgram::RunningProgram(const std::string& path, const std::vector<std::string>& args, bool pipeInput,
                               bool onHost)
    : outPath_(TempPath(".out")), errPath_(TempPath(".err"))
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeEnds[2] = {-1, -1};
    if (pipeInput && pipe2(pipeEnds, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
        input_ = pipeEnds[1];
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> command = LaunchCommand(path, args);
    if (onHost) {
        command = {path};
        command.insert(command.end(), args.begin(), args.end());
    }
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[0] >= 0)
        close(pipeEnds[0]);
}

void RunningProgram::WriteInput(const std::string& text)
{
    if (input_ >= 0 && write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("cannot write the program's input");
}

void RunningProgram::CloseInput()
{
    if (input_ >= 0)
        close(input_);
    input_ = -1;
}

std::string RunningProgram::OutputSoFar() const
{
    return Slurp(outPath_);
}

RunningProgram::~RunningProgram()
{
    CloseInput();
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    RemoveTemp(outPath_);
    RemoveTemp(errPath_);
}

void RunningProgram::Reaped(int status)
{
    pid_ = 0;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool RunningProgram::EndsWithin(std::chrono::milliseconds within)
{
    const auto giveUp = std::chrono::steady_clock::now() + within;
    while (pid_ > 0) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_)
            Reaped(status);
        else if (std::chrono::steady_clock::now() >= giveUp)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

ProgramRun RunningProgram::Wait()
{
    ProgramRun run;
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
        Reaped(status);
    }
    run.exitStatus = exitStatus_;
    run.out = Slurp(outPath_);
    run.err = Slurp(errPath_);
    return run;
}

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args)
{
    RunningProgram program(path, args);
    return program.Wait();
}

ProgramRun RunHostProgram(const std::string& path, const std::vector<std::string>& args)
{
    RunningProgram program(path, args, false, true);
    return program.Wait();
}
