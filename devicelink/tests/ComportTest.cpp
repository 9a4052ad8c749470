// The serial port on a pseudo-terminal: open, line settings, one line per
// read, timeouts and the closing rules.
#include "LineSettings.h"
#include "PortTable.h"
#include "ScriptedPeer.h"
#include "UnitComport.h"
#include "UnitVX7.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Step = ScriptedPeer::Step;

// Runs the serial port functions against pseudo-terminals, so real opens, line settings, timeouts
// and hang-ups are tested without hardware. In most tests a ScriptedPeer holds the far end and
// PeerPort opens the near end with a given timeout. A scripted reply waits for a request, which is
// why many tests write a dummy line before reading, while Send puts bytes on the line unasked. The
// PortOwner fixture keeps one port open so that its tests can try a second open of the same path.
constexpr std::uint32_t kShortMs = 60;

TEST(Comport, OpeningAMissingDeviceFailsWithTheSystemError)
{
    // The handle starts at 42 so that the test sees a failed open overwrite it with
    // INVALID_PORT_HANDLE.
    TPortHandle port = 42;
    EXPECT_EQ(OpenComPortPath(port, "/dev/does-not-exist-vx7"), static_cast<ResultCode>(ENOENT));
    EXPECT_EQ(port, INVALID_PORT_HANDLE);
    EXPECT_FALSE(ComPortIsOpen(port));
}

TEST(Comport, OpeningAPlainFileIsRefused)
{
    // This must be a writable array, because mkstemp replaces the X characters with the name it
    // picked.
    char path[] = "/tmp/vx7-not-a-tty-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    TPortHandle port = INVALID_PORT_HANDLE;
    // A plain file opens without trouble, so the refusal has to come from finding that it is no
    // terminal.
    EXPECT_EQ(OpenComPortPath(port, path), static_cast<ResultCode>(ENOTTY));
    EXPECT_EQ(port, INVALID_PORT_HANDLE);
    // The checks above are EXPECT and not ASSERT, so the temporary file is removed even when one
    // of them fails.
    unlink(path);
}

TEST(Comport, PortNumbersResolveThroughTheTable)
{
    ScriptedPeer peer(std::vector<Step>{{Line("d:;")}});
    // Port 7 is mapped to the peer's terminal. Numbers without an entry fall back to the system's
    // serial devices, counted from zero: port 1 is ttyS0 and port 3 is ttyS2.
    SetComPortTable({{7, peer.DevicePath()}});
    EXPECT_EQ(ComPortPath(7), peer.DevicePath());
    EXPECT_EQ(ComPortPath(1), "/dev/ttyS0");
    EXPECT_EQ(ComPortPath(3), "/dev/ttyS2");

    TPortHandle port = INVALID_PORT_HANDLE;
    ASSERT_EQ(OpenComPort(port, 7), RESULT_SUCCESS);
    EXPECT_TRUE(ComPortIsOpen(port));
    EXPECT_EQ(WriteComLine(port, "d"), RESULT_SUCCESS);
    EXPECT_EQ(peer.Received(), "d\r");
    EXPECT_EQ(CloseComPort(port), RESULT_SUCCESS);
    EXPECT_EQ(port, INVALID_PORT_HANDLE);
    // The table outlives this test, so it is emptied to give later tests in the same process the
    // default mapping.
    SetComPortTable({});
}

TEST(Comport, OpenAppliesRawMode19200And8N1)
{
    ScriptedPeer peer(std::vector<Step>{});
    PeerPort port(peer, kShortMs);
    std::uint32_t baud = 0;
    // GetLineBaud returns 0 on success and passes the rate out through its second argument, so
    // both are checked.
    ASSERT_EQ(GetLineBaud(port, baud), 0);
    EXPECT_EQ(baud, 19200u);
    // Raw mode: CR, LF and control bytes pass both ways unchanged.
    EXPECT_EQ(WriteComText(port, std::string("a\r\nb\x03\x7f", 6)), RESULT_SUCCESS);
    // With newline translation left on, the line feed would arrive as CR LF and the peer would see
    // seven bytes, not six.
    EXPECT_EQ(peer.Received(), std::string("a\r\nb\x03\x7f", 6));
}

TEST(Comport, EveryBaudRateOfTheConnectionBarIsSet)
{
    ScriptedPeer peer(std::vector<Step>{});
    PeerPort port(peer, kShortMs);
    // The Linux kernel has no fixed speed code for 7200 and 14400, so these two need a way to set
    // an arbitrary rate. Reading the rate back from the line shows that it was really stored.
    const std::uint32_t rates[] = {300,   600,   1200,  1800,  2400,   4800,   7200,   9600,
                                   14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
    for (std::uint32_t rate : rates) {
        EXPECT_EQ(SetComBaud(port, rate), RESULT_SUCCESS) << rate;
        std::uint32_t read = 0;
        EXPECT_EQ(GetLineBaud(port, read), 0);
        EXPECT_EQ(read, rate);
    }
    // Rate 0 would hang the line up.
    EXPECT_EQ(SetComBaud(port, 0), static_cast<ResultCode>(EINVAL));
}

TEST(Comport, OperationsOnNoPortReportTheSystemError)
{
    const auto ebadf = static_cast<ResultCode>(EBADF);
    // The old content shows that a read clears the text even when the handle is invalid.
    std::string text = "old";
    EXPECT_EQ(WriteComLine(INVALID_PORT_HANDLE, "d"), ebadf);
    EXPECT_EQ(ReadComLine(INVALID_PORT_HANDLE, text), ebadf);
    EXPECT_EQ(text, "");
    EXPECT_EQ(SetComBaud(INVALID_PORT_HANDLE, 9600), ebadf);
    EXPECT_EQ(SetComTimeouts(INVALID_PORT_HANDLE, 1, 1), ebadf);
    EXPECT_EQ(SetComQueues(INVALID_PORT_HANDLE, 1024, 1024), ebadf);
}

TEST(Comport, CloseHandsMinusOneToTheSystemToo)
{
    TPortHandle port = INVALID_PORT_HANDLE;
    // Closing is no silent no-op on a closed port: the first close sets the handle to -1, so a
    // second one returns EBADF.
    EXPECT_EQ(CloseComPort(port), static_cast<ResultCode>(EBADF));
    EXPECT_EQ(port, INVALID_PORT_HANDLE);
}

TEST(Comport, QueueSizesAreAccepted)
{
    ScriptedPeer peer(std::vector<Step>{});
    PeerPort port(peer, kShortMs);
    EXPECT_EQ(SetComQueues(port, 1024, 1024), RESULT_SUCCESS);
}

TEST(Comport, WritingAnEmptyLineWritesOneCarriageReturn)
{
    ScriptedPeer peer(std::vector<Step>{});
    PeerPort port(peer, kShortMs);
    EXPECT_EQ(WriteComLine(port, ""), RESULT_SUCCESS);
    EXPECT_EQ(peer.Received(), "\r");
}

// Reply and text are std::string so that rows can hold NUL bytes.
struct ReadCase {
    const char* name;
    std::string reply;
    ResultCode result;
    std::string text;
};

TEST(Comport, ReadComLineCases)
{
    // The returned text keeps its final carriage return and anything else that came before it, so
    // trimming is left to the caller. Without a carriage return the read times out and drops what
    // it had: "d:;" gives an empty text.
    const ReadCase cases[] = {
        {"lone CR", "\r", RESULT_SUCCESS, "\r"},
        {"line kept as it came", " g1:5;\n\x01\r", RESULT_SUCCESS, " g1:5;\n\x01\r"},
        {"NUL bytes kept", std::string("a\0b\r", 4), RESULT_SUCCESS, std::string("a\0b\r", 4)},
        {"bytes then silence", "d:;", ERR_COM_TIMEOUT, ""},
        {"silence", "", ERR_COM_TIMEOUT, ""},
    };
    for (const ReadCase& c : cases) {
        ScriptedPeer peer(std::vector<Step>{{c.reply}});
        PeerPort port(peer, kShortMs);
        ASSERT_EQ(WriteComLine(port, "q"), RESULT_SUCCESS);
        // Starting from stale content shows that a timeout also clears the text.
        std::string text = "stale";
        EXPECT_EQ(ReadComLine(port, text), c.result) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(Comport, ReadingStopsAtTheCarriageReturn)
{
    // Both lines arrive as one reply. The first read must leave "b:2;" on the line, since the
    // second read gets it without a new request.
    ScriptedPeer peer(std::vector<Step>{{"a:1;\rb:2;\r"}});
    PeerPort port(peer, kShortMs);
    ASSERT_EQ(WriteComLine(port, "q"), RESULT_SUCCESS);
    std::string text;
    EXPECT_EQ(ReadComLine(port, text), RESULT_SUCCESS);
    EXPECT_EQ(text, "a:1;\r");
    EXPECT_EQ(ReadComLine(port, text), RESULT_SUCCESS);
    EXPECT_EQ(text, "b:2;\r");
}

TEST(Comport, SilenceLastsAtLeastTheReadTimeout)
{
    ScriptedPeer peer(std::vector<Step>{});
    PeerPort port(peer, kShortMs);
    const auto start = std::chrono::steady_clock::now();
    std::string text;
    EXPECT_EQ(ReadComLine(port, text), ERR_COM_TIMEOUT);
    // Only the lower bound is checked, because a busy machine may wake the reader late.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kShortMs));
}

TEST(Comport, ReadTimeoutIsPerByte)
{
    // Bytes trickling in faster than the timeout make one line.
    ScriptedPeer peer(std::vector<Step>{});
    // The gap of 100 ms is far below the 1000 ms timeout, which leaves room for a slow scheduler.
    PeerPort port(peer, 1000);
    peer.Send("ab");
    std::string text;
    std::thread late([&peer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        peer.Send("c\r");
    });
    // This must stay an EXPECT: an ASSERT would return before the join, and destroying a running
    // std::thread ends the program. The join also has to come before peer goes away, because the
    // thread holds a reference to it.
    EXPECT_EQ(ReadComLine(port, text), RESULT_SUCCESS);
    late.join();
    EXPECT_EQ(text, "abc\r");
}

TEST(Comport, AFullLineRunsIntoTheWriteTimeout)
{
    // Nobody reads the master side, so the line's buffer fills up.
    int master = -1;
    int slave = -1;
    char name[256] = {};
    // openpty also fills in the path of the slave side, which the port then opens by name like any
    // device.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    TPortHandle port = INVALID_PORT_HANDLE;
    ASSERT_EQ(OpenComPortPath(port, name), RESULT_SUCCESS);
    ASSERT_EQ(SetComTimeouts(port, 50, 50), RESULT_SUCCESS);
    // Four MiB is far more than a pseudo-terminal buffers, so some bytes go out and the rest do
    // not. A partial write reports ERR_NUM_BYTE_WRITTEN, not ERR_COM_TIMEOUT.
    EXPECT_EQ(WriteComText(port, std::string(4 * 1024 * 1024, 'x')), ERR_NUM_BYTE_WRITTEN);
    EXPECT_EQ(CloseComPort(port), RESULT_SUCCESS);
    close(slave);
    close(master);
}

// A reply that reached the line before the port was opened (a late one,
// to an earlier connection's request) must not answer this connection's
// first request.
TEST(Comport, OpeningDiscardsWhatTheLineHeldBefore)
{
    ScriptedPeer peer(std::vector<Step>{{Line("g0:207;")}});
    {
        // The earlier connection: it left the line raw, and its late reply
        // came after it had given up.
        PeerPort earlier(peer, kShortMs);
        peer.Send(Line("g10:5000;3;2000;100;0;0;0;"));
        // The pause lets the late reply reach the line while the earlier port is still open.
        std::this_thread::sleep_for(50ms);
    }
    // The earlier port has to be closed by now, as its block ends above, or this open would be
    // refused as busy.
    PeerPort port(peer, kShortMs);
    ASSERT_EQ(WriteComLine(port, "g0"), RESULT_SUCCESS);
    std::string text;
    EXPECT_EQ(ReadComLine(port, text), RESULT_SUCCESS);
    // Had the open kept the old bytes, this read would have returned the g10 line first.
    EXPECT_EQ(text, "g0:207;\r");
}

// One owner per port: a second open, even by root and even in the same
// process, is refused without touching the owner's line.
class PortOwner : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(OpenComPortPath(owner_, peer_.DevicePath()), RESULT_SUCCESS);
        ASSERT_EQ(SetComTimeouts(owner_, kShortMs, kShortMs), RESULT_SUCCESS);
    }
    // The result is ignored on purpose: a test may already have closed the owner, and closing
    // again then just returns EBADF.
    void TearDown() override { CloseComPort(owner_); }

    ResultCode OpenSecond(TPortHandle& second) const { return OpenComPortPath(second, peer_.DevicePath()); }

    // Waits until the owner has bytes to read, so that the refused open
    // comes after they reached the line.
    void AwaitInput() const
    {
        // poll reports waiting input without consuming it, so the bytes are still there for the
        // owner to read.
        pollfd entry{owner_, POLLIN, 0};
        ASSERT_EQ(poll(&entry, 1, 1000), 1);
    }

    // The single scripted reply is kept for a g1 request, which tests use to show that a port
    // still carries a full exchange.
    ScriptedPeer peer_{std::vector<Step>{{Line("g1:1000;")}}};
    TPortHandle owner_ = INVALID_PORT_HANDLE;
};

TEST_F(PortOwner, ASecondOpenIsRefusedAsBusy)
{
    TPortHandle second = 42;
    const ResultCode result = OpenSecond(second);
    EXPECT_EQ(result, static_cast<ResultCode>(EBUSY));
    // rfind with position 0 tests for a prefix, because the hex code follows the system text.
    // EBUSY is 16 on Linux, so the whole text is "Device or resource busy (0x00000010)".
    EXPECT_EQ(ResultCodeText(result).rfind("Device or resource busy", 0), 0u) << ResultCodeText(result);
    EXPECT_EQ(second, INVALID_PORT_HANDLE);
    EXPECT_FALSE(ComPortIsOpen(second));
}

TEST_F(PortOwner, TheRefusedOpenLeavesTheOwnersLineAlone)
{
    // Settings of the owner's own, unlike the ones an open applies.
    ASSERT_EQ(SetComBaud(owner_, 9600), RESULT_SUCCESS);
    // These bytes lie unread during the second open. A successful open discards waiting input, so
    // their survival shows that the refusal came before that step.
    peer_.Send(Line("g3:5;"));
    AwaitInput();

    TPortHandle second = INVALID_PORT_HANDLE;
    ASSERT_EQ(OpenSecond(second), static_cast<ResultCode>(EBUSY));

    std::string text;
    EXPECT_EQ(ReadComLine(owner_, text), RESULT_SUCCESS);
    EXPECT_EQ(text, "g3:5;\r");
    std::uint32_t baud = 0;
    ASSERT_EQ(GetLineBaud(owner_, baud), 0);
    // An open sets 19200, so a rate still at 9600 shows that the refused one did not apply its
    // settings.
    EXPECT_EQ(baud, 9600u);
    std::uint32_t value = 0;
    EXPECT_EQ(ReadNumber(owner_, "g1", value), RESULT_SUCCESS);
    EXPECT_EQ(value, 1000u);
}

TEST_F(PortOwner, ClosingTheOwnerFreesThePort)
{
    TPortHandle second = INVALID_PORT_HANDLE;
    // The refusal is checked first, so that the later success can be put down to the close.
    ASSERT_EQ(OpenSecond(second), static_cast<ResultCode>(EBUSY));
    ASSERT_EQ(CloseComPort(owner_), RESULT_SUCCESS);
    ASSERT_EQ(OpenSecond(second), RESULT_SUCCESS);
    // Timeouts are set again because this is a new open, and the owner's values were set on the
    // closed handle.
    ASSERT_EQ(SetComTimeouts(second, kShortMs, kShortMs), RESULT_SUCCESS);
    std::uint32_t value = 0;
    EXPECT_EQ(ReadNumber(second, "g1", value), RESULT_SUCCESS);
    EXPECT_EQ(value, 1000u);
    EXPECT_EQ(CloseComPort(second), RESULT_SUCCESS);
}

TEST(Comport, ALineHungUpMidReplyEndsWithAnError)
{
    ScriptedPeer peer(std::vector<Step>{{"d:", 0ms, true}});
    // The timeout is long so that the time check below can tell a hang-up from plain silence.
    PeerPort port(peer, 2000);
    ASSERT_EQ(WriteComLine(port, "d"), RESULT_SUCCESS);
    std::string text;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(ReadComLine(port, text), RESULT_SUCCESS);
    // The "d:" that arrived before the hang-up is dropped, just as after a timeout.
    EXPECT_EQ(text, "");
    // Ended by the hang-up, not by the long read timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
}

} // namespace
