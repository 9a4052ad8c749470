// A session of the test program with the simulated device: connect through
// the connection bar, then every button of both pages.
// First: the simulator's headers use "slots" as a name, a keyword to Qt.
#include "Vx7Simulator.h"

#include "PanelTestSupport.h"
#include "PortTable.h"
#include "Unit1.h"
#include "OnePanelStatusBar.h"
#include "PortPicker.h"
#include "ScratchDir.h"
#include "UnitI2C.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the real window against a running simulator, so each click passes through the panels, the
// serial port and the simulated device before its result reaches the status bar. The fixture maps
// COM1 to the simulator's port and connects with the window's own button; closing goes the other
// way, port first and simulator after. Tests on the fixture click through ExpectSuccess and then
// read labels where the log line alone proves too little. The port list test does its own setup
// and cleanup, because it needs a settings file and a device tree of its own.
class SimulatorSession : public testing::Test {
protected:
    void SetUp() override
    {
        SimOptions options;
        options.TimeScale = 1000.0;
        SetComPortTable({{1, simulator_.Start(options)}});
        window_.BtnComport->click();
        // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs.
        ASSERT_EQ(window_.StatusBar1->PanelText(), "Open ComPort:..SUCCESS (0x00000000)");
    }
    void TearDown() override
    {
        CloseComPort(PortHandle);
        simulator_.Stop();
        SetComPortTable({});
    }
    // Clicks the button and expects its log line to report success.
    void ExpectSuccess(const char* button)
    {
        SCOPED_TRACE(button);
        // Every success line ends the same way, so a line left from the previous click would pass
        // for this one if it were not cleared.
        window_.StatusBar1->SetPanelText(QString());
        Click(&window_, button);
        EXPECT_TRUE(window_.StatusBar1->PanelText().endsWith(":..SUCCESS (0x00000000)"))
            << window_.StatusBar1->PanelText().toStdString();
    }

    // Declared before the window, so it is destroyed after it.
    Vx7Simulator simulator_;
    Tfmmain window_;
};

TEST_F(SimulatorSession, EveryStepperButtonSucceeds)
{
    for (const char* button : {"btn_version", "btn_gvmax", "btn_gvmin", "btn_gaccel", "btn_gdecel", "btn_svmax",
                               "btn_svmin", "btn_saccel", "btn_sdecel", "btn_set_raccuracy", "btn_getraccuracy"})
        ExpectSuccess(button);
    EXPECT_NE(TextOf(&window_, "lb_version"), "0000");

    // The four setters run a second time with the box checked, so both of its states are covered.
    Child<QCheckBox>(&window_, "cb_fifo")->setChecked(true);
    SetEditText(&window_, "ed_sleep", "1000");
    for (const char* button : {"btn_svmax", "btn_svmin", "btn_saccel", "btn_sdecel", "btn_delay"})
        ExpectSuccess(button);

    SetEditText(&window_, "ed_x", "100");
    SetEditText(&window_, "ed_y", "-40");
    ExpectSuccess("btn_rel");
    ExpectSuccess("btn_abs");
    SetEditText(&window_, "ed_axis1", "100");
    SetEditText(&window_, "ed_i", "50");
    ExpectSuccess("btn_kreis");
    for (const char* button : {"btn_GetVact", "btn_getposition", "btn_getTargPos", "btn_getacts", "btn_status",
                               "btn_cmdnum", "btn_sstop", "btn_hstop", "btn_continue", "btn_fiforst",
                               "btn_reset_intflag"})
        ExpectSuccess(button);
    SetEditText(&window_, "ed_x", "0");
    SetEditText(&window_, "ed_y", "0");
    ExpectSuccess("btn_act");
    ExpectSuccess("btn_getposition");
    EXPECT_EQ(TextOf(&window_, "lb_ax"), "0");
}

TEST_F(SimulatorSession, I2cPageWritesAndReadsTheSimulatedMemory)
{
    window_.PageControl1->setCurrentIndex(1);
    for (int clock : {0, 1, 2}) {
        Child<QComboBox>(&window_, "cb_clk")->setCurrentIndex(clock);
        ExpectSuccess("btn_setscl");
    }
    // The leading 00 is the memory address and A1 B2 the data. Writing 00 alone afterwards sets
    // the address back, so reading 2 bytes returns A1B2.
    SetEditText(&window_, "ed_data", "00A1B2");
    ExpectSuccess("btn_writei2c");
    SetEditText(&window_, "ed_data", "00");
    ExpectSuccess("btn_writei2c");
    SetEditText(&window_, "ed_cnt", "2");
    ExpectSuccess("btn_readi2c");
    EXPECT_EQ(window_.I2cPanel()->Memo1->toPlainText(), "A1B2");
}

// No file edited by hand: the simulator's port, found as a USB device,
// gets the lowest free number from the list and the button connects to it.
TEST(PortList, NewDeviceGetsANumberThatConnects)
{
    SimOptions options;
    options.TimeScale = 1000.0;
    Vx7Simulator simulator;
    ScratchDir scratch("vx7-tester-ports");
    const std::string devices = scratch.Path() + "/dev";
    std::filesystem::create_directories(devices + "/serial/by-id");
    std::filesystem::create_symlink(simulator.Start(options), devices + "/ttyACM0");
    // The relative target climbs from serial/by-id two levels to the device root, which gives the
    // ttyACM0 link made above.
    std::filesystem::create_symlink("../../ttyACM0", devices + "/serial/by-id/usb-Quorvex_VX7-if00");
    // COM2 is taken, so the lowest free number is 1.
    const std::string settings = scratch.Write("vx7settings.ini", "[Ports]\nCOM2=/dev/vx7-other\n; kept\n");
    SetComPortTable({{2, "/dev/vx7-other"}});
    Tfmmain window(settings);
    window.btn_ports->SetScanRoots({devices, devices + "/no-sys"});
    window.btn_ports->Refresh();
    QAction* device = window.btn_ports->menu()->actions().last();
    EXPECT_EQ(device->text().toStdString(), "(new)  " + devices + "/ttyACM0  free  usb-Quorvex_VX7-if00");

    device->trigger();
    EXPECT_EQ(window.ed_comnr->text(), "1");
    // The stored path is the by-id link, not ttyACM0, and the new entry goes after the last port
    // and before the comment line.
    EXPECT_EQ(ReadBytes(settings),
              "[Ports]\nCOM2=/dev/vx7-other\nCOM1=" + devices + "/serial/by-id/usb-Quorvex_VX7-if00\n; kept\n");
    // The table set above held only COM2, so this connects only if picking the device also entered
    // COM1 there.
    window.BtnComport->click();
    EXPECT_EQ(window.StatusBar1->PanelText(), "Open ComPort:..SUCCESS (0x00000000)");
    EXPECT_EQ(window.BtnComport->text(), "COM1");
    Click(&window, "btn_version");
    EXPECT_NE(TextOf(&window, "lb_version"), "0000");

    CloseComPort(PortHandle);
    simulator.Stop();
    SetComPortTable({});
}

} // namespace
