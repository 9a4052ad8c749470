// The main window: its start state, the connection bar against the
// simulator, failures of the connection and the engine's end.
#include "CncTestSupport.h"
#include "WaitUntil.h"

#include "EngineThread.h"
#include "LocaleNumbers.h"
#include "PortPicker.h"
#include "UnitVX7.h"
#include "Vx7Simulator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>

namespace {

const QString kSuccess = QStringLiteral("SUCCESS (0x00000000)");
// The system's own text of "no such file", in the locale the test runs in
// (known only once the application has set the locale up).
QString NoSuchPortText()
{
    return "Open ComPort:.." + QString::fromLocal8Bit(ResultCodeText(2).c_str());
}

class MainWindowTest : public CncWindowTest {
protected:
    // A simulator mapped as COM7 in the window's settings file.
    Tfmmain& OpenOnSimulator(const SimOptions& options = FastSimulator())
    {
        const std::string path = simulator_.Start(options);
        WriteSettings("[Ports]\nCOM7=" + path + "\n");
        Tfmmain& window = OpenWindow();
        window.ed_comnr->setText(QStringLiteral("7"));
        return window;
    }
    static SimOptions FastSimulator()
    {
        SimOptions options;
        options.TimeScale = 20;
        return options;
    }
    void TearDown() override
    {
        CloseWindow();
        simulator_.Stop();
    }

    Vx7Simulator simulator_;
};

TEST_F(MainWindowTest, StartState)
{
    Tfmmain& w = OpenWindow();
    EXPECT_EQ(w.objectName(), "fmmain");
    EXPECT_EQ(w.windowTitle(), "Quorvex //VX7// - Simple CNC Example");
    EXPECT_EQ(w.size(), QSize(860, 561));
    EXPECT_EQ(w.PortHandle, INVALID_PORT_HANDLE);
    EXPECT_EQ(w.RunRequest, 0);
    EXPECT_FALSE(w.Engine);

    EXPECT_EQ(w.BtnComport->text(), "COM?");
    EXPECT_EQ(w.ed_comnr->text(), "1");
    EXPECT_EQ(w.lbbaud->text(), "?????");
    EXPECT_EQ(w.cb_baud->count(), 16);
    EXPECT_EQ(w.cb_baud->currentText(), "115200");
    EXPECT_FALSE(w.cb_baud->isEditable());
    EXPECT_EQ(w.PageControl1->tabText(0), "CNC");
    EXPECT_EQ(w.PageControl1->tabText(1), "Settings");
    EXPECT_EQ(w.PageControl2->tabText(0), "GCode");
    EXPECT_EQ(w.PageControl2->tabText(1), "VX7 Code");

    const struct {
        QPushButton* button;
        const char* caption;
        bool enabled;
    } buttons[] = {{w.btn_run, "RUN", true},         {w.btn_stop, "STOP", false},
                   {w.btn_pause, "PAUSE", false},    {w.btn_resume, "RESUME", false},
                   {w.btn_i2c, "I2C Bus", true},     {w.btn_vx7, "VX7", true},
                   {w.btn_showpath, "showpath", true}, {w.btn_hidepath, "hidepath", true},
                   {w.btn_file, "Load File", true},  {w.btn_submit1, "Submit", true}};
    for (const auto& entry : buttons) {
        EXPECT_EQ(entry.button->text(), entry.caption);
        EXPECT_EQ(entry.button->isEnabled(), entry.enabled) << entry.caption;
    }
    for (QLabel* counter : {w.lb_cnum, w.lb_cbufnum, w.lb_numdiff}) {
        EXPECT_EQ(counter->text(), "0");
        EXPECT_TRUE(counter->font().bold());
    }
    EXPECT_EQ(w.lb_homing->text(), "Right click to set Home");

    const char* const panels[5] = {"", "Progress", "0,00%", "Time", "00:00:00.000"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.StatusPanelText(i), panels[i]) << "panel " << i;
    EXPECT_EQ(w.StatusBar1->findChild<QLabel*>(QStringLiteral("StatusPanel0"))->width(), 250);

    // The jog distances: 1 ... 1000 steps of 1 inch (no settings file).
    ASSERT_EQ(w.cb_step->count(), 7);
    EXPECT_EQ(w.cb_step->currentIndex(), 0);
    EXPECT_EQ(w.cb_step->itemText(6), Localized("1000,0000000000"));
}

TEST_F(MainWindowTest, EveryControlCarriesItsName)
{
    Tfmmain& w = OpenWindow();
    const char* const names[] = {
        "BtnComport", "ed_comnr", "UpDown1", "cb_baud", "lbbaud", "btn_run", "btn_stop", "btn_pause",
        "btn_resume", "btn_i2c", "btn_vx7", "btn_showpath", "btn_hidepath", "btn_file", "lb_cnum",
        "lb_cbufnum", "lb_numdiff", "lb_gcode", "lb_vx7code", "lb_cax", "lb_cay", "lb_caz", "lb_fax",
        "lb_fay", "lb_faz", "lb_cav", "lb_homing", "MenuHoming", "btn_xplus", "btn_xminus", "btn_yplus",
        "btn_yminus", "btn_zplus", "btn_zminus", "cb_step", "cb_rx", "cb_ry", "cb_rz", "cb_ru", "cb_lx",
        "cb_ly", "cb_lz", "cb_lu", "cb_frx", "cb_fry", "cb_frz", "cb_fru", "cb_flx", "cb_fly", "cb_flz",
        "cb_flu", "lb_runstate", "cb_fifoenabled", "cb_error", "cb_delay", "ed_unitperstep", "cb_unit",
        "cb_vunit", "ed_vminpervmax", "ed_acceltime", "ed_vmax_ul", "ed_vmin_ul", "ed_vmax_ll",
        "ed_vmin_ll", "ed_vmax", "ed_vmin", "ed_accel", "ed_decel", "btn_submit1", "StatusBar1"};
    for (const char* name : names)
        EXPECT_NE(w.findChild<QObject*>(QLatin1String(name)), nullptr) << name;
}

TEST_F(MainWindowTest, ConnectShowsLivePositionsAndDisconnectFreesTheEngine)
{
    Tfmmain& w = OpenOnSimulator();
    w.BtnComportClick();
    EXPECT_EQ(w.StatusPanelText(0), "Open ComPort:.." + kSuccess);
    EXPECT_EQ(w.BtnComport->text(), "COM7");
    EXPECT_EQ(w.lbbaud->text(), "115200");
    ASSERT_TRUE(w.Engine);
    ASSERT_TRUE(WaitUntil([&] { return w.lb_runstate->text() == QStringLiteral("STOPPED"); }, 3000))
        << w.lb_runstate->text().toStdString();
    EXPECT_EQ(w.lb_cax->text(), Localized("0,0000"));

    // A relative move sent through the device link on the GUI thread, the
    // way the jog pad sends it, while the engine keeps polling.
    ASSERT_EQ(MoveLinear(w.PortHandle, "X1000Y-250", true), RESULT_SUCCESS);
    ASSERT_TRUE(WaitUntil([&] { return w.lb_cax->text() == Localized("1000,0000"); }, 5000))
        << w.lb_cax->text().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return w.lb_cay->text() == Localized("-250,0000"); }, 5000))
        << w.lb_cay->text().toStdString();
    EXPECT_EQ(w.lb_fax->text(), Localized("1000,0000"));
    EXPECT_EQ(w.lb_runstate->text(), "STOPPED");

    w.BtnComportClick();
    EXPECT_EQ(w.StatusPanelText(0), "Close ComPort:.." + kSuccess);
    EXPECT_EQ(w.BtnComport->text(), "COM?");
    EXPECT_EQ(w.PortHandle, INVALID_PORT_HANDLE);
    ASSERT_TRUE(WaitUntil([&] { return !w.Engine; }, 3000));
    EXPECT_TRUE(w.btn_file->isEnabled());
    EXPECT_TRUE(w.btn_submit1->isEnabled());
    EXPECT_TRUE(w.btn_run->isEnabled());
    EXPECT_EQ(w.StatusPanelText(0), "Close ComPort:.." + kSuccess);
}

// A USB device that no number reaches yet: the list gives it the lowest
// free one, keeps it in the file beside the user's own lines, and the
// connection button then reaches it.
TEST_F(MainWindowTest, PortListGivesANewDeviceANumberThatConnects)
{
    const std::string devices = dir_.filePath(QStringLiteral("dev")).toStdString();
    std::filesystem::create_directory(devices);
    std::filesystem::create_symlink(simulator_.Start(FastSimulator()), devices + "/ttyUSB0");
    const std::string before = "; shop PC\r\n"
                               "[Ports]\r\n"
                               "COM1=/dev/vx7-unplugged\r\n"
                               "\r\n"
                               "[Tool]\r\n"
                               "Diameter=3\r\n";
    WriteSettings(before);
    Tfmmain& w = OpenWindow();
    w.btn_ports->SetScanRoots({devices, devices + "/no-sys"});
    w.btn_ports->Refresh();
    QStringList entries;
    for (QAction* entry : w.btn_ports->menu()->actions())
        entries << entry->text();
    ASSERT_EQ(entries.size(), 2) << entries.join('|').toStdString();
    EXPECT_TRUE(entries[0].startsWith("COM1  /dev/vx7-unplugged  ")) << entries[0].toStdString();
    EXPECT_EQ(entries[1].toStdString(), "(new)  " + devices + "/ttyUSB0  free");

    w.btn_ports->menu()->actions()[1]->trigger();
    EXPECT_EQ(w.ed_comnr->text(), "2");
    const std::string mapped = "COM2=" + devices + "/ttyUSB0";
    EXPECT_EQ(ReadSettings(), "; shop PC\r\n[Ports]\r\nCOM1=/dev/vx7-unplugged\r\n" + mapped +
                                  "\r\n\r\n[Tool]\r\nDiameter=3\r\n");
    EXPECT_EQ(w.StatusPanelText(0).toStdString(),
              "Ports:..COM2 = " + devices + "/ttyUSB0, saved in " + w.SettingsPath());

    w.BtnComportClick();
    EXPECT_EQ(w.StatusPanelText(0), "Open ComPort:.." + kSuccess);
    EXPECT_EQ(w.BtnComport->text(), "COM2");
    ASSERT_TRUE(WaitUntil([&] { return w.lb_runstate->text() == QStringLiteral("STOPPED"); }, 3000))
        << w.lb_runstate->text().toStdString();
    // The port this window holds lists as busy, under its new number.
    w.btn_ports->Refresh();
    EXPECT_EQ(w.btn_ports->menu()->actions()[1]->text().toStdString(), "COM2  " + devices + "/ttyUSB0  busy");
}

TEST_F(MainWindowTest, MissingPortShowsTheSystemText)
{
    WriteSettings("[Ports]\nCOM42=/dev/vx7-no-such-port\n");
    Tfmmain& w = OpenWindow();
    w.ed_comnr->setText(QStringLiteral("42"));
    w.BtnComportClick();
    EXPECT_EQ(w.StatusPanelText(0), NoSuchPortText());
    EXPECT_EQ(w.BtnComport->text(), "COM?");
    EXPECT_EQ(w.lbbaud->text(), "?????");
    EXPECT_EQ(w.PortHandle, INVALID_PORT_HANDLE);
    EXPECT_FALSE(w.Engine);
}

TEST_F(MainWindowTest, SilentDeviceFailsStartUpAndClosesThePortAgain)
{
    SimOptions options = FastSimulator();
    options.Faults.SilentAfter = 2; // answers the hard stop and one speed, then nothing
    Tfmmain& w = OpenOnSimulator(options);
    w.BtnComportClick();
    EXPECT_EQ(w.StatusPanelText(0), "Initialzing VX7 failed!");
    EXPECT_EQ(w.BtnComport->text(), "COM?");
    EXPECT_EQ(w.lbbaud->text(), "115200");
    EXPECT_EQ(w.PortHandle, INVALID_PORT_HANDLE);
    EXPECT_FALSE(w.Engine);
}

TEST_F(MainWindowTest, UntypableNumbersFallBackToCom1)
{
    WriteSettings("[Ports]\nCOM1=/dev/vx7-no-such-port-1\n");
    Tfmmain& w = OpenWindow();
    for (const char* typed : {"abc", "", "99999999999"}) {
        w.ed_comnr->setText(QString::fromLatin1(typed));
        w.BtnComportClick();
        EXPECT_EQ(w.StatusPanelText(0), NoSuchPortText()) << typed;
        EXPECT_EQ(w.PortHandle, INVALID_PORT_HANDLE);
    }
}

// A device that stops answering while idle ends the engine, which closes
// the port; a job starts again only from RUN.
TEST_F(MainWindowTest, DeviceFallingSilentDisconnects)
{
    SimOptions options = FastSimulator();
    options.Faults.SilentAfter = 30;
    Tfmmain& w = OpenOnSimulator(options);
    w.BtnComportClick();
    ASSERT_TRUE(w.Engine);
    w.RunRequest = 2;
    ASSERT_TRUE(WaitUntil([&] { return !w.Engine; }, 5000));
    EXPECT_EQ(w.StatusPanelText(0), "Close ComPort:.." + kSuccess);
    EXPECT_EQ(w.BtnComport->text(), "COM?");
    EXPECT_EQ(w.PortHandle, INVALID_PORT_HANDLE);
    EXPECT_EQ(w.RunRequest, 0);
    EXPECT_TRUE(w.btn_run->isEnabled());
    EXPECT_FALSE(w.btn_stop->isEnabled());
}

// Closing the window while the engine polls must end and free it without
// a deadlock, and leave the port closed.
TEST_F(MainWindowTest, ClosingTheWindowEndsTheEngine)
{
    Tfmmain& w = OpenOnSimulator();
    w.BtnComportClick();
    ASSERT_TRUE(w.Engine);
    ASSERT_TRUE(WaitUntil([&] { return w.lb_runstate->text() == QStringLiteral("STOPPED"); }, 3000))
        << w.lb_runstate->text().toStdString();
    w.close();
    EXPECT_FALSE(w.Engine);
    EXPECT_EQ(w.PortHandle, INVALID_PORT_HANDLE);
}

TEST_F(MainWindowTest, ConnectingAgainReconnects)
{
    Tfmmain& w = OpenOnSimulator();
    for (int round = 0; round < 3; ++round) {
        w.BtnComportClick();
        ASSERT_TRUE(w.Engine) << round;
        EXPECT_EQ(w.BtnComport->text(), "COM7");
        w.BtnComportClick();
        ASSERT_TRUE(WaitUntil([&] { return !w.Engine; }, 3000));
    }
    EXPECT_EQ(w.BtnComport->text(), "COM?");
}

TEST_F(MainWindowTest, RunWithoutPortOnlyClearsThePath)
{
    chosenFile_ = WriteFile("job.nc", "G1 X1\n");
    Tfmmain& w = OpenWindow();
    w.btn_fileClick();
    w.btn_runClick();
    EXPECT_EQ(w.RunRequest, 0);
    EXPECT_EQ(w.VX7LineCount(), 0U);
}

TEST_F(MainWindowTest, RunWhileConnectedTranslatesAndRequestsRunMode)
{
    chosenFile_ = WriteFile("job.nc", "G21\nG1 X1 F600\n");
    Tfmmain& w = OpenOnSimulator();
    w.btn_fileClick();
    w.BtnComportClick();
    ASSERT_TRUE(w.Engine);
    w.btn_runClick();
    EXPECT_EQ(w.RunRequest, 1);
    EXPECT_EQ(w.VX7LineCount(), 5U);
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(MainWindowTest, EditingControlsFollowTheRunningFlag)
{
    Tfmmain& w = OpenWindow();
    QWidget* const editing[] = {w.btn_file, w.btn_xplus, w.btn_xminus, w.btn_yplus, w.btn_yminus, w.btn_zplus,
                                w.btn_zminus, w.btn_i2c, w.btn_vx7, w.btn_submit1, w.cb_unit, w.lb_homing};
    QWidget* const alwaysOn[] = {w.BtnComport, w.ed_comnr, w.cb_baud, w.cb_vunit, w.cb_step, w.ed_vmax,
                                 w.btn_showpath, w.btn_hidepath};
    for (bool running : {true, false}) {
        w.UpdateControls(running);
        for (QWidget* control : editing)
            EXPECT_EQ(control->isEnabled(), !running) << control->objectName().toStdString();
        for (QWidget* control : alwaysOn)
            EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
    const struct {
        std::uint8_t mode;
        bool run, stop, pause, resume;
    } modes[] = {{0, true, false, false, false}, {1, false, true, true, false}, {2, false, true, false, true}};
    for (const auto& m : modes) {
        w.UpdateRunButtons(m.mode);
        EXPECT_EQ(w.btn_run->isEnabled(), m.run);
        EXPECT_EQ(w.btn_stop->isEnabled(), m.stop);
        EXPECT_EQ(w.btn_pause->isEnabled(), m.pause);
        EXPECT_EQ(w.btn_resume->isEnabled(), m.resume);
    }
}

} // namespace
