// The fault table (FaultCases.h) run through the real window: every fault
// ends the job in time, the run buttons return to mode 0, no job starts
// again by itself, the window keeps serving its events, and neither the
// settings file nor the listings change.
#include "CncTestSupport.h"

#include "FaultDevice.h"
#include "LocaleNumbers.h"
#include "ScratchDir.h"
#include "SimTraffic.h"
#include "WaitUntil.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Far beyond any correct end (a few read timeouts): it only catches hangs.
constexpr int HangDeadlineMs = 20 * static_cast<int>(FaultReadTimeoutMs) + 10000;

QStringList Rows(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.data(model.index(row, 0)).toString();
    return rows;
}

std::vector<std::string> Texts(const QStringList& rows)
{
    std::vector<std::string> texts;
    for (const QString& row : rows)
        texts.push_back(row.toStdString());
    return texts;
}

bool JobRunning(const Tfmmain& w)
{
    return !w.btn_run->isEnabled();
}

// A timer posted now fires within a bound far above a frame but far below
// a read timeout's multiples: the event loop is not starved or blocked.
bool ServesATimer(Tfmmain& w)
{
    bool served = false;
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, &w, [&] { served = true; });
    return WaitUntil([&] { return served; }, 5000) && clock.elapsed() < 2000;
}

class FaultInjectionTest : public CncWindowTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // The window on the case's device with the job loaded, connected and
    // RUN pressed; listings and settings as they were at RUN.
    Tfmmain& ConnectAndRun()
    {
        device_ = std::make_unique<FaultDevice>(GetParam(), dir_.path().toStdString());
        EXPECT_FALSE(device_->Path().empty());
        WriteSettings("[Ports]\nCOM7=" + device_->Path() + "\n" + FaultSettings(DecimalSeparator().toLatin1()));
        chosenFile_ = WriteFile("job.nc", FaultJob());
        Tfmmain& w = OpenWindow();
        w.ConnectTimeoutMs = FaultReadTimeoutMs;
        w.ed_comnr->setText(QStringLiteral("7"));
        w.btn_fileClick();
        // As loading left it (the file joins the recent ones).
        settings_ = ReadBytes(SettingsPath());
        gcode_ = Rows(*w.lb_gcode->model());
        // Connection and RUN without serving events in between: the
        // engine's first status read waits for its display, which then
        // hands over RUN, so the job starts after exactly one status read
        // (FaultCases.h counts on it).
        w.BtnComportClick();
        EXPECT_TRUE(w.Engine);
        w.btn_run->click();
        listing_ = Rows(*w.lb_vx7code->model());
        EXPECT_EQ(static_cast<std::size_t>(listing_.size()), FaultJobDeviceLines);
        return w;
    }
    static void ExpectRunButtonsInModeZero(const Tfmmain& w)
    {
        EXPECT_TRUE(w.btn_run->isEnabled());
        EXPECT_FALSE(w.btn_stop->isEnabled());
        EXPECT_FALSE(w.btn_pause->isEnabled());
        EXPECT_FALSE(w.btn_resume->isEnabled());
        EXPECT_TRUE(w.btn_file->isEnabled());
        EXPECT_EQ(w.RunRequest, 0);
    }
    static void ExpectEnding(const Tfmmain& w, FaultEnding ending)
    {
        const QString lastMove = QString::number(FaultJobLastMove);
        // The device's error bit may come on the last move; any other end
        // comes before the device reached it.
        if (ending != FaultEnding::DeviceError) {
            EXPECT_EQ(w.lb_cnum->text() == lastMove, ending == FaultEnding::RunsToItsEnd)
                << w.lb_cnum->text().toStdString();
        }
        EXPECT_EQ(w.cb_error->isChecked(), ending == FaultEnding::DeviceError);
    }
    // A while after the job: the engine polls on, or repeated faults that
    // struck its idle reads ended it and the window closed the port.
    static void ExpectConnection(Tfmmain& w, bool staysConnected)
    {
        if (staysConnected) {
            QTest::qWait(3 * static_cast<int>(FaultReadTimeoutMs));
            EXPECT_TRUE(w.Engine);
            EXPECT_EQ(w.BtnComport->text(), "COM7");
        } else {
            EXPECT_TRUE(WaitUntil([&] { return !w.Engine; }, HangDeadlineMs));
            EXPECT_EQ(w.BtnComport->text(), "COM?");
            QTest::qWait(static_cast<int>(FaultReadTimeoutMs));
        }
        ExpectRunButtonsInModeZero(w);
    }
    // The job's end said why: in the status bar while the window stays
    // connected (closing the port logs its own line after it), and for a
    // fault in one message box, since the user may be away.
    void ExpectEndReason(const Tfmmain& w, const FaultCase& c) const
    {
        const QString reason = QString::fromLatin1(c.EndReason);
        if (c.StaysConnected) {
            EXPECT_TRUE(w.StatusPanelText(0).startsWith(reason)) << w.StatusPanelText(0).toStdString();
        }
        if (c.Ending == FaultEnding::RunsToItsEnd) {
            EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
            return;
        }
        ASSERT_EQ(messages_.size(), 1) << messages_.join('|').toStdString();
        EXPECT_TRUE(messages_.front().startsWith(reason)) << messages_.front().toStdString();
    }
    void ExpectListingsAndSettingsUnchanged(const Tfmmain& w) const
    {
        EXPECT_EQ(Rows(*w.lb_gcode->model()), gcode_);
        EXPECT_EQ(Rows(*w.lb_vx7code->model()), listing_);
        EXPECT_EQ(ReadBytes(SettingsPath()), settings_);
    }
    void TearDown() override
    {
        CloseWindow();
        device_.reset();
    }

    std::unique_ptr<FaultDevice> device_;
    std::string settings_;
    QStringList gcode_;
    QStringList listing_;
};

TEST_P(FaultInjectionTest, JobEndsAndTheWindowStaysSound)
{
    const FaultCase& c = GetParam();
    QElapsedTimer clock;
    clock.start();
    Tfmmain& w = ConnectAndRun();
    EXPECT_TRUE(ServesATimer(w)) << "while the job runs";
    // The engine publishes the job's mode before the job's FIFO reset goes
    // out, so from then on the buttons show the job or already its end (a
    // fault may end it between two looks).
    ASSERT_TRUE(WaitUntil([&] { return SplitAtFifoResets(device_->Traffic()).size() >= 2; }, 5000))
        << "the job did not start";
    if (c.KillAfterLines > 0) {
        ASSERT_TRUE(WaitUntil([&] { return device_->AcceptedJobLines() >= c.KillAfterLines; }, 5000));
        device_->Kill();
    }

    ASSERT_TRUE(WaitUntil([&] { return !JobRunning(w); }, HangDeadlineMs)) << "the job hangs";
    RecordProperty("connect_to_end_ms", static_cast<int>(clock.elapsed()));
    QElapsedTimer sinceTheEnd;
    sinceTheEnd.start();
    const std::size_t requestsAtTheEnd = device_->Traffic().size();
    ExpectRunButtonsInModeZero(w);
    ExpectEnding(w, c.Ending);
    EXPECT_TRUE(ServesATimer(w)) << "after the job";
    ExpectConnection(w, c.StaysConnected);
    EXPECT_TRUE(ServesATimer(w)) << "after the connection's end";
    ExpectEndReason(w, c);
    ExpectListingsAndSettingsUnchanged(w);

    // After the job's end only status reads (and the end's soft stop, which
    // a late-answering device may log late) reached the device.
    const std::vector<SimExchange> traffic = device_->Traffic();
    for (std::size_t i = requestsAtTheEnd; i < traffic.size(); ++i) {
        EXPECT_TRUE(traffic[i].request == "g10" || traffic[i].request == "t")
            << "after the job's end: " << traffic[i].request;
    }
    EXPECT_EQ(CheckFaultJobTraffic(traffic, Texts(listing_), c.Ending), "");

    // Once the job's dwell would be over, the device still stands on the
    // line it reported at the job's end: it ran nothing it still held.
    if (DeviceSurvives(c)) {
        const auto atTheEnd = LastReportedLine(traffic, requestsAtTheEnd);
        ASSERT_TRUE(atTheEnd);
        CloseWindow();
        QTest::qWait(std::max(0, FaultDwellMs + 300 - static_cast<int>(sinceTheEnd.elapsed())));
        EXPECT_EQ(device_->LineNow(), atTheEnd) << "the device ran on after the job's end";
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultInjectionTest, ::testing::ValuesIn(FaultTable()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.Name); });

} // namespace
