// "--start X,Y,Z": where the machine stands when a job starts, in the
// settings' length unit, for the commands that translate without a device.
#pragma once

#include "TranslateJob.h"
#include "uGCodeParameter.h"

#include <array>
#include <optional>
#include <string>

// Three numbers with "." decimals; UsageError otherwise.
std::array<double, 3> ParseStartOption(const std::string& text);
// In steps; nothing when a coordinate lies outside the device's steps.
std::optional<JobStartSteps> StartStepsOf(const std::array<double, 3>& units, const TGCodeParam& param);
