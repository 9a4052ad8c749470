#include "JobStateRecorder.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <utility>

namespace {

std::string Absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

} // namespace

JobStateRecorder::JobStateRecorder(std::string path, JobState state, const TGCodeParam& start, char decimalSep,
                                   const LineStore& gcode)
    : path_(std::move(path)), state_(std::move(state)), start_(start), decimalSep_(decimalSep), gcode_(gcode)
{
    state_.StartModal = ModalOf(start);
    state_.StartCoordinates = start.Coordinates;
}

void JobStateRecorder::Begin(const JobStartSteps& origin, std::int32_t reportedAtStart, Clock::time_point now)
{
    state_.Origin = origin;
    staleLine_ = reportedAtStart;
    tracker_.emplace(start_, decimalSep_, gcode_, origin);
    state_.Phase = JobPhase::Running;
    Track();
    Write(now);
}

void JobStateRecorder::Report(std::int32_t confirmedLine, bool paused, Clock::time_point now)
{
    if (!Begun())
        return;
    Confirm(confirmedLine);
    const JobPhase phase = paused ? JobPhase::Paused : JobPhase::Running;
    const bool changed = phase != state_.Phase;
    state_.Phase = phase;
    if (changed || now - lastWrite_ >= Interval) {
        Track();
        Write(now);
    }
}

// A job that never began (nothing was sent) leaves the file as it was.
void JobStateRecorder::End(bool finished, std::int32_t confirmedLine, Clock::time_point now)
{
    if (!Begun())
        return;
    state_.Phase = finished ? JobPhase::Finished : JobPhase::Stopped;
    Confirm(confirmedLine);
    Track();
    Write(now);
}

std::optional<std::string> JobStateRecorder::TakeWriteError()
{
    return std::exchange(writeError_, std::nullopt);
}

// The device reports -1 after a FIFO reset and, during a run from a
// line's approach, a line before the first: neither moves the mark back.
// Neither does an earlier job's line reported at the start.
void JobStateRecorder::Confirm(std::int32_t reported)
{
    if (staleLine_ && reported != *staleLine_)
        staleLine_.reset();
    if (!staleLine_ && reported > state_.ConfirmedLine)
        state_.ConfirmedLine = reported;
}

void JobStateRecorder::Track()
{
    const std::size_t at = static_cast<std::size_t>(std::max(state_.ConfirmedLine, 0));
    tracker_->AdvanceTo(at);
    state_.LineModal = tracker_->Modal();
    state_.LineCoordinates = tracker_->Coordinates();
    state_.LinePosition = tracker_->Position();
}

void JobStateRecorder::Write(Clock::time_point now)
{
    lastWrite_ = now;
    state_.Written = WallClockText();
    std::string error;
    if (WriteJobState(path_, state_, error) || failed_)
        return;
    failed_ = true;
    writeError_ = "The job state could not be written, so this job cannot be resumed after a power cut: " + error;
}

std::unique_ptr<JobStateRecorder> RecordJob(const std::string& jobPath, const FileFingerprint& job,
                                            const std::string& settingsPath, std::int32_t firstLine,
                                            const TGCodeParam& start, char decimalSep, const LineStore& gcode)
{
    JobState state;
    state.JobPath = Absolute(jobPath);
    state.Job = job;
    state.SettingsPath = Absolute(settingsPath);
    state.ConfirmedLine = firstLine;
    state.ReferenceKnown = start.ReferenceKnown;
    const std::string statePath = JobStatePath(state.SettingsPath);
    return std::make_unique<JobStateRecorder>(statePath, std::move(state), start, decimalSep, gcode);
}

std::string WallClockText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}
