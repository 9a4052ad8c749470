// Trapezoidal velocity over a path length.
#include "VelocityProfile.h"

#include <algorithm>
#include <cmath>

namespace {
double RampDistance(double from, double to, double rate)
{
    return rate > 0 ? std::abs(to * to - from * from) / (2 * rate) : 0;
}

double RampTime(double from, double to, double rate)
{
    return rate > 0 ? std::abs(to - from) / rate : 0;
}
} // namespace

VelocityProfile VelocityProfile::Plan(double length, const SpeedSettings& speeds)
{
    VelocityProfile p;
    if (length <= 0)
        return p;
    double vmax = std::max<double>(speeds.Vmax, 1);
    p.startV_ = p.endV_ = std::min<double>(speeds.Vmin, vmax);
    p.accel_ = speeds.Accel;
    p.decel_ = speeds.Decel;
    double fullRamps = RampDistance(p.startV_, vmax, p.accel_) + RampDistance(vmax, p.endV_, p.decel_);
    if (fullRamps <= length) {
        p.peakV_ = vmax;
    } else {
        // Both ramps meet: v² - v0² = 2·L / (1/a + 1/d).
        double inverse = (p.accel_ > 0 ? 1 / p.accel_ : 0) + (p.decel_ > 0 ? 1 / p.decel_ : 0);
        p.peakV_ = std::sqrt(p.startV_ * p.startV_ + 2 * length / inverse);
    }
    p.SetRamps(length);
    return p;
}

VelocityProfile VelocityProfile::RampDown(double velocity, const SpeedSettings& speeds)
{
    VelocityProfile p;
    double vmin = std::min<double>(speeds.Vmin, std::max<double>(speeds.Vmax, 1));
    if (velocity <= vmin)
        return p;
    p.startV_ = p.peakV_ = velocity;
    p.endV_ = vmin;
    p.decel_ = speeds.Decel;
    p.SetRamps(RampDistance(velocity, vmin, p.decel_));
    return p;
}

void VelocityProfile::SetRamps(double length)
{
    accelDist_ = RampDistance(startV_, peakV_, accel_);
    decelDist_ = RampDistance(peakV_, endV_, decel_);
    accelTime_ = RampTime(startV_, peakV_, accel_);
    decelTime_ = RampTime(peakV_, endV_, decel_);
    cruiseDist_ = std::max(0.0, length - accelDist_ - decelDist_);
    cruiseTime_ = peakV_ > 0 ? cruiseDist_ / peakV_ : 0;
}

ProfileSample VelocityProfile::At(double time) const
{
    if (time < 0)
        time = 0;
    if (time < accelTime_)
        return {startV_ * time + accel_ * time * time / 2, startV_ + accel_ * time, ProfilePhase::Accel};
    time -= accelTime_;
    if (time < cruiseTime_)
        return {accelDist_ + peakV_ * time, peakV_, ProfilePhase::Cruise};
    time -= cruiseTime_;
    if (time < decelTime_) {
        double distance = accelDist_ + cruiseDist_ + peakV_ * time - decel_ * time * time / 2;
        return {distance, peakV_ - decel_ * time, ProfilePhase::Decel};
    }
    return {Length(), 0, ProfilePhase::Done};
}

double VelocityProfile::TimeAt(double distance) const
{
    if (distance <= 0)
        return 0;
    if (distance >= Length())
        return Duration();
    double low = 0, high = Duration();
    for (int i = 0; i < 80; ++i) {
        double mid = (low + high) / 2;
        (At(mid).Distance < distance ? low : high) = mid;
    }
    return high;
}
