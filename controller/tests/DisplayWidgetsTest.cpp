// The live display's cheap widgets: value labels that size themselves
// without measuring every text, and listings that scroll to their current
// row once per frame instead of on every change.
#include "CurrentRowFollower.h"
#include "ScreenFrame.h"
#include "ValueLabel.h"
#include "WaitUntil.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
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

} // namespace
