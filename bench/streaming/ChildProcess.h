// The benchmarks' child programs: started with posix_spawn, their output
// in files, reaped with their resource use, their memory read meanwhile.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// args[0] is the program's path. stdout goes to outPath, stderr to errPath
// (inherited when empty). 0 when the program could not be started.
pid_t SpawnProgram(const std::vector<std::string>& args, const std::string& outPath,
                   const std::string& errPath = {});

struct ChildEnd {
    int Status = -1;   // exit status, 128 + the signal when killed
    long PeakRssKb = 0; // the child's largest resident set
};

// Blocks until the child ends.
ChildEnd WaitChild(pid_t pid);
// The child's end if it has ended, without waiting.
bool ChildEnded(pid_t pid, ChildEnd& end);

// The process's resident set now (VmRSS), in kB; 0 when it has gone.
long ResidentKb(pid_t pid);

std::string Slurp(const std::string& path);
