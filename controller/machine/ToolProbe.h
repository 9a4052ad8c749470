// Measuring the new tool at a tool change: up to SafeZ (never down),
// across to where the plate lies, then the touch plate's probe, whose
// touch sets the work Z as "Probe Z" does.
#pragma once

#include "PlateProbe.h"

#include <cstdint>
#include <optional>
#include <string>

struct ToolProbePlan {
    ProbePlan Probe;
    // Machine steps: Plate.X, Plate.Y and SafeZ.
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t SafeZ = 0;
};

// Nothing, with the reason, when the plate cannot probe.
std::optional<ToolProbePlan> PlanToolProbe(const MachineSetup& setup, double unitsPerStep, std::string& error);

// From a standing machine with every axis referenced; it stands still
// afterwards, retracted above the plate.
ProbeResult RunToolProbe(MachineLink& link, const ToolProbePlan& plan, const DeviceSpeeds& speeds);
