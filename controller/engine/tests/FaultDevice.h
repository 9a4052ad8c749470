// The device of one fault case, with its traffic log: the simulator in the
// test's process with the case's faults, or the program vx7sim when the
// case kills the device outright.
#pragma once

#include "FaultCases.h"
#include "SimProcess.h"
#include "SimTraffic.h"
#include "Vx7Simulator.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FaultDevice {
public:
    // The log goes into dir.
    FaultDevice(const FaultCase& c, const std::string& dir);

    // The device path (for the program, its link); empty when it did not start.
    const std::string& Path() const { return path_; }
    // SIGKILL to the program.
    void Kill();
    std::vector<SimExchange> Traffic() const;
    // The job's lines the device answered (status reads left out).
    std::size_t AcceptedJobLines() const;
    // The line the device stands on, read over a connection of the test's
    // own (the program must have let go of the line); nothing when the
    // device does not answer.
    std::optional<std::int32_t> LineNow() const;

private:
    std::string logPath_;
    Vx7Simulator simulator_;
    std::unique_ptr<SimProcess> process_;
    std::string path_;
};

// The traffic of a fault case's one connection against the job's listing:
// the job began where FaultCases.h counts, came once (one start-up, one
// job), and its lines reached the device once each and in order, all of
// them when the job runs to its end. Empty when all holds, else what broke.
std::string CheckFaultJobTraffic(const std::vector<SimExchange>& traffic, const std::vector<std::string>& lines,
                                 FaultEnding ending);
