// The device's switch inputs: limit switches at the ends of travel and touch plates.
#include "SwitchInputs.h"

#include "StatusWord.h"

#include <algorithm>

SwitchInputs::SwitchInputs(const TravelLimits& limits, const std::vector<TouchPlate>& plates, bool stopAxes)
    : stopAxes_(stopAxes)
{
    for (int axis = 0; axis < AxisCount; ++axis) {
        if (!limits[axis])
            continue;
        switches_.push_back({{axis, static_cast<double>(limits[axis]->Max), true}, SwitchBit(axis, true)});
        switches_.push_back({{axis, static_cast<double>(limits[axis]->Min), false}, SwitchBit(axis, false)});
    }
    for (const TouchPlate& plate : plates)
        switches_.push_back(
            {{plate.Axis, static_cast<double>(plate.Position), false}, SwitchBit(plate.Input.Axis, plate.Input.High)});
    pressed_.assign(switches_.size(), false);
}

AxisZone SwitchInputs::Switch::InCounters(const StepPoint& offset) const
{
    AxisZone zone = Zone;
    zone.Edge -= static_cast<double>(offset[zone.Axis]);
    return zone;
}

std::vector<AxisZone> SwitchInputs::Zones(const StepPoint& offset) const
{
    std::vector<AxisZone> zones;
    for (const Switch& s : switches_)
        zones.push_back(s.InCounters(offset));
    return zones;
}

std::vector<SwitchEntry> SwitchInputs::Entries(const MotionPath& path, const StepPoint& offset) const
{
    std::vector<SwitchEntry> entries;
    for (const Switch& s : switches_) {
        // Inputs follow the position in whole steps, which reaches the edge half a step early.
        AxisZone zone = s.InCounters(offset);
        zone.Edge += zone.Above ? -0.5 : 0.5;
        for (double distance : path.ZoneEntries(zone))
            entries.push_back({distance, s.Bit});
    }
    std::sort(entries.begin(), entries.end(),
              [](const SwitchEntry& a, const SwitchEntry& b) { return a.Distance < b.Distance; });
    return entries;
}

void SwitchInputs::Press(std::size_t index)
{
    pressed_[index] = true;
    flags_ |= switches_[index].Bit;
}

void SwitchInputs::Release(const StepPoint& physical)
{
    for (std::size_t i = 0; i < switches_.size(); ++i)
        pressed_[i] = pressed_[i] && switches_[i].Holds(physical);
}

std::uint8_t SwitchInputs::Closed(const StepPoint& physical) const
{
    std::uint8_t closed = 0;
    for (std::size_t i = 0; i < switches_.size(); ++i)
        if ((pressed_[i] || !stopAxes_) && switches_[i].Holds(physical))
            closed |= switches_[i].Bit;
    return closed;
}
