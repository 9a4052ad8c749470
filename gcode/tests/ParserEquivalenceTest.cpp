// Parse scans a line once; the line format is defined by cutting words out
// one letter after another. This compares the two on many random lines.
#include "LiteralParse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Lines drawn mostly from the characters that matter to the format.
std::string RandomLine(std::uint64_t& state)
{
    static const std::string alphabet = "GMXYZIJKFPSNgmxyz0123456789+-.;() \t%,eEA";
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    std::string line(next() % 24, ' ');
    for (char& c : line)
        c = alphabet[next() % alphabet.size()];
    return line;
}

TEST(ParserEquivalence, SingleScanMatchesWordByWordCutting)
{
    for (const char sep : {'.', ','}) {
        TGCodeLine fast;
        TGCodeLine literal;
        fast.DecimalSep = literal.DecimalSep = sep;
        std::uint64_t state = 88172645463325252ULL;
        for (int i = 0; i < 200000; ++i) {
            const std::string line = RandomLine(state);
            ASSERT_EQ(FastParse(fast, line), LiteralParse(literal, line)) << "line '" << line << "'";
        }
    }
}

} // namespace
