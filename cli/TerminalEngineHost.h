// The engine's host in vx7cli: runs the engine's calls under its lock,
// holds the job's listings and the requested mode, and works out
// how the job ended.
#pragma once

#include "EngineCallLock.h"
#include "EngineHost.h"
#include "JobMessages.h"
#include "LineStore.h"
#include "OperatorInput.h"
#include "ProgressBar.h"
#include "TranslateJob.h"

#include "DeviceStatus.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>

class JobStateRecorder;
class TEngineThread;

enum class JobEnd {
    Done,        // every line sent and the device stands still
    DeviceError, // the device raised its error bit
    LineLost,    // an exchange failed, or the engine ended by itself
    Interrupted, // stopped by the user
    InputEnded,  // the input ended while the job waited at a program stop
    ToolChange,  // ended at a tool change, for the new tool to be measured
};

// What the job does at a program stop (M0, M6).
enum class StopAnswer {
    FromInput, // prints the stop and waits for a line on the operator input
    Skip,      // prints the stop and goes on at once
};

class TerminalEngineHost : public EngineHost {
public:
    // gcodeLineCount: entries of the G-code file; job: its device lines;
    // firstLine: the G-code line (0-based) a run from a line starts at,
    // where the progress counts from.
    TerminalEngineHost(std::size_t gcodeLineCount, const JobListing& job, ProgressBar& progress,
                       StopAnswer stops, OperatorInput& input, std::uint32_t firstLine = 0);

    void FetchLine(TEngineThread& engine) override;
    void UpdateRunControls(TEngineThread& engine) override;
    void ShowStatus(TEngineThread& engine) override;
    void EngineEnded(TEngineThread& engine) override;

    // The job state file, begun at the job's first line with `origin` or,
    // without one, where the device stands then, and kept up to date from
    // the main thread while the job runs; its end is the caller's to write.
    void RecordInto(JobStateRecorder& recorder, std::optional<JobStartSteps> origin)
    {
        recorder_ = &recorder;
        recordOrigin_ = origin;
    }

    // A tool change (M6) ends the job once the operator goes on, for the
    // new tool to be measured before the rest runs.
    void EndAtToolChanges() { endAtToolChanges_ = true; }
    // The tool change the job ended at (its G-code line, 0-based).
    std::optional<std::uint32_t> ToolChangeLine() const { return toolChangeLine_; }
    // Where the device stood when the job's first line was fetched.
    std::optional<JobStartSteps> StartPosition() const { return startPosition_; }

    // Main thread: draws the bar until the engine has ended; a set
    // interrupt flag asks for the stop (once).
    void Serve(TEngineThread& engine, const volatile std::sig_atomic_t& interrupt);

    // After the engine has ended (its last job's end, if any, read from it).
    JobEnd Outcome(const TEngineThread& engine) const;
    // The job's last log line ("Job:..done, ..."), after the engine has ended.
    std::string EndText(const TEngineThread& engine) const;
    // After the engine has ended: true when no soft stop went out although
    // one is needed: on Ctrl-C the job's end found the device standing
    // (queued lines would run on after the program has gone), or the
    // engine ended by an exception in the middle of the job.
    bool SoftStopStillNeeded(const TEngineThread& engine) const;
    const DeviceActs& LastActs() const { return lastActs_; }
    bool JobStarted() const { return jobStarted_; }
    std::chrono::milliseconds Elapsed() const { return elapsed_; }

private:
    // The three calls, under the lock.
    void DoFetchLine(TEngineThread& engine);
    void DoUpdateRunControls(TEngineThread& engine);
    void DoShowStatus(TEngineThread& engine);
    void ShowProgress(const DeviceActs& acts);
    // Main thread, under the lock: prints a new program stop and answers it
    // (Skip), or starts waiting for the operator.
    void AnnounceStop();
    // Main thread, lock not held: the operator's answer to the stop.
    void AwaitOperator();
    // Main thread, under the lock.
    void Record();
    // The operator has gone on from the stop the job waits at.
    void GoOn();

    const std::size_t gcodeLineCount_;
    const std::int32_t firstLine_;
    const JobListing& job_;
    ProgressBar& progress_;
    const StopAnswer stops_;
    OperatorInput& input_;
    EngineCallLock calls_;
    std::atomic<bool> ended_{false};

    // Touched only under the lock.
    std::uint8_t runRequest_ = 1; // the job is asked for at once
    bool interrupted_ = false;
    bool inputEnded_ = false;
    // The program stop the job waits at, until announced; then whether the
    // operator's answer is awaited.
    std::optional<ProgramStop> newStop_;
    bool awaitingOperator_ = false;
    bool jobStarted_ = false;
    bool jobEnded_ = false;
    std::uint8_t publishedMode_ = 0;
    JobStateRecorder* recorder_ = nullptr;
    bool endAtToolChanges_ = false;
    std::optional<ProgramStop> heldStop_;
    std::optional<std::uint32_t> toolChangeLine_;
    std::optional<JobStartSteps> startPosition_;
    std::optional<JobStartSteps> recordOrigin_;
    DeviceActs lastActs_;
    std::chrono::steady_clock::time_point start_{};
    std::chrono::milliseconds elapsed_{0};
};
