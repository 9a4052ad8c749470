// Device lines made outside the converter (jogs, machine routines, the
// outline, the approach of a run from a line), in the converter's forms.
#pragma once

#include "MachineSettings.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

// "s5:5000", "s6:2500", "s7:10000", "s8:10000".
std::array<std::string, 4> SpeedLines(const DeviceSpeeds& speeds);

struct AxisTarget {
    char Axis; // 'X', 'Y' or 'Z'
    std::int64_t Steps;
};

// "s51:N12X100Y-5", or "s50:..." for a relative move; without a number
// "s51:X100Y-5".
std::string MoveLineText(bool relative, std::optional<std::int64_t> number, std::initializer_list<AxisTarget> axes);
