// Machine parameters: unit conversions and the write rules that keep the
// velocity profile consistent.
#include "uGCodeParameter.h"

#include "Rounding.h"

#include <algorithm>

namespace {

// 1/25.4 to extended precision.
const Extended& InchPerMm()
{
    static const Extended value = Extended::FromDecimal("0.0393700787401574803");
    return value;
}

const Extended& MmPerInch()
{
    static const Extended value = Extended::FromDecimal("25.4");
    return value;
}

constexpr double SecondsPerMinute = 60;

// The upper limit first, then the lower one, as the write rules say.
std::uint32_t Limit(std::uint32_t v, std::uint32_t upper, std::uint32_t lower)
{
    return std::max(std::min(v, upper), lower);
}

std::uint32_t ClampAccel(std::uint32_t a)
{
    return Limit(a, TGCodeParam::AccelCeiling, 1);
}

} // namespace

TGCodeParam::TGCodeParam()
{
    SetVmax(1000);
}

double TGCodeParam::InchToMm(double x)
{
    return (Extended(x) * MmPerInch()).ToDouble();
}

double TGCodeParam::MmToInch(double x)
{
    return (Extended(x) * InchPerMm()).ToDouble();
}

double TGCodeParam::StepsToUnits(std::int32_t n) const
{
    return (Extended(n) * unitsPerStep_).ToDouble();
}

double TGCodeParam::VelStepsToUnits(std::uint32_t n) const
{
    return VelStepsToUnitsWith(n, unitsPerStep_);
}

std::uint32_t TGCodeParam::VelUnitsToSteps(double x) const
{
    return VelUnitsToStepsWith(x, unitsPerStep_);
}

double TGCodeParam::AccStepsToUnits(std::uint32_t n) const
{
    return AccStepsToUnitsWith(n, unitsPerStep_);
}

std::uint32_t TGCodeParam::AccUnitsToSteps(double x) const
{
    return AccUnitsToStepsWith(x, unitsPerStep_);
}

double TGCodeParam::VelStepsToUnitsWith(std::uint32_t n, double unitsPerStep)
{
    return (Extended(n) * unitsPerStep * SecondsPerMinute).ToDouble();
}

std::uint32_t TGCodeParam::VelUnitsToStepsWith(double x, double unitsPerStep)
{
    return RoundToUInt32Bits(x / (Extended(unitsPerStep) * SecondsPerMinute));
}

double TGCodeParam::AccStepsToUnitsWith(std::uint32_t n, double unitsPerStep)
{
    return (Extended(n) * unitsPerStep * SecondsPerMinute * SecondsPerMinute).ToDouble();
}

std::uint32_t TGCodeParam::AccUnitsToStepsWith(double x, double unitsPerStep)
{
    return RoundToUInt32Bits(x / (Extended(unitsPerStep) * SecondsPerMinute * SecondsPerMinute));
}

std::int64_t TGCodeParam::DwellToMicroseconds(double p)
{
    const Extended micro = (Extended(std::min(p, 20.0)) * 1000000.0).RoundHalfEven();
    if (!(micro >= -9.2e18))
        return INT64_MIN;
    return static_cast<std::int64_t>(micro.ToDouble());
}

void TGCodeParam::SetLengthUnit(bool inch)
{
    const std::uint8_t unit = inch ? 1 : 0;
    if (unit == lengthUnit_)
        return;
    lengthUnit_ = unit;
    unitsPerStep_ = inch ? MmToInch(unitsPerStep_) : InchToMm(unitsPerStep_);
}

void TGCodeParam::SetFixtureIndex(std::uint8_t index)
{
    Coordinates.Active = std::min<std::uint8_t>(index, CoordinateSystems::FixtureCount - 1);
}

void TGCodeParam::SetFixtureAxis(std::size_t axis, std::int32_t steps)
{
    Coordinates.Fixture[Coordinates.Active][axis] = steps;
    Coordinates.FixtureSet = static_cast<std::uint16_t>(Coordinates.FixtureSet | 1u << Coordinates.Active);
}

void TGCodeParam::SetVmax(std::uint32_t v)
{
    vmax_ = Limit(v, vmaxUL_, vmaxLL_);
    SetVminPercentOfVmax(vminPercentOfVmax_);
}

void TGCodeParam::SetVmin(std::uint32_t v)
{
    vmin_ = v;
    SetVminPercentOfVmax(0);
}

void TGCodeParam::SetAccel(std::uint32_t a)
{
    accel_ = ClampAccel(a);
    accelDecelTime_ = 0;
}

void TGCodeParam::SetDecel(std::uint32_t d)
{
    decel_ = ClampAccel(d);
    accelDecelTime_ = 0;
}

void TGCodeParam::SetVminPercentOfVmax(std::uint8_t percent)
{
    vminPercentOfVmax_ = std::min<std::uint8_t>(percent, 100);
    if (vminPercentOfVmax_ != 0) {
        const std::uint64_t product = std::uint64_t{vminPercentOfVmax_} * vmax_;
        vmin_ = RoundToUInt32Bits(Extended(static_cast<double>(product)) / 100.0);
    } else if (vmin_ > vmax_) {
        vmin_ = vmax_;
    }
    vmin_ = Limit(vmin_, vminUL_, vminLL_);
    SetAccelDecelTime(accelDecelTime_);
}

void TGCodeParam::SetAccelDecelTime(std::uint32_t milliseconds)
{
    accelDecelTime_ = milliseconds;
    if (milliseconds == 0)
        return;
    const double seconds = milliseconds / 1000.0;
    // Vmin above Vmax (only with VminLL above Vmax): the ramp spans the
    // distance between the two either way, not a wrapped difference.
    const std::uint32_t span = vmax_ >= vmin_ ? vmax_ - vmin_ : vmin_ - vmax_;
    const Extended accel = (Extended(span) / seconds).RoundHalfEven();
    accel_ = accel > AccelCeiling ? AccelCeiling : ClampAccel(static_cast<std::uint32_t>(accel.ToDouble()));
    decel_ = accel_;
}

void TGCodeParam::SetVmaxUL(std::uint32_t v)
{
    vmaxUL_ = (v == 0 || v > VelocityCeiling) ? VelocityCeiling : v;
    vmax_ = std::min(vmax_, vmaxUL_);
    vmaxLL_ = std::min(vmaxLL_, vmaxUL_);
    vminUL_ = std::min(vminUL_, vmaxUL_);
    vminLL_ = std::min(vminLL_, vminUL_);
    SetVminPercentOfVmax(vminPercentOfVmax_);
}

void TGCodeParam::SetVminUL(std::uint32_t v)
{
    vminUL_ = v == 0 ? vmaxUL_ : v;
    SetVmaxUL(vmaxUL_);
}

void TGCodeParam::SetVmaxLL(std::uint32_t v)
{
    vmaxLL_ = v == 0 ? 1 : v;
    if (vmax_ < vmaxLL_)
        vmax_ = vmaxLL_;
    SetVmaxUL(vmaxUL_);
}

void TGCodeParam::SetVminLL(std::uint32_t v)
{
    vminLL_ = v == 0 ? 1 : v;
    SetVmaxUL(vmaxUL_);
}
