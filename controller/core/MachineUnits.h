// The machine's setup in units turned into the device's steps: lengths,
// positions and speeds, with the sign of the step length.
#pragma once

#include <cstdint>

class MachineUnits {
public:
    explicit MachineUnits(double unitsPerStep) : unitsPerStep_(unitsPerStep) {}

    // A step length that gives no steps (0, not a number).
    bool Valid() const;
    // -1 when a positive length is a negative count of steps.
    int Sign() const { return unitsPerStep_ < 0 ? -1 : 1; }
    // A distance, whatever its sign, as a count of steps.
    std::int64_t Steps(double length) const;
    // A machine coordinate as the device's counter.
    std::int64_t SignedSteps(double position) const;
    // Units/min as steps/s, at most the device's ceiling; 0 for none.
    std::uint32_t Speed(double unitsPerMinute) const;

private:
    double unitsPerStep_;
};
