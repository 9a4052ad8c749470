// Prints the path window's append rate, memory and frame times for a long path, alone and over a planned path of as
// many points: routeview_bench [POINTS], default 1,000,000.
#include "PathWindowProbe.h"
#include "routeview.h"

#include <QApplication>
#include <QOpenGLWidget>
#include <QVariant>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <numbers>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

long ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Bytes malloc has handed out: unlike the resident size, memory given back and taken again does not blur it, and
// the software renderer's buffers count too.
long HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return long(info.uordblks + info.hblkhd);
}

using TPut = void (*)(double, double, double);

// A tool path of many small moves: a spiral climbing in z; `put` is putxyz or putplan.
void AppendSpiral(TPut put, long first, long count, long total, bool serveEvents)
{
    for (long i = first; i < first + count; ++i) {
        const double t = double(i) / double(total);
        const double angle = 2 * std::numbers::pi * 200 * t;
        put(100 + 40 * std::cos(angle), 50 + 40 * std::sin(angle), -20 + 20 * t);
        // The controller's event loop runs between status displays; serve it now and then.
        if (serveEvents && i % 1000 == 0)
            QCoreApplication::processEvents();
    }
}

// A finishing pass inside the box the spiral already spans, so the axes stay as they are.
void AppendInnerCircle(long first, long count)
{
    for (long i = first; i < first + count; ++i) {
        const double angle = 2 * std::numbers::pi * double(i) / 5000;
        putxyz(100 + 30 * std::cos(angle), 50 + 30 * std::sin(angle), -15);
    }
}

void TurnWheel(QOpenGLWidget& chart, int steps)
{
    const QPointF at(chart.width() / 2.0, chart.height() / 2.0);
    QWheelEvent wheel(at, chart.mapToGlobal(at), {}, {0, 120 * steps}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&chart, &wheel);
}

// Median time of `frames` frames, each drawn and read back after `before(i)` ran.
template <typename Before>
double MedianFrameSeconds(QOpenGLWidget& chart, int frames, Before before)
{
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        before(i);
        const auto start = Clock::now();
        (void)chart.grabFramebuffer();
        times.push_back(Seconds(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double MedianFrameSeconds(QOpenGLWidget& chart, int frames)
{
    return MedianFrameSeconds(chart, frames, [](int) {});
}

// A zoom step before every frame, in and out in turn: each frame must draw the whole path afresh.
double MedianWholeFrameSeconds(QOpenGLWidget& chart, int frames)
{
    return MedianFrameSeconds(chart, frames, [&chart](int i) { TurnWheel(chart, i % 2 == 0 ? 1 : -1); });
}

// Frames that drew the whole path afresh; -1 for a library that does not count them.
qlonglong WholeFrames(const QOpenGLWidget& chart)
{
    const QVariant count = chart.property("wholeFramesDrawn");
    return count.isValid() ? count.toLongLong() : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const long points = argc > 1 ? std::max(1L, std::atol(argv[1])) : 1000000;

    clearpath();
    clearplan();
    const long residentBefore = ResidentBytes();
    auto start = Clock::now();
    AppendSpiral(putxyz, 0, points, 2 * points, false);
    const double hiddenSeconds = Seconds(start);
    const long residentAfter = ResidentBytes();
    std::printf("points: %ld\n", points);
    std::printf("append while hidden: %.2f M points/s (%.1f ns per point)\n", points / hiddenSeconds / 1e6,
                hiddenSeconds / double(points) * 1e9);
    std::printf("memory growth while hidden: %.1f bytes per point\n",
                double(residentAfter - residentBefore) / double(points));

    // A plan of as many points beside the path; taken away again, so the figures below are the path's alone.
    start = Clock::now();
    AppendSpiral(putplan, 0, points, points, false);
    const double planSeconds = Seconds(start);
    const long residentWithPlan = ResidentBytes();
    std::printf("%ld putplan calls while hidden: %.1f ms (%.1f ns per point)\n", points, planSeconds * 1e3,
                planSeconds / double(points) * 1e9);
    std::printf("memory growth for the plan: %.1f bytes per plan point; path and plan together: %.1f bytes per "
                "point\n",
                double(residentWithPlan - residentAfter) / double(points),
                double(residentWithPlan - residentBefore) / double(2 * points));
    clearplan();

    showpath();
    QOpenGLWidget* chart = FindPathChart();
    if (!WaitForPathWindow() || !chart) {
        std::fprintf(stderr, "the path window did not appear\n");
        return 1;
    }
    // The window's first paint, as it came on screen, has uploaded and drawn the whole path already.
    start = Clock::now();
    (void)chart->grabFramebuffer();
    std::printf("first frame read back after show: %.1f ms\n", Seconds(start) * 1e3);
    std::printf("frame with %ld points, nothing new (draw and read back, median of 15): %.1f ms\n", points,
                MedianFrameSeconds(*chart, 15) * 1e3);
    std::printf("frame with %ld points, view changed (whole path redrawn, median of 15): %.1f ms\n", points,
                MedianWholeFrameSeconds(*chart, 15) * 1e3);

    // The controller's case: a few points per status display, the camera still, the box already spanned.
    long count = points;
    const qlonglong wholeBefore = WholeFrames(*chart);
    const double appendFrame = MedianFrameSeconds(*chart, 40, [&count](int i) {
        const long added = 50 + 50 * (i % 4);
        AppendInnerCircle(count, added);
        count += added;
    });
    const qlonglong wholeAfter = WholeFrames(*chart);
    std::printf("frame after appending 50 to 200 points inside the box, camera still (%ld points, median of 40): "
                "%.1f ms",
                count, appendFrame * 1e3);
    if (wholeAfter >= 0)
        std::printf(", %lld of the 40 redrew the whole path", wholeAfter - wholeBefore);
    std::printf("\n");

    start = Clock::now();
    AppendSpiral(putxyz, points, points, 2 * points, true);
    count += points;
    const double shownSeconds = Seconds(start);
    std::printf("append while shown, events served every 1000 points: %.2f M points/s\n",
                points / shownSeconds / 1e6);
    std::printf("frame with %ld points, nothing new (median of 15): %.1f ms\n", count,
                MedianFrameSeconds(*chart, 15) * 1e3);
    std::printf("frame with %ld points, view changed (median of 15): %.1f ms\n", count,
                MedianWholeFrameSeconds(*chart, 15) * 1e3);

    // What the shown window holds for a path alone, its GPU copy included, against the same with a plan below.
    clearpath();
    clearplan();
    (void)chart->grabFramebuffer();
    long heapEmpty = HeapInUse();
    AppendSpiral(putxyz, 0, points, 2 * points, true);
    (void)chart->grabFramebuffer();
    std::printf("memory in use with the path shown: %.1f bytes per point\n",
                double(HeapInUse() - heapEmpty) / double(points));
    clearpath();
    (void)chart->grabFramebuffer();
    heapEmpty = HeapInUse();

    // A job seen before it runs: the whole plan at once into the shown window, then the path following it.
    start = Clock::now();
    AppendSpiral(putplan, 0, points, points, false);
    const double shownPlanSeconds = Seconds(start);
    std::printf("%ld putplan calls while shown: %.1f ms (%.1f ns per point)\n", points, shownPlanSeconds * 1e3,
                shownPlanSeconds / double(points) * 1e9);
    start = Clock::now();
    (void)chart->grabFramebuffer();
    std::printf("first frame with the plan: %.1f ms\n", Seconds(start) * 1e3);
    AppendSpiral(putxyz, 0, points, 2 * points, true);
    (void)chart->grabFramebuffer();
    std::printf("memory in use with the plan and the path shown: %.1f bytes per point of each\n",
                double(HeapInUse() - heapEmpty) / double(2 * points));
    std::printf("frame with a %ld-point plan and a %ld-point path, nothing new (median of 15): %.1f ms\n", points,
                points, MedianFrameSeconds(*chart, 15) * 1e3);
    std::printf("frame with a %ld-point plan and a %ld-point path, view changed (both redrawn, median of 15): "
                "%.1f ms\n",
                points, points, MedianWholeFrameSeconds(*chart, 15) * 1e3);
    count = points;
    const qlonglong wholeWithPlan = WholeFrames(*chart);
    const double appendOverPlan = MedianFrameSeconds(*chart, 40, [&count](int i) {
        const long added = 50 + 50 * (i % 4);
        AppendInnerCircle(count, added);
        count += added;
    });
    std::printf("frame after appending 50 to 200 points inside the box over a %ld-point plan, camera still "
                "(%ld points, median of 40): %.1f ms",
                points, count, appendOverPlan * 1e3);
    if (wholeWithPlan >= 0)
        std::printf(", %lld of the 40 redrew the whole picture", WholeFrames(*chart) - wholeWithPlan);
    std::printf("\n");
    return 0;
}
