// vx7_translate_bench: translation throughput of "vx7cli translate" against
// gpx on the same generated job, run side by side, with peak memory; then
// the device lines a second vx7cli writes for a job of helices.
#include "JobGenerator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Options {
    std::uint64_t Lines = 1000000;
    std::uint64_t HelixLines = 20000;
    int Runs = 5;
    std::string Vx7cli = VX7CLI_PATH;
    std::string Gpx = "/usr/bin/gpx";
};

struct RunFigures {
    double Wall = 0;
    double Cpu = 0;
    long PeakKb = 0;
    bool Ok = false;
};

struct Best {
    double Wall = 1e300;
    double Cpu = 1e300;
    long PeakKb = 0;
    void Take(const RunFigures& run)
    {
        Wall = std::min(Wall, run.Wall);
        Cpu = std::min(Cpu, run.Cpu);
        PeakKb = std::max(PeakKb, run.PeakKb);
    }
};

// Runs argv with stdout to outPath; wall time, child CPU time and peak RSS.
RunFigures Run(const std::vector<std::string>& args, const std::string& outPath)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    RunFigures figures;
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return figures;
    const auto end = std::chrono::steady_clock::now();
    figures.Wall = std::chrono::duration<double>(end - start).count();
    figures.Cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                  usage.ru_stime.tv_usec / 1e6;
    figures.PeakKb = usage.ru_maxrss;
    figures.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    // A number that does not read is a usage error, not an abort.
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (i + 1 >= argc)
                return false;
            const std::string value = argv[++i];
            if (arg == "--lines")
                options.Lines = std::stoull(value);
            else if (arg == "--helix-lines")
                options.HelixLines = std::stoull(value);
            else if (arg == "--runs")
                options.Runs = std::max(1, std::stoi(value));
            else if (arg == "--vx7cli")
                options.Vx7cli = value;
            else if (arg == "--gpx")
                options.Gpx = value;
            else
                return false;
        }
    } catch (const std::logic_error&) {
        return false;
    }
    return true;
}

void PrintRow(const char* name, const Best& best, std::uint64_t lines)
{
    std::printf("%-18s %10.3f %14.0f %10.3f %14.0f %12.1f\n", name, best.Wall, lines / best.Wall, best.Cpu,
                lines / best.Cpu, best.PeakKb / 1024.0);
}

void PrintHeading()
{
    std::printf("%-18s %10s %14s %10s %14s %12s\n", "", "wall s", "lines/s wall", "cpu s", "lines/s cpu",
                "peak MB");
}

std::uint64_t CountLines(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    std::uint64_t lines = 0;
    while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0)
        lines += static_cast<std::uint64_t>(std::count(block.data(), block.data() + file.gcount(), '\n'));
    return lines;
}

// Millimetres and a step of a micrometre, as a machine is set up: the
// window's defaults (an inch a step) would make every small arc a point.
std::string WriteSettings(const std::filesystem::path& dir)
{
    const std::string path = (dir / "machine.ini").string();
    std::ofstream(path) << "[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\n";
    return path;
}

template <class Write>
std::string WriteJobFile(const std::filesystem::path& dir, const char* name, std::uint64_t lines, Write&& write)
{
    const std::string path = (dir / name).string();
    std::ofstream file(path, std::ios::binary);
    write(file, lines);
    return path;
}

// The realistic job through vx7cli and gpx in turn; false when one failed.
bool CompareWithGpx(const Options& options, const std::filesystem::path& dir, const std::string& settings)
{
    const std::string job =
        WriteJobFile(dir, "job.gcode", options.Lines, [](std::ostream& out, std::uint64_t n) { WriteJob(out, n); });
    const std::string vx7Out = (dir / "job.vx7").string();
    const std::string gpxOut = (dir / "job.x3g").string();
    const std::vector<std::string> vx7Args = {options.Vx7cli, "translate", "--settings", settings, job};
    const std::vector<std::string> gpxArgs = {options.Gpx, "-q", job, gpxOut};

    Best vx7;
    Best gpx;
    for (int run = 0; run < options.Runs; ++run) {
        // Alternate which goes first so neither always meets a warm cache.
        for (int turn = 0; turn < 2; ++turn) {
            const bool vx7Turn = (run + turn) % 2 == 0;
            const RunFigures figures = vx7Turn ? Run(vx7Args, vx7Out) : Run(gpxArgs, (dir / "gpx.log").string());
            if (!figures.Ok) {
                std::cerr << (vx7Turn ? "vx7cli translate" : "gpx") << " failed\n";
                return false;
            }
            (vx7Turn ? vx7 : gpx).Take(figures);
        }
    }
    const auto jobBytes = std::filesystem::file_size(job);
    const auto outBytes = std::filesystem::file_size(vx7Out);
    std::printf("job: %llu lines, %.1f MB; best of %d runs each, alternating\n",
                static_cast<unsigned long long>(options.Lines), jobBytes / 1048576.0, options.Runs);
    PrintHeading();
    PrintRow("vx7cli translate", vx7, options.Lines);
    PrintRow("gpx", gpx, options.Lines);
    const double wallRatio = gpx.Wall / vx7.Wall;
    const double cpuRatio = gpx.Cpu / vx7.Cpu;
    const double memoryRatio = vx7.PeakKb * 1024.0 / static_cast<double>(outBytes);
    std::printf("speed vs gpx: %.2fx (wall), %.2fx (cpu); target >= 2x: %s\n", wallRatio, cpuRatio,
                std::min(wallRatio, cpuRatio) >= 2 ? "met" : "NOT met");
    std::printf("vx7cli output %.1f MB, peak %.1f MB = %.2fx output; target < 3x: %s\n", outBytes / 1048576.0,
                vx7.PeakKb / 1024.0, memoryRatio, memoryRatio < 3 ? "met" : "NOT met");
    return true;
}

// The helix job through vx7cli alone: each helix becomes many straight
// device lines, so the rate that matters is theirs.
bool MeasureHelices(const Options& options, const std::filesystem::path& dir, const std::string& settings)
{
    const std::string job = WriteJobFile(dir, "helix.gcode", options.HelixLines,
                                         [](std::ostream& out, std::uint64_t n) { WriteHelixJob(out, n); });
    const std::string out = (dir / "helix.vx7").string();
    const std::vector<std::string> args = {options.Vx7cli, "translate", "--settings", settings, job};
    Best vx7;
    for (int run = 0; run < options.Runs; ++run) {
        const RunFigures figures = Run(args, out);
        if (!figures.Ok) {
            std::cerr << "vx7cli translate of the helix job failed\n";
            return false;
        }
        vx7.Take(figures);
    }
    const std::uint64_t deviceLines = CountLines(out);
    const double wallRate = deviceLines / vx7.Wall;
    const double cpuRate = deviceLines / vx7.Cpu;
    std::printf("\nhelix job: %llu lines, %.1f MB; best of %d runs\n",
                static_cast<unsigned long long>(options.HelixLines),
                std::filesystem::file_size(job) / 1048576.0, options.Runs);
    PrintHeading();
    PrintRow("vx7cli translate", vx7, options.HelixLines);
    std::printf("device lines: %llu (%.1f MB), %.0f/s (wall), %.0f/s (cpu); target >= 1M device lines/s: %s\n",
                static_cast<unsigned long long>(deviceLines), std::filesystem::file_size(out) / 1048576.0, wallRate,
                cpuRate, std::min(wallRate, cpuRate) >= 1e6 ? "met" : "NOT met");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: vx7_translate_bench [--lines N] [--helix-lines N] [--runs R] [--vx7cli PATH] "
                     "[--gpx PATH]\n";
        return 2;
    }
    char dirTemplate[] = "/tmp/vx7-translate-bench-XXXXXX";
    if (mkdtemp(dirTemplate) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dir = dirTemplate;
    const std::string settings = WriteSettings(dir);
    const bool measured = CompareWithGpx(options, dir, settings) && MeasureHelices(options, dir, settings);
    std::filesystem::remove_all(dir);
    return measured ? 0 : 1;
}
