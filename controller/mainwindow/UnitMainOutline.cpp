// "Outline": the loaded job's XY bounding rectangle traced above the work
// before it is cut, checked against the travel like a job and sent like a
// jog: the button (or Escape) stops it at once.
#include "UnitMain.h"

#include "DeviceLineText.h"
#include "JobOutline.h"
#include "JobPreview.h"
#include "MachineUnits.h"
#include "SendCommandLine.h"
#include "TravelCheck.h"
#include "UnitVX7.h"
#include "uVX7Converter.h"

#include <QPushButton>
#include <QTimer>

#include <array>
#include <string>
#include <vector>

void Tfmmain::btn_outlineClick()
{
    if (outlineRunning_) {
        StopMotion();
        return;
    }
    if (!ComPortIsOpen(PortHandle) || !Engine) {
        ShowMessage(QStringLiteral("Not connected: connect to the device first."));
        return;
    }
    if (!preview_ || preview_->Status != PreviewStatus::Planned || !previewShown_) {
        ShowMessage(QStringLiteral("Outline: load a job whose preview is shown first."));
        return;
    }
    if (JobRunning() || MachineRoutineRunning() || HeldJogActive())
        return;
    const JobFacts& facts = preview_->Facts;
    const MachineUnits factUnits(facts.UnitsPerStep);
    const OutlineBox box{factUnits.SignedSteps(facts.XMin), factUnits.SignedSteps(facts.XMax),
                         factUnits.SignedSteps(facts.YMin), factUnits.SignedSteps(facts.YMax)};
    const StepPoint start{stored_.Acts.PosX, stored_.Acts.PosY, stored_.Acts.PosZ, 0};
    const MachineUnits units(settingsUnitsPerStep_);
    // Safe Z is a machine coordinate: it means something once Z has its
    // reference; until then the outline goes at the height Z stands.
    const std::int64_t travelZ =
        Converter->Param.ReferenceKnown[2] ? units.SignedSteps(machineSetup_.SafeZ) : start[2];
    const JobOutline outline = OutlineMoves(start, box, travelZ, units.Sign());
    if (!MayRunWithin(outline.Lines, {stored_.Acts.PosX, stored_.Acts.PosY, stored_.Acts.PosZ}))
        return;
    const std::array<std::string, 4> speedLines = SpeedLines(DefaultSpeeds());
    std::vector<std::string> lines(speedLines.begin(), speedLines.end());
    for (std::size_t i = 0; i < outline.Lines.Count(); ++i)
        lines.emplace_back(outline.Lines.Line(i));
    ResetFifo(PortHandle);
    for (const std::string& line : lines) {
        if (const ResultCode result = SendCommandLine(PortHandle, line); result != RESULT_SUCCESS) {
            SetStatusText(QStringLiteral("outline:..") + QString::fromLocal8Bit(ResultCodeText(result).c_str()));
            StopMotion();
            return;
        }
    }
    outlineRunning_ = true;
    outlineLast_ = outline.LastNumber;
    btn_outline->setText(QStringLiteral("Stop"));
    SetStatusText(QStringLiteral("outline:..tracing"));
    jogFeedTimer_->start();
}

// The outline's end, seen by the feed timer.
void Tfmmain::WatchOutline()
{
    const DeviceActs& acts = stored_.Acts;
    if (acts.RunState != 0 || acts.CurrentLine != outlineLast_)
        return;
    outlineRunning_ = false;
    btn_outline->setText(QStringLiteral("Outline"));
    SetStatusText(QStringLiteral("outline:..done"));
}

// A soft stop; once the machine stands the FIFO is emptied and the default
// speeds come back (the feed timer's part).
void Tfmmain::StopMotion()
{
    if (outlineRunning_) {
        outlineRunning_ = false;
        heldJog_.Label = "outline";
        btn_outline->setText(QStringLiteral("Outline"));
    }
    if (MdiRunning()) {
        mdi_ = MdiState{};
        heldJog_.Label = "MDI";
    }
    heldJog_.Moving = false;
    heldJog_.Stopping = true;
    if (ComPortIsOpen(PortHandle))
        SetStatusText(QStringLiteral("softstop:..") +
                      QString::fromLocal8Bit(ResultCodeText(::SoftStop(PortHandle)).c_str()));
    jogFeedTimer_->start();
}
