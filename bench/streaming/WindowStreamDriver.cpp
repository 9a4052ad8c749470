// Streams one job through the real controller window: loads the file,
// connects to COM1 (mapped to the simulator by the settings file), presses
// RUN and waits for the run buttons to return to mode 0. Prints the time,
// the path viewer's points and its own memory once the listings are built
// and at the end; --show-path shows the path viewer during the job.
#include "ChildProcess.h"
#include "PathWindowProbe.h"
#include "UnitMain.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Serves events (the engine's calls among them) until done() or timeout.
// Sleeps between events, as a real event loop does: a polling loop would
// take a core from the engine and the simulator.
template <class Done>
bool WaitFor(QApplication& app, Done done, qint64 timeoutMs)
{
    QTimer tick;
    tick.start(20);
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        app.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

qlonglong PathPoints()
{
    QWidget* window = FindPathWindow();
    return window ? window->property("pointCount").toLongLong() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool showPath = argc == 5 && std::strcmp(argv[4], "--show-path") == 0;
    if (argc != 4 && !showPath) {
        std::fprintf(stderr, "usage: vx7_window_stream SETTINGS JOB BAUD [--show-path]\n");
        return 2;
    }
    QApplication app(argc, argv);
    Tfmmain window(argv[1]);
    window.ShowMessage = [](const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); };
    window.show();
    if (!window.LoadGCodeFile(QString::fromLocal8Bit(argv[2])))
        return 1;
    window.ed_comnr->setText(QStringLiteral("1"));
    window.cb_baud->setCurrentText(QString::fromLatin1(argv[3]));
    window.BtnComport->click();
    if (!WaitFor(app, [&] { return window.btn_run->isEnabled() && window.BtnComport->text() == "COM1"; }, 5000)) {
        std::fprintf(stderr, "not connected\n");
        return 1;
    }
    if (showPath) {
        window.btn_showpath->click();
        if (!WaitForPathWindow())
            std::fprintf(stderr, "the path window did not show\n");
    }
    QElapsedTimer timer;
    timer.start();
    window.btn_run->click();
    // RUN translated the job: both listings are built.
    std::printf("listings_built rss_kb=%ld at_ms=%lld\n", ResidentKb(getpid()),
                static_cast<long long>(timer.elapsed()));
    std::fflush(stdout);
    const bool started = WaitFor(app, [&] { return window.btn_stop->isEnabled(); }, 5000);
    const bool ended = started && WaitFor(app, [&] { return window.btn_run->isEnabled(); }, 3600 * 1000);
    const qint64 elapsed = timer.elapsed();
    if (!ended) {
        std::fprintf(stderr, "the job did not %s\n", started ? "end" : "start");
        return 1;
    }
    std::printf("elapsed_ms=%lld lines=%zu points=%lld rss_end_kb=%ld\n", static_cast<long long>(elapsed),
                window.VX7LineCount(), PathPoints(), ResidentKb(getpid()));
    window.close();
    return 0;
}
