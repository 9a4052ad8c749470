// The device's switch inputs: limit switches at the ends of travel and touch plates.
//
// Switches sit at physical positions; a move runs in counter steps, which differ from physical
// steps by an offset per axis (physical = counter + offset) since set position moves the counters
// only. An input is closed while its axis is at or beyond the switch's edge. With the switches
// stopping the axes, only a stop on a switch presses it, and it stays closed until the axis leaves;
// a move that ends on the edge leaves it open. Flags latch when an input closes and stay until reset.
#pragma once

#include "AxisZone.h"
#include "MotionPath.h"
#include "MoveTargets.h"
#include "TouchPlate.h"

#include <cstdint>
#include <vector>

// Where a move closes a switch: its distance along the path and the input's bit.
struct SwitchEntry {
    double Distance = 0;
    std::uint8_t Bit = 0;
};

class SwitchInputs {
public:
    SwitchInputs(const TravelLimits& limits, const std::vector<TouchPlate>& plates, bool stopAxes);

    bool StopAxes() const { return stopAxes_; }
    // The switches' zones in a move's counter steps, in the order Press takes.
    std::vector<AxisZone> Zones(const StepPoint& offset) const;
    // Where `path` (counter steps) closes inputs, in order of distance.
    std::vector<SwitchEntry> Entries(const MotionPath& path, const StepPoint& offset) const;

    // The device stopped on switch `index` (of Zones): pressed, and its flag latched.
    void Press(std::size_t index);
    void Latch(std::uint8_t bits) { flags_ |= bits; }
    // Pressed switches the axes have left open again.
    void Release(const StepPoint& physical);
    void ResetFlags() { flags_ = 0; }

    std::uint8_t Closed(const StepPoint& physical) const;
    std::uint8_t Flags() const { return flags_; }

private:
    struct Switch {
        AxisZone Zone; // in physical steps
        std::uint8_t Bit = 0;

        bool Holds(const StepPoint& physical) const { return Zone.Holds(static_cast<double>(physical[Zone.Axis])); }
        AxisZone InCounters(const StepPoint& offset) const;
    };

    std::vector<Switch> switches_;
    std::vector<bool> pressed_;
    bool stopAxes_ = true;
    std::uint8_t flags_ = 0;
};
