// The engine thread's body: the idle status cycle, the job cycle with its
// pause, resume and stop, and the end of the thread.
#include "EngineThread.h"

#include "DeviceLineNumber.h"
#include "DeviceLock.h"
#include "EngineHost.h"
#include "SendCommandLine.h"
#include "TickCount.h"
#include "UnitVX7.h"

#include <mutex>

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
    } catch (...) {
    }
    host_.EngineEnded(*this);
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
        const bool read = ReadStatus();
        if (read)
            host_.ShowStatus(*this);
        if (!read || StopRequested())
            return;
    }
}

void TEngineThread::RunJob()
{
    host_.UpdateRunControls(*this);
    LineIndex = 0;
    LineText.clear();
    // The end test must not meet a count or a buffered line of an earlier
    // job before this job's first display has stored its own.
    GCodeLineCount = 0;
    LastBufferedLine = 0;
    lastSentNumber_.reset();
    JobSoftStopped = false;
    host_.FetchLine(*this);
    bool heldByPause = false;
    if (!LineText.empty() && LineIndex != -1 && Guarded([&] { return ResetFifo(Port); }) == RESULT_SUCCESS)
        heldByPause = StreamJob();
    if (ReadStatus()) {
        host_.ShowStatus(*this);
        if (RunsOn(heldByPause))
            JobSoftStopped = Guarded([&] { return SoftStop(Port); }) == RESULT_SUCCESS;
    }
    RunMode = ModeStop;
    host_.UpdateRunControls(*this);
}

bool TEngineThread::StreamJob()
{
    StartTick = TickCount();
    bool done = false;
    bool pauseSent = false;
    bool held = false;
    for (;;) {
        if (RunMode == ModeRun) {
            done = SendNextLine();
        } else if (RunMode == ModePause) {
            if (!pauseSent) {
                done = Guarded([&] { return SoftStop(Port); }) != RESULT_SUCCESS;
                host_.UpdateRunControls(*this);
                pauseSent = true;
                held = !done;
            }
        } else if (RunMode == ModeResume) {
            done = Guarded([&] { return ContinueMotion(Port); }) != RESULT_SUCCESS;
            RunMode = ModeRun;
            host_.UpdateRunControls(*this);
            pauseSent = false;
            held = false;
        }
        const bool finished = PollStatus();
        if (RunMode == ModeStop || StopRequested() || done || finished)
            return held;
    }
}

bool TEngineThread::SendNextLine()
{
    if (LineIndex < 0 || LineText.empty())
        return false;
    const ResultCode result = Guarded([&] { return SendCommandLine(Port, LineText); });
    if (result == RESULT_SUCCESS) {
        if (const auto number = DeviceLineNumber(LineText))
            lastSentNumber_ = number;
        ++LineIndex;
        host_.FetchLine(*this);
        return false;
    }
    // A full FIFO keeps the line pending for the next cycle.
    return result != ERR_FIFO_FULL;
}

bool TEngineThread::PollStatus()
{
    if (!ReadStatus())
        return true;
    const bool finished = JobFinished();
    host_.ShowStatus(*this);
    return finished;
}

// The device reports the G-code line it executes. The job is over when it
// raises its error bit, or stands still on the listing's last line, or, once
// every line has gone out, stands still, with no delay running, on the
// number of the last line sent that carries one: a file that ends in lines
// without motion (M2, comments) or in a dwell would otherwise never end by
// itself.
bool TEngineThread::JobFinished() const
{
    if (Acts.ErrorBit != 0)
        return true;
    if (Acts.RunState != 0)
        return false;
    const bool onLastLine = GCodeLineCount > 0 && Acts.CurrentLine == GCodeLineCount - 1;
    const bool onLastSent = LineIndex == -1 && Acts.DelayBit == 0 && lastSentNumber_ &&
                            static_cast<std::uint32_t>(Acts.CurrentLine) == *lastSentNumber_;
    return onLastLine || onLastSent;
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

bool TEngineThread::ReadStatus()
{
    return Guarded([&] { return GetActs(Port, Acts); }) == RESULT_SUCCESS;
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
