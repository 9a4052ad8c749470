// The device command panel in its controller dialog against a scripted
// device: bytes on the wire, log lines, read displays, conversion errors.
#include "LayoutChecks.h"
#include "OnePanelStatusBar.h"
#include "PanelTestSupport.h"
#include "UnitCmds.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// The tail of a log line after a command that worked. A case stores only the button's label, and
// the test appends this.
const QString Success = QStringLiteral("SUCCESS (0x00000000)");

// One click and all that must follow from it. The maps are keyed by pointer, so they order and
// compare addresses, not names; that is enough here because the tests only walk through them and
// never look up a name.
struct ButtonCase {
    const char* name;         // for the test's own messages
    const char* button;
    std::map<const char*, QString> edits;
    // Sets what is not an edit, such as check boxes and the plane. It may be empty, and the test
    // checks for that, because calling an empty std::function throws.
    std::function<void(TCmdsPanel&)> prepare;
    std::string reply;        // what the device answers, CR included
    std::string sent;         // the exact bytes expected on the wire
    // Holds the label only, without the result text.
    QString log;
    std::map<const char*, QString> shown; // edits and labels after the click
};

// Gives each test a dialog with no open port. A test that needs a device calls Open before its
// first click; tests that loop over cases build their own dialog and peer and use only port_ from
// here.
class CommandPanel : public testing::Test {
protected:
    // The peer has to exist first, because the port object is built on it. An empty script gives a
    // device with no answers, for tests in which nothing may be sent.
    void Open(std::vector<ScriptedPeer::Step> script)
    {
        peer_ = std::make_unique<ScriptedPeer>(std::move(script));
        portOnPeer_ = std::make_unique<PortOnPeer>(port_, *peer_);
    }
    QString Log() const { return Child<TOnePanelStatusBar>(&dialog_, "StatusBar1")->PanelText(); }

    // Declared before dialog_, whose initialiser takes it: members are initialised in declaration
    // order. Destruction runs the other way, so portOnPeer_ goes before the peer_ it was built on.
    TPortHandle port_ = INVALID_PORT_HANDLE;
    TfmVX7 dialog_{nullptr, port_};
    std::unique_ptr<ScriptedPeer> peer_;
    std::unique_ptr<PortOnPeer> portOnPeer_;
    ErrorBoxes boxes_;
};

// The table pins the number rules as well as the commands. A -1 goes out as 4294967295, which is
// 2^32 - 1, and a -1 read back is shown the same way. The radius accuracy keeps its low byte, so
// 300 becomes 300 - 256 = 44 in both directions. A version reply of 103 is shown as V1.03. The
// move fields go out as typed, so " 4" keeps its space and empty fields are left out.
const std::vector<ButtonCase>& ButtonCases()
{
    // Built on the first call and shared afterwards, so the cases must stay constant; state
    // changed by a case belongs to its dialog.
    static const std::vector<ButtonCase> cases = {
        {"hardstop", "btn_hstop", {}, {}, "d:;\r", "d\r", "hardstop:..", {}},
        {"softstop", "btn_sstop", {}, {}, "t:;\r", "t\r", "softstop:..", {}},
        {"fifo reset", "btn_fiforst", {}, {}, "r:;\r", "r\r", "fifo reset:..", {}},
        {"continue", "btn_continue", {}, {}, "c:;\r", "c\r", "continue:..", {}},
        {"reset flags", "btn_reset_intflag", {}, {}, "f:;\r", "f\r", "reset esflag:..", {}},
        {"relative, fields in N X Y Z U order", "btn_rel", {{"ed_x", "100"}, {"ed_num", "7"}, {"ed_z", "-5"}}, {},
         "s50:;\r", "s50: n7 x100 z-5 \r", "relative:..", {}},
        {"absolute, fields as typed", "btn_abs", {{"ed_y", "1e3"}, {"ed_u", " 4"}}, {}, "s51:;\r",
         "s51: y1e3 u 4 \r", "absolute:..", {}},
        {"set position, all empty", "btn_act", {}, {}, "s61:;\r", "s61: \r", "zero position:..", {}},
        {"circle, defaults", "btn_kreis", {}, {}, "s52:;\r", "s52 n0 x0 y0 i0 j0\r", "circular:..", {}},
        {"circle, YU counter-clockwise, absolute centre, incremental end point", "btn_kreis",
         {{"ed_cmdnum", "4"}, {"ed_axis1", "100"}, {"ed_axis2", "-3"}, {"ed_i", "50"}, {"ed_j", "-7"}},
         [](TCmdsPanel& p) {
             // Index 4 selects the YU plane, so the end point is sent with the letters y and u
             // where the default case has x and y. The centre keeps i and j in both. Together with
             // the three boxes below, this turns the default s52 into s59.
             p.cb_plane->setCurrentIndex(4);
             p.cb_cw->setChecked(false);
             p.cb_inc_ij->setChecked(false);
             p.cb_inc_ep->setChecked(true);
         },
         "s59:;\r", "s59 n4 y100 u-3 i50 j-7\r", "circular:..", {}},
        {"circle, negative number sent unsigned", "btn_kreis", {{"ed_cmdnum", "-1"}}, {}, "s52:;\r",
         "s52 n4294967295 x0 y0 i0 j0\r", "circular:..", {}},
        {"delay, initial text", "btn_delay", {}, {}, "s40:;\r", "s40: 500000\r", "delay:..", {}},
        {"delay, empty falls back to 100", "btn_delay", {{"ed_sleep", ""}}, {}, "s40:;\r", "s40: 100\r", "delay:..", {}},
        {"delay, text falls back to 100", "btn_delay", {{"ed_sleep", "1ms"}}, {}, "s40:;\r", "s40: 100\r", "delay:..", {}},
        {"set vmax immediate", "btn_svmax", {}, {}, "s1:;\r", "s1: 1000\r", "set vmax:..", {}},
        {"set vmax through the FIFO", "btn_svmax", {}, [](TCmdsPanel& p) { p.cb_fifo->setChecked(true); }, "s5:;\r",
         "s5: 1000\r", "set vmax:..", {}},
        {"set vmax, -1 sent unsigned", "btn_svmax", {{"ed_vmax", "-1"}}, {}, "s1:;\r", "s1: 4294967295\r", "set vmax:..", {}},
        {"set vmin", "btn_svmin", {}, {}, "s2:;\r", "s2: 100\r", "set vmin:..", {}},
        {"set vmin FIFO", "btn_svmin", {}, [](TCmdsPanel& p) { p.cb_fifo->setChecked(true); }, "s6:;\r", "s6: 100\r",
         "set vmin:..", {}},
        {"set accel", "btn_saccel", {{"ed_accel", "250"}}, {}, "s3:;\r", "s3: 250\r", "set accel:..", {}},
        {"set accel FIFO", "btn_saccel", {}, [](TCmdsPanel& p) { p.cb_fifo->setChecked(true); }, "s7:;\r", "s7: 100\r",
         "set accel:..", {}},
        {"set decel", "btn_sdecel", {}, {}, "s4:;\r", "s4: 100\r", "set decel:..", {}},
        {"set decel FIFO", "btn_sdecel", {}, [](TCmdsPanel& p) { p.cb_fifo->setChecked(true); }, "s8:;\r", "s8: 100\r",
         "set decel:..", {}},
        {"get vmax", "btn_gvmax", {}, {}, "g1:2500;\r", "g1\r", "get vmax:..", {{"ed_vmax", "2500"}, {"lb_vmax", "2500"}}},
        {"get vmax, negative shown unsigned", "btn_gvmax", {}, {}, "g1:-1;\r", "g1\r", "get vmax:..",
         {{"ed_vmax", "4294967295"}, {"lb_vmax", "4294967295"}}},
        {"get vmin", "btn_gvmin", {}, {}, "g2:20;\r", "g2\r", "get vmin:..", {{"ed_vmin", "20"}, {"lb_vmin", "20"}}},
        {"get accel", "btn_gaccel", {}, {}, "g4:30;\r", "g4\r", "get accel:..", {{"ed_accel", "30"}, {"lb_accel", "30"}}},
        {"get decel", "btn_gdecel", {}, {}, "g5:40;\r", "g5\r", "get decel:..", {{"ed_decel", "40"}, {"lb_decel", "40"}}},
        {"get vact", "btn_GetVact", {}, {}, "g3:777;\r", "g3\r", "get vact:..", {{"lbvact", "777"}}},
        {"actual position", "btn_getposition", {}, {}, "g6:1;-2;3;-4;\r", "g6\r", "get act. position:..",
         {{"lb_ax", "1"}, {"lb_ay", "-2"}, {"lb_az", "3"}, {"lb_au", "-4"}, {"lb_tx", "0"}}},
        {"target position", "btn_getTargPos", {}, {}, "g7:10;20;-30;40;\r", "g7\r", "get target position:..",
         {{"lb_tx", "10"}, {"lb_ty", "20"}, {"lb_tz", "-30"}, {"lb_tu", "40"}, {"lb_ax", "0"}}},
        {"get acts", "btn_getacts", {}, {}, "g10:1205;17;1000;-250;0;-1;800;\r", "g10\r", "get acts:..",
         {{"lb_ax", "1000"}, {"lb_ay", "-250"}, {"lb_az", "0"}, {"lb_au", "-1"}, {"lb_cmdnum", "17"},
          {"lbvact", "800"}, {"lb_runstate", "RUN"}}},
        {"status", "btn_status", {}, {}, "g8:80001201;\r", "g8\r", "get status:..", {{"lb_runstate", "RUN"}}},
        {"command number", "btn_cmdnum", {}, {}, "g9:42;\r", "g9\r", "cmd num:..", {{"lb_cmdnum", "42"}}},
        {"set radius accuracy", "btn_set_raccuracy", {}, {}, "s60:;\r", "s60: 2\r", "set radius error:..", {}},
        {"set radius accuracy, low byte only", "btn_set_raccuracy", {{"ed_raccuracy", "300"}}, {}, "s60:;\r",
         "s60: 44\r", "set radius error:..", {}},
        {"set radius accuracy, falls back to 1", "btn_set_raccuracy", {{"ed_raccuracy", "x"}}, {}, "s60:;\r",
         "s60: 1\r", "set radius error:..", {}},
        {"get radius accuracy, low byte", "btn_get_raccuracy", {}, {}, "g11:300;\r", "g11\r", "get radius err:..",
         {{"ed_raccuracy", "44"}, {"lb_raccuracy", "44"}}},
        {"version", "btn_version", {}, {}, "g0:103;\r", "g0\r", "get version:..", {{"lb_version", "V1.03"}}},
    };
    return cases;
}

// Runs the whole table. The received bytes are compared in full, so an extra command, a missing CR
// or a changed space fails the case.
TEST_F(CommandPanel, EveryButtonSendsItsCommandAndLogsItsLabel)
{
    for (const ButtonCase& c : ButtonCases()) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case keeps typed texts, ticked boxes and displayed values from
        // reaching the next one.
        TfmVX7 dialog(nullptr, port_);
        ScriptedPeer peer({{c.reply}});
        // The port is attached after the dialog has been built, so the panel has to work with the
        // handle as it is at the click.
        PortOnPeer open(port_, peer);
        TCmdsPanel& panel = *dialog.Panel();
        for (const auto& [edit, text] : c.edits)
            SetEditText(&dialog, edit, text);
        // Runs after the edits are filled and before the click, so the command is built from both.
        if (c.prepare)
            c.prepare(panel);

        Click(&dialog, c.button);

        EXPECT_EQ(peer.Received(), c.sent);
        EXPECT_EQ(Child<TOnePanelStatusBar>(&dialog, "StatusBar1")->PanelText(), c.log + Success);
        // Some cases also list a display that must not change: reading the actual position leaves
        // lb_tx at 0, and reading the target position leaves lb_ax at 0.
        for (const auto& [control, text] : c.shown)
            EXPECT_EQ(TextOf(&dialog, control), text) << control;
    }
}

// Checks both directions of the update: a set bit must tick its box and a clear bit must untick
// it.
TEST_F(CommandPanel, StatusWordSetsEveryBoxFromItsBit)
{
    Open({{"g8:80001201;\r"}});
    // Starts the boxes that must end up clear as ticked, and cb_fifoenabled, which must end up
    // ticked, as clear. A box that the status word failed to touch would otherwise pass by chance.
    for (QCheckBox* box : dialog_.findChildren<QCheckBox*>())
        box->setChecked(box->objectName() != QLatin1String("cb_fifoenabled"));
    Click(&dialog_, "btn_status");

    // 80001201 is hexadecimal. Bit 31 ticks cb_rx, bit 12 cb_fifoenabled and bit 0 cb_flu. The
    // remaining digit, 2 in bits 8 to 11, is the run state and is shown as RUN.
    const std::vector<const char*> checked = {"cb_flu", "cb_rx", "cb_fifoenabled"};
    for (const char* box : {"cb_lx", "cb_ly", "cb_lz", "cb_lu", "cb_rx", "cb_ry", "cb_rz", "cb_ru", "cb_flx", "cb_fly",
                            "cb_flz", "cb_flu", "cb_frx", "cb_fry", "cb_frz", "cb_fru", "cb_fifoenabled", "cb_error",
                            "cb_delay"}) {
        // Compares as std::string because == on two const char pointers would compare addresses,
        // and equal literals need not share one.
        const bool expected = std::find_if(checked.begin(), checked.end(),
                                           [box](const char* c) { return std::string(c) == box; }) != checked.end();
        EXPECT_EQ(IsChecked(&dialog_, box), expected) << box;
    }
    EXPECT_EQ(TextOf(&dialog_, "lb_runstate"), "RUN");
    EXPECT_EQ(Log(), "get status:.." + Success);
}

// The status word is the first field of the g10 reply, followed by the command number, the four
// positions and the actual speed. The second reply shows that a later read clears what an earlier
// one has set.
TEST_F(CommandPanel, GetActsShowsTheDecodedFieldsAndStates)
{
    // R switches, L flags, error, delay, run state 15; then run state 3 alone.
    Open({{"g10:F000EF0F;5;0;0;0;0;0;\r"}, {"g10:00000300;6;0;0;0;0;0;\r"}});
    // In F000EF0F the top digit F ticks the four R switches and the last digit F the four L flags.
    // The E in bits 12 to 15 leaves bit 12 clear, so cb_fifoenabled stays off while error and
    // delay come on. The F in bits 8 to 11 is run state 15.
    Click(&dialog_, "btn_getacts");
    for (const char* box : {"cb_rx", "cb_ry", "cb_rz", "cb_ru", "cb_flx", "cb_fly", "cb_flz", "cb_flu", "cb_error", "cb_delay"})
        EXPECT_TRUE(IsChecked(&dialog_, box)) << box;
    for (const char* box : {"cb_lx", "cb_ly", "cb_lz", "cb_lu", "cb_frx", "cb_fry", "cb_frz", "cb_fru", "cb_fifoenabled"})
        EXPECT_FALSE(IsChecked(&dialog_, box)) << box;
    // A state without a name empties the label; it must not leave the previous name standing.
    EXPECT_EQ(TextOf(&dialog_, "lb_runstate"), "") << "run states 8-15 have no name";

    // Takes the second scripted reply, 00000300: run state 3 and no other bit, so the error box
    // ticked by the first reply has to go off again.
    Click(&dialog_, "btn_getacts");
    EXPECT_EQ(TextOf(&dialog_, "lb_runstate"), "DECEL");
    EXPECT_FALSE(IsChecked(&dialog_, "cb_error"));
    EXPECT_EQ(TextOf(&dialog_, "lb_cmdnum"), "6");
}

// Covers the ways a request can fail: no answer at all is a timeout, a number that does not parse
// or a missing value is invalid data, and a reply starting with "?:" carries the device's own
// refusal.
TEST_F(CommandPanel, FailedReadsKeepTheDisplaysAndOnlyLog)
{
    struct FailedRead {
        const char* button;
        std::string reply;
        QString log;
        // Displays to compare after the failure. It is empty for commands that show no value.
        std::map<const char*, QString> kept;
    };
    const std::vector<FailedRead> reads = {
        {"btn_version", "", "get version:..ERR_COM_TIMEOUT (0x20010003)", {{"lb_version", "00.00"}}},
        {"btn_gvmax", "", "get vmax:..ERR_COM_TIMEOUT (0x20010003)", {{"ed_vmax", "1000"}, {"lb_vmax", "1000"}}},
        {"btn_gvmin", "g2:12a;\r", "get vmin:..ERR_DATA_INVALID (0x20010005)", {{"ed_vmin", "100"}}},
        {"btn_getposition", "g6:1;2;3;\r", "get act. position:..ERR_DATA_INVALID (0x20010005)", {{"lb_ax", "0"}}},
        {"btn_getacts", "?:running;\r", "get acts:..ERR_SE_RUNNING (0x20020008)", {{"lb_cmdnum", "0"}}},
        {"btn_hstop", "?:fifo_full;\r", "hardstop:..ERR_FIFO_FULL (0x20020001)", {}},
        {"btn_rel", "", "relative:..ERR_COM_TIMEOUT (0x20010003)", {}},
    };
    for (const FailedRead& read : reads) {
        SCOPED_TRACE(read.button);
        TfmVX7 dialog(nullptr, port_);
        // An empty reply stands for a device that stays silent, which has to end in
        // ERR_COM_TIMEOUT.
        ScriptedPeer peer({{read.reply}});
        PortOnPeer open(port_, peer);
        Click(&dialog, read.button);
        // The label is still logged in front of the error, as it is for a command that worked.
        EXPECT_EQ(Child<TOnePanelStatusBar>(&dialog, "StatusBar1")->PanelText(), read.log);
        for (const auto& [control, text] : read.kept)
            EXPECT_EQ(TextOf(&dialog, control), text) << control;
    }
}

// Bad text in an edit is reported in an error box that quotes it, before anything reaches the port
// and without a log line. This differs from a failed command, which is logged and opens no box.
TEST_F(CommandPanel, ConversionErrorsShowTheTextAndSendNothing)
{
    struct BadEdit {
        const char* button;
        const char* edit;
        QString text;
    };
    // Each text breaks the integer rule in its own way: 2147483648 is one more than a signed
    // 32-bit integer holds, an empty edit is no number, and a leading space or a 0x prefix is
    // refused. Delay and radius accuracy are not listed because they fall back to a default.
    const std::vector<BadEdit> cases = {
        {"btn_svmax", "ed_vmax", "abc"},
        {"btn_svmin", "ed_vmin", "1.5"},
        {"btn_saccel", "ed_accel", ""},
        {"btn_sdecel", "ed_decel", "2147483648"},
        {"btn_kreis", "ed_cmdnum", "n1"},
        {"btn_kreis", "ed_axis1", "1,5"},
        {"btn_kreis", "ed_axis2", "--1"},
        {"btn_kreis", "ed_i", " 1"},
        {"btn_kreis", "ed_j", "0x10"},
    };
    Open({});
    // Collects the messages in boxes_.shown, where the test can compare them.
    dialog_.Panel()->SetErrorReporter(boxes_.Reporter());
    for (const BadEdit& c : cases) {
        SCOPED_TRACE(c.edit);
        boxes_.shown.clear();
        // A known text in the log, so that any line written by the click would show up.
        dialog_.StatusText("before");
        SetEditText(&dialog_, c.edit, c.text);
        Click(&dialog_, c.button);
        EXPECT_EQ(boxes_.shown, QStringList{"'" + c.text + "' is not a valid integer value"});
        EXPECT_EQ(Log(), "before") << "no log line after a conversion error";
        // Puts a valid number back. btn_kreis reads several edits, so a bad ed_cmdnum left behind
        // would be reported in place of the ed_axis1 under test.
        SetEditText(&dialog_, c.edit, "0");
    }
    // Checked once, after the loop: the same peer has listened through all cases.
    EXPECT_EQ(peer_->Received(), "");
}

// A single-value reply with a bad number, such as g2:12a, is logged as invalid data. In the
// replies with several values, the bad part is reported in an error box instead and the log stays
// as it was.
TEST_F(CommandPanel, MalformedMultiValueReplyShowsTheErrorWithoutLogLine)
{
    Open({{"g6:1;x;3;4;\r"}, {"g10:1205;17;1000;-250;0;0;8q0;\r"}});
    dialog_.Panel()->SetErrorReporter(boxes_.Reporter());
    dialog_.StatusText("before");
    Click(&dialog_, "btn_getposition");
    Click(&dialog_, "btn_getacts");
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma in the list would split the macro's arguments.
    EXPECT_EQ(boxes_.shown, (QStringList{"'x' is not a valid integer value", "'8q0' is not a valid integer value"}));
    EXPECT_EQ(Log(), "before");
    // The first value, 1, was valid, yet the display still holds 0: a reply that is bad in a later
    // field must not be shown in part.
    EXPECT_EQ(TextOf(&dialog_, "lb_ax"), "0");
}

// The move fields are sent as typed, so a control character would reach the wire unchanged. A CR
// ends a command, and "1\rd" would put a second command behind it: d is the hard stop.
TEST_F(CommandPanel, ControlCharacterInAFieldSendsNothing)
{
    Open({});
    for (const char* edit : {"ed_num", "ed_x", "ed_y", "ed_z", "ed_u"}) {
        SCOPED_TRACE(edit);
        SetEditText(&dialog_, edit, QStringLiteral("1\rd"));
        for (const auto& [button, label] : {std::pair{"btn_rel", "relative:.."}, std::pair{"btn_abs", "absolute:.."},
                                            std::pair{"btn_act", "zero position:.."}}) {
            // No reset of the log is needed between clicks, because neighbouring buttons have
            // different labels and an old line cannot match.
            Click(&dialog_, button);
            EXPECT_EQ(Log(), QString::fromLatin1(label) + "ERR_PARAM_INVALID (0x20020002)");
        }
        // Emptied so that in the next round only the edit under test holds the CR.
        SetEditText(&dialog_, edit, QString());
    }
    // A tab does not end a command but is refused as well, so the rule covers more than the CR.
    SetEditText(&dialog_, "ed_x", QStringLiteral("5\t"));
    Click(&dialog_, "btn_rel");
    EXPECT_EQ(Log(), "relative:..ERR_PARAM_INVALID (0x20020002)");
    EXPECT_EQ(peer_->Received(), "");
}

// Open is not called, so the port stays invalid. Commands with and without a reply value must both
// report this in the log.
TEST_F(CommandPanel, WithoutAPortEveryButtonLogsTheSystemError)
{
    ASSERT_EQ(port_, INVALID_PORT_HANDLE);
    for (const char* button : {"btn_hstop", "btn_rel", "btn_kreis", "btn_gvmax", "btn_getacts", "btn_version"}) {
        SCOPED_TRACE(button);
        // Cleared first; otherwise the line of the previous button would satisfy both checks
        // below.
        dialog_.StatusText(QString());
        Click(&dialog_, button);
        // Only the code at the end is compared, which leaves the wording of the error free.
        EXPECT_TRUE(Log().endsWith(QStringLiteral(" (0x00000009)"))) << Log().toStdString();
        EXPECT_TRUE(Log().contains(QStringLiteral(":..")));
    }
}

// Pins the names, defaults and window flags that the other tests and the host rely on.
TEST(CommandPanelDialog, IsTheControllersToolDialog)
{
    TPortHandle port = INVALID_PORT_HANDLE;
    QWidget owner;
    TfmVX7 dialog(&owner, port);
    EXPECT_EQ(dialog.objectName(), "fmVX7");
    EXPECT_EQ(dialog.windowTitle(), "VX7 Cmds");
    ExpectDesignedSizeOrWhatItNeeds(dialog, QSize(661, 407));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(Child<QComboBox>(&dialog, "cb_plane")->currentText(), "XY");
    EXPECT_EQ(Child<QComboBox>(&dialog, "cb_plane")->count(), 6);
    EXPECT_EQ(Child<QCheckBox>(&dialog, "cb_cw")->toolTip(), "") << "only the test program has the hint";
    // Child controls are looked up by object name, so the exact spelling matters: the name with
    // the second underscore exists and the one without it does not.
    EXPECT_NE(dialog.findChild<QWidget*>("btn_get_raccuracy"), nullptr);
    EXPECT_EQ(dialog.findChild<QWidget*>("btn_getraccuracy"), nullptr);
    EXPECT_TRUE(Child<TOnePanelStatusBar>(&dialog, "StatusBar1")->PanelText().isEmpty());

    // Several cases in ButtonCases click without typing and so depend on these texts: 500000 for
    // the delay, 1000 for vmax and 2 for the radius accuracy.
    const std::map<const char*, QString> initial = {
        {"ed_x", ""}, {"ed_num", ""}, {"ed_axis1", "0"}, {"ed_cmdnum", "0"}, {"ed_sleep", "500000"},
        {"ed_vmax", "1000"}, {"lb_vmax", "1000"}, {"ed_decel", "100"}, {"lb_decel", "100"}, {"ed_raccuracy", "2"},
        {"lb_raccuracy", "2"}, {"lb_tx", "0"}, {"lb_au", "0"}, {"lbvact", "0"}, {"lb_cmdnum", "0"},
        {"lb_runstate", "STOPPED"}, {"lb_version", "0000"}};
    for (const auto& [control, text] : initial)
        EXPECT_EQ(TextOf(&dialog, control), text) << control;
    // These box states, with the XY plane, are the ones that make the default circle command s52.
    EXPECT_TRUE(IsChecked(&dialog, "cb_cw"));
    EXPECT_TRUE(IsChecked(&dialog, "cb_inc_ij"));
    EXPECT_FALSE(IsChecked(&dialog, "cb_inc_ep"));
    EXPECT_FALSE(IsChecked(&dialog, "cb_fifo"));

    // Shown modally by its host.
    bool wasModal = false;
    // Queued before exec, which blocks until the dialog closes; the timer fires inside its event
    // loop. The modal state is stored there because it is gone once exec returns.
    QTimer::singleShot(0, &dialog, [&] {
        wasModal = QApplication::activeModalWidget() == &dialog;
        dialog.accept();
    });
    dialog.exec();
    EXPECT_TRUE(wasModal);
}

// Guards against captions or numbers being cut off when the fonts are wider than the layout allows
// for.
TEST(CommandPanelDialog, EveryControlFitsTheClientArea)
{
    TPortHandle port = INVALID_PORT_HANDLE;
    TfmVX7 dialog(nullptr, port);
    // Showing the dialog makes the layout assign real sizes and makes isVisible true for the
    // controls; without it the loop would skip them all.
    dialog.show();
    const QSize needed = dialog.Panel()->minimumSizeHint();
    EXPECT_LE(needed.width(), dialog.Panel()->width());
    EXPECT_LE(needed.height(), dialog.Panel()->height());
    for (QWidget* control : dialog.Panel()->findChildren<QWidget*>()) {
        if (!control->isVisible() || control->objectName().isEmpty())
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        // Buttons are sized to their captions on purpose; the rest must get
        // at least what they ask for.
        if (auto* button = qobject_cast<QPushButton*>(control))
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width());
        else
            EXPECT_GE(control->width(), control->minimumSizeHint().width());
        // Position is relative to the direct parent, so it is mapped to the panel first; a nested
        // control would otherwise be checked in the wrong place.
        EXPECT_TRUE(dialog.Panel()->rect().contains(QRect(control->mapTo(dialog.Panel(), QPoint(0, 0)), control->size())));
    }
}

} // namespace
