// The machine in the window, against the simulated device whose switches
// stop an axis by themselves or only report: the Home button and its Stop,
// the touch plate, the held jog let go and losing the focus, the keys, the
// travel at RUN, and the Machine page kept in the settings file.
#include "CncTestSupport.h"

#include "Vx7Simulator.h"
#include "WaitUntil.h"
#include "uVX7Converter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// 0.001 mm per step; Z homes up onto its R switch at +1000 physical steps,
// X down onto its L switch at -2000; Z's touch plate closes U's R input
// at -3000. X travels -1.8 .. 5 mm once referenced.
std::string MachineSection()
{
    const auto number = [](const char* text) { return Localized(text).toStdString(); };
    return "[Settings]\nLengthUnit=0\nUnitsPerStep=" + number("0,001") +
           "\n[Machine]\nHomeOrder=ZX\nHomingSearch=10\nX.Home=1\nX.HomeDir=-\nX.HomeSwitch=L\nX.HomeSeek=300\n"
           "X.HomeLocate=3\nX.HomePullOff=" +
           number("0,5") + "\nZ.Home=1\nZ.HomeDir=+\nZ.HomeSwitch=R\nZ.HomeSeek=300\nZ.HomeLocate=3\nZ.HomePullOff=" +
           number("0,5") + "\nX.Travel=1\nX.TravelMin=" + number("-1,8") + "\nX.TravelMax=5\nX.JogSpeed=120\n" +
           "Plate.Input=RU\nPlate.Thickness=" + number("1,5") + "\nPlate.Speed=60\nPlate.MaxDistance=5\n" +
           "Plate.Retract=2\n";
}

class MachineWindowTest : public CncWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        CloseWindow();
        simulator_.Stop();
    }
    Tfmmain& Connected(std::int32_t xSwitch = -2000, const std::string& moreMachine = {})
    {
        SimOptions options;
        options.TimeScale = 4;
        options.SwitchesStop = GetParam();
        options.Limits[0] = TravelLimit{xSwitch, 100000};
        options.Limits[2] = TravelLimit{-100000, 1000};
        options.Plates.push_back(TouchPlate{2, -3000, SwitchInput{3, true}});
        const std::string path = simulator_.Start(options);
        WriteSettings("[Ports]\nCOM7=" + path + "\n" + MachineSection() + moreMachine);
        Tfmmain& w = OpenWindow();
        // Other tests' windows on the same display may take the focus.
        w.StopJogOnDeactivation = false;
        w.ed_comnr->setText(QStringLiteral("7"));
        w.BtnComportClick();
        EXPECT_TRUE(w.Engine);
        return w;
    }
    static bool Routine(const Tfmmain& w) { return w.MachineRoutineRunning(); }
    std::int64_t Physical(int axis) const { return simulator_.PhysicalPosition()[static_cast<std::size_t>(axis)]; }

    Vx7Simulator simulator_;
};

TEST_P(MachineWindowTest, HomeGivesTheReference)
{
    Tfmmain& w = Connected();
    EXPECT_EQ(w.Converter->Param.ReferenceKnown, (std::array<bool, 3>{}));
    w.btn_home->click();
    EXPECT_EQ(w.btn_home->text(), "Stop");
    EXPECT_FALSE(w.btn_run->isEnabled());
    EXPECT_FALSE(w.btn_xplus->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !Routine(w); }, 20000));
    EXPECT_EQ(w.StatusPanelText(0), "Home:..homed");
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    EXPECT_EQ(w.btn_home->text(), "Home");
    EXPECT_TRUE(w.btn_run->isEnabled());
    EXPECT_EQ(w.Converter->Param.ReferenceKnown, (std::array<bool, 3>{true, false, true}));
    EXPECT_NEAR(Physical(2), 500, 5);
    EXPECT_NEAR(Physical(0), -1500, 5);
    EXPECT_TRUE(WaitUntil([&] { return w.lb_caz->text() == Localized("0,0000"); }, 3000));
}

TEST_P(MachineWindowTest, HomingThatFailsSaysWhy)
{
    Tfmmain& w = Connected(-20000);
    w.btn_home->click();
    ASSERT_TRUE(WaitUntil([&] { return !Routine(w); }, 20000));
    EXPECT_EQ(messages_, QStringList{"Homing failed: X: no switch within the search distance"});
    EXPECT_EQ(w.Converter->Param.ReferenceKnown, (std::array<bool, 3>{false, false, true}));
}

TEST_P(MachineWindowTest, StopEndsHomingAtOnce)
{
    Tfmmain& w = Connected();
    w.btn_home->click();
    w.btn_home->click();
    ASSERT_TRUE(WaitUntil([&] { return !Routine(w); }, 5000));
    EXPECT_EQ(w.StatusPanelText(0), "Home:..stopped while homing Z");
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    EXPECT_EQ(w.Converter->Param.ReferenceKnown, (std::array<bool, 3>{}));
    EXPECT_LT(Physical(2), 1000);
}

TEST_P(MachineWindowTest, ProbeSetsTheWorkZ)
{
    Tfmmain& w = Connected();
    w.btn_probez->click();
    ASSERT_TRUE(WaitUntil([&] { return !Routine(w); }, 20000));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    const std::int32_t fixtureZ = w.Converter->Param.FixtureZSteps();
    EXPECT_NEAR(fixtureZ, -3000 - 1500, 5);
    EXPECT_NE(ReadSettings().find("G54=0;0;" + std::to_string(fixtureZ)), std::string::npos) << ReadSettings();
    // Retracted by 2 mm: work Z is the thickness plus the retract.
    EXPECT_TRUE(WaitUntil([&] { return w.lb_faz->text().startsWith(Localized("3,5")); }, 3000))
        << w.lb_faz->text().toStdString();
}

// M6 with the park and ToolChange.Probe: the job parks, and at Resume the
// new tool is measured over the plate; the job goes on from the next line
// with the work Z of the touch, after the approach.
TEST_P(MachineWindowTest, ToolChangeMeasuresTheNewTool)
{
    // The simulated plate closes wherever X and Y are: below it, a device
    // that stops at its input would stop the job's cut too.
    if (GetParam())
        GTEST_SKIP() << "the simulated plate lies under the whole work";
    Tfmmain& w = Connected(-2000, "SafeZ=" + Localized("0,5").toStdString() +
                                      "\nToolChange.Park=1\nToolChange.X=3\nToolChange.Y=0\nToolChange.Probe=1\n"
                                      "Plate.X=1\nPlate.Y=1\n");
    w.Converter->Param.ReferenceKnown = {true, true, true};
    chosenFile_ = WriteFile("tools.nc", "G21 G90\nG0 Z0\nG0 X2 Y2\nG1 Z-1 F300\nM6 T2\nG1 X4 F300\nG0 Z0\nM2\n");
    w.btn_fileClick();
    w.btn_run->click();
    ASSERT_TRUE(WaitUntil([&] { return w.btn_resume->isEnabled(); }, 20000));
    EXPECT_TRUE(w.StatusPanelText(0).endsWith("M6 T2, change the tool")) << w.StatusPanelText(0).toStdString();
    // Parked at SafeZ over the park.
    EXPECT_EQ(Physical(0), 3000);
    EXPECT_EQ(Physical(2), 500);

    w.btn_resumeClick();
    ASSERT_TRUE(WaitUntil([&] { return !questions_.isEmpty(); }, 20000)) << messages_.join('|').toStdString();
    EXPECT_TRUE(questions_.back().startsWith("Run the job from line 6?")) << questions_.back().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !w.btn_run->isEnabled(); }, 5000));
    ASSERT_TRUE(WaitUntil([&] { return w.btn_run->isEnabled(); }, 20000));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    // The touch as a status read found it: at or a little past the plate.
    const std::int32_t fixtureZ = w.Converter->Param.FixtureZSteps();
    EXPECT_LE(fixtureZ, -3000 - 1500);
    EXPECT_GT(fixtureZ, -3300 - 1500);
    EXPECT_NE(ReadSettings().find("G54=0;0;" + std::to_string(fixtureZ)), std::string::npos) << ReadSettings();
    EXPECT_EQ(Physical(0), 4000);
    EXPECT_EQ(Physical(1), 2000);
    EXPECT_EQ(Physical(2), fixtureZ);
}

TEST_P(MachineWindowTest, HeldJogStopsWhenLetGo)
{
    Tfmmain& w = Connected();
    QTest::mousePress(w.btn_yplus, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Physical(1) > 1000; }, 5000));
    QTest::mouseRelease(w.btn_yplus, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !w.HeldJogActive(); }, 5000));
    const std::int64_t stopped = Physical(1);
    QTest::qWait(300);
    EXPECT_EQ(Physical(1), stopped);
    EXPECT_EQ(w.StatusPanelText(0), "jog:..stopped");
    // The FIFO holds nothing: a step jog goes at once.
    w.cb_step->setEditText(Localized("0,1"));
    w.btn_yplus->click();
    EXPECT_TRUE(WaitUntil([&] { return Physical(1) == stopped + 100; }, 3000)) << Physical(1);
}

// Within the travel once the machine has its reference: the held jog ends
// at the limit, short of the switch.
TEST_P(MachineWindowTest, HeldJogStopsAtTheTravel)
{
    Tfmmain& w = Connected();
    w.Converter->Param.ReferenceKnown = {true, true, true};
    QTest::mousePress(w.btn_xminus, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Physical(0) == -1800; }, 10000)) << Physical(0);
    QTest::qWait(300);
    EXPECT_EQ(Physical(0), -1800);
    QTest::mouseRelease(w.btn_xminus, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !w.HeldJogActive(); }, 5000));
}

TEST_P(MachineWindowTest, HeldJogStopsWhenTheWindowLosesTheFocus)
{
    Tfmmain& w = Connected();
    w.StopJogOnDeactivation = true;
    QApplication::setActiveWindow(&w);
    QTest::mousePress(w.btn_yplus, Qt::LeftButton);
    // Another window on the display may take the focus first: the jog then
    // stops on its own, which is what this is about.
    WaitUntil([&] { return Physical(1) > 1000; }, 3000);
    QApplication::setActiveWindow(nullptr);
    QEvent change(QEvent::ActivationChange);
    QApplication::sendEvent(&w, &change);
    ASSERT_TRUE(WaitUntil([&] { return !w.HeldJogActive(); }, 5000));
    const std::int64_t stopped = Physical(1);
    QTest::qWait(300);
    EXPECT_EQ(Physical(1), stopped);
    QTest::mouseRelease(w.btn_yplus, Qt::LeftButton);
}

// The arrows jog X and Y, PageUp and PageDown Z: a short press a step, a
// held one on; Escape stops.
TEST_P(MachineWindowTest, KeysJogAndEscapeStops)
{
    Tfmmain& w = Connected();
    w.cb_step->setEditText(Localized("0,25"));
    QTest::keyClick(w.btn_run, Qt::Key_PageUp);
    EXPECT_TRUE(WaitUntil([&] { return Physical(2) == 250; }, 3000)) << Physical(2);
    QTest::keyPress(w.btn_run, Qt::Key_Left);
    ASSERT_TRUE(WaitUntil([&] { return Physical(0) < -1000; }, 5000));
    QTest::keyClick(w.btn_run, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !w.HeldJogActive(); }, 5000));
    const std::int64_t stopped = Physical(0);
    QTest::keyRelease(w.btn_run, Qt::Key_Left);
    QTest::qWait(300);
    EXPECT_EQ(Physical(0), stopped);
}

TEST_P(MachineWindowTest, RunChecksTheTravel)
{
    Tfmmain& w = Connected();
    chosenFile_ = WriteFile("wide.nc", "G21 G90 G0 X1\nG0 X6\n");
    w.btn_fileClick();
    // Without a reference the window asks first; No runs nothing.
    answerYes_ = false;
    w.btn_run->click();
    EXPECT_EQ(questions_.size(), 1);
    EXPECT_TRUE(questions_.front().startsWith("The machine has no reference on X")) << questions_.front().toStdString();
    EXPECT_EQ(w.RunRequest, 0);
    // With it the job is refused where it leaves the travel.
    w.HomeX1Click(0);
    w.btn_run->click();
    EXPECT_EQ(messages_, QStringList{"X 6.000 is above the travel 5.000 at line 2"});
    EXPECT_EQ(w.RunRequest, 0);
    EXPECT_EQ(Physical(0), 0);
    ASSERT_TRUE(WaitUntil([&] { return w.PreviewShown(); }, 5000));
    EXPECT_EQ(w.lb_jobfacts->text(), "No preview: X 6.000 is above the travel 5.000 at line 2");
}

INSTANTIATE_TEST_SUITE_P(Switches, MachineWindowTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "StopTheAxis" : "OnlyReport"); });

// The outline of the square job: round its rectangle above the work and
// back to where it started; the button stops it at once.
class OutlineTest : public CncWindowTest {
protected:
    void TearDown() override
    {
        CloseWindow();
        simulator_.Stop();
    }
    Tfmmain& Loaded()
    {
        SimOptions options;
        options.TimeScale = 20;
        const std::string path = simulator_.Start(options);
        WriteSettings("[Ports]\nCOM7=" + path + "\n" + MachineSection());
        chosenFile_ = WriteFile("box.nc", "G21 G90 G0 Z1\nG1 X4 F600\nG1 Y3\nG0 X0 Y0\n");
        Tfmmain& w = OpenWindow();
        w.ed_comnr->setText(QStringLiteral("7"));
        w.BtnComportClick();
        EXPECT_TRUE(w.Engine);
        w.btn_fileClick();
        EXPECT_TRUE(WaitUntil([&] { return w.PreviewShown(); }, 5000));
        return w;
    }
    std::int64_t Physical(int axis) const { return simulator_.PhysicalPosition()[static_cast<std::size_t>(axis)]; }

    Vx7Simulator simulator_;
};

TEST_F(OutlineTest, TracesTheRectangleAndComesBack)
{
    Tfmmain& w = Loaded();
    w.btn_outline->click();
    EXPECT_EQ(w.btn_outline->text(), "Stop");
    std::int64_t farthestX = 0, farthestY = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            farthestX = std::max(farthestX, Physical(0));
            farthestY = std::max(farthestY, Physical(1));
            return !w.OutlineRunning();
        },
        10000));
    EXPECT_EQ(w.StatusPanelText(0), "outline:..done");
    EXPECT_EQ(farthestX, 4000);
    EXPECT_EQ(farthestY, 3000);
    EXPECT_EQ(Physical(0), 0);
    EXPECT_EQ(Physical(1), 0);
    EXPECT_EQ(Physical(2), 0);
    EXPECT_EQ(w.btn_outline->text(), "Outline");
}

TEST_F(OutlineTest, StopsAtOnce)
{
    Tfmmain& w = Loaded();
    w.btn_outline->click();
    ASSERT_TRUE(WaitUntil([&] { return Physical(0) > 500; }, 5000));
    w.btn_outline->click();
    ASSERT_TRUE(WaitUntil([&] { return !w.HeldJogActive(); }, 5000));
    EXPECT_EQ(w.StatusPanelText(0), "outline:..stopped");
    const std::int64_t stopped = Physical(0);
    QTest::qWait(200);
    EXPECT_EQ(Physical(0), stopped);
    EXPECT_LT(stopped, 4000);
}

// Like a job: with a reference it is checked against the travel.
TEST_F(OutlineTest, CheckedAgainstTheTravel)
{
    Tfmmain& w = Loaded();
    chosenFile_ = WriteFile("wide.nc", "G21 G90 G0 X6\n");
    w.btn_fileClick();
    ASSERT_TRUE(WaitUntil([&] { return w.PreviewShown(); }, 5000));
    w.HomeX1Click(4);
    ASSERT_TRUE(WaitUntil([&] { return w.PreviewShown(); }, 5000));
    messages_.clear();
    w.btn_outline->click();
    EXPECT_EQ(messages_, QStringList{"Outline: load a job whose preview is shown first."});
    w.Converter->Param.ReferenceKnown = {true, false, false};
    chosenFile_ = WriteFile("inside.nc", "G21 G90 G0 X4\n");
    w.btn_fileClick();
    ASSERT_TRUE(WaitUntil([&] { return w.PreviewShown(); }, 5000));
    messages_.clear();
    w.btn_outline->click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    EXPECT_TRUE(WaitUntil([&] { return !w.OutlineRunning(); }, 10000));
}

class MachinePageTest : public CncWindowTest {};

TEST_F(MachinePageTest, SavedAndShownAgain)
{
    WriteSettings("[Settings]\nLengthUnit=0\n");
    Tfmmain& w = OpenWindow();
    EXPECT_FALSE(w.AxisFields[2].Home->isChecked());
    EXPECT_EQ(w.AxisFields[2].HomeDir->currentText(), "+");
    w.AxisFields[1].Home->setChecked(true);
    w.AxisFields[1].HomeSeek->setText(Localized("500,5"));
    w.AxisFields[1].Travel->setChecked(true);
    w.AxisFields[1].TravelMin->setText(QStringLiteral("-10"));
    w.AxisFields[1].TravelMax->setText(QStringLiteral("250"));
    w.cb_plateinput->setCurrentText(QStringLiteral("LZ"));
    w.btn_savemachine->click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    const std::string saved = ReadSettings();
    EXPECT_NE(saved.find("Y.Home=1\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Y.HomeSeek=" + Localized("500,5").toStdString() + "\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Plate.Input=LZ\n"), std::string::npos) << saved;

    Tfmmain& again = OpenWindow();
    EXPECT_TRUE(again.AxisFields[1].Home->isChecked());
    EXPECT_EQ(again.AxisFields[1].TravelMax->text(), Localized("250,0000"));
    EXPECT_EQ(again.cb_plateinput->currentText(), "LZ");
    EXPECT_TRUE(again.Setup().Axes[1].Travel);
}

TEST_F(MachinePageTest, BadEntriesSaveNothing)
{
    WriteSettings("[Settings]\nLengthUnit=0\n");
    Tfmmain& w = OpenWindow();
    w.AxisFields[0].Travel->setChecked(true);
    w.AxisFields[0].TravelMin->setText(QStringLiteral("5"));
    w.AxisFields[0].TravelMax->setText(QStringLiteral("5"));
    w.btn_savemachine->click();
    EXPECT_EQ(messages_, QStringList{"X: the travel's minimum is not below its maximum"});
    w.AxisFields[0].TravelMax->setText(QStringLiteral("x"));
    w.btn_savemachine->click();
    EXPECT_EQ(messages_.back(), "'x' is not a valid floating point value");
    EXPECT_EQ(ReadSettings(), "[Settings]\nLengthUnit=0\n");
}

} // namespace
