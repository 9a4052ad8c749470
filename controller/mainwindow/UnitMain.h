// Tfmmain: VX7_CNC's main window with the connection bar, the job listings,
// the live status display, the jog pad and the settings tab.
#pragma once

#include "CoordinateChangeLog.h"
#include "DeviceStatus.h"
#include "FileFingerprint.h"
#include "JobMessages.h"
#include "JobModal.h"
#include "MachineSettings.h"
#include "MachineSetup.h"
#include "TravelCheck.h"
#include "RunRequestGuard.h"
#include "TranslateJob.h"
#include "UnitComport.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <deque>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QMessageBox;
class QPushButton;
class QTableWidget;
class QTimer;
class QDragEnterEvent;
class QDropEvent;
class QFileSystemWatcher;
class QStatusBar;
class QTabWidget;
class QToolButton;
class DisplayPacer;
class MachineRoutineRunner;
struct ProbePlan;
struct ProbeResult;
class RepaintThrottle;
class EngineBridge;
class JobPreviewer;
class JobStateRecorder;
struct JobState;
struct JobPreview;
struct JobEndReason;
struct RunFromLinePlan;
class JobListing;
class LineStore;
class TEngineThread;
class TGCodeConverter;
class TPortPicker;
class TUpDown;
template <class Store>
class LineListModel;

class Tfmmain : public QMainWindow {
    Q_OBJECT
public:
    // settingsPath: the settings file; the program passes the one beside it.
    explicit Tfmmain(std::string settingsPath, QWidget* parent = nullptr);
    ~Tfmmain() override;

    // The two manual panels, created after the window (they share PortHandle).
    void SetPanels(QDialog* i2cPanel, QDialog* vx7Panel);

    // ---- objects owned by the window ----
    TPortHandle PortHandle = INVALID_PORT_HANDLE;
    std::unique_ptr<TGCodeConverter> Converter;
    // Scratch list of TranslateJob.
    std::unique_ptr<JobListing> JobLines;
    std::unique_ptr<TEngineThread> Engine;
    std::uint8_t RunRequest = 0;
    // The speeds sent at connection, in steps/s and steps/s^2.
    std::uint32_t DeviceVmax = 0;
    std::uint32_t DeviceVmin = 0;
    std::uint32_t DeviceAccel = 0;
    std::uint32_t DeviceDecel = 0;

    // ---- seams: tests replace the dialogs and the connection time-out ----
    std::function<QString()> ChooseGCodeFile;
    std::function<void(const QString&)> ShowMessage;
    // A question with Yes and No; true for Yes.
    std::function<bool(const QString&)> AskYesNo;
    // What to do at a program stop; it must not wait for the user.
    std::function<void(const QString&)> ShowProgramStop;
    std::uint32_t ConnectTimeoutMs = 3000;
    // A held jog stops when the window loses the focus; tests whose windows
    // share a display with others' turn it off.
    bool StopJogOnDeactivation = true;

    // ---- connection bar and engine ----
    void SetStatusText(const QString& text);
    QString StatusPanelText(int panel) const;
    void BtnComportClick();
    bool StartEngine();
    void StopEngine();
    void EngineTerminated();
    void UpdateControls(bool running);
    void UpdateRunButtons(std::uint8_t mode);
    // A job runs (the engine published mode 1 or 2).
    bool JobRunning() const;
    // Closes the window as if the close question were answered Yes.
    void CloseWithoutAsking();

    // ---- calls of the engine thread, run here while it waits ----
    void FetchLine(TEngineThread& engine);
    void UpdateRunControls(TEngineThread& engine);
    void ShowStatus(TEngineThread& engine);
    // The displays' values reach the widgets at most once per frame; this
    // sets them now.
    void ShowPendingDisplay();

    // ---- job ----
    void btn_fileClick();
    // The last eight job files loaded, newest first (section Recent).
    QStringList RecentFiles() const;
    void OpenRecentFile(const QString& path);
    // The loaded file changed on disk: offered again while no job runs.
    void JobFileChanged();
    bool LoadGCodeFile(const QString& path);
    bool TranslateJob();
    void btn_runClick();
    void btn_stopClick();
    void btn_pauseClick();
    void btn_resumeClick();
    // "Run from this line" of the G-code listing's menu: translates the job
    // as RUN does and, once the user has seen the approach and said Yes,
    // streams it from G-code line `row` (0-based).
    void RunFromLineClick(int row);
    std::size_t GCodeLineCount() const;
    std::size_t VX7LineCount() const;
    std::string_view VX7LineText(std::size_t index) const;
    std::uint32_t VX7LineTag(std::size_t index) const;
    int SelectedGCodeLine() const;
    // The loaded job's preview is done: its facts or its error shown, and
    // its whole plan in the path window.
    bool PreviewShown() const { return previewShown_; }
    // ---- the job state file (vx7job.state beside the settings file),
    // kept up to date while a job runs, and the job it names resumed after
    // a power cut or a crash ----
    // At start: an unfinished job is offered; why one cannot be is told.
    void OfferJobResume();
    // "Resume job": the same offer, and why there is nothing to resume.
    void btn_resumejobClick();

    // ---- jog pad and homing menu (by the sender's tag) ----
    void btn_xplusClick(int tag);
    // A typed '.' or ',' becomes the locale's decimal separator.
    void cb_stepKeyPress(QChar& key) const;
    void HomeX1Click(int tag);
    void InstallStepKeyFilter();
    ResultCode CutJogToTravel(char axisLetter, std::int32_t& count);
    // ---- held jog and the keyboard (by the pad's tags) ----
    void JogPressed(int tag);
    void JogReleased(int tag);
    // Escape: whatever moves soft-stops.
    void EscapePressed();
    bool HeldJogActive() const;

    // ---- work offsets: the active one, the table of all nine, the G92
    // shift; every change by the user is saved at once ----
    void cb_fixtureChange(int index);
    // An edited cell of tb_fixtures: a number in the length unit.
    void tb_fixturesEdited(int row, int column);
    void btn_clearfixtureClick();
    // The combo box, the table and the shift as the parameters hold them.
    void ShowCoordinates();

    // ---- machine page: homing, travel, jog speed, touch plate ----
    void btn_savemachineClick();
    const MachineSetup& Setup() const { return machineSetup_; }
    // ---- homing cycle and touch plate; pressed again while they run, the
    // button stops the machine ----
    void btn_homeClick();
    void btn_probezClick();
    // Traces the loaded job's XY rectangle; pressed again, stops it.
    void btn_outlineClick();
    bool OutlineRunning() const { return outlineRunning_; }
    // ---- MDI: a typed line, run when no job does ----
    void MdiEnter();
    bool MdiRunning() const;
    // Up (1) or Down (-1) through the lines typed before.
    void RecallMdi(int older);
    QLineEdit* ed_mdi = nullptr;
    QListWidget* lb_mdihistory = nullptr;
    // A homing cycle or a probe runs.
    bool MachineRoutineRunning() const;

    // ---- settings tab ----
    void LoadSettings();
    bool SaveSettings();
    void btn_submit1Click();
    void cb_unitChange();
    void cb_vunitChange();
    void ConvertLengthUnit();
    void ConvertVelocityUnit();
    void FillStepList(bool inch, double unitsPerStep);
    int UnitTag() const { return unitTag_; }
    int VelUnitTag() const { return velUnitTag_; }
    const std::string& SettingsPath() const { return settingsPath_; }

    // ---- controls (objectName = member name) ----
    QPushButton* BtnComport = nullptr;
    QLineEdit* ed_comnr = nullptr;
    TUpDown* UpDown1 = nullptr;
    TPortPicker* btn_ports = nullptr;
    QComboBox* cb_baud = nullptr;
    QLabel* lbbaud = nullptr;
    QTabWidget* PageControl1 = nullptr;

    QPushButton* btn_run = nullptr;
    QPushButton* btn_stop = nullptr;
    QPushButton* btn_pause = nullptr;
    QPushButton* btn_resume = nullptr;
    QPushButton* btn_i2c = nullptr;
    QPushButton* btn_vx7 = nullptr;
    QPushButton* btn_showpath = nullptr;
    QPushButton* btn_hidepath = nullptr;

    QPushButton* btn_file = nullptr;
    QToolButton* btn_recent = nullptr;
    QPushButton* btn_resumejob = nullptr;
    // The loaded job's extent, path length and run time, or why it has none.
    QLabel* lb_jobfacts = nullptr;
    QLabel* lb_cnum = nullptr;
    QLabel* lb_cbufnum = nullptr;
    QLabel* lb_numdiff = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QListView* lb_gcode = nullptr;
    QMenu* MenuGCode = nullptr;
    QListView* lb_vx7code = nullptr;

    QLabel* lb_cax = nullptr;
    QLabel* lb_cay = nullptr;
    QLabel* lb_caz = nullptr;
    QLabel* lb_fax = nullptr;
    QLabel* lb_fay = nullptr;
    QLabel* lb_faz = nullptr;
    QLabel* lb_cav = nullptr;
    QLabel* lb_homing = nullptr;
    QMenu* MenuHoming = nullptr;
    QComboBox* cb_fixture = nullptr;
    // The G92 shift beside the coordinates, shown while it is not 0.
    QLabel* lb_g92 = nullptr;
    QTableWidget* tb_fixtures = nullptr;
    QPushButton* btn_clearfixture = nullptr;
    QPushButton* btn_home = nullptr;
    QPushButton* btn_probez = nullptr;
    QPushButton* btn_outline = nullptr;

    // The machine page, one set of fields per axis X, Y, Z.
    struct AxisSetupFields {
        QCheckBox* Home = nullptr;
        QComboBox* HomeDir = nullptr;
        QComboBox* HomeSwitch = nullptr;
        QLineEdit* HomeSeek = nullptr;
        QLineEdit* HomeLocate = nullptr;
        QLineEdit* HomePullOff = nullptr;
        QLineEdit* HomePosition = nullptr;
        QCheckBox* Travel = nullptr;
        QLineEdit* TravelMin = nullptr;
        QLineEdit* TravelMax = nullptr;
        QLineEdit* JogSpeed = nullptr;
    };
    std::array<AxisSetupFields, 3> AxisFields{};
    QLineEdit* ed_homeorder = nullptr;
    QLineEdit* ed_homingsearch = nullptr;
    QLineEdit* ed_safez = nullptr;
    QComboBox* cb_plateinput = nullptr;
    QLineEdit* ed_platethickness = nullptr;
    QLineEdit* ed_platespeed = nullptr;
    QLineEdit* ed_platemaxdistance = nullptr;
    QLineEdit* ed_plateretract = nullptr;
    QLineEdit* ed_platex = nullptr;
    QLineEdit* ed_platey = nullptr;
    QCheckBox* cb_toolpark = nullptr;
    QLineEdit* ed_toolx = nullptr;
    QLineEdit* ed_tooly = nullptr;
    QCheckBox* cb_toolprobe = nullptr;
    QCheckBox* cb_manualspindle = nullptr;
    QPushButton* btn_savemachine = nullptr;

    QToolButton* btn_xplus = nullptr;
    QToolButton* btn_xminus = nullptr;
    QToolButton* btn_yplus = nullptr;
    QToolButton* btn_yminus = nullptr;
    QToolButton* btn_zplus = nullptr;
    QToolButton* btn_zminus = nullptr;
    QComboBox* cb_step = nullptr;

    // Bit order of the status word: RX RY RZ RU LX LY LZ LU.
    std::array<QCheckBox*, 8> SwitchBoxes{};
    std::array<QCheckBox*, 8> FlagBoxes{};
    QLabel* lb_runstate = nullptr;
    QCheckBox* cb_fifoenabled = nullptr;
    QCheckBox* cb_error = nullptr;
    QCheckBox* cb_delay = nullptr;

    QLineEdit* ed_unitperstep = nullptr;
    QComboBox* cb_unit = nullptr;
    QComboBox* cb_vunit = nullptr;
    QLineEdit* ed_vminpervmax = nullptr;
    QLineEdit* ed_acceltime = nullptr;
    QLineEdit* ed_rapidrate = nullptr;
    QLineEdit* ed_arctolerance = nullptr;
    QLineEdit* ed_vmax_ul = nullptr;
    QLineEdit* ed_vmin_ul = nullptr;
    QLineEdit* ed_vmax_ll = nullptr;
    QLineEdit* ed_vmin_ll = nullptr;
    QLineEdit* ed_vmax = nullptr;
    QLineEdit* ed_vmin = nullptr;
    QLineEdit* ed_accel = nullptr;
    QLineEdit* ed_decel = nullptr;
    QPushButton* btn_submit1 = nullptr;

    QStatusBar* StatusBar1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void BuildWindow();
    QWidget* BuildConnectionBar();
    QWidget* BuildCncTab();
    QWidget* BuildRunBar();
    QWidget* BuildListingArea();
    void BuildGCodeMenu();
    QWidget* BuildPositionArea();
    QWidget* BuildJogPad();
    QWidget* BuildNotice();
    QWidget* BuildStatusRow();
    QWidget* BuildSettingsTab();
    QWidget* BuildOffsetsTab();
    QWidget* BuildMachineTab();
    QWidget* BuildMdiPage();
    void ShowMdiHistory();
    void ShowMachineSetup();
    MachineSetup SetupFromFields() const;
    // The setup into section Machine at once; false after the message.
    bool SaveMachineSetup();
    void BuildStatusBar();
    void ConnectHandlers();
    void LoadPortTable();
    void ClosePortLocked(ResultCode& result);
    void ShutDownEngine();
    bool StopJobBeforeClosing();
    void StopJobAndWait();
    void ServeEngineUntil(const std::function<bool()>& done);
    void ReportJobEnd(const JobEndReason& reason);
    // Sets the widgets from what the displays stored (DisplayPacer).
    void ShowStoredDisplay();
    void ShowSnapshot(const DeviceActs& acts);
    // ---- job part of the status display and the run requests ----
    void ShowJob();
    void HighlightGCodeLine(std::int32_t line);
    void ShowProgress(double percent);
    void ShowElapsed(std::uint32_t milliseconds);
    // ---- the loaded job's preview ----
    void StartPreview();
    void DropPreview();
    // The loaded job previewed afresh after a change of where it goes (an
    // offset, a home), while no job runs.
    void PreviewAgain();
    void ShowPreview(std::shared_ptr<const JobPreview> preview);
    void FeedPlan();
    void ShowTimeLeft(std::int32_t line);
    void RequestRunMode(std::uint8_t mode);
    // UnitMainProgramStop.cpp
    void ShowProgramStopWords(const QString& text);
    void CloseProgramStop();
    void FollowProgramStop(const TEngineThread& engine);
    bool HandSpindleReadyToResume();
    // At a tool change with ToolChange.Probe=1 and the park in force: the
    // job ends at the stop, the new tool is measured on the plate, and the
    // job goes on from the next line. False when it is no such stop.
    bool MeasureNewTool();
    void GoOnAfterMeasuring(const ProbePlan& plan, const ProbeResult& result, std::uint32_t stopLine);
    void GuardConversion(const std::function<void()>& handler);
    void Submit();
    void ShowSpeedsInSteps();
    void ShowSpeedsInUnits();
    void SubmitMotion(TGCodeParam& p);
    void TakeSettingsUnit(bool inch, double unitsPerStep);
    // ---- homing and the touch plate ----
    DeviceSpeeds DefaultSpeeds() const;
    void ShowRoutineRunning(QPushButton* button, bool running);
    // False when the button stopped a routine instead, or nothing may move.
    bool RoutineMayStart();
    void TakeProbedZ(const ProbePlan& plan, std::int32_t touchZ);
    // Before the port closes: a routine or a held jog ends, and the machine
    // is stopped.
    void LeaveMachineAlone();
    void InstallHeldJog();
    void InstallJobFiles();
    void SaveRecentFiles(const QStringList& files);
    void RememberJobFile(const QString& path);
    void FillRecentMenu();
    void WatchJobFile(const QString& path);
    void StartHeldJog();
    void SendJogPiece();
    void FeedHeldJog();
    void StopHeldJog();
    void FinishStop();
    void InstallMdi();
    QStringList LoadMdiHistory() const;
    void RememberMdi(const QString& line);
    void FeedMdi();
    void TakeOverMdiChanges();
    void WatchOutline();
    // Soft-stops whatever the pad or the outline set moving; the FIFO is
    // emptied once the machine stands.
    void StopMotion();
    // ---- the machine's travel ----
    // The travel as jobs and jogs are checked against it: the axes that
    // check it and have a reference.
    TravelGuard WindowTravel() const;
    // Before a run: true when the job may go. Axes that check their travel
    // without a reference ask first; a move out of the travel is refused
    // with a message.
    bool MayRunWithin(const JobListing& listing, const std::array<std::int32_t, 3>& start);
    void ShowMotion(double rapidRate, double arcTolerance);
    void ClearListings();
    // The running job's coordinate changes that the device has run past
    // reach the parameters; their kept parts are saved after the display.
    void CarryOverJobCoordinates(const KeptCoordinates& kept);
    void CarryOverAtJobEnd(const JobEndReason& reason, std::uint32_t lastSent);
    // The parts written into the settings file at once; false after the
    // message.
    bool SaveCoordinateParts(const KeptCoordinates& parts);
    void ReportSettingsProblems(const std::vector<std::string>& problems);
    // TranslateJob from a start position without its test for an empty
    // result; false after RUN's message for a faulty line.
    bool TranslateIntoListing(const JobStartSteps& start);
    // The translation into the device listing, emptied on a fault, without
    // a message.
    TranslateOutcome TranslateFrom(const JobStartSteps& start);
    void TranslateAgainIfMoved(TEngineThread& engine);
    // X, Y, Z in steps, as the last status display found them.
    std::array<std::int32_t, 3> PresentSteps() const;
    struct RunFromLineStart;
    // The plan of a run from `row` once the user has said Yes to it; nothing
    // after a faulty line, a refusal (both shown) or a No.
    std::optional<RunFromLineStart> ConfirmedRunFromLine(int row);
    QString RunFromLineQuestion(int row, const RunFromLinePlan& plan) const;
    void SelectGCodeLine(int index);
    // UnitMainJobState.cpp
    // A run committed at G-code line `firstLine` (-1 for RUN) is recorded
    // from its first fetch on.
    void StartJobState(std::int32_t firstLine);
    void BeginJobState(const TEngineThread& engine);
    void RecordJobState(const TEngineThread& engine);
    void EndJobState(bool finished);
    // The job of the state file loaded, asked about and run from its line.
    void ResumeJob(const JobState& state);

    std::string settingsPath_;
    RepaintThrottle* repaintThrottle_ = nullptr;
    DisplayPacer* displayPacer_ = nullptr;
    // What the engine's displays stored since the widgets were last set.
    struct StoredDisplay {
        DeviceActs Acts;
        // The job's part, from the last display during a job.
        bool JobChanged = false;
        std::uint32_t LastBufferedLine = 0;
        std::int32_t GCodeLineCount = 0;
        std::uint32_t ElapsedMs = 0;
        // The device line fetched last, -1 when none was since.
        int FetchedRow = -1;
    } stored_;
    // The rapid rate (units/min) and arc tolerance (mm) as last submitted or
    // loaded, saved with the other settings.
    double rapidRate_ = 0;
    double arcTolerance_ = 0;
    int unitTag_ = 1;
    int velUnitTag_ = 0;
    std::unique_ptr<LineStore> gcodeLines_;
    std::unique_ptr<JobListing> vx7Lines_;
    LineListModel<LineStore>* gcodeModel_ = nullptr;
    LineListModel<JobListing>* vx7Model_ = nullptr;
    std::unique_ptr<EngineBridge> bridge_;
    RunRequestGuard runRequestGuard_;
    // The engine's mode as it last published it (UpdateRunControls).
    std::uint8_t publishedMode_ = 0;
    // The job waits at a program stop, told in this box (gone when closed).
    bool atProgramStop_ = false;
    // The stop the job waits at, while it does.
    std::optional<ProgramStop> heldStop_;
    QPointer<QMessageBox> programStopBox_;
    // The device line the engine fetched last: the lines before it are sent.
    std::size_t jobRow_ = 0;
    // A close is waiting for its job to stop; further closes are ignored.
    bool closing_ = false;
    bool askBeforeClosing_ = true;
    // The G-code line the running job started at: progress counts from it.
    std::int32_t jobFirstLine_ = 0;
    // Where the loaded job's last run began (X, Y, Z in steps): relative
    // moves before a line to run from count from there, as they did then.
    std::optional<std::array<std::int32_t, 3>> jobOrigin_;
    // Where RUN translated the job from, and whether its device lines came
    // out of that start; checked at the job's first fetch.
    struct TranslatedStart {
        JobStartSteps Start{};
        bool Dependent = false;
    };
    std::optional<TranslatedStart> translatedFrom_;
    // The converter's parameters as the last translation began, and the
    // modal state the loaded job's last run began with: a translation
    // again (at the first fetch, for a run from a line) starts from it.
    std::optional<TGCodeParam> translatedParam_;
    std::optional<JobModal> jobStartModal_;
    // The loaded file's size and hash; the running job's state file.
    std::optional<FileFingerprint> loadedFingerprint_;
    std::unique_ptr<JobStateRecorder> jobState_;
    // The coordinate changes of the job last translated for a run.
    CoordinateChangeLog coordinateLog_;
    // Parts changed by a running job and not yet saved.
    KeptCoordinates unsavedCoordinates_;
    bool coordinateSavePosted_ = false;
    // Section Machine as loaded or saved, in the settings' unit.
    MachineSetup machineSetup_;
    // The settings' length unit and step, as loaded or submitted: the unit
    // of the machine's setup (a job's G20 does not change it).
    double settingsUnitsPerStep_ = 1.0;
    bool settingsInch_ = true;
    MachineRoutineRunner* routineRunner_ = nullptr;
    // A held jog: the pad's tag pressed, then the pieces sent ahead.
    struct HeldJogState {
        int Tag = -1;
        int Axis = 0;
        int Direction = 1; // in steps
        std::int64_t PieceSteps = 0;
        std::int32_t LastNumber = 0;
        // Where the pieces sent so far end.
        std::int64_t End = 0;
        bool Moving = false;
        // Soft-stopped: the FIFO is emptied once the machine stands.
        bool Stopping = false;
        // What stopped, for the status line: "jog", "outline", "softstop".
        const char* Label = "jog";
    } heldJog_;
    bool outlineRunning_ = false;
    std::int32_t outlineLast_ = 0;
    // The typed line's device lines not yet taken by the FIFO.
    struct MdiState {
        std::deque<std::string> Pending;
        bool Sent = false;
        std::uint64_t SentAtDisplay = 0;
        std::vector<CoordinateChange> Changes;
    } mdi_;
    QStringList mdiHistory_;
    int mdiRecall_ = -1;
    // Status displays so far: a read newer than a moment.
    std::uint64_t displays_ = 0;
    QTimer* jogHoldTimer_ = nullptr;
    QTimer* jogFeedTimer_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QFileSystemWatcher* fileWatcher_ = nullptr;
    QTimer* reloadTimer_ = nullptr;
    // The job file loaded, watched for changes; empty without one.
    QString loadedFile_;
    // Progress and time as the panels 1 to 4 show them; 5 is the time left.
    std::array<QLabel*, 6> statusPanels_{};
    JobPreviewer* previewer_ = nullptr;
    std::shared_ptr<const JobPreview> preview_;
    // Points of the preview's path handed to the path window so far.
    std::size_t planFed_ = 0;
    bool previewShown_ = false;
    QDialog* i2cPanel_ = nullptr;
    QDialog* vx7Panel_ = nullptr;
};
