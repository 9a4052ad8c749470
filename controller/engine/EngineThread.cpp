// The engine thread's body: the idle status cycle, the job cycle with its
// pause, resume and stop, and the end of the thread.
#include "EngineThread.h"

#include "DeviceLineNumber.h"
#include "DeviceLock.h"
#include "EngineHost.h"
#include "SendCommandLine.h"
#include "StopRow.h"
#include "TickCount.h"
#include "UnitVX7.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

namespace {

enum RunModes : std::uint8_t { ModeStop = 0, ModeRun = 1, ModePause = 2, ModeResume = 3 };

} // namespace

TEngineThread::TEngineThread(EngineHost& host, TPortHandle port) : Port(port), host_(host) {}

TEngineThread::~TEngineThread()
{
    Terminate();
    Join();
}

void TEngineThread::Start()
{
    thread_ = std::thread([this] { Run(); });
}

void TEngineThread::Terminate()
{
    terminated_ = true;
}

bool TEngineThread::Terminated() const
{
    return terminated_;
}

bool TEngineThread::StopRequested() const
{
    return StopRequest || terminated_;
}

void TEngineThread::Join()
{
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void TEngineThread::Run()
{
    // Nothing may escape a std::thread. An exception ends the body at once,
    // without the job's stop steps, and the host still hears of the end.
    try {
        Execute();
    } catch (const std::exception& error) {
        NoteEngineFailure(error.what());
    } catch (...) {
        NoteEngineFailure("unknown error");
    }
    host_.EngineEnded(*this);
}

void TEngineThread::NoteEngineFailure(const char* what)
{
    if (!inJob_)
        return;
    LastJobEnd = EndReason(JobEndKind::EngineFailed);
    LastJobEnd->Detail = what;
}

void TEngineThread::Execute()
{
    LineIndex = 0;
    LineText.clear();
    for (;;) {
        if (RunMode == ModeRun) {
            RunJob();
            if (StopRequested())
                return;
        }
        const bool read = ReadStatus() == RESULT_SUCCESS;
        if (read)
            host_.ShowStatus(*this);
        if (!read || StopRequested())
            return;
    }
}

void TEngineThread::RunJob()
{
    host_.UpdateRunControls(*this);
    inJob_ = true;
    LineIndex = 0;
    LineText.clear();
    // The end test must not meet a count or a buffered line of an earlier
    // job before this job's first display has stored its own.
    GCodeLineCount = 0;
    LastBufferedLine = 0;
    lastSentNumber_.reset();
    anyLineSent_ = false;
    fetchPending_ = false;
    JobSoftStopped = false;
    HeldAtStop.reset();
    LastJobEnd.reset();
    failure_ = RESULT_SUCCESS;
    reportedLine_ = -1;
    // Streaming takes it again; this one times a job that never streams.
    StartTick = TickCount();
    host_.FetchLine(*this);
    StreamEnd end{JobEndKind::Done, false};
    if (!LineText.empty() && LineIndex != -1) {
        const ResultCode reset = Guarded([&] { return ResetFifo(Port); });
        if (reset == RESULT_SUCCESS)
            end = StreamJob();
        else
            NoteFailure(reset);
    }
    JobEndReason reason = EndReason(failure_ != RESULT_SUCCESS ? JobEndKind::ExchangeFailed : end.Kind);
    if (ReadStatus() == RESULT_SUCCESS) {
        host_.ShowStatus(*this);
        if (RunsOn(end.HeldByPause))
            JobSoftStopped = Guarded([&] { return SoftStop(Port); }) == RESULT_SUCCESS;
    }
    LastJobEnd = std::move(reason);
    HeldAtStop.reset();
    pauseHolds_ = false;
    inJob_ = false;
    RunMode = ModeStop;
    host_.UpdateRunControls(*this);
}

TEngineThread::StreamEnd TEngineThread::StreamJob()
{
    StartTick = TickCount();
    for (;;) {
        if (RunMode == ModeRun) {
            if (AtStopRow())
                WaitAtStop();
            else
                SendNextLine();
        } else if (RunMode == ModePause) {
            Pause();
        } else if (RunMode == ModeResume) {
            Resume();
        }
        const bool finished = PollStatus();
        // A program stop holds nothing; only the pause's soft stop does.
        const bool heldByPause = pauseHolds_ && !HeldAtStop;
        if (failure_ != RESULT_SUCCESS)
            return {JobEndKind::ExchangeFailed, heldByPause};
        if (finished)
            return {Acts.ErrorBit != 0 ? JobEndKind::DeviceError : JobEndKind::Done, heldByPause};
        if (RunMode == ModeStop || StopRequested())
            return {JobEndKind::Stopped, heldByPause};
    }
}

// PAUSE: one soft stop, then only status reads until RESUME or STOP. A job
// waiting at a program stop is paused already and gets none.
void TEngineThread::Pause()
{
    if (pauseHolds_)
        return;
    NoteFailure(Guarded([&] { return SoftStop(Port); }));
    host_.UpdateRunControls(*this);
    // A failed soft stop holds nothing, and ends the job in this cycle.
    pauseHolds_ = failure_ == RESULT_SUCCESS;
}

// RESUME: a continue for the pause's soft stop; after a program stop the
// device holds nothing, and streaming goes on after the stop's row.
void TEngineThread::Resume()
{
    if (HeldAtStop) {
        HeldAtStop.reset();
        ++LineIndex;
        host_.FetchLine(*this);
    } else {
        NoteFailure(Guarded([&] { return ContinueMotion(Port); }));
    }
    RunMode = ModeRun;
    pauseHolds_ = false;
    host_.UpdateRunControls(*this);
}

void TEngineThread::WaitAtStop()
{
    if (!DeviceFinishedSentLines())
        return;
    // The row's tag is LastBufferedLine: a tag of 0 leaves it unchanged,
    // but only the listing's first G-code line has that tag, and the job
    // started with LastBufferedLine 0.
    HeldAtStop = ProgramStop{LastBufferedLine, std::string(StopRow::Words(LineText).value_or(""))};
    RunMode = ModePause;
    pauseHolds_ = true;
    host_.UpdateRunControls(*this);
}

bool TEngineThread::AtStopRow() const
{
    return LineIndex >= 0 && StopRow::Is(LineText);
}

bool TEngineThread::SendNextLine()
{
    if (LineIndex < 0 || LineText.empty())
        return false;
    const ResultCode result = Guarded([&] { return SendCommandLine(Port, LineText); });
    if (result == RESULT_SUCCESS) {
        if (const auto number = DeviceLineNumber(LineText))
            lastSentNumber_ = number;
        anyLineSent_ = true;
        ++LineIndex;
        fetchPending_ = true;
        return false;
    }
    // A full FIFO keeps the line pending for the next cycle.
    if (result == ERR_FIFO_FULL)
        return false;
    NoteFailure(result);
    return true;
}

// The device reports the G-code line it executes. The job is over when it
// raises its error bit, or stands still on the listing's last line, or, once
// every line has gone out, has finished the lines sent: a file that ends in
// lines without motion (M2, comments) or in a dwell would otherwise never
// end by itself. While a pause holds the device, or a program stop waits,
// standing still is no end.
bool TEngineThread::JobFinished(std::int32_t gcodeLineCount) const
{
    if (Acts.ErrorBit != 0)
        return true;
    if (Acts.RunState != 0 || pauseHolds_ || AtStopRow())
        return false;
    const bool onLastLine = gcodeLineCount > 0 && Acts.CurrentLine == gcodeLineCount - 1;
    // A job of program stops alone sends nothing the device could report.
    const bool onLastSent = LineIndex == -1 && (lastSentNumber_ || !anyLineSent_) && DeviceFinishedSentLines();
    return onLastLine || onLastSent;
}

// Standing still with no delay running on the number of the last line sent
// that carries one (a delay carries none), or on anything when no such
// line was sent.
bool TEngineThread::DeviceFinishedSentLines() const
{
    return Acts.ErrorBit == 0 && Acts.RunState == 0 && Acts.DelayBit == 0 &&
           (!lastSentNumber_ || static_cast<std::uint32_t>(Acts.CurrentLine) == *lastSentNumber_);
}

// A device standing still in a dwell still holds the job's later lines and
// would run them after the job has ended (after STOP, or after a failed
// exchange); only the pause's soft stop already holds it. The delay bit,
// not the FIFO bit: a device may keep its FIFO enabled while idle, and a
// job that ended normally gets no soft stop.
bool TEngineThread::RunsOn(bool heldByPause) const
{
    return Acts.RunState != 0 || (Acts.DelayBit != 0 && !heldByPause);
}

ResultCode TEngineThread::ReadStatus()
{
    const ResultCode result = Guarded([&] { return GetActs(Port, Acts); });
    if (result == RESULT_SUCCESS)
        reportedLine_ = Acts.CurrentLine;
    return result;
}

bool TEngineThread::PollStatus()
{
    const ResultCode result = ReadStatus();
    if (result != RESULT_SUCCESS) {
        NoteFailure(result);
        FetchPendingLine();
        return true;
    }
    // The end test reads the count the previous display stored, as it did
    // when it ran before this display.
    const std::int32_t gcodeLineCount = GCodeLineCount;
    if (std::exchange(fetchPending_, false))
        host_.FetchLineAndShowStatus(*this);
    else
        host_.ShowStatus(*this);
    return JobFinished(gcodeLineCount);
}

void TEngineThread::FetchPendingLine()
{
    if (std::exchange(fetchPending_, false))
        host_.FetchLine(*this);
}

void TEngineThread::NoteFailure(ResultCode result)
{
    if (failure_ == RESULT_SUCCESS)
        failure_ = result;
}

// Where the job stands: the program stop it waits at, else the line the
// device last reported, else (nothing ran yet) the line buffered next.
std::uint32_t TEngineThread::JobLine() const
{
    if (HeldAtStop)
        return HeldAtStop->Line;
    if (reportedLine_ >= 0)
        return static_cast<std::uint32_t>(reportedLine_);
    return LastBufferedLine;
}

JobEndReason TEngineThread::EndReason(JobEndKind kind) const
{
    JobEndReason reason;
    reason.Kind = kind;
    reason.Line = JobLine();
    reason.GCodeLines = static_cast<std::size_t>(std::max(GCodeLineCount, 0));
    reason.ElapsedMs = TickCount() - StartTick;
    reason.Result = failure_;
    return reason;
}

// The owner closes the port holding DeviceLock after asking the engine to
// stop, so checking the stop marks under the same lock guarantees that no
// exchange ever goes to a closed (and possibly reused) descriptor.
template <class Call>
ResultCode TEngineThread::Guarded(Call&& call)
{
    std::lock_guard lock(DeviceLock);
    if (StopRequested())
        return ERR_COM_WRITE;
    return call();
}
