// The plan in steps from the setup in units, and the cycle of one axis
// repeated in the machine's order.
#include "HomingCycle.h"

#include "MachineUnits.h"
#include "SwitchTravel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char AxisLetters[] = {'X', 'Y', 'Z'};
// The slow approach goes a little past where the back-off left the switch.
constexpr std::int64_t ApproachMarginSteps = 10;

int AxisOf(char letter)
{
    return letter == 'X' ? 0 : letter == 'Y' ? 1 : letter == 'Z' ? 2 : -1;
}

// The axes in the machine's order, those missing from it last.
std::string Ordered(const MachineSetup& setup, std::string_view wanted)
{
    std::string ordered;
    for (const char letter : setup.HomeOrder + "XYZ")
        if (wanted.find(letter) != std::string_view::npos && ordered.find(letter) == std::string::npos)
            ordered += letter;
    return ordered;
}

std::optional<HomingAxis> PlanAxis(const MachineSetup& setup, int axis, const MachineUnits& units,
                                   std::string& error)
{
    const AxisSetup& a = setup.Axes[static_cast<std::size_t>(axis)];
    const std::string name(1, AxisLetters[axis]);
    HomingAxis plan;
    plan.Axis = axis;
    plan.Direction = a.HomeDir * units.Sign();
    plan.SwitchBit = SwitchBitOf(axis, a.HomeSwitchR);
    plan.Seek = units.Speed(a.HomeSeek);
    plan.Locate = units.Speed(a.HomeLocate);
    plan.PullOff = units.Steps(a.HomePullOff);
    if (a.HomePullOff < 0) {
        error = name + ".HomePullOff is below 0";
        return std::nullopt;
    }
    if (plan.Seek == 0 || plan.Locate == 0) {
        error = name + (plan.Seek == 0 ? ".HomeSeek" : ".HomeLocate") +
                " is not set (section Machine): homing needs a speed above 0";
        return std::nullopt;
    }
    const std::int64_t position = units.SignedSteps(a.HomePosition);
    if (position < INT32_MIN || position > INT32_MAX) {
        error = name + ".HomePosition lies outside the device's step range";
        return std::nullopt;
    }
    plan.Position = static_cast<std::int32_t>(position);
    return plan;
}

HomingResult Failed(HomingResult result, std::string reason, bool stopped = false)
{
    result.Ok = false;
    result.Stopped = stopped;
    result.Reason = std::move(reason);
    return result;
}

class AxisHoming {
public:
    AxisHoming(MachineLink& link, const HomingPlan& plan, const DeviceSpeeds& speeds)
        : link_(link), plan_(plan), speeds_(speeds)
    {
    }

    // Empty when the axis was homed; otherwise why not.
    std::string Home(const HomingAxis& axis, bool& stopped)
    {
        const std::string name(1, AxisLetters[axis.Axis]);
        const SwitchWatch closes{axis.SwitchBit, true}, opens{axis.SwitchBit, false};
        link_.Progress("Homing " + name + ": seeking the switch");
        TravelOutcome seek = Watched(axis, axis.Direction * plan_.Search, axis.Seek, closes);
        if (seek.End != TravelEnd::Met)
            return Why(name, seek, "no switch within the search distance", stopped);
        link_.Progress("Homing " + name + ": backing off");
        // Back fast to where the switch was found closed, over what the
        // machine ran on past it; from there slowly until it opens.
        if (seek.Final != seek.At) {
            AxisMove back = Move(axis, seek.At, axis.Seek);
            back.Relative = false;
            if (const ResetResult reset = ResetFlags(); !reset.empty())
                return name + ": " + reset;
            if (TravelOutcome returned = TravelTo(link_, back, speeds_); returned.End != TravelEnd::Met)
                return Why(name, returned, "the return to the switch did not end", stopped);
        }
        TravelOutcome back = Watched(axis, -axis.Direction * plan_.BackOff, axis.Locate, opens);
        if (back.End != TravelEnd::Met)
            return Why(name, back, "the switch did not open on backing off", stopped);
        link_.Progress("Homing " + name + ": locating the switch");
        const std::int64_t backed = std::abs(static_cast<std::int64_t>(back.Final) - seek.Final);
        TravelOutcome locate =
            Watched(axis, axis.Direction * (2 * backed + ApproachMarginSteps), axis.Locate, closes);
        if (locate.End != TravelEnd::Met)
            return Why(name, locate, "the switch did not close again on the slow approach", stopped);
        link_.Progress("Homing " + name + ": pulling off");
        // Where it ends counts, not how fast it gets there.
        AxisMove pull = Move(axis, locate.At - axis.Direction * axis.PullOff, axis.Seek);
        pull.Relative = false;
        if (const ResetResult reset = ResetFlags(); !reset.empty())
            return name + ": " + reset;
        TravelOutcome pulled = TravelTo(link_, pull, speeds_);
        if (pulled.End != TravelEnd::Met)
            return Why(name, pulled, "the pull-off did not end", stopped);
        const std::string fields = name + std::to_string(axis.Position);
        if (const ResultCode set = link_.SetPosition(fields); set != RESULT_SUCCESS)
            return name + ": the home position was not set: " + ResultCodeText(set);
        if (const ResetResult reset = ResetFlags(); !reset.empty())
            return name + ": " + reset;
        return {};
    }

private:
    using ResetResult = std::string;

    AxisMove Move(const HomingAxis& axis, std::int64_t steps, std::uint32_t speed)
    {
        AxisMove move;
        move.Axis = axis.Axis;
        move.Steps = steps;
        move.Speed = speed;
        move.Number = number_++;
        return move;
    }

    // A move watched for the switch, from a clean start: flags and error
    // bit of the step before (a device that stopped by itself) cleared.
    TravelOutcome Watched(const HomingAxis& axis, std::int64_t steps, std::uint32_t speed, const SwitchWatch& watch)
    {
        if (const ResetResult reset = ResetFlags(); !reset.empty()) {
            TravelOutcome failed;
            failed.Reason = reset;
            return failed;
        }
        return TravelToSwitch(link_, Move(axis, steps, speed), watch, speeds_);
    }

    ResetResult ResetFlags()
    {
        const ResultCode result = link_.ResetSwitchFlags();
        return result == RESULT_SUCCESS ? ResetResult() : "the switch flags were not reset: " + ResultCodeText(result);
    }

    static std::string Why(const std::string& name, const TravelOutcome& outcome, const char* notMet, bool& stopped)
    {
        stopped = outcome.End == TravelEnd::Stopped;
        if (stopped)
            return "stopped while homing " + name;
        return name + ": " + (outcome.End == TravelEnd::NotMet ? std::string(notMet) : outcome.Reason);
    }

    MachineLink& link_;
    const HomingPlan& plan_;
    const DeviceSpeeds& speeds_;
    std::int32_t number_ = AxisMove::FirstMoveNumber;
};

} // namespace

std::optional<HomingPlan> PlanHoming(const MachineSetup& setup, double unitsPerStep, std::string_view axes,
                                     std::string& error)
{
    const MachineUnits units(unitsPerStep);
    if (!units.Valid()) {
        error = "UnitsPerStep is 0: no length is a number of steps";
        return std::nullopt;
    }
    std::string wanted;
    for (const char letter : axes) {
        const char upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
        const int axis = AxisOf(upper);
        if (axis < 0) {
            error = std::string("no axis ") + letter + ": home X, Y or Z";
            return std::nullopt;
        }
        if (!setup.Axes[static_cast<std::size_t>(axis)].Home) {
            error = std::string(1, upper) + " does not take part in homing: " + upper + ".Home is not 1 (section Machine)";
            return std::nullopt;
        }
        wanted += upper;
    }
    if (axes.empty())
        for (int axis = 0; axis < 3; ++axis)
            if (setup.Axes[static_cast<std::size_t>(axis)].Home)
                wanted += AxisLetters[axis];
    if (wanted.empty()) {
        error = "no axis takes part in homing: set X.Home, Y.Home or Z.Home to 1 (section Machine)";
        return std::nullopt;
    }
    HomingPlan plan;
    plan.Search = units.Steps(setup.HomingSearch);
    if (plan.Search <= 0) {
        error = "HomingSearch is not set (section Machine): homing needs the longest search distance";
        return std::nullopt;
    }
    for (const char letter : Ordered(setup, wanted)) {
        const std::optional<HomingAxis> axis = PlanAxis(setup, AxisOf(letter), units, error);
        if (!axis)
            return std::nullopt;
        plan.Axes.push_back(*axis);
    }
    // Far enough to clear a switch's travel and a pull-off, never as far as
    // a whole search.
    std::int64_t longestPullOff = 0;
    for (const HomingAxis& axis : plan.Axes)
        longestPullOff = std::max(longestPullOff, axis.PullOff);
    plan.BackOff = std::min(plan.Search, std::max(2 * longestPullOff, plan.Search / 10));
    plan.BackOff = std::max<std::int64_t>(plan.BackOff, 1);
    return plan;
}

HomingResult RunHoming(MachineLink& link, const HomingPlan& plan, const DeviceSpeeds& speeds)
{
    HomingResult result;
    AxisHoming homing(link, plan, speeds);
    for (const HomingAxis& axis : plan.Axes) {
        bool stopped = false;
        std::string why = homing.Home(axis, stopped);
        if (!why.empty()) {
            RestoreSpeeds(link, speeds);
            return Failed(result, std::move(why), stopped);
        }
        result.Homed[static_cast<std::size_t>(axis.Axis)] = true;
    }
    if (const ResultCode restored = RestoreSpeeds(link, speeds); restored != RESULT_SUCCESS)
        return Failed(result, "the default speeds were not sent back: " + ResultCodeText(restored));
    link.Progress("Homed");
    result.Ok = true;
    return result;
}
