// One G-code line taken apart into code numbers and parameter words.
//
// Parse reads every word with the rules of ExtractWord, but in a single
// scan of the cleaned line instead of cutting words out one by one. The
// outcome is the same: a word's value holds only number characters, so
// cutting a word out never changes what another word reads, and faults
// are judged in the same order: G words first (any G fault decides the
// result), then M words, then the parameter letters in ParamLetterOrder,
// where only a letter's first and second word can matter.
#include "uGCodeAnatomizer.h"

#include "DecimalText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

// Parse's copy of a line: each byte upper-cased (a to z only), and
// whether it starts or ends a comment.
constexpr std::array<char, 256> UpperBytes = [] {
    std::array<char, 256> bytes{};
    for (std::size_t c = 0; c < bytes.size(); ++c)
        bytes[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return bytes;
}();

constexpr std::array<bool, 256> CommentBytes = [] {
    std::array<bool, 256> bytes{};
    bytes[';'] = bytes['('] = bytes[')'] = true;
    return bytes;
}();

// Position of each parameter letter in ParamLetterOrder.
constexpr std::array<std::uint8_t, 26> ParamOrderOf = [] {
    std::array<std::uint8_t, 26> order{};
    for (std::size_t i = 0; i < ParamLetterOrder.size(); ++i)
        order[static_cast<std::size_t>(ParamLetterOrder[i] - 'A')] = static_cast<std::uint8_t>(i);
    return order;
}();

std::size_t LetterIndex(char c)
{
    return static_cast<std::size_t>(c - 'A');
}

std::string_view Trimmed(std::string_view line)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && static_cast<unsigned char>(line[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(line[end - 1]) <= 32)
        --end;
    return line.substr(begin, end - begin);
}

} // namespace

int TParamList::IndexOf(char letter) const
{
    for (std::size_t i = 0; i < count_; ++i) {
        if (entries_[i].Letter == letter)
            return static_cast<int>(i);
    }
    return -1;
}

void TParamList::Delete(std::size_t i)
{
    std::copy(entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
              entries_.begin() + static_cast<std::ptrdiff_t>(count_),
              entries_.begin() + static_cast<std::ptrdiff_t>(i));
    --count_;
}

void TParamList::DeleteMarked(std::uint32_t marks)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        if ((marks & (1u << i)) == 0)
            entries_[kept++] = entries_[i];
    }
    count_ = kept;
}

void TParamList::Append(char letter, std::string_view value)
{
    if (count_ < entries_.size())
        entries_[count_++] = Entry{letter, false, TStringObj{value}};
}

std::int32_t CodeNumberOf(std::string_view text)
{
    // An integer: optional sign, then decimal digits within 32 bits.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return CodeNumber::NotAnInteger;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return CodeNumber::NotAnInteger;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return CodeNumber::NotAnInteger;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return CodeNumber::NotAnInteger;
    return static_cast<std::int32_t>(value);
}

TGCodeLine::TGCodeLine() : DecimalSep(LocaleDecimalSep())
{
    for (char c : WordLetterSet)
        WordLetters.set(static_cast<unsigned char>(c));
    for (char c : std::string_view("+-.0123456789"))
        NumberChars.set(static_cast<unsigned char>(c));
    for (std::size_t c = 0; c < valueChars_.size(); ++c)
        valueChars_[c] = NumberChars[c] && !WordLetters[c];
}

TParamRead TGCodeLine::ReadParam(char letter, double& value, bool consume)
{
    const int index = Params.IndexOf(letter);
    return index < 0 ? TParamRead::Absent : ReadParamAt(static_cast<std::size_t>(index), value, consume);
}

TParamRead TGCodeLine::ReadParamAt(std::size_t index, double& value, bool consume)
{
    const TStringObj* object = Params.Object(index);
    if (object == nullptr)
        return TParamRead::Absent;
    double number = 0;
    const bool converted = TextToFloat(object->Value, DecimalSep, number);
    if (consume)
        Params.Release(index);
    if (!converted)
        return TParamRead::NotANumber;
    value = number;
    return TParamRead::Read;
}

void TGCodeLine::ClearParams()
{
    Params.Clear();
}

TGCodeLine::ScanResult TGCodeLine::ScanValue(std::size_t begin) const
{
    ScanResult scan{RESULT_SUCCESS, begin, false};
    bool sign = false;
    bool point = false;
    std::size_t& i = scan.End;
    for (; i < Text.size(); ++i) {
        const auto c = static_cast<unsigned char>(Text[i]);
        if (c >= '0' && c <= '9')
            continue;
        if (!valueChars_[c])
            break;
        const std::size_t position = i - begin;
        if (c == '+' || c == '-') {
            if (position > 0 || sign)
                return {ERR_BAD_FORMAT, i, scan.ZeroFirst};
            sign = true;
        } else {
            if (point)
                return {ERR_BAD_FORMAT, i, scan.ZeroFirst};
            point = true;
            if (position == 0)
                scan.ZeroFirst = true;
        }
    }
    if (i == begin)
        scan.Result = ERR_GCODE_NO_VALUE;
    return scan;
}

ResultCode TGCodeLine::ExtractWord(char letter, std::string& value, bool remove)
{
    value.clear();
    if (Text.empty())
        return ERR_LINE_EMPTY;
    if (!WordLetters[static_cast<unsigned char>(letter)])
        return ERR_UNKNOWN_GCODE;
    const std::size_t at = Text.find(letter);
    if (at == std::string::npos)
        return ERR_GCODE_NOT_FOUND;
    const ScanResult scan = ScanValue(at + 1);
    if (scan.Result != RESULT_SUCCESS)
        return scan.Result;
    const std::string_view digits(Text.data() + at + 1, scan.End - at - 1);
    value.reserve(digits.size() + 1);
    if (scan.ZeroFirst)
        value.push_back('0');
    value.append(digits.data(), digits.size());
    if (remove)
        Text.erase(at, scan.End - at);
    return RESULT_SUCCESS;
}

bool TGCodeLine::StripComments()
{
    const std::size_t semicolon = Text.find(';');
    const std::size_t open = Text.find('(');
    if (semicolon != std::string::npos && (open == std::string::npos || semicolon < open)) {
        Text.erase(semicolon);
        return true;
    }
    if (open == std::string::npos && Text.find(')') == std::string::npos)
        return true;
    // Deleting the first "(" up to the first ")" again and again, in one
    // left-to-right pass so that a long line of comments stays linear.
    std::size_t out = 0;
    bool inComment = false;
    for (const char c : Text) {
        if (inComment) {
            inComment = c != ')';
            continue;
        }
        if (c == '(') {
            inComment = true;
            continue;
        }
        if (c == ')')
            return false;
        Text[out++] = c;
    }
    if (inComment)
        return false;
    Text.resize(out);
    return true;
}

void TGCodeLine::RemoveSpaces()
{
    Text.erase(std::remove(Text.begin(), Text.end(), ' '), Text.end());
}

std::string TGCodeLine::LocalizeDecimal(std::string_view value) const
{
    std::string text(value);
    const char from = DecimalSep == '.' ? ',' : '.';
    std::replace(text.begin(), text.end(), from, DecimalSep);
    return text;
}

ResultCode TGCodeLine::ScanWords()
{
    if (++parseNumber_ == 0) {
        // Wrapped after 2^32 lines: forget every old mark once.
        seen_.fill(0);
        parseNumber_ = 1;
    }
    ResultCode mFault = RESULT_SUCCESS;
    paramsSeen_ = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (!WordLetters[static_cast<unsigned char>(c)]) {
            strays_ = strays_ || static_cast<unsigned char>(c) > ' ';
            continue;
        }
        const ScanResult scan = ScanValue(i + 1);
        if (c == 'G') {
            if (scan.Result != RESULT_SUCCESS) {
                // The M words were never reached.
                MCodes.Clear();
                return scan.Result;
            }
            const std::string_view text = StoreCodeText(i, scan);
            GCodes.Append(TCodeEntry{CodeNumberOf(text), text});
        } else if (c == 'M') {
            if (mFault == RESULT_SUCCESS && scan.Result != RESULT_SUCCESS)
                mFault = scan.Result;
            if (mFault == RESULT_SUCCESS) {
                const std::string_view text = StoreCodeText(i, scan);
                MCodes.Append(TCodeEntry{CodeNumberOf(text), text});
            }
        } else {
            const std::size_t letter = LetterIndex(c);
            FirstWord& word = firstWords_[letter];
            if (seen_[letter] != parseNumber_) {
                seen_[letter] = parseNumber_;
                paramsSeen_ |= 1u << ParamOrderOf[letter];
                word = FirstWord{i + 1, scan.End - i - 1, scan.Result, scan.ZeroFirst, false, RESULT_SUCCESS};
            } else if (!word.HasSecond) {
                word.HasSecond = true;
                word.SecondResult = scan.Result;
            }
        }
        // Values hold no letters: the next word letter lies beyond.
        if (scan.Result == RESULT_SUCCESS)
            i = scan.End - 1;
    }
    return mFault;
}

// Stored texts are written into words_, a copy of Text, over the word's
// own letter and value: a code text or a value text is never longer than
// the letter and value it comes from.
std::string_view TGCodeLine::StoreCodeText(std::size_t letterAt, const ScanResult& scan)
{
    char* const letter = words_.data() + letterAt;
    const char* const value = letter + 1;
    const std::size_t length = scan.End - letterAt - 1;
    char* out = letter;
    if (scan.ZeroFirst)
        *out++ = '0';
    bool point = false;
    for (std::size_t i = 0; i < length; ++i) {
        if (value[i] == '.')
            point = true;
        else
            *out++ = value[i];
    }
    if (!point)
        *out++ = '0';
    return std::string_view(letter, static_cast<std::size_t>(out - letter));
}

std::string_view TGCodeLine::StoreParamValue(const FirstWord& word)
{
    char* begin = words_.data() + word.ValueBegin;
    std::size_t length = word.ValueLength;
    if (word.ZeroFirst) {
        *--begin = '0';
        ++length;
    }
    // LocalizeDecimal in place: values hold no ",", only a "." to turn
    // into DecimalSep.
    if (DecimalSep != '.')
        std::replace(begin, begin + length, '.', DecimalSep);
    return std::string_view(begin, length);
}

ResultCode TGCodeLine::TakeParams()
{
    // Only the letters the line holds, in ParamLetterOrder.
    for (std::uint32_t pending = paramsSeen_; pending != 0; pending &= pending - 1) {
        const char letter = ParamLetterOrder[static_cast<std::size_t>(std::countr_zero(pending))];
        const FirstWord& word = firstWords_[LetterIndex(letter)];
        if (word.Result != RESULT_SUCCESS)
            return word.Result;
        Params.Append(letter, StoreParamValue(word));
        if (word.HasSecond)
            return word.SecondResult != RESULT_SUCCESS ? word.SecondResult : ERR_PARAM_DUPLICATE;
    }
    return RESULT_SUCCESS;
}

ResultCode TGCodeLine::Parse(std::string_view line, bool& hasWords)
{
    hasWords = false;
    cleaned_ = false;
    strays_ = false;
    GCodes.Clear();
    MCodes.Clear();
    ClearParams();
    // RemoveSpaces and the upper-casing are done while copying the line.
    // Both commute with StripComments, which only looks at ";", "(" and
    // ")" and deletes whole spans between them.
    const std::string_view trimmed = Trimmed(line);
    Text.resize(trimmed.size());
    std::size_t out = 0;
    bool commentChars = false;
    // Without branches: a space is written too and then overwritten.
    char* const copy = Text.data();
    for (const char c : trimmed) {
        const auto byte = static_cast<unsigned char>(c);
        copy[out] = UpperBytes[byte];
        out += c != ' ';
        commentChars |= CommentBytes[byte];
    }
    Text.resize(out);
    if (commentChars && !StripComments())
        return ERR_BAD_FORMAT;
    cleaned_ = true;
    if (Text.empty())
        return ERR_LINE_EMPTY;
    words_.assign(Text);
    ResultCode result = ScanWords();
    if (result == RESULT_SUCCESS)
        result = TakeParams();
    if (result != RESULT_SUCCESS)
        return result;
    hasWords = HasWords();
    return hasWords ? RESULT_SUCCESS : ERR_GCODELIST_EMPTY;
}
