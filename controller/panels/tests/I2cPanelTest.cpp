// The I2C bus panel in its controller dialog against a scripted device:
// transfers, the refusals made before sending, the memo and the dialog.
#include "LayoutChecks.h"
#include "OnePanelStatusBar.h"
#include "PanelTestSupport.h"
#include "UnitI2C.h"
#include "UpDown.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// One click on a new dialog with these inputs. An empty sent means the request has to be refused
// before it reaches the port; the reply is then empty too.
struct TransferCase {
    const char* name;
    const char* button;
    QString slave;
    QString data;
    QString count;
    int clock;           // cb_clk entry, -1 for none selected
    std::string reply;
    std::string sent;
    QString log;
    QString memo;        // the memo afterwards
};

// The result for data or a count outside what one transfer can carry, which is 1 to 32 bytes.
const QString Length = QStringLiteral("ERR_UNKNOWN (0x20020005)");

// A write sends the slave, the byte count in hex and the data: 42, 02 and 0102. Only the low byte
// of the slave counts, so 1a0 becomes A0. Bit 0 is the direction, so 43 is written as 42 and 42 is
// read as 43. Two digits make a byte: 65 digits give 32 bytes, or hex 20, and drop the last digit,
// while 66 give 33 and are refused. A count of 258 would be 2 in a single byte, so it has to be
// checked before it is narrowed.
const std::vector<TransferCase>& TransferCases()
{
    static const std::vector<TransferCase> cases = {
        {"write", "btn_writei2c", "42", "0102", "1", 2, "iw:02;\r", "iw: 42020102\r", "write i2c:..SUCCESS (0x00000000)", ""},
        {"write clears the direction bit", "btn_writei2c", "43", "0102", "1", 2, "iw:02;\r", "iw: 42020102\r",
         "write i2c:..SUCCESS (0x00000000)", ""},
        {"write, low byte of the slave", "btn_writei2c", "1a0", "ff", "1", 2, "iw:01;\r", "iw: A001ff\r",
         "write i2c:..SUCCESS (0x00000000)", ""},
        {"write, count mismatch", "btn_writei2c", "42", "0102", "1", 2, "iw:01;\r", "iw: 42020102\r",
         "write i2c:..ERR_I2C_WRITE (0x20020006)", ""},
        {"write, device refusal", "btn_writei2c", "42", "01", "1", 2, "?:i2c_param_err;\r", "iw: 420101\r",
         "write i2c:..ERR_I2C_PARAM (0x20020003)", ""},
        {"write, no data", "btn_writei2c", "42", "", "1", 2, "", "", "write i2c:.." + Length, ""},
        {"write, one digit", "btn_writei2c", "42", "1", "1", 2, "", "", "write i2c:.." + Length, ""},
        {"write, 66 digits", "btn_writei2c", "42", QString(66, '0'), "1", 2, "", "", "write i2c:.." + Length, ""},
        {"write, 65 digits send 32 bytes", "btn_writei2c", "42", QString(65, '1'), "1", 2, "iw:20;\r",
         "iw: 4220" + std::string(64, '1') + "\r", "write i2c:..SUCCESS (0x00000000)", ""},
        {"read", "btn_readi2c", "42", "", "2", 2, "ir:02A1B2;\r", "ir: 4302\r", "read i2c:..SUCCESS (0x00000000)", "A1B2"},
        {"read, count mismatch", "btn_readi2c", "42", "", "2", 2, "ir:03A1B2C3;\r", "ir: 4302\r",
         "read i2c:..ERR_I2C_READ (0x20020007)", ""},
        {"read, short data", "btn_readi2c", "42", "", "2", 2, "ir:02A1;\r", "ir: 4302\r",
         "read i2c:..ERR_I2C_READ (0x20020007)", ""},
        {"read, device refusal", "btn_readi2c", "42", "", "1", 2, "?:i2c_scl_err;\r", "ir: 4301\r",
         "read i2c:..ERR_I2C_SCL (0x20020004)", ""},
        {"read, count 33", "btn_readi2c", "42", "", "33", 2, "", "", "read i2c:.." + Length, ""},
        {"read, count 0", "btn_readi2c", "42", "", "0", 2, "", "", "read i2c:.." + Length, ""},
        {"read, count -1", "btn_readi2c", "42", "", "-1", 2, "", "", "read i2c:.." + Length, ""},
        {"read, count 258 does not wrap to 2", "btn_readi2c", "42", "", "258", 2, "", "", "read i2c:.." + Length, ""},
        {"clock 25", "btn_setscl", "42", "", "1", 0, "if:;\r", "if: 25\r", "set scl:..SUCCESS (0x00000000)", ""},
        {"clock 50", "btn_setscl", "42", "", "1", 1, "if:;\r", "if: 50\r", "set scl:..SUCCESS (0x00000000)", ""},
        {"clock 100", "btn_setscl", "42", "", "1", 2, "if:;\r", "if: 100\r", "set scl:..SUCCESS (0x00000000)", ""},
        {"clock, nothing selected", "btn_setscl", "42", "", "1", -1, "if:;\r", "if: 100\r", "set scl:..SUCCESS (0x00000000)", ""},
        {"data with a control character", "btn_writei2c", "42", "01\r02", "1", 2, "", "",
         "write i2c:..ERR_PARAM_INVALID (0x20020002)", ""},
    };
    return cases;
}

// Unlike a fixture with its own dialog, this one takes the dialog as an argument, because each
// test builds its own on the shared port_.
class I2cPanel : public testing::Test {
protected:
    QString Log(const TfmI2C& dialog) const { return Child<TOnePanelStatusBar>(&dialog, "StatusBar1")->PanelText(); }
    QString Memo(const TfmI2C& dialog) const { return Child<QPlainTextEdit>(&dialog, "Memo1")->toPlainText(); }

    TPortHandle port_ = INVALID_PORT_HANDLE;
    ErrorBoxes boxes_;
};

// Checks wire, log and memo together, so a failed read must also leave the memo empty, even if its
// reply contained data.
TEST_F(I2cPanel, TransfersSendTheirRequestAndLogTheResult)
{
    for (const TransferCase& c : TransferCases()) {
        SCOPED_TRACE(c.name);
        TfmI2C dialog(nullptr, port_);
        ScriptedPeer peer({{c.reply}});
        PortOnPeer open(port_, peer);
        SetEditText(&dialog, "ed_slv", c.slave);
        SetEditText(&dialog, "ed_data", c.data);
        SetEditText(&dialog, "ed_cnt", c.count);
        // An index of -1 clears the selection of a combo box; the clock is then sent as 100.
        Child<QComboBox>(&dialog, "cb_clk")->setCurrentIndex(c.clock);

        Click(&dialog, c.button);

        EXPECT_EQ(peer.Received(), c.sent);
        EXPECT_EQ(Log(dialog), c.log);
        EXPECT_EQ(Memo(dialog), c.memo);
    }
}

// The memo gathers results over several reads, while the log shows only the latest one.
TEST_F(I2cPanel, EachSuccessfulReadAddsOneMemoLineAndClearEmptiesIt)
{
    TfmI2C dialog(nullptr, port_);
    // The refusal in the middle must add neither a line nor a blank one, so the memo goes straight
    // from A1 to B2C3.
    ScriptedPeer peer({{"ir:01A1;\r"}, {"?:i2c_param_err;\r"}, {"ir:02B2C3;\r"}});
    PortOnPeer open(port_, peer);
    Click(&dialog, "btn_readi2c");
    Click(&dialog, "btn_readi2c");
    // The reply's count has to equal the requested one. The initial 1 fits the first reply, and
    // the third one announces 02.
    SetEditText(&dialog, "ed_cnt", "2");
    Click(&dialog, "btn_readi2c");
    EXPECT_EQ(Memo(dialog), "A1\nB2C3");
    EXPECT_EQ(Log(dialog), "read i2c:..SUCCESS (0x00000000)");

    // A marker text, so that a log line written by the clear button would be noticed.
    dialog.StatusText("kept");
    Click(&dialog, "btn_memclear");
    EXPECT_EQ(Memo(dialog), "");
    EXPECT_EQ(Log(dialog), "kept") << "Clear writes no log line";
}

TEST_F(I2cPanel, ConversionErrorsShowTheTextAndSendNothing)
{
    struct BadInput {
        const char* button;
        const char* edit;
        QString text;
    };
    // The slave is read as bare hex digits: a $ prefix, an inner space or an empty edit is
    // refused, and 123456789 has nine digits where 32 bits hold eight. The count must be a whole
    // number; one that parses but is out of range is logged instead, without a box.
    const std::vector<BadInput> cases = {
        {"btn_writei2c", "ed_slv", "zz"}, {"btn_writei2c", "ed_slv", ""}, {"btn_writei2c", "ed_slv", "$42"},
        {"btn_readi2c", "ed_slv", "4 2"}, {"btn_readi2c", "ed_slv", "123456789"}, {"btn_readi2c", "ed_cnt", "abc"},
        {"btn_readi2c", "ed_cnt", ""},
    };
    TfmI2C dialog(nullptr, port_);
    ScriptedPeer peer(std::vector<ScriptedPeer::Step>{});
    PortOnPeer open(port_, peer);
    dialog.Panel()->SetErrorReporter(boxes_.Reporter());
    // Valid data, so that the write cases can fail only because of the slave.
    SetEditText(&dialog, "ed_data", "0102");
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.edit);
        boxes_.shown.clear();
        dialog.StatusText("before");
        // Both edits get good values first and one is then overwritten, so each case has a single
        // bad input whatever the case before left behind.
        SetEditText(&dialog, "ed_slv", "42");
        SetEditText(&dialog, "ed_cnt", "1");
        SetEditText(&dialog, c.edit, c.text);
        Click(&dialog, c.button);
        EXPECT_EQ(boxes_.shown, QStringList{"'" + c.text + "' is not a valid integer value"});
        EXPECT_EQ(Log(dialog), "before");
    }
    // One peer serves all cases, so a single byte sent by any of them would show here.
    EXPECT_EQ(peer.Received(), "");
}

// Steps at both ends of the range and from a typed number beyond it.
TEST_F(I2cPanel, CountArrowsStayWithinOneToThirtyTwo)
{
    TfmI2C dialog(nullptr, port_);
    auto* arrows = Child<TUpDown>(&dialog, "UpDown2");
    EXPECT_EQ(TextOf(&dialog, "ed_cnt"), "1");
    arrows->StepDown();
    EXPECT_EQ(TextOf(&dialog, "ed_cnt"), "1");
    SetEditText(&dialog, "ed_cnt", "31");
    arrows->StepUp();
    // The second step up starts at 32 and has to stay there, without wrapping to 1.
    arrows->StepUp();
    EXPECT_EQ(TextOf(&dialog, "ed_cnt"), "32");
    SetEditText(&dialog, "ed_cnt", "77");
    arrows->StepDown();
    EXPECT_EQ(TextOf(&dialog, "ed_cnt"), "31") << "a typed count beyond the range steps from the top";
}

// Needs a visible owner with a known place, because the dialog is centred on it when it opens.
TEST(I2cPanelDialog, StaysOnTopCentredOnTheMainWindow)
{
    TPortHandle port = INVALID_PORT_HANDLE;
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 860, 561);
    mainWindow.show();
    TfmI2C dialog(&mainWindow, port);
    EXPECT_EQ(dialog.objectName(), "fmI2C");
    EXPECT_EQ(dialog.windowTitle(), "I2C Bus");
    ExpectDesignedSizeOrWhatItNeeds(dialog, QSize(386, 347));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(Child<QComboBox>(&dialog, "cb_clk")->currentText(), "100 kHz");
    EXPECT_EQ(TextOf(&dialog, "ed_slv"), "42");
    EXPECT_EQ(TextOf(&dialog, "ed_cnt"), "1");
    EXPECT_EQ(TextOf(&dialog, "ed_data"), "");

    QPoint centre;
    bool wasModal = false;
    // Runs inside exec. The position is read here because the dialog is placed only when it is
    // shown, and accept then lets exec return.
    QTimer::singleShot(0, &dialog, [&] {
        wasModal = QApplication::activeModalWidget() == &dialog;
        centre = dialog.geometry().center();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_TRUE(wasModal);
    const QPoint ownerCentre = mainWindow.frameGeometry().center();
    // The owner's centre includes its window frame while the dialog's does not, and a window
    // manager may shift a window a little, so the two centres may be up to 40 pixels apart,
    // counting both axes together.
    EXPECT_LE((centre - ownerCentre).manhattanLength(), 40);
}

TEST(I2cPanelDialog, TheReadCountHasACaptionOfItsOwn)
{
    // Without one, "Slave [42] [1]" reads as two slave fields.
    TPortHandle port = INVALID_PORT_HANDLE;
    TfmI2C dialog(nullptr, port);
    dialog.show();
    // Lets pending layout and show events run, so that the rectangles below are the final ones.
    QApplication::processEvents();
    // Brings widgets with different parents into the dialog's coordinates; their own positions
    // could not be compared.
    const auto inDialog = [&dialog](const QWidget* widget) {
        return QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
    };
    const auto captions = dialog.findChildren<QLabel*>();
    // Searches by the visible text, since the point is what the user reads.
    const auto count = std::find_if(captions.begin(), captions.end(),
                                    [](const QLabel* label) { return label->text() == QLatin1String("Count"); });
    // An ASSERT rather than an EXPECT: it leaves the test here, before the end iterator would be
    // dereferenced.
    ASSERT_NE(count, captions.end());
    const QRect caption = inDialog(*count);
    const QRect slaveEdit = inDialog(Child<QLineEdit>(&dialog, "ed_slv"));
    const QRect countEdit = inDialog(Child<QLineEdit>(&dialog, "ed_cnt"));
    // The caption must lie between the two edits without overlapping either, and the middle of the
    // count edit must fall within the caption's height.
    EXPECT_GT(caption.left(), slaveEdit.right());
    EXPECT_LT(caption.right(), countEdit.left());
    EXPECT_TRUE(caption.top() <= countEdit.center().y() && countEdit.center().y() <= caption.bottom())
        << "on the count's row";
}

} // namespace
