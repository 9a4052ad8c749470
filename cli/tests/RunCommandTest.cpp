// "vx7cli run" as a program against the simulated device: what reaches the
// device, in which order, and how each kind of end is reported.
#include "VxRunTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// "F..." sets a speed the device reaches quickly; each move is `steps` long.
std::string MoveJob(int moves, int steps, int feed)
{
    std::ostringstream text;
    text << "(generated job)\n";
    for (int i = 1; i <= moves; ++i) {
        text << "G1 X" << i * steps << " Y" << (i % 2) * steps;
        if (i == 1)
            text << " F" << feed;
        text << '\n';
    }
    text << "M2\n";
    return text.str();
}

struct StreamCase {
    const char* name;
    std::size_t fifoDepth;
    double timeScale;
    int moves;
    int steps;
    bool fifoFills;
};

TEST_F(VxRunTest, JobRunsToItsEndWithExactlyTheListingInOrder)
{
    const StreamCase cases[] = {
        {"ample FIFO", 64, 1000, 40, 100, false},
        // Moves of 30 ms real time against exchanges well under a millisecond.
        {"FIFO full for many cycles", 3, 1, 20, 300, true},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim_.Stop();
        SimOptions options;
        options.FifoDepth = c.fifoDepth;
        options.TimeScale = c.timeScale;
        StartDevice(options);
        const std::string job = WriteFile("job.ngc", MoveJob(c.moves, c.steps, 600000));
        const std::string settings = WriteFile("machine.ini", "[Settings]\nVmax=20000\nVmin=600\nAccel=70000\nDecel=80000\n");

        const ProgramRun run = RunProgram(VX7CLI_PATH, Args({"--settings", settings, job}));
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        const std::string lineCount = std::to_string(c.moves + 2);
        EXPECT_EQ(run.out.rfind("Done: line " + lineCount + "/" + lineCount + "  100.00%", 0), 0u) << run.out;

        const std::vector<Exchange> traffic = Traffic();
        ASSERT_GE(traffic.size(), 6u);
        const std::vector<std::string> startUp{"d", "s1: 20000", "s2: 600", "s3: 70000", "s4: 80000", "r"};
        for (std::size_t i = 0; i < startUp.size(); ++i)
            EXPECT_EQ(traffic[i].request, startUp[i]);

        const std::vector<Exchange> jobTraffic = JobTraffic();
        ASSERT_FALSE(jobTraffic.empty()) << "no job reset";
        EXPECT_NE(jobTraffic.front().request, "g10") << "the first line follows the reset";
        const std::vector<std::string> sent = AcceptedLines();
        const std::vector<std::string> expected = Translated(job, settings);
        EXPECT_EQ(sent.size(), expected.size());
        const auto [mismatch, _] = std::mismatch(sent.begin(), sent.end(), expected.begin(), expected.end());
        EXPECT_EQ(mismatch, sent.end()) << "first difference at line " << (mismatch - sent.begin()) << ": "
                                        << (mismatch == sent.end() ? "" : *mismatch);
        // After the last line only status reads: the device stood still.
        const auto last = std::find_if(jobTraffic.rbegin(), jobTraffic.rend(),
                                       [](const Exchange& e) { return e.request != "g10"; });
        EXPECT_EQ(last->reply, last->request.substr(0, last->request.find(':')) + ":;");
        const auto refusals = std::count_if(jobTraffic.begin(), jobTraffic.end(),
                                            [](const Exchange& e) { return e.reply == "?:fifo_full;"; });
        EXPECT_EQ(refusals > 3, c.fifoFills) << refusals << " refusals";
    }
}

// Without --settings the program works with the window's file beside it
// (or the window's defaults): the device gets its four speeds at start-up
// and the job is translated with its profile.
TEST_F(VxRunTest, WithoutSettingsTheWindowsFileBesideTheProgramApplies)
{
    const struct {
        const char* name;
        const char* settings; // none: no file
        std::vector<std::string> startUp;
    } cases[] = {
        {"no file", nullptr, {"d", "s1: 5000", "s2: 2500", "s3: 10000", "s4: 10000", "r"}},
        {"the window's file",
         "[Ports]\r\nCOM1=/dev/null\r\n[settings]\r\nLengthUnit = 0\r\nUnitsPerStep = 0,01\r\n"
         "VminPercentOfVmax=-5\r\nAccelDecelTime=250\r\nVmax=20000\r\nVmin=600\r\nAccel=70000\r\nDecel=80000\r\n",
         {"d", "s1: 20000", "s2: 600", "s3: 70000", "s4: 80000", "r"}},
    };
    const std::string folder = scratch_.Path() + "/bin";
    fs::create_directory(folder);
    const std::string program = folder + "/vx7cli";
    fs::copy_file(VX7CLI_PATH, program);
    const std::string settingsPath = folder + "/vx7settings.ini";
    const std::string job = WriteFile("job.ngc", MoveJob(10, 10, 600));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestartDevice(1000);
        fs::remove(settingsPath);
        if (c.settings != nullptr)
            WriteFile("bin/vx7settings.ini", c.settings);

        const ProgramRun run = RunProgram(program, Args({job}));
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        const std::vector<Exchange> traffic = Traffic();
        ASSERT_GE(traffic.size(), c.startUp.size());
        for (std::size_t i = 0; i < c.startUp.size(); ++i)
            EXPECT_EQ(traffic[i].request, c.startUp[i]);
        EXPECT_EQ(AcceptedLines(), Translated(job, settingsPath));
    }
    const ProgramRun help = RunProgram(program, {"run", "--help"});
    EXPECT_NE(help.out.find("vx7settings.ini beside this program"), std::string::npos) << help.out;
}

// A job whose device lines come out of its start position is translated
// again from where the device stands before anything of it is sent: also
// one that does not translate from machine 0 at all.
TEST_F(VxRunTest, StartDependentJobIsTranslatedFromTheDevicesPosition)
{
    const struct {
        const char* name;
        const char* job;
        const char* position;
        std::vector<std::string> lines;
    } cases[] = {
        // From X 0 this arc's end lies off its circle; from X 3 it is a half circle.
        {"refused from 0", "G21 G90 G17\nG2 X13 I5 F600\nM2\n", "x3000 y0 z0 ",
         {"s5:10000", "s6:4000", "s7:12000", "s8:12000", "s52:N1X13000Y0I5000J0"}},
        // Y is never given: the full circle runs at the device's Y.
        {"other lines from elsewhere", "G21 G90 G17\nG1 X10 F600\nG2 I-5\nM2\n", "x0 y2000 z0 ",
         {"s5:10000", "s6:4000", "s7:12000", "s8:12000", "s51:N1X10000", "s52:N2X0Y2000I-5000J0",
          "s52:N2X10000Y2000I5000J0"}},
    };
    const std::string settings = WriteFile(
        "machine.ini", "[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\nVminPercentOfVmax=40\nAccelDecelTime=500\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestartDevice(1000);
        const ProgramRun place = RunProgram(VX7CLI_PATH, {"--device", device_, "act", c.position});
        ASSERT_EQ(place.exitStatus, 0) << place.out << place.err;
        const std::string job = WriteFile("job.ngc", c.job);
        const ProgramRun run = RunProgram(VX7CLI_PATH, Args({"--settings", settings, job}));
        EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(AcceptedLines(), c.lines);
    }
}

// From where the device stands the job does not translate: the error, and
// nothing of the job is sent.
TEST_F(VxRunTest, StartDependentFaultWhereTheDeviceStandsSendsNothing)
{
    RestartDevice(1000);
    ASSERT_EQ(RunProgram(VX7CLI_PATH, {"--device", device_, "act", "x1000 y0 z0 "}).exitStatus, 0);
    const std::string settings = WriteFile("machine.ini", "[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\n");
    const std::string job = WriteFile("job.ngc", "G21 G90 G17\nG2 X10 I5 F600\nM2\n");
    const ProgramRun run = RunProgram(VX7CLI_PATH, Args({"--settings", settings, job}));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err.rfind("ERROR: ERR_BAD_NUMBER (0x20030009) (Line #2): the arc's end lies 1.0000 mm off", 0), 0u)
        << run.err;
    EXPECT_TRUE(JobTraffic().empty());
}

TEST_F(VxRunTest, TranslationErrorIsReportedAndNothingReachesTheDevice)
{
    StartDevice({});
    const std::string job = WriteFile("bad.ngc", "G0 X0\nG1 X1 F100\nG1 X1..2\nG1 X5\n");
    const ProgramRun run = RunProgram(VX7CLI_PATH, Args({job}));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "ERROR: ERR_BAD_FORMAT (0x20030004) (Line #3)\n");
    EXPECT_TRUE(Traffic().empty());
}

TEST_F(VxRunTest, DeviceErrorBitEndsTheJobWithStatus3)
{
    SimOptions options;
    options.TimeScale = 1000;
    options.ErrorAtLine = 5;
    StartDevice(options);
    const std::string job = WriteFile("job.ngc", MoveJob(40, 100, 600000));
    // The connection options may also come first, as for the device commands.
    const ProgramRun run = RunProgram(VX7CLI_PATH, {"--device", device_, "--timeout", "200", "run", job});
    EXPECT_EQ(run.exitStatus, 3) << run.out << run.err;
    // The line is where the device stood at the read that saw the bit: the
    // faulty one, or a later one when the device was quicker.
    EXPECT_EQ(run.err.rfind("ERROR: the device raised its error bit (Line #", 0), 0u) << run.err;
    EXPECT_LT(AcceptedLines().size(), Translated(job).size());
}

TEST_F(VxRunTest, DeviceFallingSilentEndsTheJobWithStatus4)
{
    SimOptions options;
    options.TimeScale = 1000;
    options.Faults.SilentAfter = 20;
    StartDevice(options);
    const std::string job = WriteFile("job.ngc", MoveJob(40, 100, 600000));
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun run = RunProgram(VX7CLI_PATH, Args({job}));
    EXPECT_EQ(run.exitStatus, 4) << run.out << run.err;
    EXPECT_EQ(run.err.rfind("ERROR: the job ended before the device finished it", 0), 0u) << run.err;
    // A lost reply costs one timeout, the end's status read a second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(VxRunTest, CtrlCStopsTheMovingDeviceWithOneSoftStop)
{
    SimOptions options;
    options.TimeScale = 1;
    StartDevice(options);
    // Each move takes about a second, so the device is moving when the
    // signal comes.
    const std::string job = WriteFile("long.ngc", MoveJob(20, 1000, 60000));
    RunningProgram program(VX7CLI_PATH, Args({job}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (AcceptedLines().size() < 6 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(AcceptedLines().size(), 6u) << "the job did not start";
    kill(program.Pid(), SIGINT);
    const ProgramRun run = program.Wait();

    EXPECT_EQ(run.exitStatus, 130) << run.err;
    EXPECT_EQ(run.out.rfind("Stopped: ", 0), 0u) << run.out;
    const std::vector<std::string> lines = AcceptedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "t"), 1);
    EXPECT_EQ(lines.back(), "t") << "nothing after the soft stop but status reads";
    EXPECT_LE(lines.size(), Translated(job).size() + 1);
    // The device was cut short: its last report is not the job's last move.
    const std::vector<Exchange> traffic = Traffic();
    const auto lastRead = std::find_if(traffic.rbegin(), traffic.rend(),
                                       [](const Exchange& e) { return e.request == "g10"; });
    ASSERT_NE(lastRead, traffic.rend());
    const std::string fields = lastRead->reply.substr(lastRead->reply.find(';') + 1);
    EXPECT_LT(std::stoi(fields.substr(0, fields.find(';'))), 20) << lastRead->reply;
}

// A tool change in the middle of a job: the device finishes every line
// before it, then the program prints the stop and waits for Enter, and
// nothing after the stop reaches the device until then.
TEST_F(VxRunTest, ProgramStopWaitsForEnter)
{
    SimOptions options;
    options.TimeScale = 100;
    StartDevice(options);
    const std::string job = WriteFile("tools.ngc", "G1 X100 F600\nG1 X200\nT2 M6\nG1 X300\nG1 X400\nM2\n");
    std::vector<std::string> expected = Translated(job);
    const auto stopRow = std::find(expected.begin(), expected.end(), "(stop: M6 T2)");
    ASSERT_NE(stopRow, expected.end());
    const std::vector<std::string> beforeTheStop(expected.begin(), stopRow);
    expected.erase(stopRow);

    RunningProgram program(VX7CLI_PATH, Args({job}), true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const std::string stopText = "Job:..paused at line 3: M6 T2, change the tool\n";
    while (program.OutputSoFar().find(stopText) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(program.OutputSoFar().find(stopText), std::string::npos) << program.OutputSoFar();
    // A while later nothing more went out, and the device stands where the
    // lines before the stop took it: line 1 (G-code line 2), X 200. (The
    // log gets a reply just after it went out: take the last one logged.)
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(AcceptedLines(), beforeTheStop);
    const std::vector<Exchange> atTheStop = Traffic();
    const auto lastRead = std::find_if(atTheStop.rbegin(), atTheStop.rend(),
                                       [](const Exchange& e) { return e.request == "g10" && !e.reply.empty(); });
    ASSERT_NE(lastRead, atTheStop.rend());
    EXPECT_NE(lastRead->reply.find(";1;200;0;0;0;"), std::string::npos) << lastRead->reply;

    program.WriteInput("\n");
    ASSERT_TRUE(program.EndsWithin(std::chrono::seconds(10)));
    const ProgramRun run = program.Wait();
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    // No soft stop: the device held nothing at the stop.
    EXPECT_EQ(AcceptedLines(), expected);
    const std::string lastLine = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
    EXPECT_EQ(lastLine.rfind("Job:..done, 6 lines in ", 0), 0U) << run.out;
}

// Where the device last said it stood: ";line;X;Y;Z;U;" of its last status.
std::string LastStatusPosition(const std::vector<Exchange>& traffic)
{
    const auto read = std::find_if(traffic.rbegin(), traffic.rend(),
                                   [](const Exchange& e) { return e.request == "g10" && !e.reply.empty(); });
    return read == traffic.rend() ? std::string() : read->reply;
}

// M6 with a park: up to the safe height, over the park, the stop, back over
// the spot and down; a spindle switched by hand stops the job at M3, and an
// M5 that no move follows makes no stop.
TEST_F(VxRunTest, ToolChangeParksAndHandSpindleStops)
{
    SimOptions options;
    options.TimeScale = 100;
    StartDevice(options);
    const std::string settings = WriteFile(
        "park.ini", "[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\nVmax=20000\nVmin=600\nAccel=70000\n"
                    "Decel=80000\n[Machine]\nManualSpindle=1\nSafeZ=10\nToolChange.Park=1\nToolChange.X=-5\n"
                    "ToolChange.Y=-6\n");
    const std::string job = WriteFile("park.ngc", "G21 G90\nG1 X1 Z-1 F600\nM5\nT2 M6\nM3 S9000\nG1 X2\nM5\nM2\n");
    // The stop rows never reach the device.
    const std::vector<std::string> expected{"s5:10000",           "s6:5000",          "s7:50000",
                                            "s8:50000",           "s51:N1X1000Z-1000", "s51:N3Z10000",
                                            "s51:N3X-5000Y-6000", "s51:N3X1000Y0",    "s51:N3Z-1000",
                                            "s51:N5X2000"};

    RunningProgram program(VX7CLI_PATH, Args({"--settings", settings, "--machine-zero-known", job}), true);
    const struct {
        const char* text;
        const char* position;
    } waits[] = {
        {"Job:..paused at line 4: M6 T2, change the tool\n", ";3;-5000;-6000;10000;0;"},
        {"Job:..paused at line 5: M3 S9000, start the spindle clockwise\n", ";3;1000;0;-1000;0;"},
    };
    for (const auto& wait : waits) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (program.OutputSoFar().find(wait.text) == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_NE(program.OutputSoFar().find(wait.text), std::string::npos) << program.OutputSoFar();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_NE(LastStatusPosition(Traffic()).find(wait.position), std::string::npos) << LastStatusPosition(Traffic());
        program.WriteInput("\n");
    }
    ASSERT_TRUE(program.EndsWithin(std::chrono::seconds(10)));
    const ProgramRun run = program.Wait();
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("M5"), std::string::npos) << run.out;
    EXPECT_EQ(AcceptedLines(), expected);
    EXPECT_NE(LastStatusPosition(Traffic()).find(";5;2000;0;-1000;0;"), std::string::npos)
        << LastStatusPosition(Traffic());
}

// M6 with the park and ToolChange.Probe: after the stop the new tool is
// measured over the plate, its work Z saved, and the job goes on from the
// next line with the approach, at the new Z. The simulated plate closes at
// any X, Y, so the device only reports it.
TEST_F(VxRunTest, ToolChangeMeasuresTheNewToolOnThePlate)
{
    SimOptions options;
    options.TimeScale = 20;
    options.SwitchesStop = false;
    options.Plates.push_back(TouchPlate{2, -3000, SwitchInput{3, true}});
    StartDevice(options);
    const std::string settings = WriteFile(
        "probe.ini", "[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\nVmax=20000\nVmin=600\nAccel=70000\n"
                     "Decel=80000\n[Machine]\nSafeZ=0.5\nToolChange.Park=1\nToolChange.X=3\nToolChange.Y=0\n"
                     "ToolChange.Probe=1\nPlate.Input=RU\nPlate.Thickness=1.5\nPlate.Speed=60\n"
                     "Plate.MaxDistance=5\nPlate.Retract=2\nPlate.X=1\nPlate.Y=1\n");
    const std::string job = WriteFile("tools.ngc", "G21 G90\nG0 Z0\nG0 X2 Y2\nG1 Z-1 F300\nM6 T2\nG1 X4 F300\n"
                                                   "G0 Z0\nM2\n");
    const ProgramRun run =
        RunProgram(VX7CLI_PATH, Args({"--settings", settings, "--machine-zero-known", "--skip-stops", job}));
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Job:..paused at line 5: M6 T2, change the tool (skipped)\n"
                           "Measuring the new tool on the plate\n"),
              std::string::npos)
        << run.out;
    const std::size_t saved = run.out.find("G54 Z = ");
    ASSERT_NE(saved, std::string::npos) << run.out;
    const double fixtureZ = std::stod(run.out.substr(saved + 8));
    // The touch as a status read found it: at a fast time scale a little
    // past the plate.
    EXPECT_LE(fixtureZ, -4.5);
    EXPECT_GT(fixtureZ, -4.8);
    EXPECT_NE(run.out.find("Run from line 6: G1 X4 F300"), std::string::npos) << run.out;
    const auto steps = static_cast<long>(std::lround(fixtureZ * 1000));
    EXPECT_NE(ReadBytes(settings).find("G54=0;0;" + std::to_string(steps)), std::string::npos) << ReadBytes(settings);
    EXPECT_NE(LastStatusPosition(Traffic()).find(";4000;2000;" + std::to_string(steps) + ";"), std::string::npos)
        << LastStatusPosition(Traffic());
}

struct StopCase {
    const char* name;
    std::vector<std::string> options;
    int exitStatus;
    const char* stopLine;
    const char* lastLine;
    bool allSent;
};

// Without an operator: end of input at a stop ends the job as STOP does
// (status 5), --skip-stops goes on and prints each stop.
TEST_F(VxRunTest, ProgramStopsWithoutAnOperator)
{
    const StopCase cases[] = {
        {"input ended", {}, 5, "Job:..paused at line 2: M0\n", "Job:..stopped at line 2\n", false},
        {"skipped", {"--skip-stops"}, 0, "Job:..paused at line 2: M0 (skipped)\n", "Job:..done, 5 lines in ", true},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        RestartDevice(100);
        const std::string job = WriteFile("stop.ngc", "G1 X100 F600\nM0\nG1 X200\nG1 X300\nM2\n");
        std::vector<std::string> args = c.options;
        args.push_back(job);
        const ProgramRun run = RunProgram(VX7CLI_PATH, Args(args));
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.out << run.err;
        EXPECT_NE(run.out.find(c.stopLine), std::string::npos) << run.out;
        const std::string lastLine = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
        EXPECT_EQ(lastLine.rfind(c.lastLine, 0), 0U) << run.out;
        const std::vector<std::string> lines = Translated(job);
        const auto stop = std::find(lines.begin(), lines.end(), "(stop: M0)");
        std::vector<std::string> expected(lines.begin(), stop);
        if (c.allSent && stop != lines.end())
            expected.insert(expected.end(), stop + 1, lines.end());
        EXPECT_EQ(AcceptedLines(), expected);
    }
}

struct UsageCase {
    std::vector<std::string> args;
    int exitStatus;
    const char* errStart;
};

// A device running a dwell stands still with the job's later lines queued:
// the stop path soft-stops it, and the program sends no second soft stop.
TEST_F(VxRunTest, CtrlCDuringADwellSendsOneSoftStop)
{
    SimOptions options;
    options.TimeScale = 1;
    StartDevice(options);
    const std::string job = WriteFile("dwell.ngc", "G4 P3\nG1 X1 F6000\nM2\n");
    const std::size_t deviceLines = Translated(job).size();
    RunningProgram program(VX7CLI_PATH, Args({job}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (AcceptedLines().size() < deviceLines && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(AcceptedLines().size(), deviceLines) << "the job did not start";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(program.Pid(), SIGINT);
    const ProgramRun run = program.Wait();

    EXPECT_EQ(run.exitStatus, 130) << run.err;
    const std::vector<std::string> lines = AcceptedLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "t"), 1);
}

TEST_F(VxRunTest, BadInvocationsAndUnreadableFiles)
{
    StartDevice({});
    const std::string job = WriteFile("job.ngc", "G1 X1 F100\n");
    const UsageCase cases[] = {
        {{"run"}, 2, "vx7cli: no G-code file given"},
        {{"run", job, job}, 2, "vx7cli: one G-code file only"},
        {{"run", "--bogus", job}, 2, "vx7cli: unknown option --bogus"},
        {{"run", job, "--settings"}, 2, "vx7cli: --settings needs one file"},
        {{"run", "--port", "1", "--device", device_, job}, 2, "vx7cli: --port and --device exclude each other"},
        {{"run", "--device", device_, "--timeout", "0", job}, 2, "vx7cli: --timeout takes a number from 1"},
        {{"--timeout", "0", "run", "--device", device_, job}, 2, "vx7cli: --timeout takes a number from 1"},
        {{"run", "--device", device_, scratch_.Path() + "/missing.ngc"}, 1, "ERROR: Cannot open "},
        {{"run", "--device", device_, "--settings", scratch_.Path() + "/missing.ini", job}, 1,
         "ERROR: cannot read settings file "},
    };
    for (const UsageCase& c : cases) {
        const ProgramRun run = RunProgram(VX7CLI_PATH, c.args);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.args.back();
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
    }
    EXPECT_TRUE(Traffic().empty());
}

} // namespace

namespace {

constexpr const char* MillimetreSettings = "[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\n";

// What a job changes of the work offsets and stored positions reaches the
// settings file once the device has run past it, and only then.
TEST_F(VxRunTest, JobCoordinatesAreSavedOnceRunPast)
{
    RestartDevice(1000);
    const std::string settings = WriteFile("machine.ini", MillimetreSettings);
    const std::string job = WriteFile("offsets.ngc", "G21 G90\nG10 L2 P2 X5\nG55 G0 X1\nG28.1\nG53 G0 X0\nM2\n");

    // Without a reference G28.1 and G53 are refused before anything is sent.
    ProgramRun run = RunProgram(VX7CLI_PATH, Args({"--settings", settings, job}));
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_NE(run.err.find("(Line #4): G28.1 on X, Y, Z: the machine has no reference: home it first"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes(settings), MillimetreSettings);

    run = RunProgram(VX7CLI_PATH, Args({"--settings", settings, "--machine-zero-known", job}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("Work offsets saved to " + settings), std::string::npos) << run.out;
    EXPECT_EQ(ReadBytes(settings), std::string(MillimetreSettings) +
                                      "[Fixtures]\nG55=5000;0;0\nActive=1\n[Machine]\nG28Position=6000;0;0\n");
    const std::vector<std::string> lines = AcceptedLines();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"s51:N2X6000", "s51:N4X0"}));
}

TEST_F(VxRunTest, JobStoppedBeforeItsOffsetLineSavesNothing)
{
    RestartDevice(1);
    const std::string settings = WriteFile("machine.ini", MillimetreSettings);
    const std::string job = WriteFile("dwell.ngc", "G0 X1\nG4 P3\nG10 L2 P1 X5\nG0 X2\nM2\n");
    RunningProgram program(VX7CLI_PATH, Args({"--settings", settings, job}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (AcceptedLines().size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(AcceptedLines().size(), 3u) << "the job did not start";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(program.Pid(), SIGINT);
    const ProgramRun run = program.Wait();
    EXPECT_EQ(run.exitStatus, 130) << run.err;
    EXPECT_EQ(ReadBytes(settings), MillimetreSettings);
}

} // namespace
