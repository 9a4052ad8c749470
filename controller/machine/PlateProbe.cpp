// One watched move down, one plain move up.
#include "PlateProbe.h"

#include "MachineUnits.h"
#include "SwitchTravel.h"

#include <limits>

std::optional<ProbePlan> PlanProbe(const MachineSetup& setup, double unitsPerStep, std::string& error)
{
    const MachineUnits units(unitsPerStep);
    const PlateSetup& plate = setup.Plate;
    ProbePlan plan;
    plan.SwitchBit = plate.Input;
    plan.Down = -units.Sign();
    plan.MaxDistance = units.Steps(plate.MaxDistance);
    plan.Speed = units.Speed(plate.Speed);
    plan.Retract = units.Steps(plate.Retract);
    const std::int64_t thickness = units.SignedSteps(plate.Thickness);
    if (plate.Input < 0)
        error = "no touch plate: set Plate.Input (section Machine) to the input it closes, RX to LU";
    else if (!units.Valid())
        error = "UnitsPerStep is 0: no length is a number of steps";
    else if (plan.Speed == 0)
        error = "Plate.Speed is not set (section Machine): the probe needs a speed above 0";
    else if (plan.MaxDistance <= 0)
        error = "Plate.MaxDistance is not set (section Machine): the probe needs the longest way down";
    else if (thickness < std::numeric_limits<std::int32_t>::min() || thickness > std::numeric_limits<std::int32_t>::max())
        error = "Plate.Thickness lies outside the device's step range";
    if (!error.empty())
        return std::nullopt;
    plan.Thickness = static_cast<std::int32_t>(thickness);
    return plan;
}

ProbeResult RunProbe(MachineLink& link, const ProbePlan& plan, const DeviceSpeeds& speeds)
{
    ProbeResult result;
    const auto finish = [&](std::string reason, bool stopped = false) {
        RestoreSpeeds(link, speeds);
        result.Reason = std::move(reason);
        result.Stopped = stopped;
        return result;
    };
    if (const ResultCode reset = link.ResetSwitchFlags(); reset != RESULT_SUCCESS)
        return finish("the switch flags were not reset: " + ResultCodeText(reset));
    DeviceActs acts;
    if (const ResultCode read = link.ReadStatus(acts); read != RESULT_SUCCESS)
        return finish("the status read failed: " + ResultCodeText(read));
    // Closed already: the tool sits on the plate, or the input is wired
    // wrong; either way a touch here says nothing.
    if ((acts.Switches & (1u << plan.SwitchBit)) != 0)
        return finish("the plate's input " + SwitchName(plan.SwitchBit) +
                      " is closed before the probe: lift the tool off the plate or check the wiring");
    link.Progress("Probing Z: going down to the plate");
    AxisMove down;
    down.Axis = 2;
    down.Steps = plan.Down * plan.MaxDistance;
    down.Speed = plan.Speed;
    const TravelOutcome touch = TravelToSwitch(link, down, {plan.SwitchBit, true}, speeds);
    if (touch.End == TravelEnd::Stopped)
        return finish("stopped while probing", true);
    if (touch.End == TravelEnd::NotMet)
        return finish("no touch within Plate.MaxDistance: nothing was changed");
    if (touch.End != TravelEnd::Met)
        return finish(touch.Reason);
    result.Touched = true;
    result.TouchZ = touch.At;
    link.Progress("Probing Z: retracting");
    if (const ResultCode reset = link.ResetSwitchFlags(); reset != RESULT_SUCCESS)
        return finish("the switch flags were not reset: " + ResultCodeText(reset));
    if (plan.Retract > 0) {
        // From the touch, not from where the machine came to a stand past it.
        AxisMove up;
        up.Axis = 2;
        up.Steps = touch.At - plan.Down * plan.Retract;
        up.Relative = false;
        up.Speed = speeds.Vmax;
        up.Number = AxisMove::FirstMoveNumber + 1;
        const TravelOutcome retracted = TravelTo(link, up, speeds);
        if (retracted.End == TravelEnd::Stopped)
            return finish("stopped while retracting", true);
        if (retracted.End != TravelEnd::Met)
            return finish("the retract failed: " + retracted.Reason);
    }
    link.ResetSwitchFlags();
    result.Ok = true;
    return finish({});
}

std::optional<std::int32_t> FixtureZForTouch(const CoordinateSystems& systems, const ProbePlan& plan,
                                             std::int32_t touchZ)
{
    // work = machine - fixture - shift, and work must be the thickness.
    const std::int64_t fixture = static_cast<std::int64_t>(touchZ) - systems.ShiftOf(2) - plan.Thickness;
    if (fixture < std::numeric_limits<std::int32_t>::min() || fixture > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(fixture);
}

std::optional<KeptCoordinates> TakeTouch(CoordinateSystems& systems, const ProbePlan& plan, std::int32_t touchZ)
{
    const std::optional<std::int32_t> fixtureZ = FixtureZForTouch(systems, plan, touchZ);
    if (!fixtureZ)
        return std::nullopt;
    const std::uint8_t active = systems.Active;
    systems.Fixture[active][2] = *fixtureZ;
    systems.FixtureSet = static_cast<std::uint16_t>(systems.FixtureSet | 1u << active);
    KeptCoordinates kept;
    kept.Fixtures = static_cast<std::uint16_t>(1u << active);
    return kept;
}
