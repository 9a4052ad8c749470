// "vx7cli run --from-line" against the simulated device: a run resumed at a
// line ends where the whole job ends, after exactly the speeds in force, an
// approach from above and the job's lines from there; a refused start
// sends nothing.
#include "UserDecimalSeparator.h"
#include "VxRunTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Steps = std::array<long, 3>;

// Absolute (G90) and relative (G91) moves, arcs in the XY and the XZ plane
// and a feed on most lines. The XZ arc on line 7 rises to Z 8, above every
// end point. Y is never absolute and from line 8 on every move is
// relative, so a wrong approach or origin shows in where the job ends.
constexpr const char* MixedJob = "(mixed job)\n"
                                 "G21 G91 G1 X2 Y3 F600\n"
                                 "G90 G0 Z5\n"
                                 "G1 X10 F900\n"
                                 "G91 G1 X5 Y5 Z-2 F300\n"
                                 "G2 X10 Y0 I5 J0 F450\n"
                                 "G90 G18 G2 X35 Z3 I5 K0\n"
                                 "G17 G91 G1 Y-3 F800\n"
                                 "G3 X4 Y4 I2 J2 F500\n"
                                 "G0 Z2\n"
                                 "G1 X-7 Y2 F1000\n"
                                 "M2\n";
constexpr std::size_t MixedJobLines = 12;

constexpr const char* MillimetreSettings =
    "[Settings]\nLengthUnit=0\nUnitsPerStep=0.01\nVelUnit=1\nVmax=20000\nVmin=600\nAccel=70000\nDecel=80000\n";

// Not where the job's absolute moves go: the relative ones before them
// count from here.
constexpr Steps Present{1234, -567, 89};

std::vector<std::string> Fields(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find(separator, begin)) != std::string::npos; begin = end + 1)
        fields.push_back(text.substr(begin, end - begin));
    fields.push_back(text.substr(begin));
    return fields;
}

// X, Y, Z of a status reply "g10:<status>;<line>;<x>;<y>;<z>;...", with
// the line it reports.
struct StatusReport {
    long line = 0;
    Steps at{};
};

std::optional<StatusReport> ReportOf(const Exchange& exchange)
{
    if (exchange.request != "g10" || exchange.reply.rfind("g10:", 0) != 0)
        return std::nullopt;
    const std::vector<std::string> fields = Fields(exchange.reply.substr(4), ';');
    if (fields.size() < 5)
        return std::nullopt;
    return StatusReport{std::stol(fields[1]), {std::stol(fields[2]), std::stol(fields[3]), std::stol(fields[4])}};
}

// Where the device stood at its last status reply.
std::optional<Steps> EndPosition(const std::vector<Exchange>& traffic)
{
    for (auto it = traffic.rbegin(); it != traffic.rend(); ++it)
        if (const std::optional<StatusReport> report = ReportOf(*it))
            return report->at;
    return std::nullopt;
}

// The highest Z the device reported while on lines before `line` (0-based),
// or standing before the job: a lower bound of how high the job got.
long HighestReportedZ(const std::vector<Exchange>& traffic, long line)
{
    long highest = Present[2];
    for (const Exchange& exchange : traffic)
        if (const std::optional<StatusReport> report = ReportOf(exchange); report && report->line < line)
            highest = std::max(highest, report->at[2]);
    return highest;
}

// The axes of an absolute move "s51:[N<n>]X..Y..Z..", by letter.
std::map<char, long> AbsoluteMoveAxes(const std::string& line)
{
    std::map<char, long> axes;
    if (line.rfind("s51:", 0) != 0)
        return axes;
    std::size_t at = 4;
    while (at < line.size()) {
        const char axis = line[at];
        std::size_t length = 0;
        const long value = std::stol(line.substr(at + 1), &length);
        if (axis != 'N')
            axes[axis] = value;
        at += 1 + length;
    }
    return axes;
}

// The lines of the translation from G-code line `line` (0-based) on, and
// before them the last of each speed line (s5..s8) sent before it.
struct ListingSplit {
    std::vector<std::string> speeds;
    std::vector<std::string> fromLine;
};

ListingSplit SplitAt(const JobListing& job, std::uint32_t line)
{
    ListingSplit split;
    std::array<std::string, 4> lastSpeed;
    for (std::size_t i = 0; i < job.Count(); ++i) {
        const std::string text(job.Line(i));
        if (job.Tag(i) >= line)
            split.fromLine.push_back(text);
        else if (text.size() > 3 && text[0] == 's' && text[1] >= '5' && text[1] <= '8' && text[2] == ':')
            lastSpeed[static_cast<std::size_t>(text[1] - '5')] = text;
    }
    for (const std::string& speed : lastSpeed)
        if (!speed.empty())
            split.speeds.push_back(speed);
    return split;
}

class VxRunFromLineTest : public VxRunTest {
protected:
    // A fresh device standing at `at`.
    void StartDeviceAt(const Steps& at, SimOptions options = {})
    {
        sim_.Stop();
        StartDevice(options);
        const std::string fields =
            "X" + std::to_string(at[0]) + "Y" + std::to_string(at[1]) + "Z" + std::to_string(at[2]);
        // Sets the position without moving; the job's start-up follows it.
        const ProgramRun placed = RunProgram(VX7CLI_PATH, {"--device", device_, "act", fields});
        ASSERT_EQ(placed.exitStatus, 0) << placed.out << placed.err;
    }

    static SimOptions Scaled(double timeScale)
    {
        SimOptions options;
        options.TimeScale = timeScale;
        return options;
    }
};

// A run from any line up to the last motion ends where the whole job ends,
// with the device getting exactly the speeds in force, the approach (up at
// least as high as the job went, across, down) and the job from that line.
TEST_F(VxRunFromLineTest, ResumedRunEndsWhereTheWholeJobEnds)
{
    const std::string job = WriteFile("mixed.ngc", MixedJob);
    const std::string settings = WriteFile("machine.ini", MillimetreSettings);
    const JobListing translation = TranslatedListing(job, settings);

    // Dense status reads: the ones on the XZ arc come near its top.
    StartDeviceAt(Present, Scaled(100));
    const ProgramRun whole = RunProgram(VX7CLI_PATH, Args({"--settings", settings, job}));
    ASSERT_EQ(whole.exitStatus, 0) << whole.out << whole.err;
    const std::vector<Exchange> wholeTraffic = Traffic();
    const std::optional<Steps> wholeEnd = EndPosition(wholeTraffic);
    ASSERT_TRUE(wholeEnd);

    const struct {
        const char* name;
        std::uint32_t line;
    } cases[] = {
        {"the first line, before any motion", 1},
        {"a relative move after absolute ones", 5},
        {"after the arc that rises highest", 8},
        {"the last motion", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartDeviceAt(Present, Scaled(100));
        const ProgramRun run =
            RunProgram(VX7CLI_PATH, Args({"--settings", settings, "--from-line", std::to_string(c.line), job}));
        EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("Done: line 12/12  100.00%"), std::string::npos) << run.out;
        EXPECT_EQ(EndPosition(Traffic()), wholeEnd);

        const ListingSplit expected = SplitAt(translation, c.line - 1);
        const std::vector<std::string> sent = AcceptedLines();
        ASSERT_EQ(sent.size(), expected.speeds.size() + 3 + expected.fromLine.size());
        const auto approach = sent.begin() + static_cast<std::ptrdiff_t>(expected.speeds.size());
        EXPECT_EQ(std::vector<std::string>(sent.begin(), approach), expected.speeds);
        EXPECT_EQ(std::vector<std::string>(approach + 3, sent.end()), expected.fromLine);

        const std::map<char, long> up = AbsoluteMoveAxes(approach[0]);
        const std::map<char, long> across = AbsoluteMoveAxes(approach[1]);
        const std::map<char, long> down = AbsoluteMoveAxes(approach[2]);
        ASSERT_EQ(up.size(), 1u) << approach[0];
        ASSERT_EQ(across.size(), 2u) << approach[1];
        ASSERT_EQ(down.size(), 1u) << approach[2];
        ASSERT_TRUE(up.count('Z') && across.count('X') && across.count('Y') && down.count('Z'));
        EXPECT_GE(up.at('Z'), HighestReportedZ(wholeTraffic, static_cast<long>(c.line) - 1)) << approach[0];
        EXPECT_GE(up.at('Z'), down.at('Z'));
    }
}

// What the program prints before the job starts: the start line, the
// approach in the job's unit after the whole translation, and the unit.
TEST_F(VxRunFromLineTest, ApproachIsPrintedBeforeTheJobStarts)
{
    const struct {
        const char* name;
        const char* job;
        const char* settings;
        std::uint32_t line;
        Steps present;
        const char* printed;
    } cases[] = {
        {"millimetres, up to the top of the XZ arc", MixedJob, MillimetreSettings, 8, Present,
         "Run from line 8: G17 G91 G1 Y-3 F800\n"
         "1. up to X 12.340 Y -5.670 Z 8.000\n"
         "2. across to X 35.000 Y 2.330 Z 8.000\n"
         "3. down to X 35.000 Y 2.330 Z 3.000\n"
         "(machine coordinates, mm)\n"},
        {"inches set by the job", "G20 G90 G1 X1 Y1 Z0.5 F10\nG1 X2\nM2\n", MillimetreSettings, 2, {0, 0, 0},
         "Run from line 2: G1 X2\n"
         "1. up to X 0.000 Y 0.000 Z 0.500\n"
         "2. across to X 1.000 Y 1.000 Z 0.500\n"
         "3. down to X 1.000 Y 1.000 Z 0.500\n"
         "(machine coordinates, inch)\n"},
        // Up is -Z in steps; the machine stands above the job's highest point.
        {"negative step length", "G90 G0 Z5\nG1 X10 F600\nG1 Z1\nG1 X20\nM2\n",
         "[Settings]\nLengthUnit=0\nUnitsPerStep=-0.01\nVelUnit=1\n", 4, {300, 200, -700},
         "Run from line 4: G1 X20\n"
         "1. up to X -3.000 Y -2.000 Z 7.000\n"
         "2. across to X 10.000 Y -2.000 Z 7.000\n"
         "3. down to X 10.000 Y -2.000 Z 1.000\n"
         "(machine coordinates, mm)\n"},
    };
    const char separator = UserDecimalSeparator();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string job = WriteFile("job.ngc", c.job);
        const std::string settings = WriteFile("machine.ini", c.settings);
        StartDeviceAt(c.present, Scaled(1000));
        const ProgramRun run =
            RunProgram(VX7CLI_PATH, Args({"--settings", settings, "--from-line", std::to_string(c.line), job}));
        EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
        std::string printed = c.printed;
        std::replace(printed.begin(), printed.end(), '.', separator);
        EXPECT_EQ(run.out.substr(0, printed.size()), printed);
        EXPECT_EQ(run.out.find("Done: ", printed.size()), printed.size()) << run.out;
    }
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    int exitStatus;
    std::string err;
};

// A start that cannot be made is refused before the port is opened: the
// device gets nothing, and a device path that does not exist is not even
// tried.
TEST_F(VxRunFromLineTest, RefusedStartSendsNothing)
{
    const std::string job = WriteFile("mixed.ngc", MixedJob);
    const std::string dwell = WriteFile("dwell.ngc", "(no motion)\nG4 P1\nM2\n");
    const std::string bad = WriteFile("bad.ngc", "G0 X0\nG1 X1 F100\nG1 X1..2\nG1 X5\n");
    const std::string usage = "vx7cli: --from-line takes one line number from 1\nusage: vx7cli run ";
    const RefusalCase cases[] = {
        {"after the last motion", {"--from-line", "12", job}, 1,
         "Cannot run from line 12: it comes after the job's last motion (line 11).\n"},
        {"beyond the file", {"--from-line", "13", job}, 1, "Cannot run from line 13: the job has lines 1 to 12.\n"},
        {"beyond any file", {"--from-line", "4294967295", job}, 1,
         "Cannot run from line 4294967295: the job has lines 1 to 12.\n"},
        {"a job without motion", {"--from-line", "1", dwell}, 1, "Cannot run from line 1: the job has no motion.\n"},
        {"a faulty line", {"--from-line", "2", bad}, 1, "ERROR: ERR_BAD_FORMAT (0x20030004) (Line #3)\n"},
        {"line 0", {"--from-line", "0", job}, 2, usage},
        {"negative", {"--from-line", "-3", job}, 2, usage},
        {"signed", {"--from-line", "+3", job}, 2, usage},
        {"not a number", {"--from-line", "x", job}, 2, usage},
        {"trailing text", {"--from-line", "3x", job}, 2, usage},
        {"empty", {"--from-line", "", job}, 2, usage},
        {"too large", {"--from-line", "4294967296", job}, 2, usage},
        {"no number", {job, "--from-line"}, 2, usage},
        {"twice", {"--from-line", "2", "--from-line", "3", job}, 2, usage},
    };
    StartDevice({});
    const std::string absent = scratch_.Path() + "/no-such-device";
    // Steps of 0.01 mm: the window's default of an inch a step would leave
    // the job's arcs without a radius.
    const std::string settings = WriteFile("machine.ini", MillimetreSettings);
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> given{"--settings", settings};
        given.insert(given.end(), c.args.begin(), c.args.end());
        const ProgramRun run = RunProgram(VX7CLI_PATH, Args(given));
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.out << run.err;
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Traffic().empty());

        std::vector<std::string> args{"run", "--device", absent};
        args.insert(args.end(), given.begin(), given.end());
        const ProgramRun unopened = RunProgram(VX7CLI_PATH, args);
        EXPECT_EQ(unopened.exitStatus, c.exitStatus);
        EXPECT_EQ(unopened.out, "") << "the port was opened";
    }
}

// Without the device's position there is no approach: the run ends after
// the start-up, with nothing of the job sent.
TEST_F(VxRunFromLineTest, UnreadablePositionSendsNothingOfTheJob)
{
    const std::string job = WriteFile("mixed.ngc", MixedJob);
    const std::string settings = WriteFile("machine.ini", MillimetreSettings);
    SimOptions options;
    // The start-up's six requests are answered, the position read is not.
    options.Faults.SilentAfter = 6;
    StartDevice(options);
    const ProgramRun run = RunProgram(VX7CLI_PATH, Args({"--settings", settings, "--from-line", "8", job}));
    EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
    EXPECT_EQ(run.err.rfind("ERROR: cannot read where the device stands: ", 0), 0u) << run.err;
    EXPECT_EQ(run.out.find("Run from line"), std::string::npos) << run.out;
    const std::vector<Exchange> traffic = Traffic();
    ASSERT_GE(traffic.size(), 7u);
    EXPECT_EQ(traffic[5].request, "r");
    for (std::size_t i = 6; i < traffic.size(); ++i)
        EXPECT_EQ(traffic[i].request, "g10");
}

// The percent counts from the start line: a device error on the line after
// it, a quarter of the way from line 8 to line 12, shows 25 %.
TEST_F(VxRunFromLineTest, ProgressCountsFromTheStartLine)
{
    const std::string job = WriteFile("mixed.ngc", MixedJob);
    const std::string settings = WriteFile("machine.ini", MillimetreSettings);
    // The faulty line's arc lasts about 100 ms: the status reads find the
    // device on it.
    SimOptions options = Scaled(10);
    options.ErrorAtLine = 8;
    StartDeviceAt(Present, options);
    const ProgramRun run = RunProgram(VX7CLI_PATH, Args({"--settings", settings, "--from-line", "8", job}));
    EXPECT_EQ(run.exitStatus, 3) << run.out << run.err;
    EXPECT_NE(run.out.find("Ended: line 9/" + std::to_string(MixedJobLines) + "   25.00%"), std::string::npos)
        << run.out;
}

} // namespace
