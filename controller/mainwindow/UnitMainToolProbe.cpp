// A new tool measured at a tool change (ToolChange.Probe=1): the job ends
// at its parked stop, the routine takes the tool over the plate and probes
// it, the touch sets the work Z, and the job goes on from the line after
// the stop as "Run from this line" does, with its approach.
#include "UnitMain.h"

#include "LocalTexts.h"
#include "MachineRoutineRunner.h"
#include "ToolProbe.h"
#include "uVX7Converter.h"

#include <QPushButton>

#include <memory>

bool Tfmmain::MeasureNewTool()
{
    if (publishedMode_ != 2 || !heldStop_ || !IsToolChange(*heldStop_) || !machineSetup_.ToolChange.Probe ||
        !Converter->Param.ParksAtToolChange())
        return false;
    std::string error;
    const std::optional<ToolProbePlan> plan = PlanToolProbe(machineSetup_, settingsUnitsPerStep_, error);
    if (!plan) {
        ShowMessage(QStringLiteral("The new tool cannot be measured: %1.\n\nThe job stays paused: set up the plate "
                                   "(Machine page), or STOP and run it from the next line once the work Z is set.")
                        .arg(LocalText(error)));
        return true;
    }
    const std::uint32_t stopLine = heldStop_->Line;
    // Nothing after the stop was sent: the job ends here, and goes on from
    // the next line once the tool is measured.
    StopJobAndWait();
    auto result = std::make_shared<ProbeResult>();
    const DeviceSpeeds speeds = DefaultSpeeds();
    ShowRoutineRunning(btn_probez, true);
    routineRunner_->Start(
        PortHandle, [result, plan = *plan, speeds](MachineLink& link) { *result = RunToolProbe(link, plan, speeds); },
        [this](const std::string& text) { SetStatusText(LocalText(text)); },
        [this, result, plan = *plan, stopLine] {
            ShowRoutineRunning(btn_probez, false);
            GoOnAfterMeasuring(plan.Probe, *result, stopLine);
        });
    return true;
}

void Tfmmain::GoOnAfterMeasuring(const ProbePlan& plan, const ProbeResult& result, std::uint32_t stopLine)
{
    if (result.Touched)
        TakeProbedZ(plan, result.TouchZ);
    const int next = static_cast<int>(stopLine) + 1;
    if (!result.Ok) {
        const QString why = LocalText(result.Reason);
        SetStatusText(QStringLiteral("Measuring the tool:..") + why);
        ShowMessage(QStringLiteral("Measuring the new tool failed: %1.\n\nThe job stopped at line %2; run it from "
                                   "line %3 once the work Z is set.")
                        .arg(why, QString::number(stopLine + 1), QString::number(next + 1)));
        return;
    }
    RunFromLineClick(next);
}
