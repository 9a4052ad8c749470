// Held jog: a jog button or key held longer than 300 ms moves its axis on
// at the jog speed until it is let go. The move goes out in short pieces,
// two ahead of the device, so that a machine whose line is lost stops
// within a second; release, a lost focus, a closed window or a lost
// connection soft-stop it. A short press keeps the step jog.
#include "UnitMain.h"

#include "DeviceLineText.h"
#include "MachineRoutineRunner.h"
#include "MachineUnits.h"
#include "SendCommandLine.h"
#include "SwitchTravel.h"
#include "UnitVX7.h"
#include "uVX7Converter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int HoldMs = 300;
constexpr int FeedMs = 50;
// Each piece is this long at the jog speed; this many stay queued.
constexpr double PieceSeconds = 0.5;
constexpr std::int32_t PiecesAhead = 2;
// The pieces' numbers, apart from jobs' lines and the routines' moves.
constexpr std::int32_t FirstPieceNumber = 800000000;

constexpr char JogAxis[] = {'X', 'Y', 'Z', 'X', 'Y', 'Z'};
constexpr int JogDirection[] = {1, 1, 1, -1, -1, -1};

// The keys of the CNC tab's pad, by the buttons' tags.
int TagOfKey(int key)
{
    switch (key) {
    case Qt::Key_Right:
        return 0;
    case Qt::Key_Up:
        return 1;
    case Qt::Key_PageUp:
        return 2;
    case Qt::Key_Left:
        return 3;
    case Qt::Key_Down:
        return 4;
    case Qt::Key_PageDown:
        return 5;
    default:
        return -1;
    }
}

} // namespace

// Keys reach the focused widget first: the filter sits on the application
// and takes the jog keys meant for a widget of the CNC tab, unless it is a
// list or an edit that needs the arrows.
class JogKeyFilter : public QObject {
public:
    explicit JogKeyFilter(Tfmmain& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* target = qobject_cast<const QWidget*>(watched);
        QWidget* cncTab = window_.PageControl1->widget(0);
        if (target == nullptr || window_.PageControl1->currentWidget() != cncTab ||
            (target != cncTab && !cncTab->isAncestorOf(target)))
            return false;
        if (qobject_cast<const QLineEdit*>(target) != nullptr || qobject_cast<const QListView*>(target) != nullptr)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        if (key->key() == Qt::Key_Escape) {
            if (press)
                window_.EscapePressed();
            return true;
        }
        const int tag = TagOfKey(key->key());
        if (tag < 0)
            return false;
        // The system's repeats of a held key are not new presses.
        if (!key->isAutoRepeat()) {
            if (press)
                window_.JogPressed(tag);
            else
                window_.JogReleased(tag);
        }
        return true;
    }

private:
    Tfmmain& window_;
};

void Tfmmain::InstallHeldJog()
{
    jogHoldTimer_ = new QTimer(this);
    jogHoldTimer_->setSingleShot(true);
    jogHoldTimer_->setInterval(HoldMs);
    connect(jogHoldTimer_, &QTimer::timeout, this, [this] { StartHeldJog(); });
    jogFeedTimer_ = new QTimer(this);
    jogFeedTimer_->setInterval(FeedMs);
    connect(jogFeedTimer_, &QTimer::timeout, this, [this] { FeedHeldJog(); });
    for (QToolButton* button : {btn_xplus, btn_yplus, btn_zplus, btn_xminus, btn_yminus, btn_zminus}) {
        connect(button, &QToolButton::pressed, this, [this, button] { JogPressed(button->property("Tag").toInt()); });
        connect(button, &QToolButton::released, this,
                [this, button] { JogReleased(button->property("Tag").toInt()); });
    }
    qApp->installEventFilter(new JogKeyFilter(*this));
}

bool Tfmmain::HeldJogActive() const
{
    return heldJog_.Moving || heldJog_.Stopping;
}

void Tfmmain::JogPressed(int tag)
{
    if (tag < 0 || tag >= 6 || heldJog_.Tag >= 0 || HeldJogActive() || outlineRunning_ || !btn_xplus->isEnabled())
        return;
    heldJog_.Tag = tag;
    jogHoldTimer_->start();
}

void Tfmmain::JogReleased(int tag)
{
    if (tag != heldJog_.Tag)
        return;
    heldJog_.Tag = -1;
    if (jogHoldTimer_->isActive()) {
        jogHoldTimer_->stop();
        btn_xplusClick(tag);
        return;
    }
    StopHeldJog();
}

void Tfmmain::StartHeldJog()
{
    if (heldJog_.Tag < 0 || !ComPortIsOpen(PortHandle) || !Engine || publishedMode_ != 0)
        return;
    const int tag = heldJog_.Tag;
    const int axis = JogAxis[tag] - 'X';
    const MachineUnits units(settingsUnitsPerStep_);
    const std::uint32_t speed = units.Speed(machineSetup_.Axes[static_cast<std::size_t>(axis)].JogSpeed);
    heldJog_.Axis = axis;
    heldJog_.Direction = JogDirection[tag] * units.Sign();
    heldJog_.PieceSteps = std::max<std::int64_t>(1, static_cast<std::int64_t>((speed != 0 ? speed : DeviceVmax) * PieceSeconds));
    heldJog_.LastNumber = FirstPieceNumber - 1;
    heldJog_.End = AxisCounter(stored_.Acts, axis);
    const DeviceSpeeds speeds = DefaultSpeeds();
    for (const std::string& line : SpeedLines(speeds.WithTopSpeed(speed != 0 ? speed : speeds.Vmax))) {
        if (const ResultCode result = SendCommandLine(PortHandle, line); result != RESULT_SUCCESS) {
            SetStatusText(QStringLiteral("jog:..") + QString::fromLocal8Bit(ResultCodeText(result).c_str()));
            return;
        }
    }
    heldJog_.Moving = true;
    heldJog_.Label = "jog";
    SetStatusText(QStringLiteral("jog:..held"));
    for (int k = 0; k < PiecesAhead; ++k)
        SendJogPiece();
    jogFeedTimer_->start();
}

// One more piece from where the last one ends, cut at the travel.
void Tfmmain::SendJogPiece()
{
    const std::int64_t steps =
        CutToTravel(WindowTravel().Limits(), heldJog_.Axis, heldJog_.End, heldJog_.Direction * heldJog_.PieceSteps);
    if (steps == 0)
        return;
    const std::int32_t number = heldJog_.LastNumber + 1;
    const std::string line = MoveLineText(true, number, {{static_cast<char>('X' + heldJog_.Axis), steps}});
    if (const ResultCode result = SendCommandLine(PortHandle, line); result != RESULT_SUCCESS) {
        SetStatusText(QStringLiteral("jog:..") + QString::fromLocal8Bit(ResultCodeText(result).c_str()));
        StopHeldJog();
        return;
    }
    heldJog_.LastNumber = number;
    heldJog_.End += steps;
}

// The timer's tick for whatever the pad, the outline or MDI set moving.
void Tfmmain::FeedHeldJog()
{
    if (!ComPortIsOpen(PortHandle)) {
        jogFeedTimer_->stop();
        heldJog_ = HeldJogState{};
        outlineRunning_ = false;
        mdi_ = MdiState{};
        return;
    }
    const DeviceActs& acts = stored_.Acts;
    if (outlineRunning_)
        WatchOutline();
    if (MdiRunning())
        FeedMdi();
    if (heldJog_.Moving) {
        const std::int32_t running = acts.CurrentLine >= FirstPieceNumber ? acts.CurrentLine : FirstPieceNumber;
        if (heldJog_.LastNumber - running < PiecesAhead - 1)
            SendJogPiece();
    } else if (heldJog_.Stopping && acts.RunState == 0) {
        FinishStop();
    }
    if (!outlineRunning_ && !MdiRunning() && !HeldJogActive())
        jogFeedTimer_->stop();
}

// Once the machine stands, what is left in the FIFO goes and the default
// speeds come back.
void Tfmmain::FinishStop()
{
    const QString label = QString::fromLatin1(heldJog_.Label);
    heldJog_ = HeldJogState{};
    ResetFifo(PortHandle);
    for (const std::string& line : SpeedLines(DefaultSpeeds()))
        SendCommandLine(PortHandle, line);
    SetStatusText(label + QStringLiteral(":..stopped"));
}

void Tfmmain::StopHeldJog()
{
    jogHoldTimer_->stop();
    heldJog_.Tag = -1;
    if (!heldJog_.Moving)
        return;
    heldJog_.Moving = false;
    heldJog_.Stopping = true;
    if (ComPortIsOpen(PortHandle))
        ::SoftStop(PortHandle);
}

// Escape stops whatever moves: a held jog, a routine, a job (as PAUSE),
// or a step jog still on its way.
void Tfmmain::EscapePressed()
{
    if (HeldJogActive()) {
        StopHeldJog();
    } else if (MachineRoutineRunning()) {
        routineRunner_->RequestStop();
    } else if (publishedMode_ == 1) {
        btn_pauseClick();
    } else if (ComPortIsOpen(PortHandle) && publishedMode_ == 0) {
        heldJog_.Label = outlineRunning_ ? "outline" : "softstop";
        StopMotion();
    }
}

void Tfmmain::changeEvent(QEvent* event)
{
    // Never a runaway: a window that loses the focus lets go of the jog.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && StopJogOnDeactivation)
        StopHeldJog();
    QMainWindow::changeEvent(event);
}
