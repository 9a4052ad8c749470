// A job seen before it runs: translation, the device's motion and the line's
// timing in one pass over the G-code, keeping only the path's points.
#include "JobPreview.h"

#include "DeviceLineCommand.h"
#include "JobClock.h"
#include "MotionSequence.h"
#include "MovePaths.h"
#include "StopRow.h"
#include "uVX7Converter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <variant>

namespace {

constexpr std::size_t LinesBetweenStopChecks = 1024;

StepPoint StartOf(const PreviewInput& input)
{
    return {input.StartSteps[0], input.StartSteps[1], input.StartSteps[2], 0};
}

// Follows the job's device lines as the device and the engine would.
class Planner {
public:
    Planner(const PreviewInput& input, std::size_t lines)
        : input_(input),
          device_(SpeedSettings{input.Speeds.Vmax, input.Speeds.Vmin, input.Speeds.Accel, input.Speeds.Decel},
                  StartOf(input)),
          clock_(input.Baud, input.FifoDepth),
          path_(input.MaxPoints)
    {
        path_.Start(PointOf(StartOf(input)));
        secondsAfterLine_.reserve(lines);
    }

    void DeviceLine(std::string_view line, std::uint32_t tag)
    {
        ++deviceLines_;
        if (StopRow::Is(line)) {
            clock_.WaitForDevice();
            return;
        }
        const std::optional<FifoItem> item = FifoItemOfLine(line);
        const CommandRun run = item ? device_.Run(*item) : CommandRun{};
        if (run.Path && input_.Travel.Active() && !refusal_)
            refusal_ = input_.Travel.Check(*run.Path, std::holds_alternative<ArcMoveItem>(*item), tag);
        if (run.Path) {
            path_.Follow(*run.Path, input_.ArcToleranceSteps, input_.MaxArcChords);
            lengthSteps_ += run.Path->Length();
        }
        clock_.Send(line, run.Seconds, StatusReplyBytes(tag, device_.Position(), device_.Speeds().Vmax));
    }

    // The window shows positions in the unit the translation left behind.
    void Finish(JobPreview& preview, std::size_t lines, const TGCodeParam& param)
    {
        const double unitsPerStep = param.UnitsPerStep();
        path_.ScaleToUnits(unitsPerStep);
        const PathExtents& extents = path_.Extents();
        JobFacts& facts = preview.Facts;
        facts.Lines = lines;
        facts.DeviceLines = deviceLines_;
        facts.LengthUnit = param.LengthUnit();
        facts.UnitsPerStep = unitsPerStep;
        facts.XMin = extents.Min[0];
        facts.XMax = extents.Max[0];
        facts.YMin = extents.Min[1];
        facts.YMax = extents.Max[1];
        facts.ZMin = extents.Min[2];
        facts.ZMax = extents.Max[2];
        facts.PathLength = lengthSteps_ * std::abs(unitsPerStep);
        facts.Seconds = clock_.Seconds();
        preview.Path = std::move(path_);
        preview.SecondsAfterLine = std::move(secondsAfterLine_);
    }

    void LineDone() { secondsAfterLine_.push_back(static_cast<float>(clock_.DeviceDone())); }
    // The first move that leaves the travel.
    const std::optional<std::string>& Refusal() const { return refusal_; }

private:
    const PreviewInput& input_;
    MotionSequence device_;
    JobClock clock_;
    PlannedPath path_;
    double lengthSteps_ = 0;
    std::size_t deviceLines_ = 0;
    std::vector<float> secondsAfterLine_;
    std::optional<std::string> refusal_;
};

} // namespace

JobPreview PreviewJob(const LineStore& gcode, const PreviewInput& input, std::stop_token stop)
{
    JobPreview preview;
    // A converter keeps nothing between lines but its parameters and its
    // parser's decimal separator.
    TGCodeConverter converter;
    converter.Param = input.Param;
    converter.Line.DecimalSep = input.DecimalSep;
    converter.StartJob(input.StartSteps);
    Planner planner(input, gcode.Count());
    const auto sink = [&planner](std::string_view line, std::uint32_t tag) { planner.DeviceLine(line, tag); };
    for (std::size_t i = 0; i < gcode.Count(); ++i) {
        if (i % LinesBetweenStopChecks == 0 && stop.stop_requested()) {
            preview.Status = PreviewStatus::Cancelled;
            return preview;
        }
        const ResultCode result = TranslateJobLine(converter, gcode.Line(i), static_cast<std::uint32_t>(i), sink);
        if (result != RESULT_SUCCESS) {
            preview.Status = PreviewStatus::Failed;
            preview.Translation = FaultOf(converter, result, i);
            preview.Error = TranslateErrorText(preview.Translation);
            preview.Notes = converter.Report().Texts();
            return preview;
        }
        if (planner.Refusal()) {
            preview.Status = PreviewStatus::Failed;
            preview.Error = *planner.Refusal();
            preview.Notes = converter.Report().Texts();
            return preview;
        }
        planner.LineDone();
    }
    planner.Finish(preview, gcode.Count(), converter.Param);
    preview.Translation.StartDependent = converter.StartDependent();
    preview.Notes = converter.Report().Texts();
    return preview;
}

double JobPreview::SecondsLeftAt(std::size_t line) const
{
    if (line >= SecondsAfterLine.size())
        return 0;
    const double before = line == 0 ? 0.0 : SecondsAfterLine[line - 1];
    return std::max(Facts.Seconds - before, 0.0);
}
