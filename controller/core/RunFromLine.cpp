// The job's state before its start line, read from its device lines as the
// device would run them, and the preparation that restores it.
#include "RunFromLine.h"

#include "DecimalText.h"
#include "DeviceLineCommand.h"
#include "DeviceLineText.h"
#include "HandSpindle.h"
#include "MovePaths.h"
#include "MoveTargets.h"
#include "StepTriple.h"
#include "StopRow.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

// Within a step of an arc's highest point, rounded up to the step.
constexpr double ArcToleranceSteps = 0.5;
constexpr int MaxArcChords = 4096;

class StateBefore {
public:
    StateBefore(const StepPoint& origin, int up) : position_(origin), up_(up), highest_(up * origin[2]) {}

    void Follow(std::string_view line, std::uint32_t tag)
    {
        spindle_.Follow(line);
        const std::optional<FifoItem> item = FifoItemOfLine(line);
        if (!item)
            return;
        if (const auto* speed = std::get_if<SpeedItem>(&*item)) {
            speedLines_[static_cast<int>(speed->Which)] = line;
            return;
        }
        const auto* arc = std::get_if<ArcMoveItem>(&*item);
        if (!arc && !std::holds_alternative<LinearMoveItem>(*item))
            return;
        // Only an arc in a plane with Z can rise above both of its ends.
        if (arc && (arc->AxisA == 2 || arc->AxisB == 2))
            Climb(MovePath(*arc, position_));
        position_ = PositionAfter(*item, position_);
        highest_ = std::max(highest_, up_ * position_[2]);
        lastMoveTag_ = tag;
    }

    const StepPoint& Position() const { return position_; }
    // In steps, up counted positive.
    std::int64_t Highest() const { return highest_; }
    const std::array<std::string_view, 4>& SpeedLines() const { return speedLines_; }
    const std::optional<std::uint32_t>& LastMoveTag() const { return lastMoveTag_; }
    const HandSpindle& Spindle() const { return spindle_; }

private:
    void Climb(const MotionPath& path)
    {
        const int chords = path.ChordCount(ArcToleranceSteps, MaxArcChords);
        path.ForEachChordEnd(chords, [this](const AxisPoint& point) {
            highest_ = std::max(highest_, static_cast<std::int64_t>(std::ceil(up_ * point[2] - 1e-9)));
        });
    }

    StepPoint position_;
    int up_;
    std::int64_t highest_;
    std::array<std::string_view, 4> speedLines_{};
    std::optional<std::uint32_t> lastMoveTag_;
    HandSpindle spindle_;
};

bool IsMove(std::string_view line)
{
    const std::optional<FifoItem> item = FifoItemOfLine(line);
    return item && (std::holds_alternative<LinearMoveItem>(*item) || std::holds_alternative<ArcMoveItem>(*item));
}

// The G-code index of the job's last move, if it has one.
std::optional<std::uint32_t> LastMoveLine(const JobListing& job)
{
    for (std::size_t i = job.Count(); i-- > 0;)
        if (IsMove(job.Line(i)))
            return job.Tag(i);
    return std::nullopt;
}

std::string LineRefusal(std::size_t fromLine, const std::string& why)
{
    return "Cannot run from line " + std::to_string(fromLine) + ": " + why;
}

} // namespace

std::string RunFromLineRefusal(const JobListing& job, std::size_t gcodeLines, std::size_t fromLine)
{
    if (gcodeLines == 0)
        return LineRefusal(fromLine, "the job has no lines.");
    if (fromLine < 1 || fromLine > gcodeLines)
        return LineRefusal(fromLine, "the job has lines 1 to " + std::to_string(gcodeLines) + '.');
    const std::optional<std::uint32_t> lastMove = LastMoveLine(job);
    if (!lastMove)
        return LineRefusal(fromLine, "the job has no motion.");
    if (fromLine - 1 > *lastMove)
        return LineRefusal(fromLine, "it comes after the job's last motion (line " + std::to_string(*lastMove + 1) + ").");
    return {};
}

RunFromLineOutcome PlanRunFromLine(const JobListing& job, const RunFromLineInput& input)
{
    RunFromLineOutcome outcome;
    outcome.Error = RunFromLineRefusal(job, input.GCodeLines, input.FromLine);
    if (!outcome.Error.empty())
        return outcome;
    const auto start = static_cast<std::uint32_t>(input.FromLine - 1);
    const int up = input.UpIsNegativeSteps ? -1 : 1;
    StateBefore state({input.OriginSteps[0], input.OriginSteps[1], input.OriginSteps[2], 0}, up);
    std::size_t first = 0;
    for (; first < job.Count() && job.Tag(first) < start; ++first)
        state.Follow(job.Line(first), job.Tag(first));

    const StepPoint& at = state.Position();
    const std::int64_t raised = up * std::max<std::int64_t>(up * std::int64_t{input.PresentSteps[2]}, state.Highest());
    if (!FitsInt32(at[0]) || !FitsInt32(at[1]) || !FitsInt32(at[2]) || !FitsInt32(raised)) {
        outcome.Error = LineRefusal(input.FromLine, "the point the job reaches before it lies outside the device's step range.");
        return outcome;
    }
    RunFromLinePlan plan;
    plan.StartLine = start;
    plan.FirstDeviceLine = first;
    const std::array<std::int32_t, 3> target{static_cast<std::int32_t>(at[0]), static_cast<std::int32_t>(at[1]),
                                             static_cast<std::int32_t>(at[2])};
    plan.Approach[0] = {input.PresentSteps[0], input.PresentSteps[1], static_cast<std::int32_t>(raised)};
    plan.Approach[1] = {target[0], target[1], static_cast<std::int32_t>(raised)};
    plan.Approach[2] = target;
    // The device reports the line whose end the approach restores; it is
    // before the start line, so the approach never looks like the job's end.
    const std::optional<std::uint32_t>& number = state.LastMoveTag();
    const std::uint32_t tag = number.value_or(0);
    for (const std::string_view speed : state.SpeedLines())
        if (!speed.empty())
            plan.Preparation.Append(speed, tag);
    const auto& [high, across, down] = plan.Approach;
    plan.Preparation.Append(MoveLineText(false, number, {{'Z', high[2]}}), tag);
    plan.Preparation.Append(MoveLineText(false, number, {{'X', across[0]}, {'Y', across[1]}}), tag);
    // The tool goes down into the work only with the spindle running.
    plan.Spindle = state.Spindle().Running().value_or("");
    if (!plan.Spindle.empty())
        plan.Preparation.Append(std::string(StopRow::Opening) + plan.Spindle + std::string(StopRow::Closing), tag);
    plan.Preparation.Append(MoveLineText(false, number, {{'Z', down[2]}}), tag);
    outcome.Plan = std::move(plan);
    return outcome;
}

JobListing ResumedListing(const JobListing& job, const RunFromLinePlan& plan)
{
    JobListing listing;
    listing.AppendAll(plan.Preparation);
    for (std::size_t i = plan.FirstDeviceLine; i < job.Count(); ++i)
        listing.Append(job.Line(i), job.Tag(i));
    return listing;
}

std::string ApproachText(const RunFromLinePlan& plan, double unitsPerStep, char decimalSep)
{
    // A spot on zero with a negative step length reads "0.000".
    const auto number = [&](std::int32_t steps) { return FixedText(steps * unitsPerStep, 3, decimalSep); };
    constexpr const char* steps[] = {"1. up to", "2. across to", "3. down to"};
    std::string text;
    for (int k = 0; k < 3; ++k) {
        const std::array<std::int32_t, 3>& point = plan.Approach[k];
        if (k == 2 && !plan.Spindle.empty())
            text += "\n   stop: " + plan.Spindle;
        text += std::string(k == 0 ? "" : "\n") + steps[k] + " X " + number(point[0]) + " Y " + number(point[1]) +
                " Z " + number(point[2]);
    }
    return text;
}
