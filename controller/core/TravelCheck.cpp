// The listing read back into the device's commands and followed from the
// start; each move's lowest and highest point on every axis against the
// travel.
#include "TravelCheck.h"

#include "DecimalText.h"
#include "DeviceLineCommand.h"
#include "MachineUnits.h"
#include "MovePaths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace {

constexpr char AxisNames[] = {'X', 'Y', 'Z', 'U'};
// An arc's farthest point, found to within half a step; a coarse look at
// this many steps first clears the arcs that stay well inside.
constexpr double FineToleranceSteps = 0.5;
constexpr double CoarseToleranceSteps = 256;
constexpr int MaxArcChords = 1 << 16;

struct Span {
    double Low, High;
};

// The lowest and highest the path gets on each axis, each to within
// `tolerance` steps (a line's are its ends).
std::array<Span, AxisCount> Spans(const MotionPath& path, bool arc, double tolerance)
{
    std::array<Span, AxisCount> spans{};
    for (std::size_t axis = 0; axis < AxisCount; ++axis)
        spans[axis] = {path.Start()[axis], path.Start()[axis]};
    const auto take = [&spans](const AxisPoint& point) {
        for (std::size_t axis = 0; axis < AxisCount; ++axis) {
            spans[axis].Low = std::min(spans[axis].Low, point[axis]);
            spans[axis].High = std::max(spans[axis].High, point[axis]);
        }
    };
    path.ForEachChordEnd(arc ? path.ChordCount(tolerance, MaxArcChords) : 1, take);
    return spans;
}

struct Excursion {
    int Axis = 0;
    bool High = false;
    double Farthest = 0;
};

// The first checked axis on which the move goes farther out than the
// travel, and farther than it started (a machine outside may come back).
std::optional<Excursion> Beyond(const std::array<Span, AxisCount>& spans, const MotionPath& path,
                                const TravelLimits& limits, double slack)
{
    for (std::size_t axis = 0; axis < AxisCount; ++axis) {
        if (!limits[axis])
            continue;
        const double start = path.Start()[axis];
        if (spans[axis].High + slack > limits[axis]->Max && spans[axis].High > start)
            return Excursion{static_cast<int>(axis), true, spans[axis].High};
        if (spans[axis].Low - slack < limits[axis]->Min && spans[axis].Low < start)
            return Excursion{static_cast<int>(axis), false, spans[axis].Low};
    }
    return std::nullopt;
}

std::optional<Excursion> Leaves(const MotionPath& path, bool arc, const TravelLimits& limits)
{
    if (arc && !Beyond(Spans(path, true, CoarseToleranceSteps), path, limits, CoarseToleranceSteps))
        return std::nullopt;
    return Beyond(Spans(path, arc, FineToleranceSteps), path, limits, 0);
}

std::string Fault(const Excursion& out, const TravelLimit& limit, double unitsPerStep, int decimals,
                  std::uint32_t tag)
{
    // Counters and units may run opposite ways (a negative step length).
    const double value = out.Farthest * unitsPerStep;
    const double bound = (out.High ? limit.Max : limit.Min) * unitsPerStep;
    return std::string(1, AxisNames[out.Axis]) + ' ' + FixedText(value, decimals, '.') +
           (value > bound ? " is above the travel " : " is below the travel ") + FixedText(bound, decimals, '.') +
           " at line " + std::to_string(static_cast<std::uint64_t>(tag) + 1);
}

std::int32_t Clamped(std::int64_t steps)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(steps, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

TravelLimits TravelInSteps(const MachineSetup& setup, double unitsPerStep, const std::array<bool, 3>& reference)
{
    const MachineUnits units(unitsPerStep);
    TravelLimits limits{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const AxisSetup& a = setup.Axes[axis];
        if (!a.Travel || !reference[axis] || !units.Valid())
            continue;
        const std::int64_t one = units.SignedSteps(a.TravelMin), other = units.SignedSteps(a.TravelMax);
        limits[axis] = TravelLimit{Clamped(std::min(one, other)), Clamped(std::max(one, other))};
    }
    return limits;
}

bool ChecksTravel(const MachineSetup& setup)
{
    return std::ranges::any_of(setup.Axes, [](const AxisSetup& a) { return a.Travel; });
}

TravelGuard MachineTravel(const MachineSetup& setup, double unitsPerStep, bool inch,
                          const std::array<bool, 3>& reference)
{
    return TravelGuard(TravelInSteps(setup, unitsPerStep, reference), unitsPerStep, inch ? 4 : 3);
}

bool TravelGuard::Active() const
{
    return std::ranges::any_of(limits_, [](const auto& limit) { return limit.has_value(); });
}

std::optional<std::string> TravelGuard::Check(const MotionPath& path, bool arc, std::uint32_t tag) const
{
    const std::optional<Excursion> out = Leaves(path, arc, limits_);
    if (!out)
        return std::nullopt;
    return Fault(*out, *limits_[static_cast<std::size_t>(out->Axis)], unitsPerStep_, decimals_, tag);
}

std::optional<std::string> CheckTravel(const JobListing& listing, const StepPoint& start, const TravelGuard& guard)
{
    if (!guard.Active())
        return std::nullopt;
    StepPoint position = start;
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        const std::optional<FifoItem> item = FifoItemOfLine(listing.Line(i));
        if (!item)
            continue;
        const auto* arc = std::get_if<ArcMoveItem>(&*item);
        std::optional<MotionPath> path;
        if (const auto* line = std::get_if<LinearMoveItem>(&*item))
            path = MovePath(*line, position);
        else if (arc)
            path = MovePath(*arc, position);
        if (path) {
            if (std::optional<std::string> refusal = guard.Check(*path, arc != nullptr, listing.Tag(i)))
                return refusal;
        }
        position = PositionAfter(*item, position);
    }
    return std::nullopt;
}

std::int64_t CutToTravel(const TravelLimits& limits, int axis, std::int64_t from, std::int64_t steps)
{
    const std::optional<TravelLimit>& limit = limits[static_cast<std::size_t>(axis)];
    if (!limit)
        return steps;
    const std::int64_t to = std::clamp<std::int64_t>(from + steps, std::min<std::int64_t>(limit->Min, from),
                                                     std::max<std::int64_t>(limit->Max, from));
    return to - from;
}
