// vx7cli's engine host: the job's one listing, a progress bar instead of
// a window, and Ctrl-C as the STOP button.
#include "TerminalEngineHost.h"

#include "EngineThread.h"
#include "JobProgress.h"

#include <mutex>

TerminalEngineHost::TerminalEngineHost(std::size_t gcodeLineCount, const JobListing& job, ProgressBar& progress)
    : gcodeLineCount_(gcodeLineCount), job_(job), progress_(progress)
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
        allSent_ = true;
        return;
    }
    const auto index = static_cast<std::size_t>(engine.LineIndex);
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
    // A Ctrl-C that came while the engine published its mode still counts.
    runRequest_ = interrupted_ ? 0 : engine.RunMode;
}

void TerminalEngineHost::DoShowStatus(TEngineThread& engine)
{
    const bool inJob = jobStarted_ && !jobEnded_;
    if (inJob) {
        lastActs_ = engine.Acts;
        shown_ = true;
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
    // Before the device reports a line of this job it says -1.
    const std::int32_t line = acts.CurrentLine >= 0 && acts.CurrentLine < count ? acts.CurrentLine : 0;
    progress_.Set(static_cast<std::uint32_t>(line) + 1, gcodeLineCount_, JobProgress(acts.CurrentLine, count), elapsed_);
}

void TerminalEngineHost::Serve(TEngineThread& engine, const volatile std::sig_atomic_t& interrupt)
{
    using namespace std::chrono_literals;
    while (!ended_) {
        calls_.Wait(50ms);
        std::lock_guard lock(calls_.State());
        if (interrupt != 0 && !interrupted_) {
            interrupted_ = true;
            runRequest_ = 0;
            // Before the job has started there is no stop path to take.
            if (!jobStarted_)
                engine.StopRequest = true;
        }
        progress_.Draw(false);
    }
}

JobEnd TerminalEngineHost::Outcome() const
{
    if (shown_ && lastActs_.ErrorBit != 0)
        return JobEnd::DeviceError;
    if (interrupted_)
        return JobEnd::Interrupted;
    if (jobEnded_ && allSent_ && shown_ && lastActs_.RunState == 0)
        return JobEnd::Done;
    return JobEnd::LineLost;
}

bool TerminalEngineHost::SoftStopStillNeeded(const TEngineThread& engine) const
{
    // An engine that ended by exception left the job without its stop steps.
    if (jobStarted_ && !jobEnded_)
        return true;
    return interrupted_ && jobStarted_ && !engine.JobSoftStopped;
}
