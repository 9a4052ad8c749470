// Plain rounding: these numbers move the machine by hand, not a job.
#include "MachineUnits.h"

#include "uGCodeParameter.h"

#include <cmath>
#include <limits>

namespace {

std::int64_t Rounded(double steps)
{
    constexpr double limit = 4.0e18;
    if (!std::isfinite(steps))
        return 0;
    return std::llround(std::fmax(-limit, std::fmin(limit, steps)));
}

} // namespace

bool MachineUnits::Valid() const
{
    return std::isfinite(unitsPerStep_) && unitsPerStep_ != 0;
}

std::int64_t MachineUnits::Steps(double length) const
{
    return Valid() ? Rounded(std::abs(length / unitsPerStep_)) : 0;
}

std::int64_t MachineUnits::SignedSteps(double position) const
{
    return Valid() ? Rounded(position / unitsPerStep_) : 0;
}

std::uint32_t MachineUnits::Speed(double unitsPerMinute) const
{
    if (!Valid() || !(unitsPerMinute > 0))
        return 0;
    const double stepsPerSecond = unitsPerMinute / std::abs(unitsPerStep_) / 60;
    if (stepsPerSecond >= TGCodeParam::VelocityCeiling)
        return TGCodeParam::VelocityCeiling;
    return static_cast<std::uint32_t>(std::lround(stepsPerSecond));
}
