// Trapezoidal velocity over a path length: ramp up from the start speed, cruise, ramp down.
#pragma once

#include "SpeedSettings.h"

enum class ProfilePhase { Accel, Cruise, Decel, Done };

struct ProfileSample {
    double Distance = 0;
    double Velocity = 0;
    ProfilePhase Phase = ProfilePhase::Done;
};

class VelocityProfile {
public:
    // A move of `length` steps that starts and ends at Vmin (capped at Vmax).
    static VelocityProfile Plan(double length, const SpeedSettings& speeds);
    // A ramp down from `velocity` to Vmin at the deceleration, as for a soft stop.
    static VelocityProfile RampDown(double velocity, const SpeedSettings& speeds);

    double Duration() const { return accelTime_ + cruiseTime_ + decelTime_; }
    double Length() const { return accelDist_ + cruiseDist_ + decelDist_; }
    ProfileSample At(double time) const;
    // Earliest time at which the distance reaches `distance` (clamped to the profile).
    double TimeAt(double distance) const;

private:
    double startV_ = 0, peakV_ = 0, endV_ = 0;
    double accel_ = 0, decel_ = 0; // 0: instantaneous
    double accelTime_ = 0, cruiseTime_ = 0, decelTime_ = 0;
    double accelDist_ = 0, cruiseDist_ = 0, decelDist_ = 0;

    void SetRamps(double length);
};
