// vx7_soak [LINES [RUNS]]: a long job (1,000,000 G-code lines unless told)
// streamed against the simulator running in this process at a million
// times real speed, without baud pacing: once through "vx7cli run" and once
// through the real window with the path viewer shown (run under Xvfb for
// the window). Prints the rate and the program's memory: once its listings
// are built, the most while streaming, at the end, and its peak; for the
// window also the points the path viewer holds at the end.
#include "ChildProcess.h"
#include "GCodeFileLoader.h"
#include "JobGenerator.h"
#include "MachineSettingsFile.h"
#include "MemoryWatch.h"
#include "TranslateJob.h"
#include "Vx7Simulator.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct SoakFigures {
    bool Ok = false;
    double Seconds = 0; // from the listings built to the job's end
    long ListingsRssKb = 0;
    long MaxStreamingRssKb = 0;
    long FinalRssKb = 0;
    long PeakRssKb = 0;
    long long Points = -1; // the path viewer's, for the window
    std::vector<long> StreamingRssKb;
};

// 0.001 mm per step: the job's arcs have centres a few thousandths of a
// millimetre off their start, which coarser steps would round onto the
// start point (the device refuses such an arc). Both programs read the one
// float with the user's decimal separator.
std::string SettingsText()
{
    std::setlocale(LC_ALL, "");
    const std::string separator(1, *std::localeconv()->decimal_point);
    std::setlocale(LC_ALL, "C");
    return "[Settings]\nLengthUnit=0\nUnitsPerStep=0" + separator + "001\n";
}

std::string StartDevice(Vx7Simulator& simulator)
{
    SimOptions options;
    options.TimeScale = 1e6;
    return simulator.Start(options);
}

// vx7cli builds both listings before it opens the device.
bool HoldsOpen(pid_t pid, const std::string& devicePath)
{
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        if (fs::read_symlink(fd.path(), error) == devicePath)
            return true;
    }
    return false;
}

SoakFigures RunCli(const std::string& dir, const std::string& job, const std::string& settings)
{
    Vx7Simulator simulator;
    const std::string device = StartDevice(simulator);
    const std::string out = dir + "/cli.out";
    const pid_t pid =
        SpawnProgram({VX7CLI_PATH, "run", "--device", device, "--settings", settings, job}, out, dir + "/cli.err");
    const MemoryWatch watch = WatchChild(pid, [&] { return HoldsOpen(pid, device); });
    SoakFigures figures;
    figures.Ok = pid > 0 && watch.End.Status == 0 && watch.MarkSeen;
    if (!figures.Ok)
        std::fprintf(stderr, "vx7cli run ended with %d: %s%s", watch.End.Status, Slurp(out).c_str(),
                     Slurp(dir + "/cli.err").c_str());
    figures.Seconds = watch.EndSeconds - watch.MarkSeconds;
    figures.ListingsRssKb = watch.MarkRssKb;
    figures.MaxStreamingRssKb = watch.MaxAfterMarkKb;
    figures.FinalRssKb = watch.LastRssKb;
    figures.PeakRssKb = watch.End.PeakRssKb;
    figures.StreamingRssKb = watch.StreamingRssKb;
    return figures;
}

std::optional<long long> Field(const std::string& text, const char* name)
{
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(std::string(name) + "=(-?\\d+)")))
        return std::nullopt;
    return std::stoll(match[1]);
}

SoakFigures RunWindow(const std::string& dir, const std::string& job)
{
    Vx7Simulator simulator;
    const std::string settings = dir + "/vx7settings.ini";
    std::ofstream(settings) << "[Ports]\nCOM1=" << StartDevice(simulator) << '\n' << SettingsText();
    const std::string out = dir + "/window.out";
    const pid_t pid = SpawnProgram({WINDOW_DRIVER_PATH, settings, job, "115200", "--show-path"}, out,
                                   dir + "/window.err");
    const MemoryWatch watch = WatchChild(pid, [&] { return Slurp(out).find("listings_built") != std::string::npos; });
    const std::string text = Slurp(out);
    const auto elapsed = Field(text, "elapsed_ms");
    const auto listingsAt = Field(text, "at_ms");
    SoakFigures figures;
    figures.Ok = pid > 0 && watch.End.Status == 0 && elapsed && listingsAt;
    if (!figures.Ok) {
        std::fprintf(stderr, "the window driver ended with %d: %s%s", watch.End.Status, text.c_str(),
                     Slurp(dir + "/window.err").c_str());
        return figures;
    }
    figures.Seconds = static_cast<double>(*elapsed - *listingsAt) / 1000;
    figures.ListingsRssKb = static_cast<long>(Field(text, "rss_kb").value_or(0));
    figures.MaxStreamingRssKb = watch.MaxAfterMarkKb;
    figures.FinalRssKb = static_cast<long>(Field(text, "rss_end_kb").value_or(0));
    figures.PeakRssKb = watch.End.PeakRssKb;
    figures.Points = Field(text, "points").value_or(-1);
    figures.StreamingRssKb = watch.StreamingRssKb;
    return figures;
}

std::size_t DeviceLines(const std::string& job, const std::string& settingsPath)
{
    MachineSettings settings;
    LineStore gcode;
    JobListing lines;
    std::string error;
    TGCodeConverter converter;
    if (!LoadMachineSettingsFile(settingsPath, settings, error))
        return 0;
    settings.ApplyTo(converter.Param);
    if (!LoadGCodeFile(job, gcode, error) || TranslateJob(converter, gcode, lines).Result != RESULT_SUCCESS)
        return 0;
    return lines.Count();
}

double Mb(long kb)
{
    return static_cast<double>(kb) / 1024;
}

void PrintHeader()
{
    std::printf("%-7s %9s %8s %9s %9s  %9s %9s %9s %9s  %11s\n", "program", "lines", "seconds", "lines/s",
                "dev.ln/s", "RSS list.", "max strm.", "final RSS", "peak RSS", "path points");
}

// The resident set at each tenth of the streaming, to show how it grows.
void PrintProfile(const char* who, const std::vector<long>& samples)
{
    if (samples.empty())
        return;
    std::printf("%-7s RSS at 0%%..100%% of the streaming (MB):", who);
    for (int tenth = 0; tenth <= 10; ++tenth)
        std::printf(" %.1f", Mb(samples[(samples.size() - 1) * static_cast<std::size_t>(tenth) / 10]));
    std::printf("\n");
}

void PrintRow(const char* who, std::size_t lines, std::size_t deviceLines, const SoakFigures& f)
{
    if (!f.Ok || f.Seconds <= 0) {
        std::printf("%-7s %9zu  failed\n", who, lines);
        return;
    }
    std::printf("%-7s %9zu %8.1f %9.0f %9.0f  %7.1fMB %7.1fMB %7.1fMB %7.1fMB  %11s\n", who, lines, f.Seconds,
                static_cast<double>(lines) / f.Seconds, static_cast<double>(deviceLines) / f.Seconds,
                Mb(f.ListingsRssKb), Mb(f.MaxStreamingRssKb), Mb(f.FinalRssKb), Mb(f.PeakRssKb),
                f.Points < 0 ? "-" : std::to_string(f.Points).c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t lines = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    char pattern[] = "/tmp/vx7-soak-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string job = dir + "/job.nc";
    {
        std::ofstream out(job, std::ios::binary);
        WriteJob(out, lines);
    }
    const std::string settings = dir + "/machine.ini";
    std::ofstream(settings) << SettingsText();
    const std::size_t deviceLines = DeviceLines(job, settings);
    const bool window = std::string(WINDOW_DRIVER_PATH).size() > 0 && std::getenv("DISPLAY") != nullptr;
    std::printf("soak: %zu G-code lines -> %zu device lines; vx7sim in this process, time scale 1e6, FIFO 64, "
                "no baud pacing%s\n",
                lines, deviceLines, window ? "" : "; no display: the window is left out");
    std::printf("memory: once the listings are built, the most while streaming, at the end, peak\n");
    PrintHeader();
    bool ok = true;
    for (int run = 0; run < runs; ++run) {
        const SoakFigures cli = RunCli(dir, job, settings);
        PrintRow("vx7cli", lines, deviceLines, cli);
        PrintProfile("vx7cli", cli.StreamingRssKb);
        ok = ok && cli.Ok;
        if (window) {
            const SoakFigures shown = RunWindow(dir, job);
            PrintRow("window", lines, deviceLines, shown);
            PrintProfile("window", shown.StreamingRssKb);
            ok = ok && shown.Ok;
        }
    }
    fs::remove_all(dir);
    return ok ? 0 : 1;
}
