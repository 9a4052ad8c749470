// Parse scans a line once; the line format is defined by cutting words out
// one letter after another. This compares the two on many random lines.
#include "uGCodeAnatomizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The comment rule step by step: first "(" to first ")" deleted again and
// again, ";" only when it comes before any "(".
bool LiteralStripComments(std::string& text)
{
    const std::size_t semicolon = text.find(';');
    const std::size_t open = text.find('(');
    if (semicolon != std::string::npos && (open == std::string::npos || semicolon < open)) {
        text.erase(semicolon);
        return true;
    }
    for (;;) {
        const std::size_t first = text.find('(');
        const std::size_t close = text.find(')');
        if (first == std::string::npos || close == std::string::npos)
            return first == std::string::npos && close == std::string::npos;
        if (first > close)
            return false;
        text.erase(first, close - first + 1);
    }
}

// The parse as the line format describes it, built on ExtractWord with
// words cut out of Text; returns the result and the lists as text.
std::string LiteralParse(TGCodeLine& line, const std::string& input)
{
    std::size_t begin = 0, end = input.size();
    while (begin < end && static_cast<unsigned char>(input[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(input[end - 1]) <= 32)
        --end;
    line.Text = input.substr(begin, end - begin);
    if (!LiteralStripComments(line.Text))
        return ResultCodeText(ERR_BAD_FORMAT);
    line.RemoveSpaces();
    if (line.Text.empty())
        return ResultCodeText(ERR_LINE_EMPTY);
    for (char& c : line.Text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    std::string words;
    const auto stops = [](ResultCode r) { return r == ERR_GCODE_NOT_FOUND || r == ERR_LINE_EMPTY; };
    for (const char letter : {'G', 'M'}) {
        words += letter;
        for (std::string value;;) {
            const ResultCode r = line.ExtractWord(letter, value, true);
            if (stops(r))
                break;
            if (r != RESULT_SUCCESS)
                return ResultCodeText(r);
            const std::size_t point = value.find('.');
            if (point == std::string::npos)
                value += '0';
            else
                value.erase(point, 1);
            words += "[" + value + "]";
        }
    }
    for (const char letter : ParamLetterOrder) {
        bool first = true;
        for (std::string value;;) {
            const ResultCode r = line.ExtractWord(letter, value, true);
            if (stops(r))
                break;
            if (r != RESULT_SUCCESS)
                return ResultCodeText(r);
            if (!first)
                return ResultCodeText(ERR_PARAM_DUPLICATE);
            words += std::string(" ") + letter + "=" + line.LocalizeDecimal(value);
            first = false;
        }
    }
    if (words == "GM")
        return ResultCodeText(ERR_GCODELIST_EMPTY);
    return words;
}

std::string FastParse(TGCodeLine& line, const std::string& input)
{
    bool hasWords = false;
    const ResultCode r = line.Parse(input, hasWords);
    if (r != RESULT_SUCCESS)
        return ResultCodeText(r);
    std::string words = "G";
    for (std::size_t i = 0; i < line.GCodes.Count(); ++i)
        words += "[" + std::string(line.GCodes[i].Text) + "]";
    words += "M";
    for (std::size_t i = 0; i < line.MCodes.Count(); ++i)
        words += "[" + std::string(line.MCodes[i].Text) + "]";
    for (std::size_t i = 0; i < line.Params.Count(); ++i)
        words += std::string(" ") + line.Params.Letter(i) + "=" + std::string(line.Params.Object(i)->Value);
    return words;
}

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
