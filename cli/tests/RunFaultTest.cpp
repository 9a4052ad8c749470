// The fault table (FaultCases.h) run through "vx7cli run": every fault ends
// the program in time with the exit status the table gives, the device
// gets the job's lines once and in order, and the program's files stay as
// they were.
#include "FaultDevice.h"
#include "MachineSettingsFile.h"
#include "RunProgram.h"
#include "ScratchDir.h"
#include "TranslatedJob.h"
#include "UserDecimalSeparator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Far beyond any correct end (a few read timeouts): it only catches hangs.
constexpr std::chrono::milliseconds HangDeadline(20 * FaultReadTimeoutMs + 10000);

std::vector<std::string> Translated(const std::string& jobPath, const std::string& settingsPath)
{
    MachineSettings settings;
    std::string error;
    EXPECT_TRUE(LoadMachineSettingsFile(settingsPath, settings, error)) << error;
    return DeviceLines(TranslateWith(jobPath, settings));
}

// What the program must print for each exit status.
const char* ReportStart(int exitStatus, bool onStdout)
{
    switch (exitStatus) {
    case 0:
        return onStdout ? "Done: line 25/25  100.00%" : "";
    case 3:
        return onStdout ? "Ended: " : "ERROR: the device raised its error bit (Line #";
    default:
        return onStdout ? "Ended: " : "ERROR: the job ended before the device finished it: an exchange failed";
    }
}

class VxRunFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    ~VxRunFaultTest() override
    {
        device_.reset();
    }

    std::string WriteFile(const std::string& name, const std::string& text) const
    {
        return scratch_.Write(name, text);
    }

    ScratchDir scratch_{"vx7cli-fault"};
    std::unique_ptr<FaultDevice> device_;
};

TEST_P(VxRunFaultTest, ProgramEndsWithTheTablesStatus)
{
    const FaultCase& c = GetParam();
    device_ = std::make_unique<FaultDevice>(c, scratch_.Path());
    const std::string device = device_->Path();
    ASSERT_FALSE(device.empty());
    const std::string job = WriteFile("job.ngc", FaultJob());
    // The window writes the settings' one float with the user's decimal
    // separator; the file is written as it would.
    const std::string settings = WriteFile("machine.ini", FaultSettings(UserDecimalSeparator()));
    const std::string jobBytes = ReadBytes(job);
    const std::string settingsBytes = ReadBytes(settings);
    const std::vector<std::string> lines = Translated(job, settings);
    ASSERT_EQ(lines.size(), FaultJobDeviceLines);

    const auto start = std::chrono::steady_clock::now();
    RunningProgram program(VX7CLI_PATH, {"run", "--device", device, "--timeout", std::to_string(FaultReadTimeoutMs),
                                         "--settings", settings, job});
    if (c.KillAfterLines > 0) {
        const auto giveUp = start + HangDeadline;
        while (device_->AcceptedJobLines() < c.KillAfterLines && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_GE(device_->AcceptedJobLines(), c.KillAfterLines) << "the job did not start";
        device_->Kill();
    }
    ASSERT_TRUE(program.EndsWithin(HangDeadline)) << "vx7cli run hangs";
    const auto elapsed = std::chrono::steady_clock::now() - start;
    RecordProperty("run_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    const ProgramRun run = program.Wait();
    EXPECT_EQ(run.exitStatus, c.CliExitStatus) << run.out << run.err;
    EXPECT_EQ(run.out.rfind(ReportStart(c.CliExitStatus, true), 0), 0U) << run.out;
    EXPECT_EQ(run.err.rfind(ReportStart(c.CliExitStatus, false), 0), 0U) << run.err;
    ASSERT_FALSE(run.out.empty());
    const std::string lastLine = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
    EXPECT_EQ(lastLine.rfind(c.EndReason, 0), 0U) << lastLine;

    // A device that answers late logs requests late: let it catch up first.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * FaultReadTimeoutMs));
    const std::vector<SimExchange> traffic = device_->Traffic();
    EXPECT_EQ(CheckFaultJobTraffic(traffic, lines, c.Ending), "");
    EXPECT_EQ(ReadBytes(job), jobBytes);
    EXPECT_EQ(ReadBytes(settings), settingsBytes);

    // Once the job's dwell would be over, the device still stands on the
    // line it last reported to the program: it ran nothing it still held.
    if (DeviceSurvives(c)) {
        const auto atTheEnd = LastReportedLine(traffic, traffic.size());
        ASSERT_TRUE(atTheEnd);
        std::this_thread::sleep_for(std::chrono::milliseconds(FaultDwellMs));
        EXPECT_EQ(device_->LineNow(), atTheEnd) << "the device ran on after the program's end";
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, VxRunFaultTest, ::testing::ValuesIn(FaultTable()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.Name); });

} // namespace
