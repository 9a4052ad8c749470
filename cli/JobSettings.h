// The settings a job is translated with on the command line: the named
// file's or the window's, with its coordinate systems, and whether the
// device's counters are machine coordinates (--machine-zero-known).
#pragma once

#include "MachineSettings.h"
#include "TravelCheck.h"

#include <string>

struct JobSettings {
    MachineSettings Machine;
    // The file read, where the job's coordinate changes are saved.
    std::string Path;
    bool MachineZeroKnown = false;

    void ApplyTo(TGCodeParam& param) const;
    // The travel as a job is checked against it: the axes that check it,
    // once the machine zero is known.
    TravelGuard Travel() const;
};

// False (the reason printed) when the file cannot be read; a damaged
// coordinate entry is printed as a warning and left unset.
bool LoadJobSettings(const std::string& namedPath, bool machineZeroKnown, JobSettings& settings);
