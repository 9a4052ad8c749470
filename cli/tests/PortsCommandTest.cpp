// "vx7cli ports" on a pseudo-terminal that the Ports section maps: listed
// with its number, free, then busy while another program holds it.
#include "RunProgram.h"
#include "ScratchDir.h"
#include "UnitComport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

class Pty {
public:
    Pty() : master_(posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            path_ = ptsname(master_);
    }
    ~Pty()
    {
        if (master_ >= 0)
            close(master_);
    }
    const std::string& Path() const { return path_; }

private:
    int master_;
    std::string path_;
};

TEST(Vx7cliPorts, MappedPortShowsItsNumberAndWhetherItIsHeld)
{
    Pty pty;
    ASSERT_FALSE(pty.Path().empty());
    ScratchDir scratch("vx7cli-ports");
    const std::string settings =
        scratch.Write("vx7settings.ini", "[Ports]\nCOM7=" + pty.Path() + "\nCOM9=" + scratch.Path() + "/gone\n");

    const ProgramRun free = RunProgram(VX7CLI_PATH, {"ports", "--settings", settings});
    EXPECT_EQ(free.exitStatus, 0) << free.err;
    EXPECT_NE(free.out.find("COM7\t" + pty.Path() + "\tfree\n"), std::string::npos) << free.out;
    EXPECT_NE(free.out.find("COM9\t" + scratch.Path() + "/gone\tNo such file or directory\n"), std::string::npos)
        << free.out;

    TPortHandle held = INVALID_PORT_HANDLE;
    ASSERT_EQ(OpenComPortPath(held, pty.Path()), RESULT_SUCCESS);
    const ProgramRun busy = RunProgram(VX7CLI_PATH, {"ports", "--settings", settings});
    CloseComPort(held);
    EXPECT_NE(busy.out.find("COM7\t" + pty.Path() + "\tbusy\n"), std::string::npos) << busy.out;
}

TEST(Vx7cliPorts, BadUsageAndMissingSettings)
{
    EXPECT_EQ(RunProgram(VX7CLI_PATH, {"ports", "--settings"}).exitStatus, 2);
    EXPECT_EQ(RunProgram(VX7CLI_PATH, {"ports", "extra"}).exitStatus, 2);
    const ProgramRun missing = RunProgram(VX7CLI_PATH, {"ports", "--settings", "/nonexistent/vx7settings.ini"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.err, "vx7cli: cannot read /nonexistent/vx7settings.ini\n");
}

} // namespace
