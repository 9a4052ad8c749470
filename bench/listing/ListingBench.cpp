// Prints load, preview, translate and scroll times and the peak memory of the main
// window for a generated job: vx7_listing_bench [lines] (default 1000000).
#include "JobGenerator.h"
#include "UnitMain.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Writes a generated job and a settings file into a temporary directory, shows the main window and
// times its stages in the order a user meets them: loading, the preview that finishes while the
// event loop runs, translation, and scrolling both listings. The stages share one window, so each
// builds on the state the one before it left. A message raised through the window's hook, or a
// translation that returns false, turns the exit code to 1.
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, so 204800 becomes 200.0. It is a high-water mark that
    // never falls, so the final figure covers the whole run.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

template <class Work>
double Seconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[])
{
    // The platform has to be chosen before QApplication is constructed, since the constructor
    // loads it. A platform the user has set is kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::uint64_t lines = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;

    QTemporaryDir dir;
    const std::string jobPath = dir.filePath(QStringLiteral("job.nc")).toStdString();
    {
        // The block closes the stream, so the whole job is on disk before the window loads it.
        std::ofstream job(jobPath, std::ios::binary);
        WriteJob(job, lines);
    }
    // Steps of 0.001 mm: the window's default of an inch a step leaves the
    // job's arcs without a radius.
    const std::string settingsPath = dir.filePath(QStringLiteral("vx7settings.ini")).toStdString();
    // The unnamed stream is destroyed at the end of this statement, which flushes the settings
    // before the window is given their path.
    std::ofstream(settingsPath, std::ios::binary) << "[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\n";
    Tfmmain window(settingsPath);
    bool failed = false;
    window.ShowMessage = [&](const QString& text) {
        std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData());
        failed = true;
    };
    window.show();
    // Handles the pending show events first, so the baseline includes a window already on screen.
    QApplication::processEvents();
    const double before = PeakMegabytes();

    const double load = Seconds([&] { window.LoadGCodeFile(QString::fromStdString(jobPath)); });
    // The preview is built beside the event loop, which goes on serving:
    // the longest wait of a posted call is the window's worst freeze.
    double longestWait = 0;
    const double preview = Seconds([&] {
        // Each round posts a zero timer and runs the loop until it fires. If a handler holds the
        // loop for 40 ms, that round's call waits about 40 ms and can raise the maximum.
        while (!window.PreviewShown()) {
            const auto posted = std::chrono::steady_clock::now();
            bool served = false;
            QTimer::singleShot(0, &window, [&] { served = true; });
            while (!served)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            longestWait = std::max(longestWait,
                                   std::chrono::duration<double>(std::chrono::steady_clock::now() - posted).count());
        }
    });
    std::printf("preview:   %.3f s after the listing was filled (target < 1 s); longest wait of a posted call %.3f s\n",
                preview, longestWait);
    std::printf("           %s\n", window.lb_jobfacts->text().toLocal8Bit().constData());
    bool translated = false;
    const double translate = Seconds([&] { translated = window.TranslateJob(); });
    const double scroll = Seconds([&] {
        window.lb_gcode->scrollToBottom();
        // Scrolling only schedules a repaint; serving the events here brings that work into the
        // measured time.
        QApplication::processEvents();
        window.PageControl2->setCurrentIndex(1);
        window.lb_vx7code->scrollToBottom();
        QApplication::processEvents();
    });

    std::printf("job: %llu G-code lines -> %zu device lines\n", static_cast<unsigned long long>(lines),
                window.VX7LineCount());
    std::printf("load:      %.3f s\n", load);
    std::printf("translate: %.3f s\n", translate);
    std::printf("total:     %.3f s   (target < 3 s)\n", load + translate);
    std::printf("scroll both listings to the end: %.3f s\n", scroll);
    std::printf("peak memory: %.1f MB (window alone before loading: %.1f MB; target < 400 MB)\n", PeakMegabytes(),
                before);
    return failed || !translated ? 1 : 0;
}
