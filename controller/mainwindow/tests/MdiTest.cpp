// MDI against the simulated device: a typed line runs from where the
// machine stands with the job's offsets, a refused one sends nothing, a
// line of more device lines than the FIFO holds goes out in turns, and the
// lines typed come back with Up.
#include "CncTestSupport.h"

#include "SimTraffic.h"
#include "Vx7Simulator.h"
#include "WaitUntil.h"
#include "uVX7Converter.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

class MdiTest : public CncWindowTest {
protected:
    void TearDown() override
    {
        CloseWindow();
        simulator_.Stop();
    }
    Tfmmain& Connected(const std::string& more = {})
    {
        SimOptions options;
        options.TimeScale = 20;
        options.LogPath = dir_.filePath(QStringLiteral("device.log")).toStdString();
        const std::string path = simulator_.Start(options);
        WriteSettings("[Ports]\nCOM7=" + path + "\n[Settings]\nLengthUnit=0\nUnitsPerStep=" +
                      Localized("0,001").toStdString() + "\n" + more);
        Tfmmain& w = OpenWindow();
        w.ed_comnr->setText(QStringLiteral("7"));
        w.BtnComportClick();
        EXPECT_TRUE(w.Engine);
        return w;
    }
    static void Type(Tfmmain& w, const char* line)
    {
        w.ed_mdi->setText(QString::fromLatin1(line));
        QTest::keyClick(w.ed_mdi, Qt::Key_Return);
    }
    static bool Done(const Tfmmain& w) { return !w.MdiRunning() && w.StatusPanelText(0) == "MDI:..done"; }
    std::int64_t Physical(int axis) const { return simulator_.PhysicalPosition()[static_cast<std::size_t>(axis)]; }

    Vx7Simulator simulator_;
};

TEST_F(MdiTest, TypedLineRunsWithTheOffsets)
{
    Tfmmain& w = Connected("[Fixtures]\nActive=1\nG55=2000;0;0\n");
    Type(w, "G21 G90 G0 X1 Y2");
    ASSERT_TRUE(WaitUntil([&] { return Done(w); }, 5000)) << w.StatusPanelText(0).toStdString();
    EXPECT_EQ(Physical(0), 3000);
    EXPECT_EQ(Physical(1), 2000);
    EXPECT_EQ(w.ed_mdi->text(), "");
    // Relative and arcs go on from where it stands; G10 is taken over once run.
    Type(w, "G91 G1 X-1 F600");
    ASSERT_TRUE(WaitUntil([&] { return Done(w) && Physical(0) == 2000; }, 5000));
    Type(w, "G90 G10 L20 P2 X0.5");
    ASSERT_TRUE(WaitUntil([&] { return Done(w) && w.Converter->Param.Coordinates.Fixture[1][0] == 1500; }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return ReadSettings().find("G55=1500;0;0") != std::string::npos; }, 2000));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
}

TEST_F(MdiTest, RefusedLineSendsNothing)
{
    Tfmmain& w = Connected("[Machine]\nX.Travel=1\nX.TravelMin=0\nX.TravelMax=5\n");
    Type(w, "G1 X1 A5");
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().startsWith("MDI:..ERR_GCODE_NOT_SUPPORTED")) << messages_.front().toStdString();
    EXPECT_EQ(w.ed_mdi->text(), "G1 X1 A5");
    w.HomeX1Click(0);
    Type(w, "G21 G90 G0 X6");
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_EQ(messages_.back(), "MDI:..X 6.000 is above the travel 5.000 at line 1");
    QTest::qWait(100);
    for (const SimExchange& exchange : ReadTraffic(dir_.filePath(QStringLiteral("device.log")).toStdString()))
        EXPECT_NE(exchange.request.rfind("s51", 0), 0u) << exchange.request;
    EXPECT_EQ(Physical(0), 0);
}

// A helix of a few hundred straight moves, more than the FIFO's 64.
TEST_F(MdiTest, LongLineGoesOutInTurns)
{
    Tfmmain& w = Connected();
    Type(w, "G21 G17 G90 G2 X0 Y0 Z-3 I5 J0 F3000");
    ASSERT_TRUE(WaitUntil([&] { return Done(w); }, 20000)) << w.StatusPanelText(0).toStdString();
    EXPECT_EQ(Physical(0), 0);
    EXPECT_EQ(Physical(1), 0);
    EXPECT_EQ(Physical(2), -3000);
}

TEST_F(MdiTest, UpAndDownRecallTheLinesTyped)
{
    Tfmmain& w = Connected();
    for (const char* line : {"G21 G90 G0 X1", "G0 X2", "G0 X1"}) {
        Type(w, line);
        ASSERT_TRUE(WaitUntil([&] { return Done(w); }, 5000));
    }
    QTest::keyClick(w.ed_mdi, Qt::Key_Up);
    EXPECT_EQ(w.ed_mdi->text(), "G0 X1");
    QTest::keyClick(w.ed_mdi, Qt::Key_Up);
    EXPECT_EQ(w.ed_mdi->text(), "G0 X2");
    QTest::keyClick(w.ed_mdi, Qt::Key_Up);
    QTest::keyClick(w.ed_mdi, Qt::Key_Up);
    EXPECT_EQ(w.ed_mdi->text(), "G21 G90 G0 X1");
    QTest::keyClick(w.ed_mdi, Qt::Key_Down);
    EXPECT_EQ(w.ed_mdi->text(), "G0 X2");
    // Shown, and kept across a restart, newest first, each once.
    ASSERT_EQ(w.lb_mdihistory->count(), 3);
    EXPECT_EQ(w.lb_mdihistory->item(2)->text(), "G21 G90 G0 X1");
    EXPECT_NE(ReadSettings().find("[MDI]\nLine1=G0 X1\nLine2=G0 X2\nLine3=G21 G90 G0 X1\n"), std::string::npos)
        << ReadSettings();
}

} // namespace
