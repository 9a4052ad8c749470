// "vx7cli translate" end to end: the program, real files, its streams and
// exit status, and the settings it translates with against the window's.
#include "LaunchCommand.h"
#include "MachineSettingsFile.h"
#include "ScratchDir.h"
#include "TranslateJob.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

namespace fs = std::filesystem;

std::string Slurp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The program's output form, TAG<TAB>LINE, for the lines of gcode.
std::string Translation(TGCodeConverter& converter, const std::string& gcode)
{
    std::string out;
    std::istringstream lines(gcode);
    std::uint32_t index = 0;
    for (std::string line; std::getline(lines, line); ++index) {
        const ResultCode result = TranslateJobLine(converter, line, index, [&](std::string_view text, std::uint32_t tag) {
            out += std::to_string(tag) + "\t" + std::string(text) + "\n";
        });
        EXPECT_EQ(result, RESULT_SUCCESS) << line;
    }
    return out;
}

class TranslateCommand : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const std::string& path : {input_, settings_, out_, err_})
            unlink(path.c_str());
    }

    void WriteFile(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    // Millimetre, 0.001 mm per step, the converter's own speed defaults.
    void WriteSettings(const std::string& unitsPerStep = "0.001")
    {
        WriteFile(settings_, "[Ports]\nCOM1=/dev/null\n[Settings]\nLengthUnit=0\nUnitsPerStep=" + unitsPerStep +
                                 "\nVminPercentOfVmax=40\nAccelDecelTime=500\nVmaxLL=1\nVminLL=1\n");
    }

    Outcome Run(std::vector<std::string> args, const std::string& stdinPath = "/dev/null",
                const char* locale = "C")
    {
        args.insert(args.begin(), "translate");
        args = LaunchCommand(program_, args);
        const pid_t child = fork();
        if (child == 0) {
            const int in = open(stdinPath.c_str(), O_RDONLY);
            const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
                _exit(126);
            setenv("LC_ALL", locale, 1);
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out_), Slurp(err_)};
    }

    Outcome Translate(const std::string& gcode)
    {
        WriteFile(input_, gcode);
        return Run({"--settings", settings_, input_});
    }

    // The program reads vx7settings.ini beside itself; tests of that run a
    // copy in a folder of their own.
    std::string program_ = VX7CLI_PATH;
    // ctest runs tests in parallel processes: names of their own.
    const std::string dir_ = ::testing::TempDir();
    const std::string stem_ = dir_ + "vx7cli_translate_test_" + std::to_string(getpid());
    const std::string input_ = stem_ + ".gcode";
    const std::string settings_ = stem_ + ".ini";
    const std::string out_ = stem_ + ".out";
    const std::string err_ = stem_ + ".err";
};

TEST_F(TranslateCommand, FaultInAKnownLineWritesNothingToStdout)
{
    WriteSettings();
    const Outcome outcome = Translate("G21 G90\nG1 X1\n(note)\nG1 X1 X2\nG1 X3\n");
    EXPECT_EQ(outcome.Exit, 1);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, "ERROR: ERR_PARAM_DUPLICATE (0x20030006) (Line #4)\n");
}

struct ExampleCase {
    const char* GCode;
    const char* Output;
    // The notes on standard error.
    const char* Err = "";
};

class TranslateExamples : public TranslateCommand, public ::testing::WithParamInterface<ExampleCase> {};

// The converter's documented examples, through the whole program.
TEST_P(TranslateExamples, ReproduceTheDocumentedLines)
{
    WriteSettings();
    const Outcome outcome = Translate(GetParam().GCode);
    EXPECT_EQ(outcome.Exit, 0) << outcome.Err;
    EXPECT_EQ(outcome.Out, GetParam().Output);
    EXPECT_EQ(outcome.Err, GetParam().Err);
}

const ExampleCase Examples[] = {
    {"G21\nG90\nG17\n(c)\n\n; x\nG1\nG1 X10 Y-2.5\nG91\nG1 X10 Y-2.5\n",
     "7\ts51:N7X10000Y-2500\n9\ts50:N9X10000Y-2500\n"},
    {"G17 G90 G91.1\nG1\n\nG2 X10 Y0 I5 J0\n", "3\ts52:N3X10000Y0I5000J0\n"},
    {"F600\n", "0\ts5:10000\n0\ts6:4000\n0\ts7:12000\n0\ts8:12000\n"},
    {"G4 P0.5\r\nG4 P30\r\n", "0\ts40:500000\n1\ts40:20000000\n"},
    {"F600 G4 P1 G1 X1", "0\ts5:10000\n0\ts6:4000\n0\ts7:12000\n0\ts8:12000\n0\ts40:1000000\n0\ts51:N0X1000\n"},
    {"G1 G1 X1\rY2\r", "0\ts51:N0X1000\n1\ts51:N1Y2000\n"},
    {"G18 G90 G91.1 G3 X6 Z8 I3 K4\n", "0\ts53:N0X6000Z8000I3000J4000\n"},
    {"M3 S1000\nG1\nG54 X1\n", "2\ts51:N2X1000\n",
     "note: M3, M4, M5 and S are passed over: the spindle is not driven by this controller (first at line 1, 1 line)\n"},
    {"N100 G1 X1\n", "0\ts51:N0X1000\n"},
    {"G20\nG1 X1\nG20\nX2\n", "1\ts51:N1X25400\n3\ts51:N3X50800\n"},
    {"(only)\n\n; comments\n%\n", ""},
    // Stop rows are listed like device lines, tagged with their line.
    {"G1 X1\nT2 M6\nG0 Z5 M0\n", "0\ts51:N0X1000\n1\t(stop: M6 T2)\n2\ts51:N2Z5000\n2\t(stop: M0)\n",
     "note: M6 stops the job where the tool stands: set ToolChange.Park to 1 (section Machine) to park it (first at "
     "line 2, 1 line)\n"},
};
INSTANTIATE_TEST_SUITE_P(Examples, TranslateExamples, ::testing::ValuesIn(Examples));

struct FaultCase {
    const char* GCode;
    const char* Err;
};

class TranslateFaults : public TranslateCommand, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TranslateFaults, ReportTheFirstFaultyLine)
{
    WriteSettings();
    const Outcome outcome = Translate(GetParam().GCode);
    EXPECT_EQ(outcome.Exit, 1);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, GetParam().Err);
}

const FaultCase Faults[] = {
    {"G4\n", "ERROR: ERR_MISSING_PARAM (0x20030008) (Line #1)\n"},
    {"G1 X1\nG0 G1 X1\n", "ERROR: ERR_MULTI_GCODE (0x20030007) (Line #2)\n"},
    {"G17\nG2 X1 Y1 I1 J1\n", "ERROR: ERR_BAD_NUMBER (0x20030009) (Line #2): the arc's end lies 1.4142 mm off the "
                             "circle of its start (radius 1.4142 at the start, 0.0000 at the end)\n"},
    {"X1\n", "ERROR: ERR_GCODE_NOT_SUPPORTED (0x2003000A) (Line #1): axis words without a motion mode: give G0, G1, "
             "G2, G3 or a drilling cycle first\n"},
    {"G4 P-2\n", "ERROR: ERR_BAD_NUMBER (0x20030009) (Line #1)\n"},
    {"G1 X99999999999\n", "ERROR: ERR_BAD_NUMBER (0x20030009) (Line #1)\n"},
    {"\n\nG1 X(open\n", "ERROR: ERR_BAD_FORMAT (0x20030004) (Line #3)\n"},
    {"G1 Xnan\n", "ERROR: ERR_BAD_FORMAT (0x20030004) (Line #1): damaged block: 'XNAN' does not form G-code words\n"},
    // A machine-coordinate plunge without a machine reference is refused;
    // the stop row before it is not listed either.
    {"G21 G90\nM6 T1\nG53 G0 Z-10\n", "ERROR: ERR_GCODE_NOT_SUPPORTED (0x2003000A) (Line #3): G53 on Z: the machine "
                                    "has no reference: home it first\n"},
};
INSTANTIATE_TEST_SUITE_P(Faults, TranslateFaults, ::testing::ValuesIn(Faults));

// The window's converter after start-up from the settings file at path,
// set up through the same functions, and the lines it gives for gcode.
std::string WindowTranslation(const std::string& settingsPath, const std::string& gcode)
{
    MachineSettings settings;
    std::string error;
    EXPECT_TRUE(LoadStartUpSettings(settingsPath, settings, error)) << error;
    TGCodeConverter converter;
    settings.ApplyTo(converter.Param);
    return Translation(converter, gcode);
}

// A copy of the program in a folder of its own, beside its own settings.
class TranslateBesideSettings : public TranslateCommand {
protected:
    void SetUp() override
    {
        program_ = folder_.Path() + "/vx7cli";
        fs::copy_file(VX7CLI_PATH, program_);
    }

    ScratchDir folder_{"vx7cli-beside"};
    const std::string besidePath_ = folder_.Path() + "/vx7settings.ini";
};

const char* const FeedJob = "G21 G90\nG1 X10.5 Y-3 F600\nG1 X20 F1234.5\nG0 Z1\nF30\nG1 X0\n";

TEST_F(TranslateBesideSettings, WithoutAFileTheWindowsDefaultsApply)
{
    WriteFile(input_, FeedJob);
    const Outcome outcome = Run({input_});
    EXPECT_EQ(outcome.Exit, 0) << outcome.Err;
    EXPECT_EQ(outcome.Out, WindowTranslation(besidePath_, FeedJob));
    // Not the converter's own creation defaults.
    TGCodeConverter bare;
    EXPECT_NE(outcome.Out, Translation(bare, FeedJob));
    EXPECT_FALSE(fs::exists(besidePath_)) << "reading creates no file";
}

// The file beside the program, read as the window reads it, under either
// locale: the job's lines are the window's.
TEST_F(TranslateBesideSettings, TheFileBesideTheProgramIsTheWindows)
{
    const struct {
        const char* name;
        const char* settings;
    } cases[] = {
        {"mm, 0.01 per step, derived speeds",
         "[Ports]\nCOM1=/dev/null\n[Settings]\nLengthUnit=0\nUnitsPerStep=0.01\nVminPercentOfVmax=40\n"
         "AccelDecelTime=250\nVmaxUL=50000\nVmaxLL=10\nVminLL=5\n"},
        {"comma, CRLF, any case, negative percent",
         "; workshop\r\n[settings]\r\nlengthunit = 0\r\nUnitsPerStep = 0,01\r\nVminPercentOfVmax=-5\r\n"
         "AccelDecelTime=0\r\nVmax=3000\r\nAccel=700\r\nDecel=900\r\n"},
        {"first of two keys, inch", "[Settings]\nUnitsPerStep=0.0005\nUnitsPerStep=0.5\nVmax=20000\n"},
    };
    WriteFile(input_, FeedJob);
    for (const auto& c : cases) {
        WriteFile(besidePath_, c.settings);
        const std::string expected = WindowTranslation(besidePath_, FeedJob);
        for (const char* locale : {"C", "de_DE.UTF-8"}) {
            const Outcome outcome = Run({input_}, "/dev/null", locale);
            EXPECT_EQ(outcome.Exit, 0) << c.name << ": " << outcome.Err;
            EXPECT_EQ(outcome.Out, expected) << c.name << " under " << locale;
        }
    }
}

TEST_F(TranslateBesideSettings, NamedFileWinsAndMustRead)
{
    WriteFile(besidePath_, "[Settings]\nLengthUnit=0\nUnitsPerStep=0.01\n");
    WriteSettings();
    WriteFile(input_, FeedJob);
    const Outcome named = Run({"--settings", settings_, input_});
    EXPECT_EQ(named.Exit, 0) << named.Err;
    EXPECT_EQ(named.Out, WindowTranslation(settings_, FeedJob));
    EXPECT_NE(named.Out, WindowTranslation(besidePath_, FeedJob));

    // A file beside the program that exists but cannot be read is not
    // taken for a missing one.
    fs::remove(besidePath_);
    fs::create_directory(besidePath_);
    const Outcome unreadable = Run({input_});
    EXPECT_EQ(unreadable.Exit, 1);
    EXPECT_EQ(unreadable.Out, "");
    EXPECT_EQ(unreadable.Err, "ERROR: cannot read settings file " + besidePath_ + "\n");
}

TEST_F(TranslateCommand, HelpNamesTheSettingsUsed)
{
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.Exit, 0);
    EXPECT_EQ(help.Out.rfind("usage: vx7cli translate [--settings FILE] [--start X,Y,Z] [--machine-zero-known] "
                             "[FILE|-]\n",
                             0),
              0u)
        << help.Out;
    EXPECT_NE(help.Out.find("vx7settings.ini beside this program"), std::string::npos) << help.Out;
}

TEST_F(TranslateCommand, ReadsStandardInput)
{
    WriteSettings();
    WriteFile(input_, "G0 X1\nG0 Y1");
    const Outcome dash = Run({"--settings", settings_, "-"}, input_);
    const Outcome none = Run({"--settings", settings_}, input_);
    EXPECT_EQ(dash.Out, "0\ts51:N0X1000\n1\ts51:N1Y1000\n");
    EXPECT_EQ(none.Out, dash.Out);
}

TEST_F(TranslateCommand, SettingsFloatUsesTheLocaleSeparator)
{
    WriteSettings("0,001");
    WriteFile(input_, "G0 X1.5\n");
    const Outcome outcome = Run({"--settings", settings_, input_}, "/dev/null", "de_DE.UTF-8");
    EXPECT_EQ(outcome.Exit, 0) << outcome.Err;
    EXPECT_EQ(outcome.Out, "0\ts51:N0X1500\n");
}

TEST_F(TranslateCommand, BadUsageAndUnreadableFiles)
{
    EXPECT_EQ(Run({"--settings"}).Exit, 2);
    EXPECT_EQ(Run({"a", "b"}).Exit, 2);
    EXPECT_EQ(Run({"--verbose"}).Exit, 2);
    const Outcome missing = Run({dir_ + "no_such_job.gcode"});
    EXPECT_EQ(missing.Exit, 1);
    EXPECT_NE(missing.Err.find("no_such_job.gcode"), std::string::npos) << missing.Err;
    WriteFile(input_, "G0 X1\n");
    const Outcome noSettings = Run({"--settings", dir_ + "no_such.ini", input_});
    EXPECT_EQ(noSettings.Exit, 1);
    EXPECT_EQ(noSettings.Out, "");
    EXPECT_NE(noSettings.Err.find("no_such.ini"), std::string::npos) << noSettings.Err;
    const Outcome directory = Run({dir_});
    EXPECT_EQ(directory.Exit, 1);
    EXPECT_NE(directory.Err.find("ERROR: Cannot read"), std::string::npos) << directory.Err;
}

// --start: where the machine stands, in machine coordinates and the
// settings' unit; it counts on an axis until the first absolute word there.
TEST_F(TranslateCommand, StartPositionShapesTheLinesThatTakeIt)
{
    WriteSettings();
    WriteFile(input_, "G21 G17 G90\nG1 X1\nG2 X3 I1\n");
    const Outcome atZero = Run({"--settings", settings_, input_});
    EXPECT_EQ(atZero.Exit, 0) << atZero.Err;
    EXPECT_EQ(atZero.Out, "1\ts51:N1X1000\n2\ts52:N2X3000Y0I1000J0\n");
    // Y is never given: the arc stays at the start's Y.
    const Outcome moved = Run({"--settings", settings_, "--start", "2,-1.5,7", input_});
    EXPECT_EQ(moved.Exit, 0) << moved.Err;
    EXPECT_EQ(moved.Out, "1\ts51:N1X1000\n2\ts52:N2X3000Y-1500I1000J0\n");
    // Without the move to X 1 the arc starts where the machine stands: from
    // X 1 it is the same half circle, from 0 its end lies 1 mm off.
    WriteFile(input_, "G21 G17 G90\nG2 X3 I1\n");
    const Outcome fromOne = Run({"--settings", settings_, "--start", "1,0,0", input_});
    EXPECT_EQ(fromOne.Exit, 0) << fromOne.Err;
    EXPECT_EQ(fromOne.Out, "1\ts52:N1X3000Y0I1000J0\n");
    const Outcome off = Run({"--settings", settings_, input_});
    EXPECT_EQ(off.Exit, 1);
    EXPECT_EQ(off.Out, "");
    EXPECT_EQ(off.Err, "ERROR: ERR_BAD_NUMBER (0x20030009) (Line #2): the arc's end lies 1.0000 mm off the circle of "
                       "its start (radius 1.0000 at the start, 2.0000 at the end)\n");
}

TEST_F(TranslateCommand, StartInTheSettingsUnit)
{
    WriteFile(settings_, "[Settings]\nLengthUnit=1\nUnitsPerStep=0.0001\n");
    WriteFile(input_, "G91 G1 X1\n");
    const Outcome outcome = Run({"--settings", settings_, "--start", "1,2,3", input_});
    EXPECT_EQ(outcome.Exit, 0) << outcome.Err;
    EXPECT_EQ(outcome.Out, "0\ts50:N0X10000\n");
}

TEST_F(TranslateCommand, BadStartIsUsageOrRefused)
{
    WriteSettings();
    WriteFile(input_, "G1 X1\n");
    for (const char* start : {"1,2", "1,2,3,4", "1;2;3", "a,b,c", "1,,3", "", "1,2,3e"}) {
        const Outcome bad = Run({"--settings", settings_, "--start", start, input_});
        EXPECT_EQ(bad.Exit, 2) << start;
        EXPECT_NE(bad.Err.find("--start takes X,Y,Z"), std::string::npos) << bad.Err;
    }
    EXPECT_EQ(Run({"--settings", settings_, "--start"}).Exit, 2);
    EXPECT_EQ(Run({"--settings", settings_, "--start", "0,0,0", "--start", "0,0,0", input_}).Exit, 2);
    const Outcome far = Run({"--settings", settings_, "--start", "3000000,0,0", input_});
    EXPECT_EQ(far.Exit, 1);
    EXPECT_EQ(far.Err, "ERROR: --start lies outside the device's step range\n");
    EXPECT_EQ(far.Out, "");
}

// What CAM programs write comes out as device lines, and what the job
// passes over as notes on standard error, each kind once.
TEST_F(TranslateCommand, CamJobWithNotes)
{
    WriteSettings();
    WriteFile(input_, "%\nO1001 (part)\nG90 G94 G17 G21 G40 G49\nT1 M6\nS8000 M3\nM8\nG0 X0 Y0\nG43 H1 Z5\n"
                      "G98 G81 X5 Y5 Z-1 R1\nX10\nG80\nG0 X12 Y0\nG3 Z4 I-2\nM5 M9\nM30\nG0 X0\n%\n");
    const Outcome outcome = Run({"--settings", settings_, "--start", "0,0,20", input_});
    EXPECT_EQ(outcome.Exit, 0) << outcome.Err;
    EXPECT_NE(outcome.Out.find("3\t(stop: M6 T1)\n"), std::string::npos) << outcome.Out;
    EXPECT_NE(outcome.Out.find("8\ts51:N8X5000Y5000\n8\ts51:N8Z1000\n8\ts51:N8Z-1000\n8\ts51:N8Z5000\n"),
              std::string::npos)
        << outcome.Out;
    EXPECT_EQ(outcome.Out.find("\t15"), std::string::npos) << "a line after M30 was sent";
    EXPECT_EQ(outcome.Err,
              "note: M3, M4, M5 and S are passed over: the spindle is not driven by this controller (first at line 5, 2 "
              "lines)\n"
              "note: M7, M8 and M9 are passed over: coolant is not driven by this controller (first at line 6, 2 lines)\n"
              "note: G43 and H tool length offsets are not applied; axis words on those lines still move (first at line "
              "8, 1 line)\n"
              "note: lines after the program end (M2, M30) are skipped (first at line 16, 1 line)\n"
              "note: M6 stops the job where the tool stands: set ToolChange.Park to 1 (section Machine) to park it "
              "(first at line 4, 1 line)\n");
}

// A spindle switched by hand and a park for M6: stop rows and park moves,
// in the settings' unit and from the machine's reference.
TEST_F(TranslateCommand, OperatorStopsFromTheMachineSection)
{
    WriteFile(settings_, "[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\nVminPercentOfVmax=40\nAccelDecelTime=500\n"
                         "VmaxLL=1\nVminLL=1\n[Machine]\nManualSpindle=1\nSafeZ=10\nToolChange.Park=1\n"
                         "ToolChange.X=-5\nToolChange.Y=-6\n");
    WriteFile(input_, "G21 G90\nM5\nT2 M6\nM3 S9000\nG0 X1\nM5\nM30\n");
    Outcome outcome = Run({"--settings", settings_, "--start", "1,2,-3", "--machine-zero-known", input_});
    EXPECT_EQ(outcome.Exit, 0) << outcome.Err;
    EXPECT_EQ(outcome.Out, "2\ts51:N2Z10000\n2\ts51:N2X-5000Y-6000\n2\t(stop: M6 T2)\n2\ts51:N2X1000Y2000\n"
                           "2\ts51:N2Z-3000\n3\t(stop: M3 S9000)\n4\ts51:N4X1000\n");
    EXPECT_EQ(outcome.Err, "");
    // Without the reference there is nothing to park by.
    outcome = Run({"--settings", settings_, "--start", "1,2,-3", input_});
    EXPECT_EQ(outcome.Exit, 0) << outcome.Err;
    EXPECT_EQ(outcome.Out, "2\t(stop: M6 T2)\n3\t(stop: M3 S9000)\n4\ts51:N4X1000\n");
    EXPECT_EQ(outcome.Err, "note: M6 stops the job where the tool stands: the machine has no reference to park it by "
                           "(home it) (first at line 3, 1 line)\n");
}

TEST_F(TranslateCommand, BinaryInputEndsWithAClearFault)
{
    WriteSettings();
    std::string bytes;
    for (unsigned i = 0; i < 100000; ++i)
        bytes += static_cast<char>((i * 2654435761u) >> 24);
    const Outcome outcome = Translate(bytes);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Exit, 1);
    EXPECT_EQ(outcome.Err.rfind("ERROR: ERR_", 0), 0u) << outcome.Err;
}

} // namespace

namespace {

// The file's work offsets, a damaged one warned of and left unset, and
// machine coordinates only with --machine-zero-known.
TEST_F(TranslateCommand, WorkOffsetsFromTheSettingsFile)
{
    WriteFile(settings_, "[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\n[Fixtures]\nActive=1\nG55=1000;0;-500\n"
                         "G56=1;2\n[Machine]\nG28Position=7;8;9\n");
    WriteFile(input_, "G90 G0 X1 Z0\nG28 Z1\nG53 G0 X0\n");
    Outcome outcome = Run({"--settings", settings_, "--machine-zero-known", input_});
    EXPECT_EQ(outcome.Exit, 0) << outcome.Err;
    EXPECT_EQ(outcome.Out, "0\ts51:N0X2000Z-500\n1\ts51:N1Z500\n1\ts51:N1Z9\n2\ts51:N2X0\n");
    EXPECT_EQ(outcome.Err, "WARNING: settings file: Fixtures: G56=1;2 is damaged: G56 starts unset\n");

    WriteFile(input_, "G56 G0 X1\n");
    outcome = Run({"--settings", settings_, input_});
    EXPECT_EQ(outcome.Exit, 1);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_NE(outcome.Err.find("(Line #1): G56: this work offset was never set"), std::string::npos) << outcome.Err;
    // Translating saves nothing.
    EXPECT_NE(Slurp(settings_).find("G56=1;2\n"), std::string::npos);
}

} // namespace
