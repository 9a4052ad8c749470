// Streams one job through the real controller window: loads the file,
// connects to COM1 (mapped to the simulator by the settings file), presses
// RUN and waits for the run buttons to return to mode 0. Prints the time,
// the path viewer's points and its own memory once the listings are built
// and at the end; --show-path shows the path viewer during the job, and
// --preload-path N gives it N points once RUN has cleared it, before the
// job's first line (their time is not counted); --paint-report lists what
// was painted during the job; --no-paint paints nothing during the job,
// which leaves the hand-overs alone: the ceiling the paints cut into.
#include "ChildProcess.h"
#include "PathWindowProbe.h"
#include "UnitMain.h"
#include "upathdll.h"

#include <QApplication>
#include <QPaintEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <map>
#include <numbers>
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

// What the window paints during the job: paint events and pixels per
// widget, for finding what repaints without need.
class PaintCount : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            Entry& entry = byWidget_[Name(watched)];
            ++entry.events;
            for (const QRect& box : static_cast<QPaintEvent*>(event)->region())
                entry.pixels += qint64(box.width()) * box.height();
        }
        return false;
    }
    void Print() const
    {
        for (const auto& [name, entry] : byWidget_)
            std::fprintf(stderr, "paint %-40s %8lld events %12lld pixels\n", qPrintable(name), entry.events,
                         entry.pixels);
    }

private:
    struct Entry {
        qint64 events = 0;
        qint64 pixels = 0;
    };
    static QString Name(QObject* object)
    {
        const QString own = object->objectName();
        const QString parent = object->parent() ? object->parent()->objectName() : QString();
        return QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(' ') +
               (own.isEmpty() ? QStringLiteral("(in ") + parent + QLatin1Char(')') : own);
    }
    std::map<QString, Entry> byWidget_;
};

// Swallows the window's paint requests, so nothing is painted.
class NoPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::UpdateRequest; }
};

// The GUI thread's time per kind of event: how long a hand-over may wait
// for what the thread is doing.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool timing = false;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!timing || depth_ > 0)
            return QApplication::notify(receiver, event);
        ++depth_;
        QElapsedTimer timer;
        timer.start();
        const bool result = QApplication::notify(receiver, event);
        QString key = QString::number(int(event->type()));
        if (event->type() == QEvent::Timer)
            key += QLatin1Char(' ') + QString::fromLatin1(receiver->metaObject()->className()) + QLatin1Char(' ') +
                   receiver->objectName();
        Entry& entry = byType_[key];
        ++entry.events;
        const qint64 ns = timer.nsecsElapsed();
        entry.ns += ns;
        entry.longest = std::max(entry.longest, ns);
        --depth_;
        return result;
    }
    void Print() const
    {
        for (const auto& [type, entry] : byType_)
            std::fprintf(stderr, "event %-50s %8lld times %9.1f ms total %7.3f ms longest\n", qPrintable(type), entry.events,
                         double(entry.ns) / 1e6, double(entry.longest) / 1e6);
    }

private:
    struct Entry {
        qint64 events = 0;
        qint64 ns = 0;
        qint64 longest = 0;
    };
    std::map<QString, Entry> byType_;
    int depth_ = 0;
};

// A spiral of many small moves over the bench job's area (x 0-20000,
// y 0-15000, z 0): the job then draws inside the box the path set, as a
// job does once its path has reached its extent.
void PreloadPath(long points)
{
    for (long i = 0; i < points; ++i) {
        const double share = double(i) / double(points);
        const double turn = 2 * std::numbers::pi * 200 * share;
        putxyz(10000 + 10000 * share * std::cos(turn), 7500 + 7500 * share * std::sin(turn), -1 + share);
    }
}

qlonglong PathPoints()
{
    QWidget* window = FindPathWindow();
    return window ? window->property("pointCount").toLongLong() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    bool showPath = false;
    bool paintReport = false;
    bool noPaint = false;
    long preload = 0;
    bool usage = argc < 4;
    for (int i = 4; i < argc && !usage; ++i) {
        if (std::strcmp(argv[i], "--show-path") == 0)
            showPath = true;
        else if (std::strcmp(argv[i], "--paint-report") == 0)
            paintReport = true;
        else if (std::strcmp(argv[i], "--no-paint") == 0)
            noPaint = true;
        else if (std::strcmp(argv[i], "--preload-path") == 0 && i + 1 < argc)
            preload = std::atol(argv[++i]);
        else
            usage = true;
    }
    if (usage || preload < 0) {
        std::fprintf(stderr, "usage: vx7_window_stream SETTINGS JOB BAUD [--show-path] [--preload-path N] [--paint-report] [--no-paint]\n");
        return 2;
    }
    TimedApplication app(argc, argv);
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
    PaintCount paints;
    if (paintReport)
        app.installEventFilter(&paints);
    app.timing = paintReport;
    NoPaint noPaints;
    if (noPaint)
        window.installEventFilter(&noPaints);
    QElapsedTimer timer;
    timer.start();
    window.btn_run->click();
    // The engine takes RUN at its next display, which waits for this thread.
    QElapsedTimer preloading;
    preloading.start();
    PreloadPath(preload);
    const qint64 preloadMs = preload > 0 ? preloading.elapsed() : 0;
    // RUN translated the job: both listings are built.
    std::printf("listings_built rss_kb=%ld at_ms=%lld\n", ResidentKb(getpid()),
                static_cast<long long>(timer.elapsed()));
    std::fflush(stdout);
    const bool started = WaitFor(app, [&] { return window.btn_stop->isEnabled(); }, 5000);
    // Timed as vx7cli times a job: from the engine's publish of the run
    // mode, not from the press, which waits for the idle engine's display.
    QElapsedTimer streaming;
    streaming.start();
    const bool ended = started && WaitFor(app, [&] { return window.btn_run->isEnabled(); }, 3600 * 1000);
    const qint64 elapsed = streaming.elapsed();
    const qint64 fromPress = timer.elapsed() - preloadMs;
    if (!ended) {
        std::fprintf(stderr, "the job did not %s\n", started ? "end" : "start");
        return 1;
    }
    if (paintReport) {
        paints.Print();
        app.Print();
        if (QOpenGLWidget* chart = FindPathChart())
            std::fprintf(stderr, "path frames %lld, drawn whole %lld\n", chart->property("framesDrawn").toLongLong(),
                         chart->property("wholeFramesDrawn").toLongLong());
    }
    std::printf("elapsed_ms=%lld from_press_ms=%lld lines=%zu points=%lld rss_end_kb=%ld\n",
                static_cast<long long>(elapsed), static_cast<long long>(fromPress),
                window.VX7LineCount(), PathPoints(), ResidentKb(getpid()));
    window.close();
    return 0;
}
