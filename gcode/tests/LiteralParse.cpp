// The cutting parse of the line format, and Parse's lists in the same text.
#include "LiteralParse.h"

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

} // namespace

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
    // Piece by piece: g++ 12 at -O3 warns -Wrestrict falsely on
    // "[" + std::string(...) (GCC bug 105329).
    const auto addCode = [&words](std::string_view code) {
        words += '[';
        words += code;
        words += ']';
    };
    for (std::size_t i = 0; i < line.GCodes.Count(); ++i)
        addCode(line.GCodes[i].Text);
    words += "M";
    for (std::size_t i = 0; i < line.MCodes.Count(); ++i)
        addCode(line.MCodes[i].Text);
    for (std::size_t i = 0; i < line.Params.Count(); ++i)
        words += std::string(" ") + line.Params.Letter(i) + "=" + std::string(line.Params.Object(i)->Value);
    return words;
}
