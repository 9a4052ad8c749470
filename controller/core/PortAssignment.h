// Giving a port found on this machine a COM number: the number that
// already reaches it, or the lowest free one, kept in the Ports section of
// the settings file.
#pragma once

#include "AtomicFileWrite.h"
#include "PortScan.h"

#include <map>
#include <string>
#include <vector>

struct PortAssignment {
    int ComNumber = 0;
    // The path newly mapped to ComNumber; empty when the number already
    // reached the port.
    std::string MappedPath;
    // The new mapping is in the settings file.
    bool Saved = false;
    // Why it is not: the file could not be read or written.
    std::string Error;
};

// `table` is the mapping in use, `found` the last scan. A number is free
// when neither maps nor reaches a port, nor the settings file as it is now
// maps it. Every other byte of the file stays as it was.
PortAssignment AssignComNumber(const std::string& settingsPath, const FoundPort& port,
                               const std::map<int, std::string>& table, const std::vector<FoundPort>& found,
                               const PortScanRoots& roots = {}, const FileCalls& calls = FileCalls());
