// Prints the path window's append rate and frame time for a long path: routeview_bench [POINTS], default 1,000,000.
#include "PathWindowProbe.h"
#include "routeview.h"

#include <QApplication>
#include <QOpenGLWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// A tool path of many small moves: a spiral climbing in z.
void AppendSpiral(long first, long count, long total, bool serveEvents)
{
    for (long i = first; i < first + count; ++i) {
        const double t = double(i) / double(total);
        const double angle = 2 * std::numbers::pi * 200 * t;
        putxyz(100 + 40 * std::cos(angle), 50 + 40 * std::sin(angle), -20 + 20 * t);
        // The controller's event loop runs between status displays; serve it now and then.
        if (serveEvents && i % 1000 == 0)
            QCoreApplication::processEvents();
    }
}

double MedianFrameSeconds(QOpenGLWidget& chart, int frames)
{
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        (void)chart.grabFramebuffer();
        times.push_back(Seconds(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const long points = argc > 1 ? std::max(1L, std::atol(argv[1])) : 1000000;

    clearpath();
    const long residentBefore = ResidentBytes();
    auto start = Clock::now();
    AppendSpiral(0, points, 2 * points, false);
    const double hiddenSeconds = Seconds(start);
    const long residentAfter = ResidentBytes();
    std::printf("points: %ld\n", points);
    std::printf("append while hidden: %.2f M points/s (%.1f ns per point)\n", points / hiddenSeconds / 1e6,
                hiddenSeconds / double(points) * 1e9);
    std::printf("memory growth while hidden: %.1f bytes per point\n",
                double(residentAfter - residentBefore) / double(points));

    showpath();
    QOpenGLWidget* chart = FindPathChart();
    if (!WaitForPathWindow() || !chart) {
        std::fprintf(stderr, "the path window did not appear\n");
        return 1;
    }
    start = Clock::now();
    (void)chart->grabFramebuffer();
    std::printf("first frame after show (upload of the whole path, draw, read back): %.1f ms\n",
                Seconds(start) * 1e3);
    std::printf("frame with %ld points (draw and read back, median of 15): %.1f ms\n", points,
                MedianFrameSeconds(*chart, 15) * 1e3);

    start = Clock::now();
    AppendSpiral(points, points, 2 * points, true);
    const double shownSeconds = Seconds(start);
    std::printf("append while shown, events served every 1000 points: %.2f M points/s\n",
                points / shownSeconds / 1e6);
    std::printf("frame with %ld points (median of 15): %.1f ms\n", 2 * points,
                MedianFrameSeconds(*chart, 15) * 1e3);
    return 0;
}
