// The VX7 test program's window: start state, the connection bar against a
// scripted device, the one status bar, and where it differs from the panels.
#include "LayoutChecks.h"
#include "LineSettings.h"
#include "OnePanelStatusBar.h"
#include "PanelTestSupport.h"
#include "PortTable.h"
#include "Unit1.h"
#include "UnitCmds.h"
#include "UnitI2C.h"
#include "UpDown.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Checks the window against scripted devices that give prepared replies and record the bytes they
// receive, so a test can compare exact traffic as well as log lines and captions. Connect goes
// through the connection bar and the port table, while PortOnPeer puts a device behind PortHandle
// without the bar. PortHandle and the port table are shared by the whole process, so the fixture
// resets both after each test.
const QString Success = QStringLiteral("SUCCESS (0x00000000)");

class TestProgramWindow : public testing::Test {
protected:
    // The number field starts at 1, so Connect reaches this peer unless a test changes the field
    // or the table.
    void SetUp() override { SetComPortTable({{1, peer_.DevicePath()}}); }
    void TearDown() override
    {
        CloseComPort(PortHandle);
        SetComPortTable({});
    }
    QString Log() const { return window_.StatusBar1->PanelText(); }
    QString Caption() const { return window_.BtnComport->text(); }
    void Connect() { window_.BtnComport->click(); }

    // The script is empty because connecting sends nothing and so needs no reply.
    ScriptedPeer peer_{std::vector<ScriptedPeer::Step>{}};
    Tfmmain window_;
};

TEST_F(TestProgramWindow, StartsDisconnectedWithTheStepperPageShown)
{
    EXPECT_EQ(window_.objectName(), "fmmain");
    EXPECT_EQ(window_.windowTitle(), "Quorvex4 1V01 //VX7// - Example");
    ExpectDesignedSizeOrWhatItNeeds(window_, QSize(679, 510));
    EXPECT_EQ(PortHandle, INVALID_PORT_HANDLE);
    EXPECT_EQ(Caption(), "COM?");
    EXPECT_EQ(window_.ed_comnr->text(), "1");
    // Question marks stand until a rate has been tried; a refused rate shows dashes, and a
    // successful open shows the number.
    EXPECT_EQ(window_.lbbaud->text(), "?????");
    EXPECT_EQ(window_.cb_baud->currentText(), "115200");
    QStringList bauds;
    for (int i = 0; i < window_.cb_baud->count(); ++i)
        bauds << window_.cb_baud->itemText(i);
    EXPECT_EQ(bauds, (QStringList{"300", "600", "1200", "1800", "2400", "4800", "7200", "9600", "14400", "19200",
                                  "38400", "57600", "115200", "230400", "460800", "921600"}));
    EXPECT_FALSE(window_.cb_baud->isEditable());
    EXPECT_EQ(window_.PageControl1->count(), 2);
    EXPECT_EQ(window_.PageControl1->tabText(0), "Stepper");
    EXPECT_EQ(window_.PageControl1->tabText(1), "I2C-Bus");
    EXPECT_EQ(window_.PageControl1->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(&window_, "cb_plane")->currentText(), "XY");
    EXPECT_EQ(Child<QComboBox>(&window_, "cb_clk")->currentText(), "100 kHz");
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(window_.findChildren<QStatusBar*>().size(), 1) << "the pages have no status bars of their own";
}

TEST_F(TestProgramWindow, BothPagesShowTheWidestValuesInFullWithoutOverlaps)
{
    // Taken before the widest texts go in, so a label that pushes the window wider shows up as a
    // difference.
    const QSize opened = window_.size();
    ShowWidestValues(window_);
    window_.show();
    QApplication::processEvents();
    EXPECT_EQ(window_.size(), opened) << "the window grows when a value does";
    for (const int page : {0, 1}) {
        SCOPED_TRACE(window_.PageControl1->tabText(page).toStdString());
        // A page that is not current is hidden and may not be laid out yet, so each one is brought
        // to the front and its events processed before it is measured.
        window_.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        ExpectValueLabelsUncut(window_);
        ExpectNoOverlaps(window_);
    }
}

TEST_F(TestProgramWindow, DiffersFromTheControllerPanelOnlyWhereItShould)
{
    EXPECT_NE(window_.findChild<QPushButton*>("btn_getraccuracy"), nullptr);
    EXPECT_EQ(window_.findChild<QPushButton*>("btn_get_raccuracy"), nullptr);
    EXPECT_EQ(Child<QCheckBox>(&window_, "cb_cw")->toolTip(), "Clockwise / Counter Clockwise");

    ScriptedPeer device({{"s60:;\r"}, {"g11:263;\r"}, {"d:;\r"}});
    PortOnPeer open(PortHandle, device);
    Click(&window_, "btn_set_raccuracy");
    EXPECT_EQ(Log(), "set radius accuracy:.." + Success);
    Click(&window_, "btn_getraccuracy");
    EXPECT_EQ(Log(), "get radius accuracy:.." + Success);
    // The device answered 263, which is 256 + 7, and both fields show only the 7.
    EXPECT_EQ(TextOf(&window_, "ed_raccuracy"), "7");
    EXPECT_EQ(TextOf(&window_, "lb_raccuracy"), "7");
    Click(&window_, "btn_hstop");
    EXPECT_EQ(Log(), "hardstop:.." + Success);
    // The 2 is the field's starting value, since the test types nothing before the first click.
    EXPECT_EQ(device.Received(), "s60: 2\rg11\rd\r");
}

TEST_F(TestProgramWindow, BothPagesLogIntoTheOneStatusBar)
{
    ScriptedPeer device({{"if:;\r"}, {"ir:01A1;\r"}, {"t:;\r"}});
    PortOnPeer open(PortHandle, device);
    Click(&window_, "btn_setscl");
    EXPECT_EQ(Log(), "set scl:.." + Success);
    Click(&window_, "btn_readi2c");
    EXPECT_EQ(Log(), "read i2c:.." + Success);
    // The reply holds the bytes 01 and A1; only A1 is shown, so the leading byte does not count as
    // data.
    EXPECT_EQ(window_.I2cPanel()->Memo1->toPlainText(), "A1");
    Click(&window_, "btn_sstop");
    EXPECT_EQ(Log(), "softstop:.." + Success);
    EXPECT_EQ(device.Received(), "if: 100\rir: 4301\rt\r");
}

TEST_F(TestProgramWindow, ConnectingOpensThePortAtTheChosenBaudAndSendsNothing)
{
    // Differs from the preselected 115200, so a choice that was ignored would be noticed.
    window_.cb_baud->setCurrentText("230400");
    Connect();
    EXPECT_EQ(Log(), "Open ComPort:.." + Success);
    EXPECT_EQ(Caption(), "COM1");
    EXPECT_EQ(window_.lbbaud->text(), "230400");
    ASSERT_NE(PortHandle, INVALID_PORT_HANDLE);
    std::uint32_t baud = 0;
    // Reads the rate back from the port itself, because the label could show the right number
    // without the line being set.
    ASSERT_EQ(GetLineBaud(PortHandle, baud), 0);
    EXPECT_EQ(baud, 230400u);
    EXPECT_EQ(peer_.Received(), "") << "no device start-up in the test program";

    // The same button closes the port when one is open. The rate label keeps its last value.
    Connect();
    EXPECT_EQ(Log(), "Close ComPort:.." + Success);
    EXPECT_EQ(Caption(), "COM?");
    EXPECT_EQ(PortHandle, INVALID_PORT_HANDLE);
    EXPECT_EQ(window_.lbbaud->text(), "230400");
}

TEST_F(TestProgramWindow, ConnectedButtonsReachTheDeviceWithTheConnectionTimeouts)
{
    ScriptedPeer device({{"g0:0A0F;\r"}});
    SetComPortTable({{2, device.DevicePath()}});
    window_.ed_comnr->setText("2");
    Connect();
    EXPECT_EQ(Caption(), "COM2");
    Click(&window_, "btn_version");
    // The reply 0A0F is two hex bytes: 0A is 10 and 0F is 15, hence V10.15.
    EXPECT_EQ(TextOf(&window_, "lb_version"), "V10.15");
    EXPECT_EQ(Log(), "get version:.." + Success);
    EXPECT_EQ(device.Received(), "g0\r");
}

TEST_F(TestProgramWindow, ComNumberThatIsNoNumberMeansCom1)
{
    // The whole text must be a number; the digit inside it is not picked out. Only COM1 is in the
    // table, so a reading as 2 could not open the peer.
    window_.ed_comnr->setText("COM2");
    Connect();
    EXPECT_EQ(Log(), "Open ComPort:.." + Success);
    EXPECT_EQ(Caption(), "COM1");
}

TEST_F(TestProgramWindow, MissingPortShowsTheSystemErrorAndStaysDisconnected)
{
    SetComPortTable({{3, "/nonexistent/vx7-port"}});
    window_.ed_comnr->setText("3");
    Connect();
    EXPECT_EQ(Log(), "Open ComPort:.." + QString::fromLocal8Bit(ResultCodeText(ENOENT)));
    // ENOENT is 2. This pins the number on its own, since the line above takes its expected text
    // from ResultCodeText.
    EXPECT_TRUE(Log().endsWith("(0x00000002)"));
    EXPECT_EQ(Caption(), "COM?");
    EXPECT_EQ(window_.lbbaud->text(), "?????");
    EXPECT_EQ(PortHandle, INVALID_PORT_HANDLE);
}

TEST_F(TestProgramWindow, BaudRateEntriesThatFailOrDoNotConvert)
{
    // The list is pick-only; extra entries stand in for a driver that
    // refuses a rate and for an entry that is not a number.
    window_.cb_baud->addItem("0");
    // On a list that is not editable, setCurrentText only selects an existing entry, so the item
    // has to be added first.
    window_.cb_baud->setCurrentText("0");
    Connect();
    EXPECT_EQ(Log(), "Set Baud:.." + QString::fromLocal8Bit(ResultCodeText(EINVAL)));
    EXPECT_EQ(window_.lbbaud->text(), "-----");
    EXPECT_EQ(Caption(), "COM?");
    // The port had already opened when the rate was refused, so it must be closed again. Otherwise
    // the next click would close it instead of connecting.
    EXPECT_EQ(PortHandle, INVALID_PORT_HANDLE);

    window_.cb_baud->addItem("fast");
    window_.cb_baud->setCurrentText("fast");
    Connect();
    EXPECT_EQ(Log(), "Open ComPort:.." + Success);
    // Text that does not convert falls back to 115200, and the label shows the rate used, not the
    // entry.
    EXPECT_EQ(window_.lbbaud->text(), "115200");
}

TEST_F(TestProgramWindow, ClosingTheWindowClosesThePort)
{
    Connect();
    // Without an open port here, the last check would pass even if closing the window did nothing.
    ASSERT_NE(PortHandle, INVALID_PORT_HANDLE);
    window_.show();
    window_.close();
    EXPECT_EQ(PortHandle, INVALID_PORT_HANDLE);
}

TEST_F(TestProgramWindow, ComNumberArrowsStartAtOne)
{
    auto* arrows = Child<TUpDown>(&window_, "UpDown1");
    arrows->StepDown();
    EXPECT_EQ(window_.ed_comnr->text(), "1");
    arrows->StepUp();
    // A hidden step down to 0 would make this 1, so the result 2 shows that the lower limit holds
    // inside the control too.
    EXPECT_EQ(window_.ed_comnr->text(), "2");
}

TEST_F(TestProgramWindow, ConversionErrorsOnEitherPageSendNothing)
{
    ScriptedPeer device(std::vector<ScriptedPeer::Step>{});
    PortOnPeer open(PortHandle, device);
    ErrorBoxes boxes;
    // Each panel has its own reporter, so both are pointed at the one collector, which keeps the
    // messages in click order.
    window_.CommandPanel()->SetErrorReporter(boxes.Reporter());
    window_.I2cPanel()->SetErrorReporter(boxes.Reporter());
    SetEditText(&window_, "ed_vmax", "fast");
    Click(&window_, "btn_svmax");
    SetEditText(&window_, "ed_slv", "0x42");
    Click(&window_, "btn_writei2c");
    EXPECT_EQ(boxes.shown, (QStringList{"'fast' is not a valid integer value", "'0x42' is not a valid integer value"}));
    // A failed conversion ends the click before anything is sent or logged, so the bar keeps its
    // empty starting text.
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(device.Received(), "");
}

} // namespace
