// Work offsets in the window: kept in the settings file across a restart,
// a damaged entry reported and left alone, a job's G10 and G5x saved only
// once the device has run past them, the G92 shift shown beside the
// coordinates, and G53 only on a machine with a reference.
#include "CncTestSupport.h"

#include "SimTraffic.h"
#include "Vx7Simulator.h"
#include "WaitUntil.h"
#include "uVX7Converter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class WorkOffsetsTest : public CncWindowTest {
protected:
    void TearDown() override
    {
        CloseWindow();
        simulator_.Stop();
    }
    // 0.001 mm per step.
    static std::string Machine()
    {
        return "[Settings]\nLengthUnit=0\nUnitsPerStep=" + Localized("0,001").toStdString() + "\n";
    }
    // The window connected to the simulator, with `gcode` loaded.
    Tfmmain& Connected(const std::string& gcode, const std::string& more = {})
    {
        SimOptions options;
        options.TimeScale = 20;
        const std::string path = simulator_.Start(options);
        WriteSettings("[Ports]\nCOM7=" + path + "\n" + Machine() + more);
        chosenFile_ = WriteFile("job.nc", gcode);
        Tfmmain& w = OpenWindow();
        w.ed_comnr->setText(QStringLiteral("7"));
        w.btn_fileClick();
        w.BtnComportClick();
        EXPECT_TRUE(w.Engine);
        return w;
    }
    static bool JobRunning(const Tfmmain& w) { return !w.btn_run->isEnabled(); }
    // RUN, and the job's end.
    static void RunToTheEnd(Tfmmain& w)
    {
        w.btn_run->click();
        ASSERT_TRUE(WaitUntil([&] { return JobRunning(w); }, 3000));
        ASSERT_TRUE(WaitUntil([&] { return !JobRunning(w); }, 15000));
        EXPECT_TRUE(w.StatusPanelText(0).startsWith("Job:..done")) << w.StatusPanelText(0).toStdString();
    }
    static void Edit(Tfmmain& w, int row, int column, const char* text)
    {
        w.tb_fixtures->item(row, column)->setText(Localized(text));
    }

    Vx7Simulator simulator_;
};

TEST_F(WorkOffsetsTest, OffsetsSurviveARestart)
{
    WriteSettings(Machine() + "[Fixtures]\nG54=1000;2000;3000\n");
    Tfmmain& w = OpenWindow();
    EXPECT_EQ(w.tb_fixtures->item(0, 2)->text(), Localized("3,0000"));
    EXPECT_EQ(w.tb_fixtures->item(1, 0)->text(), "");
    Edit(w, 1, 0, "12,5");
    w.cb_fixture->setCurrentIndex(1);
    w.tb_fixtures->setCurrentCell(0, 0);
    w.btn_clearfixture->click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    EXPECT_EQ(ReadSettings(), Machine() + "[Fixtures]\nG55=12500;0;0\nActive=1\n");

    Tfmmain& again = OpenWindow();
    EXPECT_EQ(again.cb_fixture->currentText(), "G55");
    EXPECT_EQ(again.tb_fixtures->item(1, 0)->text(), Localized("12,5000"));
    EXPECT_EQ(again.tb_fixtures->item(1, 1)->text(), Localized("0,0000"));
    EXPECT_EQ(again.tb_fixtures->item(0, 0)->text(), "");
    EXPECT_EQ(again.Converter->Param.Coordinates.Offset(0), 12500);
    // Shown in the unit in force; kept in steps.
    again.cb_unit->setCurrentIndex(0);
    again.cb_unitChange();
    again.btn_submit1->click();
    EXPECT_EQ(again.tb_fixtures->item(1, 0)->text(), Localized("0,4921"));
    EXPECT_EQ(again.Converter->Param.Coordinates.Offset(0), 12500);
}

// The preview goes where the run would: from the offset now active.
TEST_F(WorkOffsetsTest, PreviewFollowsTheActiveOffset)
{
    WriteSettings(Machine() + "[Fixtures]\nG55=10000;0;0\n");
    chosenFile_ = WriteFile("job.nc", "G21 G90 G0 X1 Y0 Z0\n");
    Tfmmain& w = OpenWindow();
    w.btn_fileClick();
    const auto xRange = [&w] {
        return w.lb_jobfacts->text().section(QChar::Nbsp, 0, 3).replace(QChar::Nbsp, QLatin1Char(' '));
    };
    ASSERT_TRUE(WaitUntil([&] { return w.PreviewShown(); }, 5000));
    EXPECT_EQ(xRange(), Localized("X 0,000 .. 1,000"));
    w.cb_fixture->setCurrentIndex(1);
    ASSERT_TRUE(WaitUntil([&] { return w.PreviewShown(); }, 5000));
    EXPECT_EQ(xRange(), Localized("X 0,000 .. 11,000"));
}

TEST_F(WorkOffsetsTest, DamagedEntryIsReportedAndLeftInTheFile)
{
    WriteSettings(Machine() + "[Fixtures]\nG56=1;x;3\n");
    Tfmmain& w = OpenWindow();
    ASSERT_TRUE(WaitUntil([&] { return !messages_.isEmpty(); }, 2000));
    EXPECT_TRUE(messages_.front().endsWith("Fixtures: G56=1;x;3 is damaged: G56 starts unset"))
        << messages_.front().toStdString();
    EXPECT_EQ(w.tb_fixtures->item(2, 0)->text(), "");
    Edit(w, 1, 1, "-2");
    EXPECT_EQ(ReadSettings(), Machine() + "[Fixtures]\nG56=1;x;3\nG55=0;-2000;0\n");
}

TEST_F(WorkOffsetsTest, TextThatIsNoNumberChangesNothing)
{
    WriteSettings(Machine());
    Tfmmain& w = OpenWindow();
    Edit(w, 3, 0, "abc");
    EXPECT_EQ(messages_, QStringList{"'abc' is not a valid floating point value"});
    EXPECT_EQ(w.tb_fixtures->item(3, 0)->text(), "");
    EXPECT_FALSE(w.Converter->Param.Coordinates.IsSet(3));
    EXPECT_EQ(ReadSettings(), Machine());
}

// Loading (and its preview) changes nothing; a run stopped before the G10
// line saves nothing; a run past it saves the offset and the selection.
TEST_F(WorkOffsetsTest, JobOffsetsAreSavedOnlyOnceRunPast)
{
    Tfmmain& w = Connected("G21 G90\nG0 X1\nG4 P10\nG10 L2 P2 X5\nG55\nG0 X1\nM2\n");
    const std::string before = ReadSettings();
    ASSERT_TRUE(WaitUntil([&] { return w.PreviewShown(); }, 5000));
    EXPECT_EQ(ReadSettings(), before);

    w.btn_run->click();
    ASSERT_TRUE(WaitUntil([&] { return w.cb_delay->isChecked(); }, 5000));
    w.btn_stop->click();
    ASSERT_TRUE(WaitUntil([&] { return !JobRunning(w); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(ReadSettings(), before);
    EXPECT_FALSE(w.Converter->Param.Coordinates.IsSet(1));
    EXPECT_EQ(w.cb_fixture->currentText(), "G54");

    RunToTheEnd(w);
    ASSERT_TRUE(WaitUntil([&] { return w.cb_fixture->currentText() == "G55"; }, 2000));
    EXPECT_EQ(ReadSettings(), before + "[Fixtures]\nG55=5000;0;0\nActive=1\n");
    EXPECT_EQ(w.tb_fixtures->item(1, 0)->text(), Localized("5,0000"));
    EXPECT_TRUE(WaitUntil([&] { return w.lb_cax->text() == Localized("6,0000"); }, 3000));
    EXPECT_TRUE(WaitUntil([&] { return w.lb_fax->text() == Localized("1,0000"); }, 3000));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
}

TEST_F(WorkOffsetsTest, G92ShiftShowsBesideTheCoordinates)
{
    Tfmmain& w = Connected("G21 G90 G0 X5\nG92 X0\nG0 X1\n");
    EXPECT_FALSE(w.lb_g92->isVisible());
    RunToTheEnd(w);
    ASSERT_TRUE(WaitUntil([&] { return w.lb_g92->isVisible(); }, 2000));
    EXPECT_EQ(w.lb_g92->text(), Localized("G92 shift X 5,0000 Y 0,0000 Z 0,0000"));
    EXPECT_TRUE(WaitUntil([&] { return w.lb_cax->text() == Localized("6,0000"); }, 3000));
    EXPECT_TRUE(WaitUntil([&] { return w.lb_fax->text() == Localized("1,0000"); }, 3000));
    // Not kept: nothing in the file, and a G92.1 ends it.
    EXPECT_EQ(ReadSettings().find("Fixtures"), std::string::npos);
    chosenFile_ = WriteFile("clear.nc", "G92.1\nG0 X2\n");
    w.btn_fileClick();
    RunToTheEnd(w);
    EXPECT_TRUE(WaitUntil([&] { return !w.lb_g92->isVisible(); }, 2000));
}

// G53 needs a machine reference: a machine home gives it, a new connection
// takes it away.
TEST_F(WorkOffsetsTest, MachineCoordinatesNeedAReference)
{
    Tfmmain& w = Connected("G21 G53 G0 X2\n");
    w.btn_run->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_.front(), "ERROR: ERR_GCODE_NOT_SUPPORTED (0x2003000A) (Line #1): G53 on X: the machine has "
                                 "no reference: home it first");
    EXPECT_FALSE(JobRunning(w));
    w.HomeX1Click(4);
    RunToTheEnd(w);
    EXPECT_TRUE(WaitUntil([&] { return w.lb_cax->text() == Localized("2,0000"); }, 3000));

    w.BtnComportClick();
    ASSERT_TRUE(WaitUntil([&] { return !w.Engine; }, 5000));
    w.BtnComportClick();
    ASSERT_TRUE(w.Engine);
    EXPECT_EQ(w.Converter->Param.ReferenceKnown, (std::array<bool, 3>{}));
}

} // namespace
