// Port discovery on a made-up /dev and /sys: which nodes are listed, the
// COM number that reaches each, by-id names and the state of each.
#include "PortScan.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class PortScanFixture : public ::testing::Test {
protected:
    PortScanFixture()
    {
        std::string pattern = "/tmp/vx7-portscan-XXXXXX";
        root_ = mkdtemp(pattern.data());
        roots_ = {root_ + "/dev", root_ + "/sys"};
        fs::create_directories(roots_.Dev + "/serial/by-id");
        fs::create_directories(roots_.SysTty);
    }
    ~PortScanFixture() override { fs::remove_all(root_); }

    std::string Node(const std::string& name)
    {
        const std::string path = roots_.Dev + "/" + name;
        std::ofstream(path) << "";
        return path;
    }
    void UartType(const std::string& name, const std::string& type)
    {
        fs::create_directories(roots_.SysTty + "/" + name);
        std::ofstream(roots_.SysTty + "/" + name + "/type") << type;
    }

    // "COMn path state [by-id]" per port.
    std::vector<std::string> Rows(const std::map<int, std::string>& mapped)
    {
        std::vector<std::string> rows;
        for (const FoundPort& port : ScanPorts(mapped, roots_)) {
            std::string row = (port.ComNumber ? "COM" + std::to_string(port.ComNumber) : "-") + " " +
                              port.Path.substr(root_.size()) + " " + PortStateText(port.OpenError);
            if (!port.ById.empty())
                row += " " + port.ById;
            rows.push_back(row);
        }
        return rows;
    }

    std::string root_;
    PortScanRoots roots_;
};

TEST_F(PortScanFixture, ListsSerialNodesWithTheirNumbers)
{
    Node("ttyUSB0");
    Node("ttyACM1");
    Node("ttyAMA0");
    Node("ttyS0");
    Node("ttyS1");
    Node("ttyS12");
    Node("ttyUSBx"); // no number: no port
    Node("tty0");
    Node("null");
    UartType("ttyS0", "4");
    UartType("ttyS1", "0"); // a node without a UART behind it
    fs::create_symlink("../../ttyUSB0", roots_.Dev + "/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");
    const std::string elsewhere = root_ + "/sim-link";
    std::ofstream(elsewhere) << "";

    const std::vector<std::string> expected = {
        "COM1 /dev/ttyS0 free",
        "COM3 /dev/ttyUSB0 free usb-FTDI_FT232R_A1-if00-port0",
        "COM4 /sim-link free",
        "COM5 /missing No such file or directory",
        "- /dev/ttyACM1 free",
        "- /dev/ttyAMA0 free",
    };
    // COM3 names the device by its by-id link; ttyS12 has no UART type.
    EXPECT_EQ(Rows({{3, roots_.Dev + "/serial/by-id/usb-FTDI_FT232R_A1-if00-port0"},
                    {4, elsewhere},
                    {5, root_ + "/missing"}}),
              expected);
}

TEST_F(PortScanFixture, LowestNumberNamesADeviceMappedTwiceAndMappingHidesTheDefault)
{
    Node("ttyS0");
    UartType("ttyS0", "4");
    const std::string usb = Node("ttyUSB0");
    EXPECT_EQ(Rows({{1, usb}, {6, usb}}), (std::vector<std::string>{"COM1 /dev/ttyUSB0 free", "- /dev/ttyS0 free"}));
}

TEST_F(PortScanFixture, HeldPortIsBusy)
{
    const std::string usb = Node("ttyUSB0");
    const int fd = open(usb.c_str(), O_RDWR);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Rows({}), (std::vector<std::string>{"- /dev/ttyUSB0 busy"}));
    close(fd);
    EXPECT_EQ(Rows({}), (std::vector<std::string>{"- /dev/ttyUSB0 free"}));
}

TEST(PortScan, MissingFoldersFindNothing)
{
    EXPECT_TRUE(ScanPorts({}, {"/nonexistent/dev", "/nonexistent/sys"}).empty());
}

} // namespace
