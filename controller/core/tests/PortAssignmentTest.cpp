// A COM number for a port picked from the list: the one that reaches it,
// else the lowest free one, written to the Ports section with every other
// byte of the settings file kept.
#include "PortAssignment.h"

#include "FullDisk.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

// "$" stands for the test's folder.
std::string InFolder(std::string text, const std::string& folder)
{
    for (std::size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + folder.size()))
        text.replace(at, 1, folder);
    return text;
}

struct AssignCase {
    const char* name;
    std::optional<std::string> fileBefore; // nullopt: no file
    FoundPort port;
    std::map<int, std::string> table;
    std::vector<int> foundNumbers; // of the other ports of the scan
    int number;
    std::string mappedPath;
    std::string fileAfter; // "" with fileBefore nullopt: still no file
};

class PortAssignmentTest : public ::testing::TestWithParam<AssignCase> {
protected:
    ScratchDir scratch_{"vx7-port-assignment"};
    const std::string path_ = scratch_.Path() + "/vx7settings.ini";
};

TEST_P(PortAssignmentTest, GivesTheNumberAndKeepsTheRestOfTheFile)
{
    const AssignCase& c = GetParam();
    const std::string folder = scratch_.Path();
    scratch_.Write("ttyUSB0", "");
    fs::create_symlink(folder + "/ttyUSB0", folder + "/by-id-link");
    if (c.fileBefore)
        scratch_.Write("vx7settings.ini", InFolder(*c.fileBefore, folder));
    FoundPort port = c.port;
    port.Path = InFolder(port.Path, folder);
    std::vector<FoundPort> found = {port};
    for (int number : c.foundNumbers)
        found.push_back(FoundPort{"/dev/other" + std::to_string(number), number, "", 0});
    std::map<int, std::string> table;
    for (const auto& [number, path] : c.table)
        table[number] = InFolder(path, folder);

    const PortAssignment result = AssignComNumber(path_, port, table, found, PortScanRoots{"/devroot", "/sys"});

    EXPECT_EQ(result.ComNumber, c.number);
    EXPECT_EQ(result.MappedPath, InFolder(c.mappedPath, folder));
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.Saved, !c.mappedPath.empty());
    if (c.fileBefore || !c.fileAfter.empty())
        EXPECT_EQ(ReadBytes(path_), InFolder(c.fileAfter, folder));
    else
        EXPECT_FALSE(fs::exists(path_));
}

const std::string UserFile = "; workshop 2\r\n"
                             "[Ports]\r\n"
                             "COM1 = /dev/ttyS0 ; the board's UART\r\n"
                             "; spare\r\n"
                             "COM3=/dev/ttyACM0\r\n"
                             "\r\n"
                             "[Settings]\r\n"
                             "Vmax=9000\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, PortAssignmentTest,
    ::testing::Values(
        AssignCase{"AlreadyNumberedWritesNothing", UserFile, {"$/ttyUSB0", 5, "", 0}, {}, {}, 5, "", UserFile},
        AssignCase{"NoFileNothingReachesIt", std::nullopt, {"$/ttyUSB0", 0, "", 0}, {}, {}, 1, "$/ttyUSB0",
                   "[Ports]\n"
                   "COM1=$/ttyUSB0\n"},
        AssignCase{"LowestNumberNoneUses",
                   UserFile,
                   {"$/ttyUSB0", 0, "", 0},
                   {{2, "/dev/pts/4"}},
                   {4},
                   5,
                   "$/ttyUSB0",
                   "; workshop 2\r\n"
                   "[Ports]\r\n"
                   "COM1 = /dev/ttyS0 ; the board's UART\r\n"
                   "; spare\r\n"
                   "COM3=/dev/ttyACM0\r\n"
                   "COM5=$/ttyUSB0\r\n"
                   "\r\n"
                   "[Settings]\r\n"
                   "Vmax=9000\r\n"},
        AssignCase{"ByIdLinkIsWhatIsMapped",
                   "[Settings]\nVmax=1",
                   {"$/ttyUSB0", 0, "usb-FTDI_FT232R_A1-if00-port0", 0},
                   {},
                   {},
                   1,
                   "/devroot/serial/by-id/usb-FTDI_FT232R_A1-if00-port0",
                   "[Settings]\nVmax=1\n"
                   "[Ports]\n"
                   "COM1=/devroot/serial/by-id/usb-FTDI_FT232R_A1-if00-port0\n"},
        // Saved by hand or by the other program since the table was read.
        AssignCase{"MappedInTheFileSinceIsReused",
                   "[Ports]\nCOM9=$/by-id-link\n",
                   {"$/ttyUSB0", 0, "", 0},
                   {},
                   {},
                   9,
                   "$/by-id-link",
                   "[Ports]\nCOM9=$/by-id-link\n"},
        AssignCase{"NumberMappedToAMissingPathIsTaken",
                   "[Ports]\nCOM1=/dev/unplugged\n",
                   {"$/ttyUSB0", 0, "", 0},
                   {},
                   {},
                   2,
                   "$/ttyUSB0",
                   "[Ports]\nCOM1=/dev/unplugged\nCOM2=$/ttyUSB0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read or written keeps its bytes; the number is
// still given, so this session can connect, and the reason is told.
TEST(PortAssignmentFailures, NumberGivenFileUntouchedReasonTold)
{
    const FoundPort port{"/dev/ttyUSB0", 0, "", 0};
    {
        ScratchDir scratch("vx7-port-assignment");
        const std::string path = scratch.Write("vx7settings.ini", "[Ports]\nCOM1=/dev/a\n");
        const PortAssignment result = AssignComNumber(path, port, {}, {port}, {}, FullDisk());
        EXPECT_EQ(result.ComNumber, 2);
        EXPECT_EQ(result.MappedPath, "/dev/ttyUSB0");
        EXPECT_FALSE(result.Saved);
        EXPECT_EQ(result.Error, "Unable to write to " + path);
        EXPECT_EQ(ReadBytes(path), "[Ports]\nCOM1=/dev/a\n");
        EXPECT_EQ(FileNames(scratch.Path()).size(), 1u);
    }
    {
        ScratchDir scratch("vx7-port-assignment");
        const std::string path = scratch.Path() + "/vx7settings.ini";
        fs::create_directory(path);
        const PortAssignment result = AssignComNumber(path, port, {{1, "/dev/b"}}, {port});
        EXPECT_EQ(result.ComNumber, 2);
        EXPECT_FALSE(result.Saved);
        EXPECT_EQ(result.Error, "Unable to read " + path);
        EXPECT_TRUE(fs::is_directory(path));
    }
    {
        ScratchDir scratch("vx7-port-assignment");
        const std::string path = scratch.Write("vx7settings.ini", "[Ports]\n");
        const FoundPort odd{"/dev/tty USB0 ", 0, "", 0};
        const PortAssignment result = AssignComNumber(path, odd, {}, {odd});
        EXPECT_FALSE(result.Saved);
        EXPECT_EQ(result.Error, "A settings file cannot hold the path /dev/tty USB0 ");
        EXPECT_EQ(ReadBytes(path), "[Ports]\n");
    }
}

} // namespace
