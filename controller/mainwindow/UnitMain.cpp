// Tfmmain: creation, the connection bar, the engine's start and end, the
// enabling rules and closing the window.
#include "UnitMain.h"

#include "DeviceLock.h"
#include "DeviceStartUp.h"
#include "DisplayPacer.h"
#include "EngineBridge.h"
#include "EngineThread.h"
#include "JobMessages.h"
#include "JobPreviewer.h"
#include "JobStateRecorder.h"
#include "LineListModel.h"
#include "LineStore.h"
#include "LocaleNumbers.h"
#include "LocalTexts.h"
#include "MachineRoutineRunner.h"
#include "PortTable.h"
#include "RepaintThrottle.h"
#include "SettingsFile.h"
#include "UnitVX7.h"
#include "upathdll.h"
#include "uVX7Converter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <limits>
#include <mutex>
#include <optional>

namespace {

QString ResultText(ResultCode code)
{
    return LocalText(ResultCodeText(code));
}

} // namespace

Tfmmain::Tfmmain(std::string settingsPath, QWidget* parent)
    : QMainWindow(parent), settingsPath_(std::move(settingsPath))
{
    gcodeLines_ = std::make_unique<LineStore>();
    vx7Lines_ = std::make_unique<JobListing>();
    gcodeModel_ = new LineListModel<LineStore>(*gcodeLines_, this);
    vx7Model_ = new LineListModel<JobListing>(*vx7Lines_, this);
    bridge_ = std::make_unique<EngineBridge>(*this);
    ChooseGCodeFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Open"), QString(), QStringLiteral("all (*)"));
    };
    ShowMessage = [this](const QString& text) {
        QMessageBox::information(this, windowTitle(), text);
    };
    // No is the default: a stray Enter leaves the job running.
    AskYesNo = [this](const QString& text) {
        return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    ShowProgramStop = [this](const QString& text) { ShowProgramStopWords(text); };
    BuildWindow();
    // Parented to the window, which owns it.
    repaintThrottle_ = new RepaintThrottle(*this);
    displayPacer_ = new DisplayPacer(*this, [this] { ShowStoredDisplay(); });
    previewer_ = new JobPreviewer(this, [this](std::shared_ptr<const JobPreview> preview) {
        ShowPreview(std::move(preview));
    });
    routineRunner_ = new MachineRoutineRunner(this);
    InstallHeldJog();
    InstallJobFiles();
    InstallMdi();
    ConnectHandlers();
    FormCreate();
}

Tfmmain::~Tfmmain()
{
    // Its worker reads the G-code lines, which go before the children.
    previewer_->Cancel();
    ShutDownEngine();
    ResultCode ignored = 0;
    ClosePortLocked(ignored);
}

void Tfmmain::SetPanels(QDialog* i2cPanel, QDialog* vx7Panel)
{
    i2cPanel_ = i2cPanel;
    vx7Panel_ = vx7Panel;
}

void Tfmmain::FormCreate()
{
    PortHandle = INVALID_PORT_HANDLE;
    cb_baud->setCurrentIndex(12);
    cb_step->setCurrentIndex(0);
    cb_unit->setCurrentIndex(1);
    unitTag_ = 1;
    cb_vunit->setCurrentIndex(0);
    velUnitTag_ = 0;
    RunRequest = 0;
    Converter = std::make_unique<TGCodeConverter>();
    JobLines = std::make_unique<JobListing>();
    LoadPortTable();
    LoadSettings();
    FillStepList(Converter->Param.LengthUnit() != 0, Converter->Param.UnitsPerStep());
}

void Tfmmain::LoadPortTable()
{
    SettingsFile file(settingsPath_);
    file.Load();
    SetComPortTable(file.Ports());
}

void Tfmmain::ConnectHandlers()
{
    connect(BtnComport, &QPushButton::clicked, this, [this] { BtnComportClick(); });
    connect(btn_file, &QPushButton::clicked, this, [this] { btn_fileClick(); });
    connect(btn_run, &QPushButton::clicked, this, [this] { btn_runClick(); });
    connect(btn_stop, &QPushButton::clicked, this, [this] { btn_stopClick(); });
    connect(btn_pause, &QPushButton::clicked, this, [this] { btn_pauseClick(); });
    connect(btn_resume, &QPushButton::clicked, this, [this] { btn_resumeClick(); });
    connect(btn_showpath, &QPushButton::clicked, this, [] { showpath(); });
    connect(btn_hidepath, &QPushButton::clicked, this, [] { hidepath(); });
    connect(btn_i2c, &QPushButton::clicked, this, [this] {
        if (i2cPanel_ != nullptr)
            i2cPanel_->exec();
    });
    connect(btn_vx7, &QPushButton::clicked, this, [this] {
        if (vx7Panel_ != nullptr)
            vx7Panel_->exec();
    });
    connect(btn_submit1, &QPushButton::clicked, this, [this] { btn_submit1Click(); });
    connect(cb_unit, &QComboBox::activated, this, [this] { cb_unitChange(); });
    connect(cb_vunit, &QComboBox::activated, this, [this] { cb_vunitChange(); });
}

void Tfmmain::SetStatusText(const QString& text)
{
    statusPanels_[0]->setText(text);
    // The panel keeps its width; the whole text stays readable on hover.
    statusPanels_[0]->setToolTip(text);
}

QString Tfmmain::StatusPanelText(int panel) const
{
    return statusPanels_.at(static_cast<std::size_t>(panel))->text();
}

// Stops the engine and closes the port inside one DeviceLock section: an
// exchange in progress finishes first, and the engine checks its stop mark
// under the same lock, so it never writes to the closed descriptor.
void Tfmmain::ClosePortLocked(ResultCode& result)
{
    LeaveMachineAlone();
    std::lock_guard lock(DeviceLock);
    StopEngine();
    if (ComPortIsOpen(PortHandle))
        result = CloseComPort(PortHandle);
}

void Tfmmain::BtnComportClick()
{
    const auto typedNumber = TryParseInteger(ed_comnr->text());
    const bool numberFits = typedNumber && *typedNumber >= std::numeric_limits<int>::min() &&
                            *typedNumber <= std::numeric_limits<int>::max();
    const int number = numberFits ? static_cast<int>(*typedNumber) : 1;
    const auto typedBaud = TryParseInteger(cb_baud->currentText());
    const std::uint32_t baud = typedBaud && *typedBaud > 0 && *typedBaud <= std::numeric_limits<std::int32_t>::max()
                                   ? static_cast<std::uint32_t>(*typedBaud)
                                   : 115200;

    if (ComPortIsOpen(PortHandle)) {
        // Stopping the job may have ended the engine, which closes the port.
        if (!StopJobBeforeClosing() || !ComPortIsOpen(PortHandle))
            return;
        ResultCode result = 0;
        ClosePortLocked(result);
        SetStatusText(QStringLiteral("Close ComPort:..") + ResultText(result));
    } else {
        const ResultCode result = OpenComPort(PortHandle, number);
        SetStatusText(QStringLiteral("Open ComPort:..") + ResultText(result));
    }

    if (!ComPortIsOpen(PortHandle)) {
        StopEngine();
        BtnComport->setText(QStringLiteral("COM?"));
        return;
    }
    const auto giveUp = [this] {
        BtnComport->setText(QStringLiteral("COM?"));
        ResultCode ignored = 0;
        ClosePortLocked(ignored);
    };
    BtnComport->setText(QStringLiteral("COM%1").arg(number));
    ResultCode result = SetComBaud(PortHandle, baud);
    if (result != RESULT_SUCCESS) {
        lbbaud->setText(QStringLiteral("-----"));
        SetStatusText(QStringLiteral("Set Baud:..") + ResultText(result));
        giveUp();
        return;
    }
    lbbaud->setText(QString::number(baud));
    result = SetComTimeouts(PortHandle, ConnectTimeoutMs, ConnectTimeoutMs);
    if (result != RESULT_SUCCESS) {
        SetStatusText(QStringLiteral("Set TimeOuts:..") + ResultText(result));
        giveUp();
        return;
    }
    if (!StartEngine())
        giveUp();
}

bool Tfmmain::StartEngine()
{
    if (Engine)
        return false;
    const DeviceSpeeds speeds{DeviceVmax, DeviceVmin, DeviceAccel, DeviceDecel};
    if (InitialiseDevice(PortHandle, speeds) != RESULT_SUCCESS) {
        SetStatusText(QStringLiteral("Initialzing VX7 failed!"));
        return false;
    }
    // Whatever the counters held, a new connection may be to a machine
    // that was moved or switched off meanwhile.
    Converter->Param.ReferenceKnown = {};
    Engine = std::make_unique<TEngineThread>(*bridge_, PortHandle);
    Engine->StopRequest = false;
    Engine->RunMode = 0;
    Engine->Start();
    return true;
}

void Tfmmain::StopEngine()
{
    if (!Engine)
        return;
    Engine->StopRequest = true;
    if (!Engine->Terminated())
        Engine->Terminate();
}

void Tfmmain::EngineTerminated()
{
    if (!Engine)
        return;
    // An engine that ended by itself in the middle of a job (an exception
    // ends it without the job's stop steps) leaves a device that may still
    // move or hold queued lines. One asked to stop leaves that to its owner.
    const bool jobCutShort = publishedMode_ != 0 && !Engine->StopRequested();
    // The thread has posted this as its last act, so the join returns at
    // once and nothing can touch the object after it is freed.
    Engine->Join();
    const std::optional<JobEndReason> jobEnd = jobCutShort ? Engine->LastJobEnd : std::nullopt;
    Engine.reset();
    EndJobState(false);
    publishedMode_ = 0;
    // Whatever ended the engine, a job starts again only from RUN.
    RunRequest = 0;
    UpdateRunButtons(0);
    if (ComPortIsOpen(PortHandle)) {
        if (jobCutShort)
            SoftStop(PortHandle);
        BtnComportClick();
    }
    UpdateControls(false);
    // Last, so that the status bar keeps why the job ended.
    if (jobEnd)
        ReportJobEnd(*jobEnd);
}

// Ends the engine and waits for it while still serving its synchronous
// calls: waiting without serving them would deadlock. A running job is
// stopped first, as STOP does, so that the device does not run on.
void Tfmmain::ShutDownEngine()
{
    if (!Engine)
        return;
    StopJobAndWait();
    {
        std::lock_guard lock(DeviceLock);
        StopEngine();
    }
    ServeEngineUntil([this] { return !Engine; });
}

bool Tfmmain::JobRunning() const
{
    return Engine && publishedMode_ != 0;
}

// A running job is never dropped silently: closing asks first, and Yes
// ends the job as STOP does, with its soft stop, before anything closes.
bool Tfmmain::StopJobBeforeClosing()
{
    if (!JobRunning())
        return true;
    if (askBeforeClosing_ && !AskYesNo(QStringLiteral("A job is running. Stop the machine and close the port?")))
        return false;
    StopJobAndWait();
    return true;
}

// STOP, then the engine's end of the job: its last status read and the
// soft stop a device still moving or holding queued lines needs.
void Tfmmain::StopJobAndWait()
{
    if (!JobRunning())
        return;
    RequestRunMode(0);
    ServeEngineUntil([this] { return !JobRunning(); });
}

// The engine's calls arrive as events; user input waits meanwhile.
void Tfmmain::ServeEngineUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
}

void Tfmmain::UpdateControls(bool running)
{
    for (QWidget* control : std::initializer_list<QWidget*>{
             btn_file, btn_xplus, btn_xminus, btn_yplus, btn_yminus, btn_zplus, btn_zminus, btn_i2c, btn_vx7,
             btn_submit1, cb_unit, lb_homing, cb_fixture, tb_fixtures, btn_clearfixture, btn_home, btn_probez,
             btn_recent, btn_resumejob, btn_outline, ed_mdi})
        control->setEnabled(!running);
}

// Joined before the lock is taken: the routine's worker may wait for it.
void Tfmmain::LeaveMachineAlone()
{
    StopHeldJog();
    if (outlineRunning_)
        StopMotion();
    const bool routine = MachineRoutineRunning();
    routineRunner_->Finish();
    if (routine && ComPortIsOpen(PortHandle))
        SoftStop(PortHandle);
    if (routine)
        ShowRoutineRunning(btn_home->text() == QStringLiteral("Stop") ? btn_home : btn_probez, false);
}

void Tfmmain::UpdateRunButtons(std::uint8_t mode)
{
    btn_run->setEnabled(mode == 0);
    btn_stop->setEnabled(mode != 0);
    btn_pause->setEnabled(mode == 1);
    btn_resume->setEnabled(mode == 2);
}

void Tfmmain::CloseWithoutAsking()
{
    askBeforeClosing_ = false;
    close();
    askBeforeClosing_ = true;
}

void Tfmmain::closeEvent(QCloseEvent* event)
{
    // A close that comes while an earlier one waits for its job to stop.
    if (closing_) {
        event->ignore();
        return;
    }
    closing_ = true;
    const bool stopped = StopJobBeforeClosing();
    closing_ = false;
    if (!stopped) {
        event->ignore();
        return;
    }
    ShutDownEngine();
    ResultCode ignored = 0;
    ClosePortLocked(ignored);
    event->accept();
}
