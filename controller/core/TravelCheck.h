// Every move of a job checked against the machine's travel before anything
// is sent: followed from where the job starts as the device runs it, with
// the bulge of each arc, not only its ends.
#pragma once

#include "LineStore.h"
#include "MachineSetup.h"
#include "MotionPath.h"
#include "MoveTargets.h"
#include "TravelLimits.h"

#include <array>
#include <optional>
#include <string>

// The travel of the axes that check it (X.Travel=1, ...) and have a
// machine reference, in the device's counters.
TravelLimits TravelInSteps(const MachineSetup& setup, double unitsPerStep, const std::array<bool, 3>& reference);
// Some axis checks its travel.
bool ChecksTravel(const MachineSetup& setup);

// The travel as one job is checked against it: in the device's counters,
// shown in units with `decimals` (3 for millimetres, 4 for inches).
class TravelGuard {
public:
    TravelGuard() = default;
    TravelGuard(const TravelLimits& limits, double unitsPerStep, int decimals)
        : limits_(limits), unitsPerStep_(unitsPerStep), decimals_(decimals)
    {
    }

    // Some axis is checked.
    bool Active() const;
    const TravelLimits& Limits() const { return limits_; }
    // "Z -52.300 is below the travel -50.000 at line 1878": how the move of
    // G-code line `tag` (0-based) leaves the travel, at the farthest it gets
    // on that axis; nothing when it stays inside, or comes back from outside.
    std::optional<std::string> Check(const MotionPath& path, bool arc, std::uint32_t tag) const;

private:
    TravelLimits limits_{};
    double unitsPerStep_ = 1;
    int decimals_ = 3;
};

// The guard of the setup's travel in the settings' unit (inch or not), for
// the axes with a reference.
TravelGuard MachineTravel(const MachineSetup& setup, double unitsPerStep, bool inch,
                          const std::array<bool, 3>& reference);

// The first refusal of the listing's moves, followed from `start` as the
// device runs them.
std::optional<std::string> CheckTravel(const JobListing& listing, const StepPoint& start, const TravelGuard& guard);

// A move of one axis from `from` by `steps`, cut where it would leave the
// travel (a jog); unchanged for an axis without one.
std::int64_t CutToTravel(const TravelLimits& limits, int axis, std::int64_t from, std::int64_t steps);
