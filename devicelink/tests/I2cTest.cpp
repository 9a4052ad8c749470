// I2C transfers: requests, count checks before sending and reply checks.
#include "ConversionError.h"
#include "ScriptedPeer.h"
#include "UnitVX7.h"

#include <gtest/gtest.h>

namespace {

using Step = ScriptedPeer::Step;

// Checks I2cWrite and I2cRead from the request text to the judged reply. Both build a request from
// address, byte count and data, refuse bad counts before anything is sent, and compare the count
// in the reply with the one requested. Failures come back as result codes, except for a reply
// count that is not hexadecimal, which throws ConversionError.
constexpr std::uint32_t kShortMs = 60;

struct WriteCase {
    std::uint8_t address;
    std::string data;
    std::string reply; // "" with sent "" means nothing goes out
    ResultCode result;
    std::string sent;
};

TEST(I2c, WriteCases)
{
    const std::string digits64(64, 'a');
    // The request is address, count and data in hexadecimal: 0x42 with "0102" gives 42, 02, 0102.
    // The count is half the number of digits, rounded down, and must be 1 to 32. So 65 digits
    // still pass as 32 bytes (hex 20), 66 make 33 and are refused, and a single digit makes 0. The
    // reply must repeat the count, or the result is ERR_I2C_WRITE.
    const WriteCase cases[] = {
        {0x42, "0102", Line("iw:02;"), RESULT_SUCCESS, "iw: 42020102\r"},
        {0x43, "0102", Line("iw:02;"), RESULT_SUCCESS, "iw: 42020102\r"}, // bit 0 cleared
        {0x42, "010", Line("iw:01;"), RESULT_SUCCESS, "iw: 420101\r"},    // odd digit dropped
        {0x42, "zz", Line("iw:01;"), RESULT_SUCCESS, "iw: 4201zz\r"},     // sent as typed
        {0x42, digits64 + "b", Line("iw:20;"), RESULT_SUCCESS, "iw: 4220" + digits64 + "\r"},
        {0x42, "0102", Line("iw:01;"), ERR_I2C_WRITE, "iw: 42020102\r"},
        {0x42, "0102", Line("?:i2c_param_err;"), ERR_I2C_PARAM, "iw: 42020102\r"},
        {0x42, "0102", "", ERR_DATA_INVALID, "iw: 42020102\r"}, // silence
        {0x42, "", "", ERR_I2C_LENGTH, ""},
        {0x42, "1", "", ERR_I2C_LENGTH, ""},
        {0x42, digits64 + "bb", "", ERR_I2C_LENGTH, ""},
        {0x42, "01\r2", "", ERR_PARAM_INVALID, ""},
    };
    for (const WriteCase& c : cases) {
        ScriptedPeer peer(std::vector<Step>{{c.reply}});
        PeerPort port(peer, kShortMs);
        EXPECT_EQ(I2cWrite(port, c.address, c.data), c.result) << c.data;
        EXPECT_EQ(peer.Received(), c.sent) << c.data;
    }
}

// One I2cRead call with its reply, the expected request and the output. An empty sent text means
// that the call was refused before writing.
struct ReadCase {
    std::uint8_t address;
    std::uint8_t count;
    std::string reply;
    ResultCode result;
    std::string sent;
    std::string data; // the output afterwards, "keep" when untouched
};

TEST(I2c, ReadCases)
{
    // Reading sets bit 0 of the address, so 0x42 goes out as 43 and 0x43 stays. Failures differ in
    // what they do to the output: a wrong count, such as 03 for 2, leaves it untouched, while a
    // right count followed by data that is not exactly two hex digits per byte clears it.
    const ReadCase cases[] = {
        {0x42, 2, Line("ir:02A1B2;"), RESULT_SUCCESS, "ir: 4302\r", "A1B2"},
        {0x43, 1, Line("ir:01ff;"), RESULT_SUCCESS, "ir: 4301\r", "ff"},
        {0x42, 32, Line("ir:20" + std::string(64, '0') + ";"), RESULT_SUCCESS, "ir: 4320\r", std::string(64, '0')},
        {0x42, 2, Line("ir:03A1B2C3;"), ERR_I2C_READ, "ir: 4302\r", "keep"},
        {0x42, 2, Line("ir:02A1;"), ERR_I2C_READ, "ir: 4302\r", ""},
        {0x42, 2, Line("ir:02A1B2C3;"), ERR_I2C_READ, "ir: 4302\r", ""},
        // A broken data text is no data: odd length or foreign characters.
        {0x42, 2, Line("ir:02A1B2C;"), ERR_I2C_READ, "ir: 4302\r", ""},
        {0x42, 2, Line("ir:02A1BX;"), ERR_I2C_READ, "ir: 4302\r", ""},
        {0x42, 2, Line("?:i2c_scl_err;"), ERR_I2C_SCL, "ir: 4302\r", "keep"},
        {0x42, 2, "", ERR_DATA_INVALID, "ir: 4302\r", "keep"},
        {0x42, 0, "", ERR_I2C_LENGTH, "", "keep"},
        {0x42, 33, "", ERR_I2C_LENGTH, "", "keep"},
    };
    for (const ReadCase& c : cases) {
        ScriptedPeer peer(std::vector<Step>{{c.reply}});
        PeerPort port(peer, kShortMs);
        std::string data = "keep";
        EXPECT_EQ(I2cRead(port, c.address, c.count, data), c.result) << c.reply;
        EXPECT_EQ(data, c.data) << c.reply;
        EXPECT_EQ(peer.Received(), c.sent) << c.reply;
    }
}

TEST(I2c, CountsThatAreNotHexThrow)
{
    // The first two characters of the payload are taken as the count, so "2;" is converted with
    // its semicolon and fails.
    const std::pair<std::string, std::string> cases[] = {
        {Line("ir:G2A1B2;"), "'G2' is not a valid integer value"},
        {Line("ir:2;"), "'2;' is not a valid integer value"},
        {Line(" "), "'' is not a valid integer value"}, // empty payload
    };
    for (const auto& [reply, message] : cases) {
        // The same "ir:" replies serve the write too, since the echoed word is not compared.
        for (bool reading : {true, false}) {
            ScriptedPeer peer(std::vector<Step>{{reply}});
            PeerPort port(peer, kShortMs);
            std::string data;
            try {
                if (reading)
                    I2cRead(port, 0x42, 2, data);
                else
                    I2cWrite(port, 0x42, "0102");
                // Reached only when the call returned normally, which here is the failure.
                ADD_FAILURE() << reply;
            } catch (const ConversionError& error) {
                EXPECT_EQ(error.what(), message);
            }
        }
    }
}

} // namespace
