// Prints load, translate and scroll times and the peak memory of the main
// window for a generated job: vx7_listing_bench [lines] (default 1000000).
#include "JobGenerator.h"
#include "UnitMain.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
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
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::uint64_t lines = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;

    QTemporaryDir dir;
    const std::string jobPath = dir.filePath(QStringLiteral("job.nc")).toStdString();
    {
        std::ofstream job(jobPath, std::ios::binary);
        WriteJob(job, lines);
    }
    Tfmmain window(dir.filePath(QStringLiteral("vx7settings.ini")).toStdString());
    bool failed = false;
    window.ShowMessage = [&](const QString& text) {
        std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData());
        failed = true;
    };
    window.show();
    QApplication::processEvents();
    const double before = PeakMegabytes();

    const double load = Seconds([&] { window.LoadGCodeFile(QString::fromStdString(jobPath)); });
    bool translated = false;
    const double translate = Seconds([&] { translated = window.TranslateJob(); });
    const double scroll = Seconds([&] {
        window.lb_gcode->scrollToBottom();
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
