// vx7settings.ini as a file: a save changes the machine keys' lines and no
// other byte; a file that cannot be read is never replaced; the port table.
#include "MachineSettings.h"
#include "SettingsFile.h"

#include "FullDisk.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
protected:
    std::ptrdiff_t FileCount() const
    {
        return std::distance(fs::directory_iterator(scratch_.Path()), fs::directory_iterator());
    }

    ScratchDir scratch_{"vx7-settings-file"};
    const std::string path_ = scratch_.Path() + "/vx7settings.ini";
};

// Everything a user may have in the file, CRLF ends with one LF line among
// them, then a save of the machine keys.
TEST_F(SettingsFileTest, SaveChangesOnlyTheLinesOfTheKeysWritten)
{
    scratch_.Write("vx7settings.ini",
                   "; VX7 machine, workshop 2\r\n"
                   "[Ports]\r\n"
                   "COM1 = /dev/ttyUSB0\r\n"
                   "\r\n"
                   "[Settings]\r\n"
                   "; speeds in steps\r\n"
                   "LengthUnit = 1\r\n"
                   "Vmax=9000\n"
                   "Tuned=yes\r\n"
                   "vmax=1\r\n"
                   "stray line without equals\r\n"
                   "  UnitsPerStep =  0.5  \r\n"
                   "\r\n"
                   "; about the tool\r\n"
                   "[Tool]\r\n"
                   "Diameter = 3\r\n"
                   "Vmin=7\r\n"
                   "; after the last entry\r\n");
    MachineSettings settings;
    settings.LengthUnit = 0;
    settings.UnitsPerStep = 0.01;
    settings.VelUnit = 1;
    settings.VminPercentOfVmax = 40;
    settings.AccelDecelTime = 250;
    settings.VmaxUL = 90000;
    settings.VminUL = 80000;
    settings.VmaxLL = 10;
    settings.VminLL = 5;
    settings.Device = {6000, 3000, 9000, 8000};
    SettingsFile file(path_);
    ASSERT_TRUE(file.Load());
    ASSERT_TRUE(settings.Write(file, ','));
    ASSERT_TRUE(file.Save());

    EXPECT_EQ(ReadBytes(path_), "; VX7 machine, workshop 2\r\n"
                                "[Ports]\r\n"
                                "COM1 = /dev/ttyUSB0\r\n"
                                "\r\n"
                                "[Settings]\r\n"
                                "; speeds in steps\r\n"
                                "LengthUnit = 0\r\n"
                                "Vmax=6000\n"
                                "Tuned=yes\r\n"
                                "vmax=1\r\n"
                                "stray line without equals\r\n"
                                "  UnitsPerStep =  0,01  \r\n"
                                "VelUnit=1\r\n"
                                "VminPercentOfVmax=40\r\n"
                                "AccelDecelTime=250\r\n"
                                "VmaxUL=90000\r\n"
                                "VminUL=80000\r\n"
                                "VmaxLL=10\r\n"
                                "VminLL=5\r\n"
                                "Vmin=3000\r\n"
                                "Accel=9000\r\n"
                                "Decel=8000\r\n"
                                "RapidRate=0\r\n"
                                "ArcTolerance=0,002\r\n"
                                "\r\n"
                                "; about the tool\r\n"
                                "[Tool]\r\n"
                                "Diameter = 3\r\n"
                                "Vmin=7\r\n"
                                "; after the last entry\r\n");
    EXPECT_EQ(FileCount(), 1) << "no temporary file left";
}

TEST_F(SettingsFileTest, MissingFileIsCreatedWithTheKeysOnly)
{
    SettingsFile file(path_);
    ASSERT_TRUE(file.Load());
    EXPECT_FALSE(file.Get("Settings", "Vmax"));
    ASSERT_TRUE(file.Set("Settings", "Vmax", "5"));
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(ReadBytes(path_), "[Settings]\nVmax=5\n");
}

// What cannot be read is never replaced: its content would be lost.
TEST_F(SettingsFileTest, UnreadableFileIsNotReplaced)
{
    const struct {
        const char* name;
        void (*make)(const std::string& path);
    } cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directory(path); }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"far too large", [](const std::string& path) {
             std::ofstream(path) << "[Settings]\nVmax=1\n";
             fs::resize_file(path, 2 << 20);
         }},
    };
    for (const auto& c : cases) {
        fs::remove(path_);
        c.make(path_);
        const auto kind = fs::status(path_).type();
        SettingsFile file(path_);
        EXPECT_FALSE(file.Load()) << c.name;
        EXPECT_FALSE(file.Get("Settings", "Vmax")) << c.name;
        EXPECT_TRUE(file.Set("Settings", "Vmax", "5"));
        EXPECT_FALSE(file.Save()) << c.name;
        EXPECT_EQ(fs::status(path_).type(), kind) << c.name;
    }
    EXPECT_EQ(fs::file_size(path_), std::uintmax_t{2 << 20});
}

TEST_F(SettingsFileTest, NoSaveWithoutALoad)
{
    scratch_.Write("vx7settings.ini", "[Other]\nKeep=1\n");
    SettingsFile file(path_);
    file.Set("Settings", "Vmax", "5");
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(ReadBytes(path_), "[Other]\nKeep=1\n");
}

// A full disk through the writer's seam: the old file stays.
TEST_F(SettingsFileTest, FailedWriteKeepsTheOldFile)
{
    const std::string old = "[Settings]\r\nVmax=1\r\n";
    scratch_.Write("vx7settings.ini", old);
    SettingsFile file(path_);
    ASSERT_TRUE(file.Load());
    file.Set("Settings", "Vmax", "2");
    EXPECT_FALSE(file.Save(FullDisk()));
    EXPECT_EQ(ReadBytes(path_), old);
    EXPECT_EQ(FileCount(), 1) << "no temporary file left";
}

TEST_F(SettingsFileTest, PortTableTakesEachPortsFirstEntry)
{
    scratch_.Write("vx7settings.ini", "[Ports]\r\n"
                                      "COM1=/dev/ttyUSB0\r\n"
                                      "com2 = /dev/ttyACM0 \r\n"
                                      "COM3=\r\n"
                                      "COM3=/dev/later\r\n"
                                      "COM1=/dev/later\r\n"
                                      "COM0=/dev/zero\r\n"
                                      "COMx=/dev/x\r\n"
                                      "COM4b=/dev/x\r\n"
                                      "LPT1=/dev/lp0\r\n"
                                      "[Settings]\r\n"
                                      "COM5=/dev/not-a-port\r\n"
                                      "[PORTS]\r\n"
                                      "COM12=/dev/ttyS11\r\n");
    SettingsFile file(path_);
    ASSERT_TRUE(file.Load());
    const std::map<int, std::string> expected{{1, "/dev/ttyUSB0"}, {2, "/dev/ttyACM0"}, {12, "/dev/ttyS11"}};
    EXPECT_EQ(file.Ports(), expected);
}

} // namespace

namespace {

// A numbered list: empty and missing entries do not count, a shorter list
// deletes the keys it no longer needs.
TEST(SettingsList, NumberedKeys)
{
    ScratchDir scratch("vx7-settings-list");
    const std::string path = scratch.Write("vx7settings.ini", "[Recent]\nFile1=a\nFile2=\nFile3=c\nFile9=z\n");
    SettingsFile file(path);
    ASSERT_TRUE(file.Load());
    EXPECT_EQ(file.GetList("Recent", "File", 8), (std::vector<std::string>{"a", "c"}));
    file.SetList("Recent", "File", 8, {"x", "y"});
    EXPECT_EQ(file.Text(), "[Recent]\nFile1=x\nFile2=y\nFile9=z\n");
    file.SetList("MDI", "Line", 2, {"G0 X1"});
    EXPECT_EQ(file.GetList("MDI", "Line", 2), std::vector<std::string>{"G0 X1"});
}

} // namespace
