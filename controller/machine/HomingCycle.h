// The homing cycle on the end switches: for each axis in the machine's
// order, seek the switch, back off until it opens, approach it again
// slowly, pull off, and give the device's counter the home position there.
// One routine for every axis, parameterised by its plan.
#pragma once

#include "MachineLink.h"
#include "MachineSettings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HomingAxis {
    int Axis = 0; // 0 X, 1 Y, 2 Z
    // +1 or -1 in steps.
    int Direction = 1;
    int SwitchBit = 0;
    std::uint32_t Seek = 0;   // steps/s
    std::uint32_t Locate = 0; // steps/s
    std::int64_t PullOff = 0; // steps
    std::int32_t Position = 0;
};

struct HomingPlan {
    std::vector<HomingAxis> Axes; // in the order they home
    std::int64_t Search = 0;      // steps, the longest search
    std::int64_t BackOff = 0;     // steps, the longest back-off
};

// The plan for the axes named ("XZ"; empty: all that take part) from the
// machine's setup in units with unitsPerStep; nothing, with the reason,
// when an axis does not take part or a value it needs is not set.
std::optional<HomingPlan> PlanHoming(const MachineSetup& setup, double unitsPerStep, std::string_view axes,
                                     std::string& error);

struct HomingResult {
    // The axes that got their home position, so their reference.
    std::array<bool, 3> Homed{};
    bool Ok = false;
    bool Stopped = false;
    // Why it failed or stopped.
    std::string Reason;
};

// Runs the plan from a standing machine; whatever ends it, the machine
// stands still with its default speeds back. Switch flags and the error
// bit the cycle leaves are cleared when it succeeds.
HomingResult RunHoming(MachineLink& link, const HomingPlan& plan, const DeviceSpeeds& speeds);
