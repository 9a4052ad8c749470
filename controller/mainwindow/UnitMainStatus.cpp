// The live status display: the engine's snapshot turned into the window's
// texts, the job's part of it, and the hand-over of the requested run mode.
#include "UnitMain.h"

#include "DisplayPacer.h"
#include "EngineThread.h"
#include "JobMessages.h"
#include "JobProgress.h"
#include "LineListModel.h"
#include "LineStore.h"
#include "LocaleNumbers.h"
#include "RepaintThrottle.h"
#include "RunStateText.h"
#include "TickCount.h"
#include "upathdll.h"
#include "uVX7Converter.h"
#include "ValueLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QListView>

#include <algorithm>
#include <climits>
#include <utility>

// A display stores what the engine read and hands the request over; the
// widgets follow at most once per screen frame, right after a display
// (DisplayPacer), and are painted right after the next (RepaintThrottle). The
// path takes every point, and the end test its count, at each display.
void Tfmmain::ShowStatus(TEngineThread& engine)
{
    stored_.Acts = engine.Acts;
    ++displays_;
    if (engine.RunMode != 0) {
        const TGCodeParam& param = Converter->Param;
        putxyz(param.StepsToUnits(engine.Acts.PosX), param.StepsToUnits(engine.Acts.PosY),
               param.StepsToUnits(engine.Acts.PosZ));
        engine.GCodeLineCount = static_cast<std::int32_t>(std::min<std::size_t>(GCodeLineCount(), INT_MAX));
        stored_.JobChanged = true;
        stored_.LastBufferedLine = engine.LastBufferedLine;
        stored_.GCodeLineCount = engine.GCodeLineCount;
        stored_.ElapsedMs = TickCount() - engine.StartTick;
        RecordJobState(engine);
        if (coordinateLog_.Pending()) {
            CoordinateSystems& systems = Converter->Param.Coordinates;
            const CoordinateSystems before = systems;
            const KeptCoordinates kept =
                coordinateLog_.ApplyRunPast(engine.Acts.CurrentLine, engine.LastBufferedLine, systems);
            if (systems != before)
                CarryOverJobCoordinates(kept);
        }
    }
    engine.RunMode = RunRequest;
    runRequestGuard_.Taken();
    repaintThrottle_->DisplayDone(displayPacer_->Request());
}

void Tfmmain::ShowPendingDisplay()
{
    displayPacer_->Flush();
}

void Tfmmain::ShowStoredDisplay()
{
    ShowSnapshot(stored_.Acts);
    if (std::exchange(stored_.JobChanged, false))
        ShowJob();
    if (stored_.FetchedRow >= 0)
        lb_vx7code->setCurrentIndex(vx7Model_->index(std::exchange(stored_.FetchedRow, -1)));
}

// Where the last display found the machine; the engine reads it without
// pause, so it is fresh.
std::array<std::int32_t, 3> Tfmmain::PresentSteps() const
{
    return {stored_.Acts.PosX, stored_.Acts.PosY, stored_.Acts.PosZ};
}

void Tfmmain::ShowSnapshot(const DeviceActs& acts)
{
    const TGCodeParam& param = Converter->Param;
    const double x = param.StepsToUnits(acts.PosX);
    const double y = param.StepsToUnits(acts.PosY);
    const double z = param.StepsToUnits(acts.PosZ);
    SetValueText(*lb_cax, FormatFixed(x, 4));
    SetValueText(*lb_cay, FormatFixed(y, 4));
    SetValueText(*lb_caz, FormatFixed(z, 4));
    // Work coordinates: machine minus the active offset and the G92 shift.
    const CoordinateSystems& c = param.Coordinates;
    const double unitsPerStep = param.UnitsPerStep();
    SetValueText(*lb_fax, FormatFixed(static_cast<double>(acts.PosX - c.Offset(0)) * unitsPerStep, 4));
    SetValueText(*lb_fay, FormatFixed(static_cast<double>(acts.PosY - c.Offset(1)) * unitsPerStep, 4));
    SetValueText(*lb_faz, FormatFixed(static_cast<double>(acts.PosZ - c.Offset(2)) * unitsPerStep, 4));
    SetValueText(*lb_cav, FormatFixed(param.VelStepsToUnits(acts.Velocity), 2));
    SetValueText(*lb_cnum, QString::number(static_cast<std::uint32_t>(acts.CurrentLine)));
    for (int bit = 0; bit < 8; ++bit) {
        SwitchBoxes[bit]->setChecked(((acts.Switches >> bit) & 1U) != 0);
        FlagBoxes[bit]->setChecked(((acts.FlagBits >> bit) & 1U) != 0);
    }
    SetValueText(*lb_runstate, QString::fromLatin1(RunStateText(acts.RunState).c_str()));
    cb_fifoenabled->setChecked(acts.FifoEnabled != 0);
    cb_error->setChecked(acts.ErrorBit != 0);
    cb_delay->setChecked(acts.DelayBit != 0);
}

// Labels and check boxes ignore a value they already show, and value
// labels change without a relayout (SetValueText), so a display costs only
// what changed.
void Tfmmain::ShowJob()
{
    const std::int32_t line = stored_.Acts.CurrentLine;
    // The approach of a run from a line reports the line before it.
    HighlightGCodeLine(line >= 0 && line < jobFirstLine_ ? jobFirstLine_ : line);
    SetValueText(*lb_cbufnum, QString::number(stored_.LastBufferedLine));
    SetValueText(*lb_numdiff, QString::number(stored_.LastBufferedLine - static_cast<std::uint32_t>(line)));
    ShowProgress(JobProgress(line, stored_.GCodeLineCount, jobFirstLine_));
    ShowElapsed(stored_.ElapsedMs);
    ShowTimeLeft(line);
}

// The device may report -1 (after a FIFO reset) or a line of an earlier,
// longer job: those select nothing and keep the current highlight. The
// listing's follower brings the line into view.
void Tfmmain::HighlightGCodeLine(std::int32_t line)
{
    if (line < 0 || static_cast<std::size_t>(line) >= GCodeLineCount() || line == SelectedGCodeLine())
        return;
    lb_gcode->setCurrentIndex(gcodeModel_->index(line));
}

void Tfmmain::ShowProgress(double percent)
{
    SetValueText(*statusPanels_[2], FormatFixed(percent, 2) + QLatin1Char('%'));
}

void Tfmmain::ShowElapsed(std::uint32_t milliseconds)
{
    SetValueText(*statusPanels_[4], QString::fromLatin1(FormatElapsed(milliseconds).c_str()));
}

void Tfmmain::FetchLine(TEngineThread& engine)
{
    if (engine.LineIndex == 0) {
        TranslateAgainIfMoved(engine);
        BeginJobState(engine);
    }
    const std::size_t count = VX7LineCount();
    if (count == 0 || engine.LineIndex < 0 || static_cast<std::size_t>(engine.LineIndex) > count - 1) {
        engine.LineIndex = -1;
        engine.LineText.clear();
        return;
    }
    const auto index = static_cast<std::size_t>(engine.LineIndex);
    // Shown with the display that follows every fetch, or with the publish.
    stored_.FetchedRow = static_cast<int>(index);
    jobRow_ = index;
    const std::uint32_t tag = VX7LineTag(index);
    if (tag != 0)
        engine.LastBufferedLine = tag;
    engine.LineText = std::string(VX7LineText(index));
}

// A press made after the engine last took the request survives the write
// back of the engine's mode (RunRequestGuard).
void Tfmmain::UpdateRunControls(TEngineThread& engine)
{
    // A job's start, stop and end show with the values that led to them.
    displayPacer_->Flush();
    publishedMode_ = engine.RunMode;
    UpdateControls(engine.RunMode != 0);
    UpdateRunButtons(engine.RunMode);
    RunRequest = runRequestGuard_.Published(RunRequest, engine.RunMode);
    FollowProgramStop(engine);
    if (engine.RunMode == 0)
        EndJobState(engine.LastJobEnd && engine.LastJobEnd->Kind == JobEndKind::Done);
    if (engine.RunMode == 0 && engine.LastJobEnd) {
        CarryOverAtJobEnd(*engine.LastJobEnd, engine.LastBufferedLine);
        ReportJobEnd(*engine.LastJobEnd);
    }
    if (engine.RunMode == 0)
        ShowTimeLeft(-1);
}

// The status bar keeps why the job ended. An end by a fault also gets a
// message box, since the user may be away from the screen; it is posted so
// that the engine does not wait for the user's OK.
void Tfmmain::ReportJobEnd(const JobEndReason& reason)
{
    const QString text = QString::fromLocal8Bit(JobEndText(reason).c_str());
    SetStatusText(text);
    if (EndedByFault(reason))
        QMetaObject::invokeMethod(this, [this, text] { ShowMessage(text); }, Qt::QueuedConnection);
}
