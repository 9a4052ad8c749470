// The job state file in the window: a job stopped in the middle is
// offered when the window starts again, and once connected it goes on
// from its line and ends where the whole job ends; a job that cannot be
// resumed is told why.
#include "CncTestSupport.h"

#include "JobState.h"
#include "Vx7Simulator.h"
#include "WaitUntil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>

namespace {

// Relative moves and arcs: a resume from the wrong origin or line ends
// elsewhere.
std::string RelativeJob()
{
    std::string job = "G21 G90\nG0 Z2\nG1 F600\nG91\n";
    for (int i = 0; i < 16; ++i)
        job += i % 2 == 0 ? "G1 X5 Y2 Z-0.1\n" : "G2 X4 Y0 I2 J0\n";
    return job + "G90 G0 Z3\nM2\n";
}

class WindowResumeTest : public CncWindowTest {
protected:
    // A new simulated device and a window connected to it with the job
    // loaded.
    Tfmmain& Connected(double timeScale)
    {
        SimOptions options;
        options.TimeScale = timeScale;
        simulator_.Stop();
        const std::string path = simulator_.Start(options);
        WriteSettings("[Ports]\nCOM7=" + path + "\n[Settings]\nLengthUnit=0\nUnitsPerStep=" +
                      Localized("0,01").toStdString() + "\n");
        chosenFile_ = WriteFile("job.nc", RelativeJob());
        Tfmmain& w = OpenWindow();
        w.btn_fileClick();
        Connect(w);
        return w;
    }
    static void Connect(Tfmmain& w)
    {
        w.ed_comnr->setText(QStringLiteral("7"));
        w.BtnComportClick();
        ASSERT_TRUE(w.Engine);
    }
    static bool Running(const Tfmmain& w) { return !w.btn_run->isEnabled(); }
    static QStringList Position(const Tfmmain& w) { return {w.lb_cax->text(), w.lb_cay->text(), w.lb_caz->text()}; }
    JobStateRead State() const { return ReadJobState(JobStatePath(SettingsPath())); }
    void TearDown() override
    {
        CloseWindow();
        simulator_.Stop();
    }

    Vx7Simulator simulator_;
};

TEST_F(WindowResumeTest, AStoppedJobIsOfferedAtStartAndEndsWhereTheWholeJobEnds)
{
    Tfmmain& whole = Connected(200);
    whole.btn_run->click();
    ASSERT_TRUE(WaitUntil([&] { return Running(whole); }, 3000));
    ASSERT_TRUE(WaitUntil([&] { return !Running(whole); }, 10000));
    const QStringList wholeEnd = Position(whole);
    EXPECT_EQ(State().State.Phase, JobPhase::Finished);

    Tfmmain& cut = Connected(3);
    cut.btn_run->click();
    ASSERT_TRUE(WaitUntil([&] { return Running(cut) && cut.lb_cnum->text().toInt() >= 7; }, 10000));
    cut.btn_stop->click();
    ASSERT_TRUE(WaitUntil([&] { return !Running(cut); }, 5000));
    const JobStateRead stopped = State();
    ASSERT_EQ(stopped.Outcome, JobStateRead::Kind::Read) << stopped.Error;
    EXPECT_EQ(stopped.State.Phase, JobPhase::Stopped);
    const int line = stopped.State.ConfirmedLine + 1;
    ASSERT_GE(line, 8);
    const std::string stoppedText = JobStateText(stopped.State);

    // The window starts again, on the device as the STOP left it.
    Tfmmain& w = OpenWindow();
    messages_.clear();
    questions_.clear();
    w.OfferJobResume();
    ASSERT_EQ(questions_.size(), 1);
    EXPECT_TRUE(questions_[0].startsWith("The last job did not finish.")) << questions_[0].toStdString();
    EXPECT_TRUE(questions_[0].contains(QStringLiteral("It stopped at line %1").arg(line))) << questions_[0].toStdString();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], QStringLiteral("The job is loaded at line %1. Connect to the device, then press "
                                           "\"Resume job\".")
                                .arg(line));
    EXPECT_EQ(w.GCodeLineCount(), 22u);
    EXPECT_EQ(w.SelectedGCodeLine(), line - 1);

    Connect(w);
    w.btn_resumejob->click();
    ASSERT_EQ(questions_.size(), 3) << questions_.join("\n---\n").toStdString();
    EXPECT_TRUE(questions_[2].startsWith(QStringLiteral("Run the job from line %1?").arg(line))) << questions_[2].toStdString();
    ASSERT_TRUE(WaitUntil([&] { return Running(w); }, 3000));
    ASSERT_TRUE(WaitUntil([&] { return !Running(w); }, 20000));
    EXPECT_EQ(Position(w), wholeEnd);
    EXPECT_EQ(State().State.Phase, JobPhase::Finished);
    EXPECT_EQ(messages_.size(), 1) << messages_.join("\n").toStdString();

    // A finished job is not offered; asked for, it is told.
    questions_.clear();
    messages_.clear();
    w.OfferJobResume();
    EXPECT_TRUE(questions_.isEmpty());
    EXPECT_TRUE(messages_.isEmpty());
    w.btn_resumejob->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("finished: there is nothing to resume")) << messages_[0].toStdString();

    // A changed job file and a damaged state are told at start.
    const std::string statePath = JobStatePath(SettingsPath());
    const struct {
        const char* Name;
        std::string State;
        std::string Job;
        const char* Told;
    } cases[] = {
        {"the job file changed", stoppedText, RelativeJob() + "(edited)\n", "has changed since the job ran"},
        {"the state is damaged", stoppedText.substr(0, stoppedText.size() / 2), RelativeJob(), "is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ofstream(statePath, std::ios::binary) << c.State;
        WriteFile("job.nc", c.Job);
        messages_.clear();
        questions_.clear();
        OpenWindow().OfferJobResume();
        EXPECT_TRUE(questions_.isEmpty());
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_TRUE(messages_[0].contains(c.Told)) << messages_[0].toStdString();
    }
}

} // namespace
