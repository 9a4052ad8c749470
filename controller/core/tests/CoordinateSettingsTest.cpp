// The coordinate systems in the settings file: what reads, what is damaged
// (reported, left unset and left in the file), and saves that write only
// the parts named.
#include "CoordinateSettings.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class CoordinateSettingsTest : public ::testing::Test {
protected:
    void Write(const std::string& text) { scratch_.Write("vx7settings.ini", text); }
    std::string Read() const { return ReadBytes(path_); }
    CoordinateSystems Load(std::vector<std::string>& problems)
    {
        SettingsFile file(path_);
        EXPECT_TRUE(file.Load());
        CoordinateSystems systems;
        ReadCoordinates(file, systems, problems);
        return systems;
    }
    ScratchDir scratch_{"vx7-coordinates"};
    std::string path_ = scratch_.Path() + "/vx7settings.ini";
};

TEST_F(CoordinateSettingsTest, ReadsOffsetsActiveAndStoredPositions)
{
    Write("[Fixtures]\nActive=7\nG54=1;2;3\nG59.2 = -10; 20 ;+30\n[Machine]\nG30Position=5;6;7\n");
    std::vector<std::string> problems;
    const CoordinateSystems c = Load(problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(c.Active, 7);
    EXPECT_EQ(c.FixtureSet, 0b10000001);
    EXPECT_EQ(c.Fixture[0], (AxisSteps{1, 2, 3}));
    EXPECT_EQ(c.Fixture[7], (AxisSteps{-10, 20, 30}));
    EXPECT_EQ(c.Stored[0], (AxisSteps{0, 0, 0}));
    EXPECT_EQ(c.Stored[1], (AxisSteps{5, 6, 7}));
}

struct DamagedCase {
    const char* Entry;
    const char* Problem;
};

class DamagedEntries : public CoordinateSettingsTest, public ::testing::WithParamInterface<DamagedCase> {};

// Each damaged entry starts its part unset or at its default, is named,
// and stays in the file when something else is saved.
TEST_P(DamagedEntries, AreReportedAndLeftInTheFile)
{
    const std::string text = std::string("[Fixtures]\nG54=1;2;3\n") + GetParam().Entry + "\n";
    Write(text);
    std::vector<std::string> problems;
    CoordinateSystems c = Load(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], GetParam().Problem);
    EXPECT_EQ(c.FixtureSet, 1);
    EXPECT_EQ(c.Active, 0);
    EXPECT_EQ(c.Stored[0], (AxisSteps{0, 0, 0}));

    c.Fixture[0] = {4, 5, 6};
    std::string error;
    ASSERT_TRUE(SaveCoordinates(path_, c, KeptCoordinates{1, false, 0}, error)) << error;
    EXPECT_EQ(Read(), std::string("[Fixtures]\nG54=4;5;6\n") + GetParam().Entry + "\n");
}

const DamagedCase DamagedCases[] = {
    {"G55=1;2", "Fixtures: G55=1;2 is damaged: G55 starts unset"},
    {"G56=1;2;3;4", "Fixtures: G56=1;2;3;4 is damaged: G56 starts unset"},
    {"G57=1;x;3", "Fixtures: G57=1;x;3 is damaged: G57 starts unset"},
    {"G59.3=1;2;99999999999", "Fixtures: G59.3=1;2;99999999999 is damaged: G59.3 starts unset"},
    {"G58=", "Fixtures: G58= is damaged: G58 starts unset"},
    {"Active=9", "Fixtures: Active=9 is damaged: G54 is active"},
    {"Active=G55", "Fixtures: Active=G55 is damaged: G54 is active"},
    {"[Machine]\nG28Position=1,2,3", "Machine: G28Position=1,2,3 is damaged: it starts at 0;0;0"},
};
INSTANTIATE_TEST_SUITE_P(Each, DamagedEntries, ::testing::ValuesIn(DamagedCases));

// Only the parts named change; an unset fixture's key goes, every other
// line stays.
TEST_F(CoordinateSettingsTest, SaveWritesTheNamedPartsOnly)
{
    Write("; machine\r\n[Settings]\r\nLengthUnit=0\r\n[Fixtures]\r\nG55=9;9;9\r\nG56=1;1;1\r\n");
    std::vector<std::string> problems;
    CoordinateSystems c = Load(problems);
    c.Fixture[1] = {};
    c.FixtureSet = static_cast<std::uint16_t>(c.FixtureSet & ~2u);
    c.Fixture[2] = {7, 8, 9};
    c.Fixture[8] = {-1, 0, 1};
    c.FixtureSet = static_cast<std::uint16_t>(c.FixtureSet | 1u << 8);
    c.Active = 8;
    c.Stored[0] = {10, 20, 30};
    std::string error;
    ASSERT_TRUE(SaveCoordinates(path_, c, KeptCoordinates{0b100000010, true, 1}, error)) << error;
    EXPECT_EQ(Read(), "; machine\r\n[Settings]\r\nLengthUnit=0\r\n[Fixtures]\r\nG56=1;1;1\r\nG59.3=-1;0;1\r\n"
                      "Active=8\r\n[Machine]\r\nG28Position=10;20;30\r\n");
    problems.clear();
    const CoordinateSystems back = Load(problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(back.FixtureSet, 0b100000100);
    EXPECT_EQ(back.Fixture[2], (AxisSteps{1, 1, 1}));
    EXPECT_EQ(back.Active, 8);
    EXPECT_EQ(back.Stored[0], (AxisSteps{10, 20, 30}));
}

TEST_F(CoordinateSettingsTest, UnreadableFileIsNotOverwritten)
{
    const std::string folder = path_ + ".d";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    std::string error;
    EXPECT_FALSE(SaveCoordinates(folder, CoordinateSystems{}, KeptCoordinates{1, true, 0}, error));
    EXPECT_EQ(error, "Unable to write to " + folder);
}

} // namespace
