// The example jobs translate to the device lines they always gave, in
// millimetres and in inches: users' files depend on the translation not
// changing under them. helix-and-drill.nc came with helices and cycles.
#include "RunProgram.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Unit {
    const char* Name;
    const char* Settings;
};

const Unit Units[] = {
    {"mm", "[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\n"},
    {"inch", "[Settings]\nLengthUnit=1\nUnitsPerStep=0.0001\n"},
};
const char* const Jobs[] = {"arcs", "drill-pattern", "helix-and-drill", "square", "two-tools"};

class ExampleJobs : public ::testing::TestWithParam<std::tuple<const char*, Unit>> {};

TEST_P(ExampleJobs, KeepTheirDeviceLines)
{
    const auto& [job, unit] = GetParam();
    ScratchDir scratch("vx7cli-examples");
    const std::string settings = scratch.Write("machine.ini", unit.Settings);
    const ProgramRun run = RunProgram(
        VX7CLI_PATH, {"translate", "--settings", settings, std::string(EXAMPLES_DIR) + "/" + job + ".nc"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, Slurp(std::string(EXPECTED_DIR) + "/" + job + "." + unit.Name + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleJobs, ::testing::Combine(::testing::ValuesIn(Jobs), ::testing::ValuesIn(Units)),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).Name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The profile a first ./run writes: each example comes out the size its
// first comment states ("40 x 40 mm"), in a time a user waits for.
class FirstRunProfile : public ::testing::TestWithParam<const char*> {};

double Fact(const std::string& facts, const std::string& name)
{
    const std::size_t at = facts.find(name + "=");
    return at == std::string::npos ? -1 : std::stod(facts.substr(at + name.size() + 1));
}

TEST_P(FirstRunProfile, ExamplesHaveTheirStatedSize)
{
    ScratchDir scratch("vx7cli-first-run");
    const std::string settings = scratch.Write("vx7settings.ini", "[Ports]\nCOM1=/dev/null\n");
    const ProgramRun profile = RunHostProgram(FIRST_RUN_PROFILE, {settings});
    ASSERT_EQ(profile.exitStatus, 0) << profile.err;
    EXPECT_NE(profile.out.find("First run:"), std::string::npos) << profile.out;
    // Once only: a Settings section that is there stays as it is.
    const std::string written = Slurp(settings);
    EXPECT_EQ(RunHostProgram(FIRST_RUN_PROFILE, {settings}).out, "");
    EXPECT_EQ(Slurp(settings), written);

    const std::string path = std::string(EXAMPLES_DIR) + "/" + GetParam() + ".nc";
    std::ifstream job(path);
    std::string comment;
    std::getline(job, comment);
    double width = 0, height = 0;
    const std::size_t by = comment.find(" x ");
    ASSERT_NE(by, std::string::npos) << comment;
    width = std::stod(comment.substr(comment.rfind(' ', by - 1) + 1));
    height = std::stod(comment.substr(by + 3));
    const ProgramRun run = RunProgram(VX7CLI_PATH, {"estimate", "--settings", settings, path});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NEAR(Fact(run.out, "x_max") - Fact(run.out, "x_min"), width, 0.01) << comment;
    EXPECT_NEAR(Fact(run.out, "y_max") - Fact(run.out, "y_min"), height, 0.01) << comment;
    const double seconds = Fact(run.out, "time_s");
    EXPECT_GT(seconds, 10);
    EXPECT_LT(seconds, 120);
}

INSTANTIATE_TEST_SUITE_P(Examples, FirstRunProfile, ::testing::ValuesIn(Jobs), [](const auto& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

} // namespace
