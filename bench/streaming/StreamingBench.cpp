// Job streaming rate of vx7cli run and of the controller window against
// vx7sim at 115200 and 921600 baud, with the wire limit of the protocol:
// per job cycle a FIFO line and a status read, each a request line + CR and
// a reply line + CR, ten bits per byte. The simulator runs its motion a
// million times faster with a deep FIFO, so only the line limits the rate.
// A last row streams through the window with the path window shown and
// holding a million points already, and each window row is also given as
// a share of vx7cli's rate in the same run.
#include <algorithm>
#include "ChildProcess.h"
#include "DeviceStartUp.h"
#include "GCodeFileLoader.h"
#include "SendCommandLine.h"
#include "TranslateJob.h"
#include "UnitVX7.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The job's length; the first argument overrides it for a quick look.
int JobLines = 20000;

// A simulator process serving on a link in dir; stopped by the destructor.
class SimProcess {
public:
    SimProcess(const std::string& dir, std::vector<std::string> options) : link_(dir + "/vx7")
    {
        std::vector<std::string> args{VX7SIM_PATH, "--link", link_, "--time-scale", "1000000", "--fifo", "100000"};
        args.insert(args.end(), options.begin(), options.end());
        pid_ = SpawnProgram(args, dir + "/sim.out");
        for (int i = 0; i < 500 && !fs::is_symlink(link_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~SimProcess()
    {
        kill(pid_, SIGTERM);
        WaitChild(pid_);
    }
    const std::string& Link() const { return link_; }

private:
    std::string link_;
    pid_t pid_ = 0;
};

void WriteJob(const std::string& path)
{
    std::ofstream out(path);
    out << "G1 X0 Y0 F6000\n";
    for (int i = 1; i < JobLines; ++i)
        out << "G1 X" << (i * 37) % 20000 << " Y" << (i * 53) % 15000 << '\n';
}

// Bytes of the job's cycles in a traffic log: each accepted FIFO line and
// the status read after it, requests and replies with their CR.
std::optional<double> BytesPerCycle(const std::string& logPath)
{
    std::ifstream log(logPath);
    std::vector<std::pair<std::string, std::string>> traffic;
    for (std::string line; std::getline(log, line);) {
        const std::size_t mark = line.find(' ');
        if (mark == std::string::npos || mark + 3 > line.size())
            continue;
        const std::string text = line.substr(mark + 3);
        if (line[mark + 1] == '>')
            traffic.emplace_back(text, "");
        else if (line[mark + 1] == '<' && !traffic.empty())
            traffic.back().second = text;
    }
    int resets = 0;
    std::size_t i = 0;
    for (; i < traffic.size() && resets < 2; ++i)
        resets += traffic[i].first == "r";
    std::size_t bytes = 0, cycles = 0;
    for (; i + 1 < traffic.size(); ++i) {
        const auto& [request, reply] = traffic[i];
        if (request == "g10" || request == "t")
            continue;
        const auto& [status, statusReply] = traffic[i + 1];
        bytes += request.size() + 1 + reply.size() + 1 + status.size() + 1 + statusReply.size() + 1;
        ++cycles;
    }
    if (cycles == 0)
        return std::nullopt;
    return static_cast<double>(bytes) / static_cast<double>(cycles);
}

// "Done: line L/N  P%  HH:MM:SS.mmm"
std::optional<double> CliSeconds(const std::string& out)
{
    std::smatch m;
    static const std::regex done(R"(Done: .* (\d+):(\d\d):(\d\d)\.(\d\d\d))");
    if (!std::regex_search(out, m, done))
        return std::nullopt;
    return std::stod(m[1]) * 3600 + std::stod(m[2]) * 60 + std::stod(m[3]) + std::stod(m[4]) / 1000;
}

std::optional<double> WindowSeconds(const std::string& out)
{
    std::smatch m;
    static const std::regex elapsed(R"(elapsed_ms=(\d+))");
    if (!std::regex_search(out, m, elapsed))
        return std::nullopt;
    return std::stod(m[1]) / 1000;
}

std::optional<double> RunCli(const std::string& dir, const std::string& job, const std::string& baud)
{
    SimProcess sim(dir, {"--baud", baud});
    const std::string out = dir + "/cli.out";
    const int status = WaitChild(SpawnProgram({VX7CLI_PATH, "run", "--device", sim.Link(), "--baud", baud, job}, out)).Status;
    if (status != 0)
        std::fprintf(stderr, "vx7cli run ended with %d\n", status);
    return CliSeconds(Slurp(out));
}

std::optional<double> RunWindow(const std::string& dir, const std::string& job, const std::string& baud,
                                const std::vector<std::string>& options = {})
{
    const std::string driver = WINDOW_DRIVER_PATH;
    if (driver.empty() || getenv("DISPLAY") == nullptr)
        return std::nullopt;
    SimProcess sim(dir, {"--baud", baud});
    const std::string settings = dir + "/vx7settings.ini";
    std::ofstream(settings) << "[Ports]\nCOM1=" << sim.Link() << '\n';
    const std::string out = dir + "/window.out";
    std::vector<std::string> args{driver, settings, job, baud};
    args.insert(args.end(), options.begin(), options.end());
    const int status = WaitChild(SpawnProgram(args, out)).Status;
    if (status != 0)
        std::fprintf(stderr, "the window driver ended with %d\n", status);
    return WindowSeconds(Slurp(out));
}

// The floor set by the simulator and the pty alone: the same exchanges in
// a bare loop, one FIFO line and one status read per cycle, no engine.
std::optional<double> RunBareLoop(const std::string& dir, const std::string& job, const std::string& baud)
{
    LineStore gcode;
    JobListing lines;
    std::string error;
    TGCodeConverter converter;
    if (!LoadGCodeFile(job, gcode, error) || TranslateJob(converter, gcode, lines).Result != RESULT_SUCCESS)
        return std::nullopt;
    SimProcess sim(dir, {"--baud", baud});
    TPortHandle port = INVALID_PORT_HANDLE;
    std::optional<double> seconds;
    if (OpenComPortPath(port, sim.Link()) == RESULT_SUCCESS && SetComTimeouts(port, 3000, 3000) == RESULT_SUCCESS &&
        InitialiseDevice(port, DeviceSpeeds{}) == RESULT_SUCCESS && ResetFifo(port) == RESULT_SUCCESS) {
        const auto start = std::chrono::steady_clock::now();
        DeviceActs acts;
        bool failed = false;
        for (std::size_t i = 0; i < lines.Count() && !failed;) {
            const ResultCode result = SendCommandLine(port, lines.Line(i));
            if (result == RESULT_SUCCESS)
                ++i;
            failed = (result != RESULT_SUCCESS && result != ERR_FIFO_FULL) || GetActs(port, acts) != RESULT_SUCCESS;
        }
        if (!failed)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    CloseComPort(port);
    return seconds;
}

// Returns the rate in lines/s, when the run gave one.
std::optional<double> PrintRow(const char* who, const std::string& baud, std::optional<double> seconds, double limit,
                               double target)
{
    if (!seconds || *seconds <= 0) {
        std::printf("%-11s %7s  %10s  %10.1f  %7s\n", who, baud.c_str(), "n/a", limit, "n/a");
        return std::nullopt;
    }
    const double rate = JobLines / *seconds;
    std::printf("%-11s %7s  %10.1f  %10.1f  %6.1f%%  (target %.0f%%, %.2f s)\n", who, baud.c_str(), rate, limit,
                100 * rate / limit, target, *seconds);
    std::fflush(stdout);
    return rate;
}

// The window against vx7cli in the same run: what the window itself costs.
void PrintShare(const char* who, const std::string& baud, std::optional<double> rate, std::optional<double> cli,
                double target)
{
    if (rate && cli)
        std::printf("%-11s %7s  %.3f x vx7cli  (target %.2f)\n", who, baud.c_str(), *rate / *cli, target);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        JobLines = std::max(2, std::atoi(argv[1]));
    char pattern[] = "/tmp/vx7-streaming-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string job = dir + "/job.ngc";
    WriteJob(job);

    // One unpaced run with a traffic log gives the bytes of a job cycle.
    std::optional<double> cycleBytes;
    {
        SimProcess sim(dir, {"--log", dir + "/traffic.log"});
        WaitChild(SpawnProgram({VX7CLI_PATH, "run", "--device", sim.Link(), job}, dir + "/cal.out"));
    }
    cycleBytes = BytesPerCycle(dir + "/traffic.log");
    if (!cycleBytes) {
        std::fprintf(stderr, "calibration failed: no job traffic\n");
        return 1;
    }
    std::printf("job: %d device lines; %.1f bytes per job cycle (FIFO line and status read, both ways)\n",
                JobLines, *cycleBytes);
    std::printf("%-11s %7s  %10s  %10s  %7s\n", "program", "baud", "lines/s", "wire limit", "ratio");
    std::optional<double> cliAt115200;
    for (const std::string baud : {"115200", "921600"}) {
        const double limit = std::stod(baud) / 10.0 / *cycleBytes;
        PrintRow("bare", baud, RunBareLoop(dir, job, baud), limit, 100);
        const std::optional<double> cli = PrintRow("vx7cli", baud, RunCli(dir, job, baud), limit, 96);
        const std::optional<double> window = PrintRow("window", baud, RunWindow(dir, job, baud), limit, 95);
        PrintShare("window", baud, window, cli, 0.98);
        if (baud == "115200")
            cliAt115200 = cli;
    }
    // A long job's path on screen while the next one streams.
    const double limit = 115200 / 10.0 / *cycleBytes;
    const std::optional<double> withPath = PrintRow(
        "window+path", "115200", RunWindow(dir, job, "115200", {"--show-path", "--preload-path", "1000000"}), limit, 92);
    PrintShare("window+path", "115200", withPath, cliAt115200, 0.95);
    fs::remove_all(dir);
    return 0;
}
