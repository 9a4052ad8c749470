// Runs a program to its end and keeps its exit status and output.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

struct ProgramRun {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

// A program started with its output captured, for tests that act on it
// while it runs (signals, its input). The destructor kills one not yet
// waited for.
class RunningProgram {
public:
    // Standard input is /dev/null, or with pipeInput a pipe that WriteInput
    // feeds and CloseInput ends. A program of this build runs under the
    // build's emulator when it has one; a host script (onHost) never does.
    RunningProgram(const std::string& path, const std::vector<std::string>& args, bool pipeInput = false,
                   bool onHost = false);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t Pid() const { return pid_; }
    void WriteInput(const std::string& text);
    void CloseInput();
    // What the program has written to standard output so far.
    std::string OutputSoFar() const;
    // Waits at most `within` for the program's end; false while it still runs.
    bool EndsWithin(std::chrono::milliseconds within);
    ProgramRun Wait();

private:
    void Reaped(int status);

    std::string outPath_;
    std::string errPath_;
    int input_ = -1;
    pid_t pid_ = 0;
    int exitStatus_ = -1;
};

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args);
// For the project's shell tools, which run on the build machine.
ProgramRun RunHostProgram(const std::string& path, const std::vector<std::string>& args);
