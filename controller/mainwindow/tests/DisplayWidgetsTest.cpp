// The live display's cheap widgets: value labels that size themselves
// without measuring every text, and listings that scroll to their current
// row once per frame instead of on every change.
#include "CurrentRowFollower.h"
#include "DisplayPacer.h"
#include "RepaintThrottle.h"
#include "ScreenFrame.h"
#include "ValueLabel.h"
#include "WaitUntil.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Whatever text comes, all of it is shown, and the label never shrinks
// (a shrinking label would move its neighbours on every change).
TEST(ValueLabel, GrowsToEveryTextAndNeverShrinks)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("0,0000"));
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return label->isVisible(); }));

    const char* texts[] = {"1,0000", "-123456,7890", "0,0000", "-99999999999,9999", "1", "00:00:01.234",
                           "100,00%", "4294967295", "-88888888888888,8888", "7"};
    int width = label->width();
    for (const char* text : texts) {
        SetValueText(*label, QString::fromLatin1(text));
        EXPECT_EQ(label->text(), QString::fromLatin1(text));
        EXPECT_GE(label->width(), label->sizeHint().width()) << text;
        EXPECT_GE(label->width(), width) << text;
        width = label->width();
    }
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// During a job the labels change at every frame: only they repaint, not
// the window and group boxes beneath them.
TEST(ValueLabel, ChangeRepaintsTheLabelAlone)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("0,0000"));
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    layout->addWidget(label);
    window.show();
    // Visible at once, but a window the X server has not shown yet paints nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SetValueText(*label, QStringLiteral("1,0000"));
    QCoreApplication::processEvents();

    PaintCounter windowPaints;
    PaintCounter labelPaints;
    window.installEventFilter(&windowPaints);
    label->installEventFilter(&labelPaints);
    for (const char* text : {"2,0000", "-3,5000", "4,0000"}) {
        SetValueText(*label, QString::fromLatin1(text));
        label->repaint();
    }
    EXPECT_EQ(labelPaints.paints, 3);
    EXPECT_EQ(windowPaints.paints, 0);
}

// A change right after a paint is held for the next frame. A display that
// ends once the frame is due lets it go at once, after the display's own
// event, not at the later moment the throttle's timer would pick; a display
// after which the widgets are set leaves the paint to the next one.
TEST(RepaintThrottle, HeldPaintGoesRightAfterADisplay)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("0"));
    layout->addWidget(label);
    auto* throttle = new RepaintThrottle(window);
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return label->isVisible(); }));
    const int frame = ScreenFrameMs(window);
    // A stalled machine may let the timer fire first; such a try proves nothing.
    int checked = 0;
    for (int step = 1; step <= 10 && checked < 3; ++step) {
        // A paint now, then a change inside the same frame: held.
        const int before = throttle->Paints();
        label->setText(QStringLiteral("a%1").arg(step));
        ASSERT_TRUE(WaitUntil([&] { return throttle->Paints() > before; }, 10 * frame)) << step;
        label->setText(QStringLiteral("b%1").arg(step));
        QCoreApplication::processEvents();
        const int held = throttle->Paints();
        QTest::qWait(frame + 2);
        if (throttle->Paints() != held)
            continue;
        // The widgets are set after this display: the paint waits its turn.
        throttle->DisplayDone(true);
        QCoreApplication::processEvents();
        if (throttle->Paints() != held)
            continue;
        ++checked;
        throttle->DisplayDone();
        EXPECT_EQ(throttle->Paints(), held) << "not inside the display";
        QCoreApplication::processEvents();
        EXPECT_EQ(throttle->Paints(), held + 1);
    }
    EXPECT_GT(checked, 0);
}

// The engine's displays come far faster than frames: the widgets are set
// at most once per frame, never inside a display, and the last display
// always reaches them, also when no further one comes.
TEST(DisplayPacer, ShowsOncePerFrameAndAlwaysTheLast)
{
    QWidget window;
    int shows = 0;
    int stored = 0;
    int shown = -1;
    auto* pacer = new DisplayPacer(window, [&] {
        ++shows;
        shown = stored;
    });
    QElapsedTimer elapsed;
    elapsed.start();
    for (stored = 1; stored <= 2000; ++stored) {
        const int before = shows;
        pacer->Request();
        EXPECT_EQ(shows, before) << "inside the display";
        QCoreApplication::processEvents();
    }
    --stored;
    EXPECT_LE(shows, elapsed.elapsed() / ScreenFrameMs(window) + 2);
    EXPECT_TRUE(WaitUntil([&] { return shown == stored; }));
    const int settled = shows;
    QTest::qWait(3 * ScreenFrameMs(window));
    EXPECT_EQ(shows, settled) << "nothing new, nothing shown";
}

class CurrentRowFollowerTest : public ::testing::Test {
protected:
    CurrentRowFollowerTest()
    {
        QStringList rows;
        for (int i = 0; i < 5000; ++i)
            rows << QString::number(i);
        model_.setStringList(rows);
        view_.setModel(&model_);
        view_.setUniformItemSizes(true);
        new CurrentRowFollower(view_);
        view_.resize(200, 150);
        view_.show();
    }
    bool CurrentRowInView() const
    {
        return view_.viewport()->rect().contains(view_.visualRect(view_.currentIndex()));
    }

    QStringListModel model_;
    QListView view_;
};

TEST_F(CurrentRowFollowerTest, BringsTheCurrentRowIntoView)
{
    ASSERT_TRUE(WaitUntil([&] { return view_.isVisible(); }));
    for (const int row : {4000, 17, 4999, 0, 2500}) {
        view_.setCurrentIndex(model_.index(row));
        EXPECT_TRUE(WaitUntil([&] { return CurrentRowInView(); })) << row;
    }
}

// A job moves the current row after every exchange; the view scrolls at
// most once per screen frame and ends on the last row.
TEST_F(CurrentRowFollowerTest, ScrollsAtMostOncePerFrame)
{
    ASSERT_TRUE(WaitUntil([&] { return view_.isVisible(); }));
    int scrolls = 0;
    QObject::connect(view_.verticalScrollBar(), &QScrollBar::valueChanged, [&] { ++scrolls; });
    QElapsedTimer elapsed;
    elapsed.start();
    for (int row = 0; row < 2000; ++row) {
        view_.setCurrentIndex(model_.index(row));
        QCoreApplication::processEvents();
    }
    const qint64 frames = elapsed.elapsed() / ScreenFrameMs(view_);
    EXPECT_LE(scrolls, frames + 2);
    EXPECT_TRUE(WaitUntil([&] { return CurrentRowInView(); }));
    EXPECT_EQ(view_.currentIndex().row(), 1999);
}

// A row moving on one at a time, as a slow job moves it: the view turns a
// page when the row leaves it, and in between does not scroll at all.
TEST_F(CurrentRowFollowerTest, TurnsAPageWhenTheRowLeavesTheView)
{
    ASSERT_TRUE(WaitUntil([&] { return view_.isVisible(); }));
    int scrolls = 0;
    QObject::connect(view_.verticalScrollBar(), &QScrollBar::valueChanged, [&] { ++scrolls; });
    const int pageRows = view_.viewport()->height() / view_.sizeHintForRow(0);
    ASSERT_GE(pageRows, 3);
    const int rows = 6 * pageRows;
    for (int row = 0; row < rows; ++row) {
        view_.setCurrentIndex(model_.index(row));
        ASSERT_TRUE(WaitUntil([&] { return CurrentRowInView(); })) << row;
    }
    EXPECT_LE(scrolls, rows / (pageRows - 1) + 1);
    EXPECT_GE(scrolls, 5);
}

} // namespace
