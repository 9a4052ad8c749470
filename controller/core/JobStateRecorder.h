// Keeps the job state file up to date while a job runs: at its start, at
// least every two seconds while it runs, at every pause and stop, and at
// its end with the finished mark. A failed write never stops the job; it
// is told once, since the job then cannot be resumed after a power cut.
#pragma once

#include "JobLineTracker.h"
#include "JobState.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class JobStateRecorder {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Interval{2000};

    // `state` names the job, its files and reference; `start` is the
    // converter as the job's translation began. The lines must outlive the
    // recorder.
    JobStateRecorder(std::string path, JobState state, const TGCodeParam& start, char decimalSep,
                     const LineStore& gcode);

    // Writes the running state at the job's start, which is where its
    // full run begins (`origin`) only once the device has been read. What
    // the device reports then is an earlier job's line (the device may keep
    // it across a FIFO reset): it counts only once another came between.
    void Begin(const JobStartSteps& origin, std::int32_t reportedAtStart, Clock::time_point now);
    bool Begun() const { return tracker_.has_value(); }
    // The device's report: the line it confirmed (-1 before any) and
    // whether the job waits (paused, at a program stop). Writes when the
    // phase changed or the interval has passed.
    void Report(std::int32_t confirmedLine, bool paused, Clock::time_point now);
    // The job's end: finished, or stopped where the device got.
    void End(bool finished, std::int32_t confirmedLine, Clock::time_point now);

    const JobState& State() const { return state_; }
    // The first failed write's reason, once; then nothing.
    std::optional<std::string> TakeWriteError();

private:
    // The mark moves on with every report of a later line.
    void Confirm(std::int32_t reported);
    // The state where the confirmed line begins, worked out at a write.
    void Track();
    void Write(Clock::time_point now);

    std::string path_;
    JobState state_;
    const TGCodeParam start_;
    const char decimalSep_;
    const LineStore& gcode_;
    std::optional<JobLineTracker> tracker_;
    std::optional<std::int32_t> staleLine_;
    Clock::time_point lastWrite_{};
    bool failed_ = false;
    std::optional<std::string> writeError_;
};

// The recorder of the job loaded from `jobPath` (its content as loaded),
// run with the settings file `settingsPath` from G-code line `firstLine`
// (-1: the whole job), translated from `start`; the state file goes beside
// the settings, and both paths are kept absolute.
std::unique_ptr<JobStateRecorder> RecordJob(const std::string& jobPath, const FileFingerprint& job,
                                            const std::string& settingsPath, std::int32_t firstLine,
                                            const TGCodeParam& start, char decimalSep, const LineStore& gcode);

// "2026-12-18 10:55:47", local time.
std::string WallClockText();
