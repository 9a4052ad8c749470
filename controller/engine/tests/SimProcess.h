// vx7sim as a program of its own, for tests that take the device away
// outright (SIGKILL): nothing of it survives in the test's process.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class SimProcess {
public:
    // Starts the vx7sim beside the running program with a link at linkPath
    // and the given options, and waits until the link is there.
    SimProcess(const std::string& linkPath, const std::vector<std::string>& options);
    // Ends a device still running with SIGTERM and reaps it.
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // False when the program could not be started or never made its link.
    bool Started() const { return started_; }
    const std::string& Link() const { return link_; }
    // SIGKILL, then reaps it: the line's far end is gone at once.
    void Kill();

private:
    void End(int signal);

    std::string link_;
    pid_t pid_ = 0;
    bool started_ = false;
};

// A program in the folder of the running one (every program of the build
// lands in one bin folder).
std::string ProgramBesideThisOne(const std::string& name);
