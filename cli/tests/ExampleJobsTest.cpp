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

} // namespace
