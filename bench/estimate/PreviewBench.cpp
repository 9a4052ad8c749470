// vx7_preview_bench [--lines N] [--runs R]: how long the job preview takes
// for a long job (translation, motion model, planned path and facts), next
// to the translation alone, on two generated jobs: the translation
// benchmark's (arcs whose ends lie off their circle become wide spirals)
// and a contour job of short lines and small true arcs.
#include "JobGenerator.h"
#include "JobPreview.h"
#include "LineSplitter.h"
#include "TranslateJob.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

struct Options {
    std::uint64_t Lines = 1000000;
    int Runs = 3;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    // A number that does not read is a usage error, not an abort.
    try {
        for (int i = 1; i + 1 < argc; i += 2) {
            const std::string arg = argv[i];
            if (arg == "--lines")
                options.Lines = std::stoull(argv[i + 1]);
            else if (arg == "--runs")
                options.Runs = std::max(1, std::stoi(argv[i + 1]));
            else
                return false;
        }
    } catch (const std::logic_error&) {
        return false;
    }
    return argc % 2 == 1;
}

// Short G1 segments around circles with a small true arc now and then, as
// a contour from a CAM program looks.
LineStore ContourJob(std::uint64_t count)
{
    LineStore lines;
    for (const char* opening : {"G21 G90 G17 G91.1", "F1200", "G0 X0 Y0 Z1", "G1 Z-1"})
        lines.Append(opening);
    double angle = 0;
    const char* motion = "";
    char text[96];
    for (std::uint64_t i = 4; i < count; ++i) {
        const double radius = 20 + 10 * std::sin(i * 1e-4);
        if (i % 50 == 0) {
            // A quarter circle of 2 mm from where the last segment ended.
            std::snprintf(text, sizeof text, "G3 X%.3f Y%.3f I-2 J0", radius * std::cos(angle) - 2,
                          radius * std::sin(angle) + 2);
            motion = "G1 ";
        } else {
            angle += 0.002;
            std::snprintf(text, sizeof text, "%sX%.3f Y%.3f", motion, radius * std::cos(angle),
                          radius * std::sin(angle));
            motion = "";
        }
        lines.Append(text);
    }
    return lines;
}

LineStore GeneratedJob(std::uint64_t count)
{
    std::ostringstream out;
    WriteJob(out, count);
    LineStore lines;
    LineSplitter splitter;
    const auto append = [&lines](std::string_view line) { lines.Append(line); };
    splitter.Feed(out.str(), append);
    splitter.Finish(append);
    return lines;
}

PreviewInput Input()
{
    PreviewInput input;
    input.DecimalSep = '.';
    input.Param.SetUnitsPerStep(0.001);
    return input;
}

template <class Work>
double BestSeconds(int runs, Work&& work)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void Measure(const char* name, const LineStore& gcode, int runs)
{
    const double translation = BestSeconds(runs, [&] {
        TGCodeConverter converter;
        converter.Line.DecimalSep = '.';
        converter.Param = Input().Param;
        std::size_t rows = 0;
        TranslateLines(converter, gcode, {}, [&rows](std::string_view, std::uint32_t) { ++rows; });
    });
    JobPreview preview;
    const double full = BestSeconds(runs, [&] { preview = PreviewJob(gcode, Input()); });
    PreviewInput factsOnly = Input();
    factsOnly.MaxPoints = 0;
    const double facts = BestSeconds(runs, [&] { PreviewJob(gcode, factsOnly); });
    if (preview.Status != PreviewStatus::Planned) {
        std::printf("%-10s did not translate: %s\n", name, preview.Error.c_str());
        return;
    }
    std::printf("%-10s %9zu %9zu %10zu%s %8.1f %11.3f %10.3f %10.3f %12.1f\n", name, preview.Facts.Lines,
                preview.Facts.DeviceLines, preview.Path.Count(), preview.Path.Truncated() ? "+" : " ",
                preview.Path.Count() * sizeof(PathPoint) / 1048576.0, translation, full, facts,
                preview.Facts.Seconds / 3600);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: vx7_preview_bench [--lines N] [--runs R]\n";
        return 2;
    }
    std::printf("best of %d runs; seconds; '+' after the points: the limit was reached\n", options.Runs);
    std::printf("%-10s %9s %9s %11s %8s %11s %10s %10s %12s\n", "job", "lines", "device", "points", "MB",
                "translate", "preview", "facts", "job hours");
    Measure("contour", ContourJob(options.Lines), options.Runs);
    Measure("generated", GeneratedJob(options.Lines), options.Runs);
    return 0;
}
