// The job file's other ways in: dropped on the window, picked from the
// recent ones, and loaded again when it changes on disk while no job runs.
#include "CncTestSupport.h"

#include "LineListModel.h"

#include <QApplication>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <fstream>

namespace {

class JobFilesTest : public CncWindowTest {
protected:
    static QStringList Listing(const Tfmmain& w)
    {
        QStringList rows;
        const QAbstractItemModel& model = *w.lb_gcode->model();
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.index(row, 0).data().toString();
        return rows;
    }
    // A drop of these URLs; true when the window took it.
    static bool Drop(Tfmmain& w, const QList<QUrl>& urls)
    {
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        return drop.isAccepted();
    }
};

TEST_F(JobFilesTest, DroppedFileLoads)
{
    WriteSettings("[Settings]\nLengthUnit=0\n");
    Tfmmain& w = OpenWindow();
    const QString path = WriteFile("dropped.nc", "G21 G90\nG0 X1\n");
    EXPECT_FALSE(Drop(w, {QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
    EXPECT_FALSE(Drop(w, {QUrl(QStringLiteral("http://example.org/job.nc"))}));
    EXPECT_TRUE(Listing(w).isEmpty());
    EXPECT_TRUE(Drop(w, {QUrl::fromLocalFile(path)}));
    EXPECT_EQ(Listing(w), (QStringList{"G21 G90", "G0 X1"}));
    EXPECT_EQ(w.RecentFiles(), QStringList{path});
}

TEST_F(JobFilesTest, RecentFilesKeepTheLastEight)
{
    WriteSettings("[Settings]\nLengthUnit=0\n");
    Tfmmain& w = OpenWindow();
    QStringList loaded;
    for (int n = 1; n <= 10; ++n) {
        chosenFile_ = WriteFile(("job" + std::to_string(n) + ".nc").c_str(), "G0 X" + std::to_string(n) + "\n");
        w.btn_fileClick();
        loaded.prepend(chosenFile_);
    }
    // Loading one again brings it to the front, once.
    w.OpenRecentFile(loaded[4]);
    EXPECT_EQ(Listing(w), QStringList{"G0 X6"});
    const QStringList expected = {loaded[4], loaded[0], loaded[1], loaded[2], loaded[3], loaded[5], loaded[6], loaded[7]};
    EXPECT_EQ(w.RecentFiles(), expected);
    // Kept across a restart.
    EXPECT_EQ(OpenWindow().RecentFiles(), expected);
    // One that is gone says so and leaves the list.
    QFile::remove(loaded[0]);
    window_->OpenRecentFile(loaded[0]);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().endsWith("is no longer there; it leaves the list.")) << messages_.front().toStdString();
    EXPECT_FALSE(window_->RecentFiles().contains(loaded[0]));
}

TEST_F(JobFilesTest, ChangedFileIsOfferedAgain)
{
    WriteSettings("[Settings]\nLengthUnit=0\n");
    chosenFile_ = WriteFile("job.nc", "G0 X1\n");
    Tfmmain& w = OpenWindow();
    w.btn_fileClick();
    answerYes_ = false;
    std::ofstream(chosenFile_.toStdString(), std::ios::binary) << "G0 X2\n";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !questions_.isEmpty(); }, 5000));
    EXPECT_TRUE(questions_.front().endsWith("changed on disk. Load it again?")) << questions_.front().toStdString();
    EXPECT_EQ(Listing(w), QStringList{"G0 X1"});
    answerYes_ = true;
    std::ofstream(chosenFile_.toStdString(), std::ios::binary) << "G0 X3\n";
    ASSERT_TRUE(QTest::qWaitFor([&] { return questions_.size() == 2; }, 5000));
    EXPECT_EQ(Listing(w), QStringList{"G0 X3"});
}

} // namespace
