// Ways to the job file besides "Load File": dropped on the window, picked
// from the last eight (section Recent of the settings file), and loaded
// again when it changes on disk while no job runs.
#include "UnitMain.h"

#include "LocalTexts.h"
#include "SettingsFile.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr const char* RecentSection = "Recent";
constexpr int RecentCount = 8;
// Editors write a file in several steps: one look after they are done.
constexpr int SettleMs = 200;

constexpr const char* RecentKey = "File";

// The one local file a drag carries, or empty.
QString DroppedFile(const QMimeData* mime)
{
    if (mime == nullptr || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile())
        return {};
    return mime->urls().front().toLocalFile();
}

} // namespace

void Tfmmain::InstallJobFiles()
{
    setAcceptDrops(true);
    recentMenu_ = new QMenu(this);
    btn_recent->setMenu(recentMenu_);
    connect(recentMenu_, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
    fileWatcher_ = new QFileSystemWatcher(this);
    reloadTimer_ = new QTimer(this);
    reloadTimer_->setSingleShot(true);
    reloadTimer_->setInterval(SettleMs);
    connect(fileWatcher_, &QFileSystemWatcher::fileChanged, this, [this] { reloadTimer_->start(); });
    connect(reloadTimer_, &QTimer::timeout, this, [this] { JobFileChanged(); });
}

QStringList Tfmmain::RecentFiles() const
{
    SettingsFile file(settingsPath_);
    file.Load();
    return LocalTexts(file.GetList(RecentSection, RecentKey, RecentCount));
}

void Tfmmain::SaveRecentFiles(const QStringList& files)
{
    SettingsFile file(settingsPath_);
    if (!file.Load())
        return;
    file.SetList(RecentSection, RecentKey, RecentCount, LocalTexts(files));
    file.Save();
}

// The file first, once, at most eight.
void Tfmmain::RememberJobFile(const QString& path)
{
    QStringList files = RecentFiles();
    const QString full = QFileInfo(path).absoluteFilePath();
    files.removeAll(full);
    files.prepend(full);
    while (files.size() > RecentCount)
        files.removeLast();
    SaveRecentFiles(files);
}

void Tfmmain::FillRecentMenu()
{
    recentMenu_->clear();
    const QStringList files = RecentFiles();
    if (files.isEmpty())
        recentMenu_->addAction(QStringLiteral("(none yet)"))->setEnabled(false);
    for (const QString& path : files)
        connect(recentMenu_->addAction(path), &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
}

void Tfmmain::OpenRecentFile(const QString& path)
{
    if (JobRunning())
        return;
    if (!QFileInfo::exists(path)) {
        ShowMessage(QStringLiteral("%1 is no longer there; it leaves the list.").arg(path));
        QStringList files = RecentFiles();
        files.removeAll(path);
        SaveRecentFiles(files);
        return;
    }
    LoadGCodeFile(path);
}

void Tfmmain::WatchJobFile(const QString& path)
{
    if (!fileWatcher_->files().isEmpty())
        fileWatcher_->removePaths(fileWatcher_->files());
    loadedFile_ = path;
    if (!path.isEmpty())
        fileWatcher_->addPath(path);
}

void Tfmmain::JobFileChanged()
{
    // A file saved by renaming a new one over it is watched no more.
    if (QFileInfo::exists(loadedFile_) && !fileWatcher_->files().contains(loadedFile_))
        fileWatcher_->addPath(loadedFile_);
    if (loadedFile_.isEmpty())
        return;
    if (JobRunning()) {
        SetStatusText(QStringLiteral("%1 changed on disk; the running job goes on as it was loaded").arg(loadedFile_));
        return;
    }
    if (!QFileInfo::exists(loadedFile_)) {
        SetStatusText(QStringLiteral("%1 is gone from the disk").arg(loadedFile_));
        return;
    }
    if (AskYesNo(QStringLiteral("%1 changed on disk. Load it again?").arg(loadedFile_)))
        LoadGCodeFile(loadedFile_);
}

void Tfmmain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!JobRunning() && btn_file->isEnabled() && !DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Tfmmain::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty() || JobRunning() || !btn_file->isEnabled())
        return;
    event->acceptProposedAction();
    LoadGCodeFile(path);
}
