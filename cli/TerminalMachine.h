// What the machine routines need from a terminal, for "vx7cli home",
// "vx7cli probe-z" and a tool measured in "vx7cli run": a link over the
// port that Ctrl-C stops and that prints its progress, and the plate's
// touch taken into the work offset and saved.
#pragma once

#include "JobSettings.h"
#include "PlateProbe.h"
#include "PortMachineLink.h"

#include <cstdint>
#include <string>

PortMachineLink TerminalLink(TPortHandle port);

// The active offset's Z from the touch, into the settings and their file;
// why not, or empty.
std::string SaveProbedZ(JobSettings& settings, const ProbePlan& plan, std::int32_t touchZ);
