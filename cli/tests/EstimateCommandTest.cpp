// "vx7cli estimate" as a program: its name=value lines for a job, and its
// errors for a faulty line, a missing file, missing settings and bad usage.
#include "RunProgram.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 0.001 mm a step; the device starts at 1000 steps/s, Vmin equal to Vmax.
const char* const Settings = "[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\nVmax=1000\nVmin=1000\n";

TEST(Vx7cliEstimate, PrintsTheFactsOfAJob)
{
    ScratchDir scratch("vx7cli-estimate");
    const std::string settings = scratch.Write("vx7settings.ini", Settings);
    const std::string job = scratch.Write("job.nc", "G21 G90\nG0 X10 Y5 Z-1 (sqrt 126 mm)\n\nG1 X0\n");
    // Without line time: 11.2250 mm and 10 mm at 1 mm/s.
    const ProgramRun run = RunProgram(VX7CLI_PATH, {"estimate", "--settings", settings, "--baud", "0", job});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "lines=4\n"
                       "device_lines=2\n"
                       "x_min=0.0000\n"
                       "x_max=10.0000\n"
                       "y_min=0.0000\n"
                       "y_max=5.0000\n"
                       "z_min=-1.0000\n"
                       "z_max=0.0000\n"
                       "path_length=21.2250\n"
                       "time_s=21.225\n");
    EXPECT_EQ(run.err, "");
    // At 115200 baud the first line and the last status read add a few ms.
    const ProgramRun streamed = RunProgram(VX7CLI_PATH, {"estimate", "--settings", settings, job});
    const std::size_t time = streamed.out.find("time_s=");
    ASSERT_NE(time, std::string::npos) << streamed.out;
    const double seconds = std::stod(streamed.out.substr(time + 7));
    EXPECT_GT(seconds, 21.226);
    EXPECT_LT(seconds, 21.240);
}

// The path starts where --start puts the machine; the notes go to stderr.
TEST(Vx7cliEstimate, StartsAtTheStartGivenAndPrintsNotes)
{
    ScratchDir scratch("vx7cli-estimate");
    const std::string settings = scratch.Write("vx7settings.ini", Settings);
    const std::string job = scratch.Write("job.nc", "G21 G91 M3 S1000\nG1 X10\n");
    const ProgramRun run =
        RunProgram(VX7CLI_PATH, {"estimate", "--settings", settings, "--baud", "0", "--start", "-5,2,1", job});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("x_min=-5.0000\nx_max=5.0000\ny_min=2.0000\ny_max=2.0000\nz_min=1.0000\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.err, "note: M3, M4, M5 and S are passed over: the spindle is not driven by this controller (first "
                       "at line 1, 1 line)\n");
    const ProgramRun bad = RunProgram(VX7CLI_PATH, {"estimate", "--settings", settings, "--start", "5", job});
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.err.find("--start takes X,Y,Z"), std::string::npos) << bad.err;
}

TEST(Vx7cliEstimate, AFaultyLineFailsWithRunsMessage)
{
    ScratchDir scratch("vx7cli-estimate");
    const std::string settings = scratch.Write("vx7settings.ini", Settings);
    const std::string job = scratch.Write("job.nc", "G1 X1\nG4\nG1 X2\n");
    const ProgramRun run = RunProgram(VX7CLI_PATH, {"estimate", "--settings", settings, job});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "ERROR: ERR_MISSING_PARAM (0x20030008) (Line #2)\n");
}

TEST(Vx7cliEstimate, MissingFilesAndBadUsage)
{
    ScratchDir scratch("vx7cli-estimate");
    const std::string settings = scratch.Write("vx7settings.ini", Settings);
    const std::string job = scratch.Write("job.nc", "G1 X1\n");

    const ProgramRun noJob = RunProgram(VX7CLI_PATH, {"estimate", "--settings", settings, scratch.Path() + "/gone.nc"});
    EXPECT_EQ(noJob.exitStatus, 1);
    EXPECT_NE(noJob.err.find("gone.nc"), std::string::npos) << noJob.err;

    const ProgramRun noSettings = RunProgram(VX7CLI_PATH, {"estimate", "--settings", scratch.Path() + "/none.ini", job});
    EXPECT_EQ(noSettings.exitStatus, 1);
    EXPECT_NE(noSettings.err.find("none.ini"), std::string::npos) << noSettings.err;
    EXPECT_EQ(noSettings.out, "");

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"estimate"}, {"estimate", job, job}, {"estimate", "--baud", "-1", job}, {"estimate", "--fast", job}}) {
        const ProgramRun bad = RunProgram(VX7CLI_PATH, args);
        EXPECT_EQ(bad.exitStatus, 2) << args.back();
        EXPECT_NE(bad.err.find("usage: vx7cli estimate"), std::string::npos) << bad.err;
    }
}

} // namespace
