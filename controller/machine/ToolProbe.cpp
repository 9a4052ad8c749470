#include "ToolProbe.h"

#include "MachineUnits.h"
#include "SwitchTravel.h"

#include <algorithm>
#include <climits>

namespace {

std::int32_t Clamped(std::int64_t steps)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(steps, INT32_MIN, INT32_MAX));
}

} // namespace

std::optional<ToolProbePlan> PlanToolProbe(const MachineSetup& setup, double unitsPerStep, std::string& error)
{
    const std::optional<ProbePlan> probe = PlanProbe(setup, unitsPerStep, error);
    if (!probe)
        return std::nullopt;
    const MachineUnits units(unitsPerStep);
    return ToolProbePlan{*probe, Clamped(units.SignedSteps(setup.Plate.X)), Clamped(units.SignedSteps(setup.Plate.Y)),
                         Clamped(units.SignedSteps(setup.SafeZ))};
}

ProbeResult RunToolProbe(MachineLink& link, const ToolProbePlan& plan, const DeviceSpeeds& speeds)
{
    ProbeResult result;
    DeviceActs acts;
    if (const ResultCode read = link.ReadStatus(acts); read != RESULT_SUCCESS) {
        result.Reason = "the status read failed: " + ResultCodeText(read);
        return result;
    }
    const int up = -plan.Probe.Down;
    const bool belowSafeZ = (static_cast<std::int64_t>(acts.PosZ) - plan.SafeZ) * up < 0;
    link.Progress("Measuring the tool: over the plate");
    std::int32_t number = AxisMove::FirstMoveNumber + 10;
    for (const auto& [axis, target] : {std::pair{2, plan.SafeZ}, std::pair{0, plan.X}, std::pair{1, plan.Y}}) {
        if (axis == 2 && !belowSafeZ)
            continue;
        AxisMove move;
        move.Axis = axis;
        move.Steps = target;
        move.Relative = false;
        move.Speed = speeds.Vmax;
        move.Number = number++;
        const TravelOutcome moved = TravelTo(link, move, speeds);
        if (moved.End == TravelEnd::Stopped) {
            result.Stopped = true;
            result.Reason = "stopped on the way to the plate";
        } else if (moved.End != TravelEnd::Met) {
            result.Reason = moved.Reason;
        }
        if (!result.Reason.empty()) {
            RestoreSpeeds(link, speeds);
            return result;
        }
    }
    return RunProbe(link, plan.Probe, speeds);
}
