// The homing cycle and the Z touch plate from the window: the routines run
// beside the engine's polling, their progress in the status line, and the
// same button stops them at once.
#include "UnitMain.h"

#include "CoordinateSettings.h"
#include "HomingCycle.h"
#include "MachineRoutineRunner.h"
#include "PlateProbe.h"
#include "uVX7Converter.h"

#include <QComboBox>
#include <QPushButton>

#include <memory>

namespace {

const QString HomeText = QStringLiteral("Home");
const QString ProbeText = QStringLiteral("Probe Z");
const QString StopText = QStringLiteral("Stop");

} // namespace

bool Tfmmain::MachineRoutineRunning() const
{
    return routineRunner_ != nullptr && routineRunner_->Running();
}

DeviceSpeeds Tfmmain::DefaultSpeeds() const
{
    return {DeviceVmax, DeviceVmin, DeviceAccel, DeviceDecel};
}

// Nothing else moves the machine meanwhile; the routine's own button stays
// to stop it.
void Tfmmain::ShowRoutineRunning(QPushButton* button, bool running)
{
    UpdateControls(running);
    btn_run->setEnabled(!running);
    btn_home->setEnabled(!running || button == btn_home);
    btn_probez->setEnabled(!running || button == btn_probez);
    button->setText(running ? StopText : button == btn_home ? HomeText : ProbeText);
}

bool Tfmmain::RoutineMayStart()
{
    if (MachineRoutineRunning()) {
        routineRunner_->RequestStop();
        return false;
    }
    if (!ComPortIsOpen(PortHandle) || !Engine) {
        ShowMessage(QStringLiteral("Not connected: connect to the device first."));
        return false;
    }
    return publishedMode_ == 0 && RunRequest == 0;
}

void Tfmmain::btn_homeClick()
{
    if (!RoutineMayStart())
        return;
    std::string error;
    const std::optional<HomingPlan> plan = PlanHoming(machineSetup_, settingsUnitsPerStep_, {}, error);
    if (!plan) {
        ShowMessage(QStringLiteral("Home: ") + QString::fromLocal8Bit(error.c_str()));
        return;
    }
    auto result = std::make_shared<HomingResult>();
    const DeviceSpeeds speeds = DefaultSpeeds();
    ShowRoutineRunning(btn_home, true);
    routineRunner_->Start(
        PortHandle, [result, plan = *plan, speeds](MachineLink& link) { *result = RunHoming(link, plan, speeds); },
        [this](const std::string& text) { SetStatusText(QString::fromLocal8Bit(text.c_str())); },
        [this, result] {
            ShowRoutineRunning(btn_home, false);
            for (std::size_t axis = 0; axis < 3; ++axis)
                if (result->Homed[axis])
                    Converter->Param.ReferenceKnown[axis] = true;
            // The counters mean other spots now.
            jobOrigin_.reset();
            if (result->Ok) {
                SetStatusText(QStringLiteral("Home:..homed"));
            } else {
                const QString why = QString::fromLocal8Bit(result->Reason.c_str());
                SetStatusText(QStringLiteral("Home:..") + why);
                if (!result->Stopped)
                    ShowMessage(QStringLiteral("Homing failed: ") + why);
            }
            PreviewAgain();
        });
}

void Tfmmain::btn_probezClick()
{
    if (!RoutineMayStart())
        return;
    std::string error;
    const std::optional<ProbePlan> plan = PlanProbe(machineSetup_, settingsUnitsPerStep_, error);
    if (!plan) {
        ShowMessage(QStringLiteral("Probe Z: ") + QString::fromLocal8Bit(error.c_str()));
        return;
    }
    auto result = std::make_shared<ProbeResult>();
    const DeviceSpeeds speeds = DefaultSpeeds();
    ShowRoutineRunning(btn_probez, true);
    routineRunner_->Start(
        PortHandle, [result, plan = *plan, speeds](MachineLink& link) { *result = RunProbe(link, plan, speeds); },
        [this](const std::string& text) { SetStatusText(QString::fromLocal8Bit(text.c_str())); },
        [this, result, plan = *plan] {
            ShowRoutineRunning(btn_probez, false);
            if (result->Touched)
                TakeProbedZ(plan, result->TouchZ);
            if (!result->Ok) {
                const QString why = QString::fromLocal8Bit(result->Reason.c_str());
                SetStatusText(QStringLiteral("Probe Z:..") + why);
                if (!result->Stopped)
                    ShowMessage(QStringLiteral("Probe Z failed: ") + why);
            }
        });
}

// The active offset's Z from the touch, saved at once.
void Tfmmain::TakeProbedZ(const ProbePlan& plan, std::int32_t touchZ)
{
    const std::optional<KeptCoordinates> fixture = TakeTouch(Converter->Param.Coordinates, plan, touchZ);
    if (!fixture) {
        ShowMessage(QStringLiteral("Probe Z: the work Z for this touch lies outside the device's step range"));
        return;
    }
    SaveCoordinateParts(*fixture);
    SetStatusText(QStringLiteral("Probe Z:..") + cb_fixture->currentText() + QStringLiteral(" Z set"));
    ShowSnapshot(stored_.Acts);
    ShowCoordinates();
    PreviewAgain();
}
