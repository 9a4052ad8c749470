// The Z touch plate: Z goes down until the plate's input closes, then up to
// the retract distance above the touch; the work Z at the touch is the
// plate's thickness.
#pragma once

#include "CoordinateSystems.h"
#include "MachineLink.h"
#include "MachineSettings.h"

#include <cstdint>
#include <optional>
#include <string>

struct ProbePlan {
    int SwitchBit = 0;
    // -1 or +1: down, in steps.
    int Down = -1;
    std::int64_t MaxDistance = 0;
    std::uint32_t Speed = 0;
    std::int64_t Retract = 0;
    std::int32_t Thickness = 0;
};

// Nothing, with the reason, when the setup has no plate or a value the
// probe needs is not set.
std::optional<ProbePlan> PlanProbe(const MachineSetup& setup, double unitsPerStep, std::string& error);

struct ProbeResult {
    bool Touched = false;
    // Z's counter at the touch.
    std::int32_t TouchZ = 0;
    // Touched and retracted.
    bool Ok = false;
    bool Stopped = false;
    std::string Reason;
};

// From a standing machine whose plate input is open. The machine stands
// still afterwards, with its default speeds back.
ProbeResult RunProbe(MachineLink& link, const ProbePlan& plan, const DeviceSpeeds& speeds);

// The active fixture's Z that makes the work Z at the touch the plate's
// thickness, or nothing when it does not fit the device's numbers.
std::optional<std::int32_t> FixtureZForTouch(const CoordinateSystems& systems, const ProbePlan& plan,
                                             std::int32_t touchZ);
// That Z set in the active fixture, which counts as set from then on; the
// part of the systems to save, or nothing (the systems unchanged) when it
// does not fit.
std::optional<KeptCoordinates> TakeTouch(CoordinateSystems& systems, const ProbePlan& plan, std::int32_t touchZ);
