// The status word's bits, run state names and the version text.
#include "DeviceStatus.h"

#include <gtest/gtest.h>

namespace {

// Checks the pure conversions around the status word with tables: decoding into fields and
// encoding back, run state numbers to names, and version words to text. Each row pairs a raw word
// with the expected fields in the brace order noted below. No port or peer takes part.
struct StatusCase {
    std::uint32_t word;
    DeviceStatus status; // ErrorBit, FifoEnabled, DelayBit, RunState, Switches, FlagBits
};

TEST(DeviceStatus, DecodeByTheBitTable)
{
    // In 0x00001205 bit 12 gives FifoEnabled 1, bits 8-11 give RunState 2 and the low byte gives
    // Switches 0x05. Bit 13 is ErrorBit, bit 14 DelayBit, and the top byte becomes FlagBits.
    const StatusCase cases[] = {
        {0xFFFFFFFF, {1, 1, 1, 15, 0xFF, 0xFF}},
        {0x00002000, {1, 0, 0, 0, 0, 0}},
        {0x00070000, {0, 0, 0, 0, 0, 0}},
        {0x00001205, {0, 1, 0, 2, 0x05, 0}},
        {0x80001201, {0, 1, 0, 2, 0x01, 0x80}},
        {0x00004000, {0, 0, 1, 0, 0, 0}},
        {0x00000F00, {0, 0, 0, 15, 0, 0}},
        {0x00008000, {0, 0, 0, 0, 0, 0}},
        {0x01000080, {0, 0, 0, 0, 0x80, 0x01}},
    };
    for (const StatusCase& c : cases) {
        const DeviceStatus s = DecodeStatusWord(c.word);
        EXPECT_EQ(s.ErrorBit, c.status.ErrorBit) << std::hex << c.word;
        EXPECT_EQ(s.FifoEnabled, c.status.FifoEnabled) << std::hex << c.word;
        EXPECT_EQ(s.DelayBit, c.status.DelayBit) << std::hex << c.word;
        EXPECT_EQ(s.RunState, c.status.RunState) << std::hex << c.word;
        EXPECT_EQ(s.Switches, c.status.Switches) << std::hex << c.word;
        EXPECT_EQ(s.FlagBits, c.status.FlagBits) << std::hex << c.word;
        // Rebuilding the word loses only the unused bits 15-23.
        EXPECT_EQ(EncodeStatusWord(s), c.word & ~0x00FF8000u) << std::hex << c.word;
    }
}

TEST(DeviceStatus, RunStateNames)
{
    const char* names[] = {"STOPPED", "ACCEL", "RUN", "DECEL", "RUN_TO_STOP", "SOFT_STOPPING", "HARD_STOPPING",
                           "STOPPING"};
    for (unsigned state = 0; state < 8; ++state)
        EXPECT_EQ(RunStateName(state), names[state]);
    // States 8 to 15 fit the four-bit field but have no name, and 16 lies beyond it; each gives an
    // empty text.
    for (unsigned state = 8; state < 17; ++state)
        EXPECT_EQ(RunStateName(state), "");
}

TEST(DeviceStatus, VersionText)
{
    // The high byte is the major number and the low byte the minor, both in decimal, the minor
    // padded to two digits: 0x0A0F gives 10 and 15. Bits above 15 are ignored, so 0x12340100 reads
    // as V1.00.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x0103, "V1.03"}, {0x0A0F, "V10.15"}, {0x0005, "V0.05"}, {0xFFFF, "V255.255"}, {0x12340100, "V1.00"}};
    for (const auto& [word, text] : cases)
        EXPECT_EQ(FormatVersion(word), text);
}

} // namespace
