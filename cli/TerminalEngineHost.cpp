// vx7cli's engine host: the job's one listing, a progress bar instead of
// a window, and Ctrl-C as the STOP button.
#include "TerminalEngineHost.h"

#include "EngineThread.h"
#include "JobProgress.h"
#include "JobStateRecorder.h"

#include <iostream>
#include <mutex>
#include <unistd.h>
#include <utility>

TerminalEngineHost::TerminalEngineHost(std::size_t gcodeLineCount, const JobListing& job, ProgressBar& progress,
                                       StopAnswer stops, OperatorInput& input, std::uint32_t firstLine)
    : gcodeLineCount_(gcodeLineCount), firstLine_(static_cast<std::int32_t>(firstLine)), job_(job),
      progress_(progress), stops_(stops), input_(input)
{
}

void TerminalEngineHost::FetchLine(TEngineThread& engine)
{
    calls_.Run([&] { DoFetchLine(engine); });
}

void TerminalEngineHost::UpdateRunControls(TEngineThread& engine)
{
    calls_.Run([&] { DoUpdateRunControls(engine); });
}

void TerminalEngineHost::ShowStatus(TEngineThread& engine)
{
    calls_.Run([&] { DoShowStatus(engine); });
}

void TerminalEngineHost::EngineEnded(TEngineThread&)
{
    ended_ = true;
    calls_.Wake();
}

void TerminalEngineHost::DoFetchLine(TEngineThread& engine)
{
    if (engine.LineIndex < 0 || static_cast<std::size_t>(engine.LineIndex) >= job_.Count()) {
        engine.LineIndex = -1;
        engine.LineText.clear();
        return;
    }
    const auto index = static_cast<std::size_t>(engine.LineIndex);
    // The engine has read the device just before it fetches the first line.
    if (index == 0 && !startPosition_) {
        startPosition_ = JobStartSteps{engine.Acts.PosX, engine.Acts.PosY, engine.Acts.PosZ};
        if (recorder_ != nullptr && !recorder_->Begun())
            recorder_->Begin(recordOrigin_.value_or(*startPosition_), engine.Acts.CurrentLine,
                             std::chrono::steady_clock::now());
    }
    if (job_.Tag(index) != 0)
        engine.LastBufferedLine = job_.Tag(index);
    engine.LineText.assign(job_.Line(index));
}

void TerminalEngineHost::DoUpdateRunControls(TEngineThread& engine)
{
    if (engine.RunMode != 0 && !jobStarted_) {
        jobStarted_ = true;
        start_ = std::chrono::steady_clock::now();
    }
    if (engine.RunMode == 0 && jobStarted_) {
        jobEnded_ = true;
        // One job per run: the engine leaves as soon as this call returns,
        // before its idle cycle sends anything more.
        engine.StopRequest = true;
    }
    publishedMode_ = engine.RunMode;
    if (engine.RunMode == 2 && engine.HeldAtStop) {
        newStop_ = engine.HeldAtStop;
        calls_.Wake();
    }
    // A Ctrl-C that came while the engine published its mode still counts.
    runRequest_ = interrupted_ ? 0 : engine.RunMode;
}

void TerminalEngineHost::DoShowStatus(TEngineThread& engine)
{
    const bool inJob = jobStarted_ && !jobEnded_;
    if (inJob) {
        lastActs_ = engine.Acts;
        elapsed_ = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    }
    if (engine.RunMode != 0) {
        engine.GCodeLineCount = static_cast<std::int32_t>(gcodeLineCount_);
        ShowProgress(engine.Acts);
    }
    engine.RunMode = runRequest_;
}

void TerminalEngineHost::ShowProgress(const DeviceActs& acts)
{
    const auto count = static_cast<std::int32_t>(gcodeLineCount_);
    // Before the device reports a line of this job it says -1, or, during
    // the approach of a run from a line, a line before the first.
    const std::int32_t current = acts.CurrentLine;
    const std::int32_t line = current >= firstLine_ && current < count ? current : firstLine_;
    progress_.Set(static_cast<std::uint32_t>(line) + 1, gcodeLineCount_, JobProgress(current, count, firstLine_), elapsed_);
}

void TerminalEngineHost::Serve(TEngineThread& engine, const volatile std::sig_atomic_t& interrupt)
{
    using namespace std::chrono_literals;
    while (!ended_) {
        if (awaitingOperator_)
            AwaitOperator();
        else
            calls_.Wait(50ms);
        std::lock_guard lock(calls_.State());
        if (interrupt != 0 && !interrupted_) {
            interrupted_ = true;
            awaitingOperator_ = false;
            runRequest_ = 0;
            // Before the job has started there is no stop path to take.
            if (!jobStarted_)
                engine.StopRequest = true;
        }
        if (newStop_)
            AnnounceStop();
        Record();
        progress_.Draw(false);
    }
}

void TerminalEngineHost::Record()
{
    if (recorder_ == nullptr || jobEnded_)
        return;
    recorder_->Report(lastActs_.CurrentLine, publishedMode_ == 2, std::chrono::steady_clock::now());
    if (const std::optional<std::string> error = recorder_->TakeWriteError()) {
        progress_.Finish();
        std::cerr << "WARNING: " << *error << std::endl;
    }
}

void TerminalEngineHost::AnnounceStop()
{
    progress_.Finish();
    std::cout << JobStopText(*newStop_) << (stops_ == StopAnswer::Skip ? " (skipped)" : "") << std::endl;
    heldStop_ = std::exchange(newStop_, std::nullopt);
    if (interrupted_)
        return;
    if (stops_ == StopAnswer::Skip) {
        GoOn();
        return;
    }
    input_.DiscardTypedAhead();
    if (isatty(STDIN_FILENO) != 0)
        std::cerr << "Press Enter to go on, Ctrl-C to stop." << std::endl;
    awaitingOperator_ = true;
}

void TerminalEngineHost::AwaitOperator()
{
    using namespace std::chrono_literals;
    const OperatorInput::Answer answer = input_.Wait(50ms);
    if (answer == OperatorInput::Answer::None)
        return;
    std::lock_guard lock(calls_.State());
    awaitingOperator_ = false;
    if (interrupted_)
        return;
    // Without an operator to answer, the stop ends the job as STOP does.
    inputEnded_ = answer == OperatorInput::Answer::Ended;
    if (inputEnded_)
        runRequest_ = 0;
    else
        GoOn();
}

void TerminalEngineHost::GoOn()
{
    runRequest_ = 3;
    if (endAtToolChanges_ && heldStop_ && IsToolChange(*heldStop_)) {
        toolChangeLine_ = heldStop_->Line;
        runRequest_ = 0;
    }
}

JobEnd TerminalEngineHost::Outcome(const TEngineThread& engine) const
{
    if (!engine.LastJobEnd)
        return interrupted_ ? JobEnd::Interrupted : JobEnd::LineLost;
    switch (engine.LastJobEnd->Kind) {
    case JobEndKind::Done:
        return JobEnd::Done;
    case JobEndKind::DeviceError:
        return JobEnd::DeviceError;
    case JobEndKind::Stopped:
        if (inputEnded_)
            return JobEnd::InputEnded;
        if (toolChangeLine_ && !interrupted_)
            return JobEnd::ToolChange;
        return interrupted_ ? JobEnd::Interrupted : JobEnd::LineLost;
    case JobEndKind::ExchangeFailed:
    case JobEndKind::EngineFailed:
        break;
    }
    return JobEnd::LineLost;
}

std::string TerminalEngineHost::EndText(const TEngineThread& engine) const
{
    if (engine.LastJobEnd)
        return JobEndText(*engine.LastJobEnd);
    // No job ran: Ctrl-C came first, or the device failed the first read.
    JobEndReason reason;
    reason.Kind = interrupted_ ? JobEndKind::Stopped : JobEndKind::EngineFailed;
    reason.Detail = "the job did not start";
    return JobEndText(reason);
}

bool TerminalEngineHost::SoftStopStillNeeded(const TEngineThread& engine) const
{
    // An engine that ended by exception left the job without its stop steps.
    if (jobStarted_ && !jobEnded_)
        return true;
    return interrupted_ && jobStarted_ && !engine.JobSoftStopped;
}
