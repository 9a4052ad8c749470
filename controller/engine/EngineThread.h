// TEngineThread: polls the device status without pause, streams a job's
// device lines into the device FIFO and hands every snapshot to its host.
// Toolkit-free, so the command-line streamer runs the same engine.
//
// How a host drives it:
// - The host owns the requested mode (RunRequest: 0 stop, 1 run, 2 pause,
//   3 resume). Its ShowStatus must end with `engine.RunMode = RunRequest`:
//   that is the only way a request reaches the thread, once per cycle. A job
//   starts when that hand-over gives mode 1 during the idle cycle.
// - UpdateRunControls publishes the engine's mode: the host shows it and
//   writes RunMode back into its RunRequest (at job start, after the pause's
//   soft stop, after the resume's continue, and 0 at the job's end).
//   RunRequestGuard keeps a press made between the engine taking the
//   request and publishing its mode from being overwritten.
// - FetchLine gives the line at LineIndex of the host's device listing: when
//   the listing is empty or LineIndex is past its end (or negative) it sets
//   LineIndex = -1 and LineText empty; otherwise LineText = that line and,
//   when the line's tag (its G-code line index) is not 0, LastBufferedLine =
//   the tag.
// - During a job ShowStatus stores the G-code listing's entry count in
//   GCodeLineCount; the end test reads it.
// - To stop a job the host hands over mode 0 (STOP): the job's end then
//   reads the status and soft-stops a device that moves or runs a dwell
//   (standing still, with the job's later lines queued), unless the
//   pause's soft stop holds it already. StopRequest and Terminate end the thread
//   instead: after them the engine makes no exchange at all (the owner may
//   be closing the port), so a job they end gets no soft stop.
// - A program stop row in the listing is never sent: once the device has
//   finished every line before it, the engine pauses (mode 2, no soft stop)
//   with HeldAtStop set, and publishes that. RESUME goes on after the row.
// - When the engine publishes the end of a job (mode 0), LastJobEnd says
//   why it ended; after an exception that cut a job short it is set before
//   EngineEnded.
// - EngineEnded comes once, from the engine thread, after the body returned
//   (also after an exception). The host then Joins and deletes the engine and
//   should set its RunRequest to 0, so that a job starts only from RUN.
// Every host call runs while the engine thread waits, which is what makes
// the plain fields below safe to touch from the host.
#pragma once

#include "DeviceStatus.h"
#include "JobMessages.h"
#include "UnitComport.h"
#include "UnitErrorCode.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

class EngineHost;

class TEngineThread {
public:
    TEngineThread(EngineHost& host, TPortHandle port);
    // Joins a thread that is still running; owners Join before deleting.
    ~TEngineThread();
    TEngineThread(const TEngineThread&) = delete;
    TEngineThread& operator=(const TEngineThread&) = delete;

    void Start();
    // Sets the terminated mark; the loops end after their current cycle.
    void Terminate();
    bool Terminated() const;
    bool StopRequested() const;
    void Join();

    // The port copied from the owner at creation.
    TPortHandle Port;
    std::atomic<bool> StopRequest{false};
    // Written by the engine and by ShowStatus while the engine waits.
    std::uint8_t RunMode = 0;
    // TickCount() when the job started streaming.
    std::uint32_t StartTick = 0;
    // The pending device line; empty once the listing is exhausted.
    std::string LineText;
    std::int32_t LineIndex = 0;
    std::int32_t GCodeLineCount = 0;
    std::uint32_t LastBufferedLine = 0;
    // Whether the last job's end soft-stopped the device.
    bool JobSoftStopped = false;
    // Set while the job waits at a program stop (mode 2).
    std::optional<ProgramStop> HeldAtStop;
    // Why the last job ended; empty until a job has ended.
    std::optional<JobEndReason> LastJobEnd;
    // The status snapshot: filled by each GetActs, read by ShowStatus.
    DeviceActs Acts;

    // One job cycle's line: true when the job must end.
    bool SendNextLine();
    // One status read, a display (with the fetch of the next line after an
    // accepted one) and the end test: true when the job is over.
    bool PollStatus();

private:
    // How the job cycle ended.
    struct StreamEnd {
        JobEndKind Kind = JobEndKind::Stopped;
        // The device is held by the pause's soft stop.
        bool HeldByPause = false;
    };

    void Run();
    void Execute();
    void RunJob();
    StreamEnd StreamJob();
    void Pause();
    void Resume();
    // At a stop row: pauses once the device has finished every line before it.
    void WaitAtStop();
    bool AtStopRow() const;
    bool DeviceFinishedSentLines() const;
    bool JobFinished(std::int32_t gcodeLineCount) const;
    // The fetch an accepted line left for the cycle's display, made alone.
    void FetchPendingLine();
    bool RunsOn(bool heldByPause) const;
    ResultCode ReadStatus();
    JobEndReason EndReason(JobEndKind kind) const;
    std::uint32_t JobLine() const;
    void NoteFailure(ResultCode result);
    void NoteEngineFailure(const char* what);
    // One exchange, refused as a failed write once the engine is asked to
    // stop (the owner may be closing the port).
    template <class Call>
    ResultCode Guarded(Call&& call);

    EngineHost& host_;
    // The number the device reports while running the last line sent that
    // carries one; a job may end in lines that carry none (a delay).
    std::optional<std::uint32_t> lastSentNumber_;
    bool anyLineSent_ = false;
    // A line was accepted and the next one is not fetched yet: the fetch
    // joins the status display, one call onto the host per job cycle.
    bool fetchPending_ = false;
    // While PAUSE (its soft stop, or a program stop) holds the job, where
    // the device stands tells nothing about the job's end.
    bool pauseHolds_ = false;
    // The first failed exchange of the job.
    ResultCode failure_ = RESULT_SUCCESS;
    // The line the device last reported; a failed read may leave the
    // snapshot half written.
    std::int32_t reportedLine_ = -1;
    bool inJob_ = false;
    std::atomic<bool> terminated_{false};
    std::thread thread_;
};
