// Jobs run through the main window against the simulator: the run buttons,
// what the device receives, the job's part of the live display, and the
// hand-over of the requested mode.
#include "CncTestSupport.h"

#include "EngineHost.h"
#include "EngineThread.h"
#include "PathWindowProbe.h"
#include "QuitSignals.h"
#include "SimTraffic.h"
#include "TickCount.h"
#include "Vx7Simulator.h"
#include "WaitUntil.h"
#include "upathdll.h"

#include <QElapsedTimer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>

namespace {

const char kSquare[] = "(square)\n"
                       "G21 G90 G17\n"
                       "G0 Z5\n"
                       "G0 X0 Y0\n"
                       "G1 Z-1 F300\n"
                       "G1 X40 F1200\n"
                       "G1 Y40\n"
                       "G1 X0\n"
                       "G1 Y0\n"
                       "G0 Z5\n"
                       "M2\n";

// A long job: the machine is still busy when the test acts on it.
std::string LongJob()
{
    std::string text = "G21 G90\nG1 F300\n";
    for (int i = 1; i <= 30; ++i)
        text += "G1 X" + std::to_string(i % 2 == 0 ? 0 : 20) + " Y" + std::to_string(i) + "\n";
    return text;
}

qlonglong PathPoints()
{
    QWidget* window = FindPathWindow();
    return window ? window->property("pointCount").toLongLong() : -1;
}

// A host that is never called: the window's engine calls are made directly.
class IdleHost : public EngineHost {
public:
    void FetchLine(TEngineThread&) override {}
    void UpdateRunControls(TEngineThread&) override {}
    void ShowStatus(TEngineThread&) override {}
    void EngineEnded(TEngineThread&) override {}
};

class JobRunTest : public CncWindowTest {
protected:
    Tfmmain& Connected(const std::string& gcode, SimOptions options = {}, const std::string& machine = {})
    {
        logPath_ = dir_.filePath(QStringLiteral("device.log")).toStdString();
        options.LogPath = logPath_;
        if (options.TimeScale == 1.0)
            options.TimeScale = 50;
        const std::string path = simulator_.Start(options);
        // 0.01 mm per step: the square's sides are 4000 steps.
        WriteSettings("[Ports]\nCOM7=" + path + "\n[Settings]\nLengthUnit=0\nUnitsPerStep=" +
                      Localized("0,01").toStdString() + "\n" + machine);
        chosenFile_ = WriteFile("job.nc", gcode);
        Tfmmain& w = OpenWindow();
        w.ed_comnr->setText(QStringLiteral("7"));
        w.btn_fileClick();
        w.BtnComportClick();
        return w;
    }
    // The device's traffic of each job, after the window has disconnected.
    std::vector<std::vector<SimExchange>> Jobs(Tfmmain& w)
    {
        if (w.Engine)
            w.BtnComportClick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Engine; }, 5000));
        simulator_.Stop();
        auto parts = SplitAtFifoResets(ReadTraffic(logPath_));
        // The first FIFO reset ends the connection's start-up.
        if (!parts.empty())
            parts.erase(parts.begin());
        return parts;
    }
    std::vector<std::string> Listing(const Tfmmain& w)
    {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < w.VX7LineCount(); ++i)
            lines.emplace_back(w.VX7LineText(i));
        return lines;
    }
    static bool JobRunning(const Tfmmain& w) { return !w.btn_run->isEnabled(); }
    // RUN on a long job at a slow time scale, until the job runs.
    Tfmmain& RunLongJob()
    {
        SimOptions options;
        options.TimeScale = 5;
        Tfmmain& w = Connected(LongJob(), options);
        w.btn_run->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return JobRunning(w); }, 3000));
        return w;
    }
    void TearDown() override
    {
        CloseWindow();
        simulator_.Stop();
    }

    Vx7Simulator simulator_;
    std::string logPath_;
};

TEST_F(JobRunTest, JobRunsToTheEndWithTheLiveDisplay)
{
    Tfmmain& w = Connected(kSquare);
    ASSERT_TRUE(w.Engine);
    w.btn_run->click();
    EXPECT_EQ(w.RunRequest, 1);
    ASSERT_TRUE(WaitUntil([&] { return JobRunning(w); }, 3000));
    EXPECT_TRUE(w.btn_stop->isEnabled());
    EXPECT_TRUE(w.btn_pause->isEnabled());
    EXPECT_FALSE(w.btn_resume->isEnabled());
    EXPECT_FALSE(w.btn_file->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !JobRunning(w); }, 10000));
    EXPECT_EQ(w.RunRequest, 0);
    EXPECT_TRUE(w.btn_file->isEnabled());
    EXPECT_FALSE(w.btn_stop->isEnabled());

    // The last line that moves is line 9 of 11 (the file ends in M2).
    EXPECT_EQ(w.lb_cnum->text(), "9");
    EXPECT_EQ(w.lb_cbufnum->text(), "9");
    EXPECT_EQ(w.lb_numdiff->text(), "0");
    EXPECT_EQ(w.SelectedGCodeLine(), 9);
    EXPECT_EQ(w.StatusPanelText(2), Localized("90,00%"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^00:00:0\\d\\.\\d{3}$")).match(w.StatusPanelText(4)).hasMatch())
        << w.StatusPanelText(4).toStdString();
    EXPECT_NE(w.StatusPanelText(4), "00:00:00.000");
    EXPECT_TRUE(w.StatusPanelText(0).startsWith("Job:..done, 11 lines in 00:00:0"))
        << w.StatusPanelText(0).toStdString();
    EXPECT_TRUE(messages_.isEmpty());
    const qlonglong points = PathPoints();
    EXPECT_GT(points, 5);
    // Idle displays add no path points.
    QTest::qWait(50);
    EXPECT_EQ(PathPoints(), points);

    const auto lines = Listing(w);
    const auto jobs = Jobs(w);
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(CheckStreaming(jobs[0], lines), "");
    EXPECT_EQ(CountRequests(jobs[0], "t"), 0);
}

// The device's error bit ends the job at that cycle; the engine goes on
// polling and the window shows the error.
TEST_F(JobRunTest, DeviceErrorEndsTheJob)
{
    SimOptions options;
    options.ErrorAtLine = 5;
    Tfmmain& w = Connected(kSquare, options);
    w.btn_run->click();
    ASSERT_TRUE(WaitUntil([&] { return JobRunning(w); }, 3000));
    ASSERT_TRUE(WaitUntil([&] { return !JobRunning(w); }, 10000));
    EXPECT_TRUE(w.cb_error->isChecked());
    EXPECT_EQ(w.lb_cnum->text(), "5");
    EXPECT_TRUE(w.Engine);
    EXPECT_EQ(w.RunRequest, 0);
    EXPECT_EQ(w.StatusPanelText(0), "Job:..device error at line 6");
    ASSERT_TRUE(WaitUntil([&] { return !messages_.isEmpty(); }, 3000));
    EXPECT_EQ(messages_, QStringList{"Job:..device error at line 6"});
}

// PAUSE, RESUME and STOP through the buttons: one soft stop at the pause,
// one continue at the resume, and a soft stop at the stop of a moving device.
TEST_F(JobRunTest, PauseResumeAndStopButtons)
{
    Tfmmain& w = RunLongJob();
    ASSERT_TRUE(WaitUntil([&] { return w.lb_runstate->text() != "STOPPED"; }, 3000));
    w.btn_pause->click();
    ASSERT_TRUE(WaitUntil([&] { return w.btn_resume->isEnabled(); }, 3000));
    EXPECT_FALSE(w.btn_pause->isEnabled());
    EXPECT_TRUE(w.btn_stop->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return w.lb_runstate->text() == QStringLiteral("STOPPED"); }, 3000));
    w.btn_resume->click();
    ASSERT_TRUE(WaitUntil([&] { return w.btn_pause->isEnabled(); }, 3000));
    EXPECT_FALSE(w.btn_resume->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return w.lb_runstate->text() != "STOPPED"; }, 3000));
    w.btn_stop->click();
    ASSERT_TRUE(WaitUntil([&] { return !JobRunning(w); }, 3000));
    EXPECT_TRUE(w.btn_file->isEnabled());
    EXPECT_EQ(w.RunRequest, 0);

    EXPECT_TRUE(w.StatusPanelText(0).startsWith("Job:..stopped at line ")) << w.StatusPanelText(0).toStdString();
    EXPECT_TRUE(messages_.isEmpty());

    const auto jobs = Jobs(w);
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(CountRequests(jobs[0], "t"), 2);
    EXPECT_EQ(CountRequests(jobs[0], "c"), 1);
}

// The connection button asks before it drops a running job. No leaves the
// job running; Yes stops it as STOP does, with one soft stop for the moving
// device, and only then closes the port. A job starts again only from RUN.
TEST_F(JobRunTest, ClosingThePortDuringAJobAsksFirst)
{
    Tfmmain& w = RunLongJob();
    ASSERT_TRUE(WaitUntil([&] { return w.lb_runstate->text() != "STOPPED"; }, 3000));
    answerYes_ = false;
    w.BtnComportClick();
    EXPECT_EQ(questions_, QStringList{"A job is running. Stop the machine and close the port?"});
    EXPECT_TRUE(ComPortIsOpen(w.PortHandle));
    EXPECT_EQ(w.BtnComport->text(), "COM7");
    const QString buffered = w.lb_cbufnum->text();
    EXPECT_TRUE(WaitUntil([&] { return w.lb_cbufnum->text() != buffered; }, 3000)) << "the job goes on";
    EXPECT_TRUE(JobRunning(w));

    answerYes_ = true;
    w.BtnComportClick();
    EXPECT_EQ(questions_.size(), 2);
    EXPECT_FALSE(ComPortIsOpen(w.PortHandle));
    EXPECT_EQ(w.BtnComport->text(), "COM?");
    ASSERT_TRUE(WaitUntil([&] { return !w.Engine; }, 3000));
    EXPECT_EQ(w.RunRequest, 0);
    EXPECT_TRUE(w.btn_run->isEnabled());
    EXPECT_FALSE(w.btn_stop->isEnabled());
    EXPECT_TRUE(w.btn_file->isEnabled());
    const std::vector<SimExchange> traffic = ReadTraffic(logPath_);
    EXPECT_EQ(CountRequests(traffic, "t"), 1);
    const auto isRequest = [](const char* r) { return [r](const SimExchange& e) { return e.request == r; }; };
    const auto stop = std::find_if(traffic.begin(), traffic.end(), isRequest("t"));
    EXPECT_TRUE(std::all_of(stop + 1, traffic.end(), isRequest("g10")));

    w.BtnComportClick();
    ASSERT_TRUE(w.Engine);
    QTest::qWait(100);
    EXPECT_TRUE(w.btn_run->isEnabled());
    // Closing while idle asks nothing.
    w.BtnComportClick();
    EXPECT_EQ(questions_.size(), 2);
}

// Closing the window asks the same: No keeps the window and the job, Yes
// stops the machine before the window goes.
TEST_F(JobRunTest, ClosingTheWindowDuringAJobAsksFirst)
{
    Tfmmain& w = RunLongJob();
    ASSERT_TRUE(WaitUntil([&] { return w.lb_runstate->text() != "STOPPED"; }, 3000));
    answerYes_ = false;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(questions_.size(), 1);
    QTest::qWait(100);
    EXPECT_TRUE(JobRunning(w));
    EXPECT_EQ(CountRequests(ReadTraffic(logPath_), "t"), 0);

    answerYes_ = true;
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.Engine);
    EXPECT_FALSE(ComPortIsOpen(w.PortHandle));
    EXPECT_EQ(CountRequests(ReadTraffic(logPath_), "t"), 1);
}

// A quit signal (SIGTERM from the desktop, Ctrl-C in the terminal that
// started the program) closes the window the orderly way: nobody is asked,
// and the moving machine gets its soft stop before the port closes.
TEST_F(JobRunTest, QuitSignalStopsTheJobAndClosesTheWindow)
{
    ASSERT_TRUE(QuitSignals::Block());
    Tfmmain& w = RunLongJob();
    QuitSignals quitSignals([&w] { w.CloseWithoutAsking(); });
    ASSERT_TRUE(quitSignals.Active());
    ASSERT_TRUE(WaitUntil([&] { return w.lb_runstate->text() != "STOPPED"; }, 3000));
    // To this thread only, which blocks it: nothing else in the test
    // process sees it.
    raise(SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return !w.isVisible(); }, 5000));
    EXPECT_TRUE(questions_.isEmpty());
    EXPECT_FALSE(w.Engine);
    EXPECT_FALSE(ComPortIsOpen(w.PortHandle));
    EXPECT_EQ(CountRequests(ReadTraffic(logPath_), "t"), 1);
    QuitSignals::Unblock();
}

// A tool change stops the job once the device has finished the lines
// before it: the window says so in the status bar and in a box that leaves
// the window free, whose Resume goes on after it as RESUME does.
TEST_F(JobRunTest, ProgramStopWaitsForResume)
{
    Tfmmain& w = Connected("G21 G90\nG1 X10 F1200\nT2 M6\nG1 X20\nM2\n");
    w.btn_run->click();
    ASSERT_TRUE(WaitUntil([&] { return w.StatusPanelText(0) == "Job:..paused at line 3: M6 T2, change the tool"; }, 5000))
        << w.StatusPanelText(0).toStdString();
    EXPECT_TRUE(w.btn_resume->isEnabled());
    EXPECT_TRUE(w.btn_stop->isEnabled());
    EXPECT_FALSE(w.btn_pause->isEnabled());
    EXPECT_EQ(w.lb_cax->text(), Localized("10,0000"));
    EXPECT_EQ(w.lb_runstate->text(), "STOPPED");
    QTest::qWait(200);
    EXPECT_TRUE(w.btn_resume->isEnabled());
    auto* box = w.findChild<QMessageBox*>(QStringLiteral("ProgramStopBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Job:..paused at line 3: M6 T2, change the tool");
    EXPECT_FALSE(box->isModal());
    const QList<QAbstractButton*> buttons = box->buttons();
    const auto resume = std::find_if(buttons.begin(), buttons.end(),
                                     [](QAbstractButton* b) { return b->text() == QStringLiteral("Resume"); });
    ASSERT_NE(resume, buttons.end());
    (*resume)->click();
    EXPECT_TRUE(WaitUntil([&] { return w.findChild<QMessageBox*>(QStringLiteral("ProgramStopBox")) == nullptr; }, 3000));
    ASSERT_TRUE(WaitUntil([&] { return !JobRunning(w); }, 5000));
    EXPECT_TRUE(w.StatusPanelText(0).startsWith("Job:..done, 5 lines in ")) << w.StatusPanelText(0).toStdString();
    EXPECT_EQ(w.lb_cax->text(), Localized("20,0000"));
    EXPECT_TRUE(messages_.isEmpty());

    std::vector<std::string> lines = Listing(w);
    const auto stopRow = std::find(lines.begin(), lines.end(), "(stop: M6 T2)");
    ASSERT_NE(stopRow, lines.end());
    lines.erase(stopRow);
    const auto jobs = Jobs(w);
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(CheckStreaming(jobs[0], lines), "");
    EXPECT_EQ(CountRequests(jobs[0], "t"), 0);
    EXPECT_EQ(CountRequests(jobs[0], "c"), 0);
}

// A second RUN clears the path and streams the listing again from the top.
// A spindle switched by hand: its start is a program stop, and RESUME after
// a pause asks whether it runs again; No leaves the job paused.
TEST_F(JobRunTest, HandSpindleIsAskedForAfterAPause)
{
    SimOptions options;
    options.TimeScale = 5;
    Tfmmain& w = Connected("M3 S9000\n" + LongJob(), options, "[Machine]\nManualSpindle=1\n");
    w.btn_run->click();
    ASSERT_TRUE(WaitUntil([&] { return w.StatusPanelText(0).startsWith("Job:..paused at line 1: M3 S9000, start the "
                                                                        "spindle clockwise"); },
                          5000))
        << w.StatusPanelText(0).toStdString();
    w.btn_resume->click();
    ASSERT_TRUE(WaitUntil([&] { return w.btn_pause->isEnabled(); }, 3000));
    EXPECT_TRUE(questions_.isEmpty()) << "the stop itself asked for the spindle";
    w.btn_pause->click();
    ASSERT_TRUE(WaitUntil([&] { return w.btn_resume->isEnabled(); }, 3000));
    answerYes_ = false;
    w.btn_resume->click();
    ASSERT_EQ(questions_.size(), 1);
    EXPECT_TRUE(questions_[0].contains("(M3 S9000)")) << questions_[0].toStdString();
    QTest::qWait(200);
    EXPECT_TRUE(w.btn_resume->isEnabled()) << "No went on";
    answerYes_ = true;
    w.btn_resume->click();
    EXPECT_TRUE(WaitUntil([&] { return w.btn_pause->isEnabled(); }, 3000));
    w.btn_stop->click();
    ASSERT_TRUE(WaitUntil([&] { return !JobRunning(w); }, 3000));
}

TEST_F(JobRunTest, SecondJobAfterTheFirst)
{
    Tfmmain& w = Connected(kSquare);
    for (int round = 0; round < 2; ++round) {
        w.btn_run->click();
        EXPECT_EQ(PathPoints(), 0);
        ASSERT_TRUE(WaitUntil([&] { return JobRunning(w); }, 3000));
        ASSERT_TRUE(WaitUntil([&] { return !JobRunning(w); }, 10000));
        EXPECT_EQ(w.lb_cnum->text(), "9");
    }
    const auto lines = Listing(w);
    const auto jobs = Jobs(w);
    ASSERT_EQ(jobs.size(), 2U);
    EXPECT_EQ(CheckStreaming(jobs[1], lines), "");
}

// Mixes absolute and relative moves, an arc and feed changes; lines 6 to 9
// run from where line 5 left the tool, which depends on where the job
// began.
const char kResumable[] = "G21 G90 G17\n"
                          "G0 Z5\n"
                          "G91\n"
                          "G1 X10 F600\n"
                          "G1 Z-6 F300\n"
                          "G1 X10\n"
                          "G90\n"
                          "G2 X30 Y10 I0 J10 F900\n"
                          "G1 Z5\n"
                          "M2\n";

// "Run from this line" asks first, showing the line and where the machine
// goes; No sends nothing, Yes streams the speeds in force, the approach
// from above and the job from the line, and ends where a full run ends:
// the relative moves before the line count from where the full run began.
TEST_F(JobRunTest, RunFromALineAsksThenResumes)
{
    Tfmmain& w = Connected(kResumable);
    w.btn_run->click();
    ASSERT_TRUE(WaitUntil([&] { return JobRunning(w); }, 3000));
    ASSERT_TRUE(WaitUntil([&] { return !JobRunning(w); }, 10000));
    const QStringList fullRunEnd{w.lb_cax->text(), w.lb_cay->text(), w.lb_caz->text()};
    const std::vector<std::string> full = Listing(w);
    std::size_t firstOfLine6 = 0;
    while (firstOfLine6 < full.size() && w.VX7LineTag(firstOfLine6) < 5)
        ++firstOfLine6;

    // A right click on the row selects it and opens the menu.
    const auto runFromLine = [&](int row) {
        const QRect rect = w.lb_gcode->visualRect(w.lb_gcode->model()->index(row, 0));
        Q_EMIT w.lb_gcode->customContextMenuRequested(rect.center());
        EXPECT_TRUE(w.MenuGCode->isVisible());
        EXPECT_EQ(w.SelectedGCodeLine(), row);
        QAction* action = w.MenuGCode->actions().first();
        EXPECT_TRUE(action->isEnabled());
        w.MenuGCode->hide();
        action->trigger();
    };
    answerYes_ = false;
    runFromLine(5);
    ASSERT_EQ(questions_.size(), 1);
    EXPECT_EQ(questions_[0], QStringLiteral("Run the job from line 6?\n\nG1 X10\n\n"
                                            "The machine first moves, in machine coordinates (mm):\n") +
                                 Localized("1. up to X 30,000 Y 10,000 Z 5,000\n"
                                           "2. across to X 10,000 Y 0,000 Z 5,000\n"
                                           "3. down to X 10,000 Y 0,000 Z -1,000"))
        << questions_[0].toStdString();
    QTest::qWait(100);
    EXPECT_FALSE(JobRunning(w));
    EXPECT_EQ(w.RunRequest, 0);

    // The M2 after the last move is nothing to run from.
    runFromLine(9);
    EXPECT_EQ(messages_, QStringList{"Cannot run from line 10: it comes after the job's last motion (line 9)."});
    EXPECT_EQ(questions_.size(), 1);

    answerYes_ = true;
    runFromLine(5);
    ASSERT_EQ(questions_.size(), 2);
    ASSERT_TRUE(WaitUntil([&] { return JobRunning(w); }, 3000));
    ASSERT_TRUE(WaitUntil([&] { return !JobRunning(w); }, 10000));
    EXPECT_EQ((QStringList{w.lb_cax->text(), w.lb_cay->text(), w.lb_caz->text()}), fullRunEnd);
    EXPECT_EQ(w.lb_cnum->text(), "8");
    // Lines 6 to 9 of the 10: the last move is three quarters of the way.
    EXPECT_EQ(w.StatusPanelText(2), Localized("75,00%"));
    EXPECT_EQ(messages_.size(), 1);

    // 0.01 mm a step: F300 is 500 steps/s; the approach reports line 5.
    std::vector<std::string> expected{"s5:500", "s6:250", "s7:2500", "s8:2500",
                                      "s51:N4Z500", "s51:N4X1000Y0", "s51:N4Z-100"};
    expected.insert(expected.end(), full.begin() + static_cast<std::ptrdiff_t>(firstOfLine6), full.end());
    const std::vector<std::string> resumed = Listing(w);
    EXPECT_EQ(resumed, expected);
    const auto jobs = Jobs(w);
    ASSERT_EQ(jobs.size(), 2U) << "the No and the refusal sent nothing";
    EXPECT_EQ(CheckStreaming(jobs[1], resumed), "");

    // While the approach runs the device reports line 5, the one before:
    // the start line stays highlighted, at 0 %.
    IdleHost host;
    TEngineThread approach(host, INVALID_PORT_HANDLE);
    approach.RunMode = 1;
    approach.Acts.CurrentLine = 4;
    w.ShowStatus(approach);
    w.ShowPendingDisplay();
    EXPECT_EQ(w.SelectedGCodeLine(), 5);
    EXPECT_EQ(w.StatusPanelText(2), Localized("0,00%"));
}

// RUN translates from where the last display found the machine. A job whose
// lines came out of that start is translated again at its first fetch when
// the machine stands elsewhere then, before anything is sent; one that does
// not translate from there sends nothing and says why.
TEST_F(JobRunTest, StartDependentJobIsTranslatedAgainAtTheFirstFetch)
{
    WriteSettings("[Settings]\nLengthUnit=0\nUnitsPerStep=" + Localized("0,01").toStdString() + "\n");
    chosenFile_ = WriteFile("job.nc", "G21 G90 G17\nG1 X10 F600\nG2 I-5\n");
    Tfmmain& w = OpenWindow();
    w.btn_fileClick();
    ASSERT_TRUE(w.TranslateJob());
    EXPECT_EQ(Listing(w).back(), "s52:N2X1000Y0I500J0");
    IdleHost host;
    TEngineThread engine(host, INVALID_PORT_HANDLE);
    engine.Acts.PosY = 300;
    engine.LineIndex = 0;
    w.FetchLine(engine);
    const std::vector<std::string> lines = Listing(w);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "s52:N2X0Y300I-500J0");
    EXPECT_EQ(lines.back(), "s52:N2X1000Y300I500J0");
    EXPECT_EQ(engine.LineText, lines.front());
    // Once only: the job's later fetches leave it alone.
    engine.Acts.PosY = 0;
    engine.LineIndex = 0;
    w.FetchLine(engine);
    EXPECT_EQ(Listing(w), lines);

    chosenFile_ = WriteFile("arc.nc", "G21 G90 G17\nG2 X10 I5 F600\n");
    w.btn_fileClick();
    ASSERT_TRUE(w.TranslateJob());
    engine.Acts.PosX = 100;
    engine.Acts.PosY = 0;
    engine.LineIndex = 0;
    w.FetchLine(engine);
    EXPECT_EQ(engine.LineIndex, -1);
    EXPECT_EQ(w.VX7LineCount(), 0u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages_.isEmpty(); }, 2000));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().startsWith(QStringLiteral(
        "ERROR: ERR_BAD_NUMBER (0x20030009) (Line #2): the arc's end lies 1.0000 mm off")))
        << messages_.front().toStdString();
}

// A job that does not depend on where it starts is left as RUN made it.
TEST_F(JobRunTest, JobOfAbsoluteMovesIsNotTranslatedAgain)
{
    WriteSettings("[Settings]\nLengthUnit=0\nUnitsPerStep=" + Localized("0,01").toStdString() + "\n");
    chosenFile_ = WriteFile("job.nc", kSquare);
    Tfmmain& w = OpenWindow();
    w.btn_fileClick();
    ASSERT_TRUE(w.TranslateJob());
    const std::vector<std::string> before = Listing(w);
    IdleHost host;
    TEngineThread engine(host, INVALID_PORT_HANDLE);
    engine.Acts.PosX = 1234;
    engine.LineIndex = 0;
    w.FetchLine(engine);
    EXPECT_EQ(Listing(w), before);
}

qlonglong PlanPoints()
{
    QWidget* window = FindPathWindow();
    return window ? window->property("planPointCount").toLongLong() : -1;
}

// A load shows the job's planned path and facts before RUN; a run draws its
// path over the plan and leaves the plan and the facts alone; the next load
// replaces them.
TEST_F(JobRunTest, PlanShownOnLoadKeptByARunReplacedByALoad)
{
    Tfmmain& w = Connected(kSquare);
    ASSERT_TRUE(WaitUntil([&] { return PlanPoints() > 0; }, 5000));
    const qlonglong plan = PlanPoints();
    // From the origin: up 5, down 6 and the square's 160 mm.
    const QString facts = w.lb_jobfacts->text().replace(QChar::Nbsp, QLatin1Char(' '));
    EXPECT_TRUE(facts.startsWith(Localized("X 0,000 .. 40,000 mm   Y 0,000 .. 40,000 mm   Z -1,000 .. 5,000 mm   "
                                           "Path 177,0 mm   Time 00:00:")))
        << facts.toStdString();

    w.btn_run->click();
    ASSERT_TRUE(WaitUntil([&] { return JobRunning(w); }, 3000));
    ASSERT_TRUE(WaitUntil([&] { return w.StatusPanelText(5).startsWith("Left 00:00:"); }, 5000));
    ASSERT_TRUE(WaitUntil([&] { return !JobRunning(w); }, 10000));
    EXPECT_GT(PathPoints(), 5);
    EXPECT_EQ(PlanPoints(), plan);
    EXPECT_EQ(w.lb_jobfacts->text().replace(QChar::Nbsp, QLatin1Char(' ')), facts);

    chosenFile_ = WriteFile("line.nc", "G21 G90\nG1 X10 F600\n");
    w.btn_fileClick();
    ASSERT_TRUE(WaitUntil([&] { return PlanPoints() > 0 && PlanPoints() != plan; }, 5000));
    // It starts where the square left the machine.
    const QString next = w.lb_jobfacts->text().replace(QChar::Nbsp, QLatin1Char(' '));
    EXPECT_TRUE(next.startsWith(Localized("X 0,000 .. 10,000 mm   Y 0,000 .. 0,000 mm   Z 5,000 .. 5,000 mm")))
        << next.toStdString();
    EXPECT_EQ(w.StatusPanelText(5), "");
}

// The window keeps serving its events while a job streams (the engine's
// calls do not starve the event loop). The bound only catches starvation;
// the worst wait is recorded as a figure.
TEST_F(JobRunTest, WindowServesEventsDuringAJob)
{
    Tfmmain& w = RunLongJob();
    qint64 worst = 0;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer clock;
        clock.start();
        bool served = false;
        QTimer::singleShot(0, &w, [&] { served = true; });
        while (!served)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        worst = std::max(worst, clock.elapsed());
    }
    ::testing::Test::RecordProperty("worst_event_wait_ms", static_cast<int>(worst));
    EXPECT_LT(worst, 2000);
    EXPECT_TRUE(JobRunning(w));
}

// The job's part of one display, made directly with a snapshot: counters
// modulo 2^32, progress, elapsed time, the highlighted line and the path
// point; lines the listing does not have change no highlight.
TEST_F(JobRunTest, JobDisplayOfOneSnapshot)
{
    chosenFile_ = WriteFile("job.nc", std::string(11, '\n').insert(0, "G1 X1"));
    Tfmmain& w = OpenWindow();
    w.btn_fileClick();
    ASSERT_EQ(w.GCodeLineCount(), 11U);
    clearpath(); // also brings the path window up in a fresh process
    IdleHost host;
    TEngineThread engine(host, INVALID_PORT_HANDLE);
    const struct {
        std::int32_t line;
        std::uint32_t buffered;
        int selected;
        const char* numdiff;
        const char* progress;
    } cases[] = {
        {5, 7, 5, "2", "50,00%"},
        {10, 10, 10, "0", "100,00%"},
        {-1, 0, 10, "1", "0,00%"},          // after the FIFO reset
        {99, 1, 10, "4294967198", "0,00%"}, // a line of an earlier, longer job
        {0, 0, 0, "0", "0,00%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        engine.RunMode = 1;
        w.RunRequest = 1;
        engine.Acts.CurrentLine = c.line;
        engine.LastBufferedLine = c.buffered;
        engine.StartTick = TickCount() - 3723004;
        const qlonglong points = PathPoints();
        w.ShowStatus(engine);
        EXPECT_EQ(PathPoints(), points + 1);
        EXPECT_EQ(engine.GCodeLineCount, 11);
        // The widgets follow at the next frame; the count and the point are there at once.
        w.ShowPendingDisplay();
        EXPECT_EQ(w.SelectedGCodeLine(), c.selected);
        EXPECT_EQ(w.lb_numdiff->text(), c.numdiff);
        // Value labels keep a fixed size but grow for a text that needs it.
        EXPECT_GE(w.lb_numdiff->width(), w.lb_numdiff->sizeHint().width());
        EXPECT_EQ(w.lb_cbufnum->text(), QString::number(c.buffered));
        EXPECT_EQ(w.StatusPanelText(2), Localized(c.progress));
        EXPECT_TRUE(w.StatusPanelText(4).startsWith("01:02:0")) << w.StatusPanelText(4).toStdString();
    }
    // Idle: no path point, counters and progress keep their values.
    engine.RunMode = 0;
    w.RunRequest = 0;
    engine.Acts.CurrentLine = 3;
    const qlonglong points = PathPoints();
    w.ShowStatus(engine);
    EXPECT_EQ(PathPoints(), points);
    w.ShowPendingDisplay();
    EXPECT_EQ(w.SelectedGCodeLine(), 0);
    EXPECT_EQ(w.lb_cnum->text(), "3");
}

// STOP pressed while the engine sends the pause's soft stop is newer than
// the request the engine took, so publishing mode 2 must not overwrite it;
// the job's end (mode 0) always resets the request.
TEST_F(JobRunTest, PressDuringThePublishIsNotLost)
{
    Tfmmain& w = OpenWindow();
    IdleHost host;
    TEngineThread engine(host, INVALID_PORT_HANDLE);
    engine.RunMode = 1;
    w.btn_pauseClick();
    w.ShowStatus(engine); // the engine takes 2 ...
    ASSERT_EQ(engine.RunMode, 2);
    w.btn_stopClick(); // ... STOP arrives while it sends the soft stop
    w.UpdateRunControls(engine);
    EXPECT_EQ(w.RunRequest, 0);
    EXPECT_TRUE(w.btn_resume->isEnabled());
    w.ShowStatus(engine);
    EXPECT_EQ(engine.RunMode, 0);

    // Without a newer press the engine's mode is written back.
    engine.RunMode = 3;
    w.UpdateRunControls(engine);
    EXPECT_EQ(w.RunRequest, 3);
    // A pause pressed just as the job ends does not outlive the job.
    w.btn_pauseClick();
    engine.RunMode = 0;
    w.UpdateRunControls(engine);
    EXPECT_EQ(w.RunRequest, 0);
    EXPECT_TRUE(w.btn_run->isEnabled());
}

} // namespace
