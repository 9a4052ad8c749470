// vx7cli's device commands against a scripted device on a pty: what goes
// out, what is printed, and the exit status.
#include "RunProgram.h"
#include "ScriptedPeer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Step = ScriptedPeer::Step;

// Short timeouts keep the silent cases fast.
ProgramRun RunAgainst(const ScriptedPeer& peer, std::vector<std::string> args)
{
    args.insert(args.begin(), {"--device", peer.DevicePath(), "--timeout", "100"});
    return RunProgram(VX7CLI_PATH, args);
}

TEST(Vx7cliDevice, GetActsPrintsTheExample)
{
    ScriptedPeer peer(std::vector<Step>{{Line("g10:1205;17;1000;-250;0;0;800;")}});
    const ProgramRun run = RunAgainst(peer, {"getacts"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out,
              "get acts:..SUCCESS (0x00000000)\n"
              "status=0x00001205\n"
              "ErrorBit=0\n"
              "FifoEnabled=1\n"
              "DelayBit=0\n"
              "RunState=2\n"
              "Switches=5\n"
              "FlagBits=0\n"
              "PosX=1000\n"
              "PosY=-250\n"
              "PosZ=0\n"
              "PosU=0\n"
              "CurrentLine=17\n"
              "Velocity=800\n");
    EXPECT_EQ(peer.Received(), "g10\r");
}

struct CommandCase {
    std::vector<std::string> args;
    std::string reply;
    std::string sent;
    int exitStatus;
    std::string out;
};

TEST(Vx7cliDevice, CommandsOnTheWireAndTheirOutput)
{
    const std::string ok = "SUCCESS (0x00000000)\n";
    const CommandCase cases[] = {
        {{"hardstop"}, Line("d:;"), "d\r", 0, "hardstop:.." + ok},
        {{"softstop"}, Line("t:;"), "t\r", 0, "softstop:.." + ok},
        {{"fiforeset"}, Line("r:;"), "r\r", 0, "fifo reset:.." + ok},
        {{"continue"}, Line("c:;"), "c\r", 0, "continue:.." + ok},
        {{"resetflags"}, Line("f:;"), "f\r", 0, "reset esflag:.." + ok},
        {{"setvmax", "1000"}, Line("s1:;"), "s1: 1000\r", 0, "set vmax:.." + ok},
        {{"setvmax", "1000", "--fifo"}, Line("s5:;"), "s5: 1000\r", 0, "set vmax:.." + ok},
        {{"setvmin", "--fifo", "100"}, Line("s6:;"), "s6: 100\r", 0, "set vmin:.." + ok},
        {{"setaccel", "-1"}, Line("s3:;"), "s3: 4294967295\r", 0, "set accel:.." + ok},
        {{"setdecel", "60"}, Line("?:running;"), "s4: 60\r", 1, "set decel:..ERR_SE_RUNNING (0x20020008)\n"},
        {{"getvmax"}, Line("g1:1000;"), "g1\r", 0, "get vmax:.." + ok + "vmax=1000\n"},
        {{"getvmin"}, Line("g2:100;"), "g2\r", 0, "get vmin:.." + ok + "vmin=100\n"},
        {{"getvact"}, Line("g3:800;"), "g3\r", 0, "get vact:.." + ok + "vact=800\n"},
        {{"getaccel"}, Line("g4:50;"), "g4\r", 0, "get accel:.." + ok + "accel=50\n"},
        {{"getdecel"}, Line("g5:60;"), "g5\r", 0, "get decel:.." + ok + "decel=60\n"},
        {{"delay", "500000"}, Line("s40:;"), "s40: 500000\r", 0, "delay:.." + ok},
        {{"setra", "300"}, Line("s60:;"), "s60: 44\r", 0, "set radius error:.." + ok},
        {{"getra"}, Line("g11:2;"), "g11\r", 0, "get radius err:.." + ok + "ra=2\n"},
        {{"rel", "n7 x100 z-5 "}, Line("s50:;"), "s50: n7 x100 z-5 \r", 0, "relative:.." + ok},
        {{"abs", "x-1 "}, Line("s51:;"), "s51: x-1 \r", 0, "absolute:.." + ok},
        {{"act", ""}, Line("s61:;"), "s61: \r", 0, "zero position:.." + ok},
        {{"circle", "4", "100", "0", "50", "0", "0", "--cw", "--inc-ij"}, Line("s52:;"), "s52 n4 x100 y0 i50 j0\r", 0,
         "circular:.." + ok},
        {{"circle", "1", "-2", "3", "4", "-5", "5", "--inc-ep"}, Line("s59:;"), "s59 n1 z-2 u3 i4 j-5\r", 0,
         "circular:.." + ok},
        {{"actpos"}, Line("g6:1;-2;3;4;"), "g6\r", 0, "get act. position:.." + ok + "X=1\nY=-2\nZ=3\nU=4\n"},
        {{"targpos"}, Line("g7:5;6;7;8;"), "g7\r", 0, "get target position:.." + ok + "X=5\nY=6\nZ=7\nU=8\n"},
        {{"status"}, Line("g8:80001201;"), "g8\r", 0,
         "get status:.." + ok
             + "status=0x80001201\nErrorBit=0\nFifoEnabled=1\nDelayBit=0\nRunState=2\nSwitches=1\nFlagBits=128\n"},
        {{"cmdnum"}, Line("g9:17;"), "g9\r", 0, "cmd num:.." + ok + "cmdnum=17\n"},
        {{"version"}, Line("g0:0103;"), "g0\r", 0, "get version:.." + ok + "version=V1.03\n"},
        {{"i2cwrite", "43", "0102"}, Line("iw:02;"), "iw: 42020102\r", 0, "write i2c:.." + ok},
        {{"i2cwrite", "42", ""}, "", "", 1, "write i2c:..ERR_UNKNOWN (0x20020005)\n"},
        {{"i2cread", "42", "2"}, Line("ir:02A1B2;"), "ir: 4302\r", 0, "read i2c:.." + ok + "data=A1B2\n"},
        {{"i2cread", "42", "33"}, "", "", 1, "read i2c:..ERR_UNKNOWN (0x20020005)\n"},
        {{"i2cread", "42", "257"}, "", "", 1, "read i2c:..ERR_UNKNOWN (0x20020005)\n"},
        {{"i2cclock", "25"}, Line("if:;"), "if: 25\r", 0, "set scl:.." + ok},
        {{"i2cclock", "200"}, "", "", 1, "set scl:..ERR_I2C_SCL (0x20020004)\n"},
        {{"send", "s51:N3X100"}, Line("s51:;"), "s51:N3X100\r", 0, "send:.." + ok},
        {{"send", "s51:N3X100"}, Line("?:fifo_full;"), "s51:N3X100\r", 1, "send:..ERR_FIFO_FULL (0x20020001)\n"},
        // A field text with a control byte would split the command in two.
        {{"rel", "x1\rd"}, "", "", 1, "relative:..ERR_PARAM_INVALID (0x20020002)\n"},
        // Silence: the read timeout ends the command.
        {{"hardstop"}, "", "d\r", 1, "hardstop:..ERR_COM_TIMEOUT (0x20010003)\n"},
        {{"version"}, Line("?:unknown_cmd;"), "g0\r", 1, "get version:..ERR_COM_TIMEOUT (0x20010003)\n"},
    };
    for (const CommandCase& c : cases) {
        ScriptedPeer peer(std::vector<Step>{{c.reply}});
        const ProgramRun run = RunAgainst(peer, c.args);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.args[0] << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[0];
        EXPECT_EQ(peer.Received(), c.sent) << c.args[0];
    }
}

TEST(Vx7cliDevice, MalformedMultiValueReplyReportsTheConversionError)
{
    ScriptedPeer peer(std::vector<Step>{{Line("g6:1;x;3;4;")}});
    const ProgramRun run = RunAgainst(peer, {"actpos"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vx7cli: 'x' is not a valid integer value\n");
}

struct UsageCase {
    std::vector<std::string> args;
    std::string message{}; // a part of stderr besides the usage text
};

TEST(Vx7cliDevice, BadUsageExitsWith2AndSendsNothing)
{
    const UsageCase cases[] = {
        {{}},
        {{"nosuchcommand"}},
        {{"setvmax"}},
        {{"setvmax", "abc"}},
        {{"setvmax", "1", "2"}},
        {{"hardstop", "--fifo"}},
        {{"circle", "1", "2", "3", "4", "5", "6"}},
        {{"circle", "1", "2", "3", "4", "5"}},
        {{"i2cwrite", "xyz", "0102"}},
        {{"i2cread", "42", "two"}},
        {{"--baud", "fast", "hardstop"}},
        {{"--timeout", "-5", "hardstop"}, "vx7cli: --timeout takes a number from 1\n"},
        // Every read would time out before a reply could come.
        {{"--timeout", "0", "getvmax"}, "vx7cli: --timeout takes a number from 1\n"},
        {{"--bogus", "hardstop"}},
        {{"--port", "1", "hardstop"}}, // together with the --device added below
    };
    for (const UsageCase& c : cases) {
        ScriptedPeer peer(std::vector<Step>{{Line("d:;")}});
        const ProgramRun run = RunAgainst(peer, c.args);
        const std::string what = c.args.empty() ? "" : c.args[0];
        EXPECT_EQ(run.exitStatus, 2) << what;
        EXPECT_NE(run.err.find("usage: vx7cli"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(peer.Received(), "") << what;
    }
}

TEST(Vx7cliDevice, HelpListsEveryCommand)
{
    const ProgramRun run = RunProgram(VX7CLI_PATH, {"--help"});
    EXPECT_EQ(run.exitStatus, 0);
    for (const char* command :
         {"hardstop", "softstop", "fiforeset", "continue", "resetflags", "setvmax", "setvmin", "setaccel", "setdecel",
          "getvmax", "getvmin", "getvact", "getaccel", "getdecel", "delay", "setra", "getra", "rel", "abs", "act",
          "circle", "actpos", "targpos", "getacts", "status", "cmdnum", "version", "i2cwrite", "i2cread", "i2cclock",
          "send", "--port", "--device", "--baud", "--timeout", "--fifo", "--cw", "--inc-ij", "--inc-ep"})
        EXPECT_NE(run.out.find(command), std::string::npos) << command;
}

TEST(Vx7cliDevice, ConnectionFailuresUseTheConnectionBarTexts)
{
    ProgramRun run = RunProgram(VX7CLI_PATH, {"--device", "/dev/does-not-exist-vx7", "hardstop"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "Open ComPort:..No such file or directory (0x00000002)\n");

    ScriptedPeer peer(std::vector<Step>{});
    run = RunAgainst(peer, {"--baud", "0", "hardstop"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "Set Baud:..Invalid argument (0x00000016)\n");
    EXPECT_EQ(peer.Received(), "");
}

TEST(Vx7cliDevice, PortNumbersComeFromTheSettingsBesideTheProgram)
{
    // A copy of the program in a directory of its own, with its own
    // vx7settings.ini mapping COM5 onto the peer's line.
    ScriptedPeer peer(std::vector<Step>{{Line("d:;")}});
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vx7cli-port-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(VX7CLI_PATH, dir / "vx7cli", std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir / "vx7settings.ini") << "[Ports]\nCOM5=" << peer.DevicePath() << "\n";

    const ProgramRun run = RunProgram((dir / "vx7cli").string(), {"--port", "5", "--baud", "9600", "hardstop"});
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "hardstop:..SUCCESS (0x00000000)\n");
    EXPECT_EQ(peer.Received(), "d\r");
    std::filesystem::remove_all(dir);
}

} // namespace
