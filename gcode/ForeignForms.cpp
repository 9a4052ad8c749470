// The first foreign form of a cleaned line, scanned once from the left.
#include "ForeignForms.h"

#include "udef.h"

#include <array>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view ExtraAxisLetters = "ABCEUVW";

// Keywords of O-word subprograms and control flow, after the O number.
constexpr std::array<std::string_view, 15> OWordKeywords = {
    "SUB", "ENDSUB", "CALL", "RETURN", "IF", "ELSEIF", "ELSE", "ENDIF", "DO",
    "WHILE", "ENDWHILE", "REPEAT", "ENDREPEAT", "BREAK", "CONTINUE"};

bool IsValueChar(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool IsWordLetter(char c)
{
    return WordLetterSet.find(c) != std::string_view::npos;
}

std::size_t ValueEnd(std::string_view text, std::size_t from)
{
    while (from < text.size() && IsValueChar(text[from]))
        ++from;
    return from;
}

// A few characters from `at`, for the message.
std::string Excerpt(std::string_view text, std::size_t at)
{
    std::string excerpt(text.substr(at, 12));
    for (char& c : excerpt)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            c = '?';
    return excerpt;
}

ForeignForm Macro(std::string_view what)
{
    return {ERR_GCODE_NOT_SUPPORTED,
            std::string(what) + ": this controller does not run the macro language (parameters, expressions, "
                                "O-word and M98 subprograms)"};
}

ForeignForm Damaged(std::string_view text, std::size_t at)
{
    return {ERR_BAD_FORMAT, "damaged block: '" + Excerpt(text, at) + "' does not form G-code words"};
}

bool OnlyPercentSigns(std::string_view text)
{
    return text.find_first_not_of('%') == std::string_view::npos;
}

// "O100SUB", "O<NAME>CALL": a subprogram or control flow line.
bool IsOWordProgram(std::string_view text)
{
    if (text.size() < 2 || text[0] != 'O')
        return false;
    if (text[1] == '<')
        return true;
    const std::string_view rest = text.substr(ValueEnd(text, 1));
    for (const std::string_view keyword : OWordKeywords)
        if (rest.starts_with(keyword))
            return true;
    return false;
}

} // namespace

ForeignForm FindForeignForm(std::string_view text)
{
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    if (text.find('#') != std::string_view::npos)
        return Macro("a # parameter");
    if (text.find_first_of("[]") != std::string_view::npos)
        return Macro("an expression in brackets");
    if (IsOWordProgram(text))
        return Macro("'" + Excerpt(text, 0) + "'");
    if (OnlyPercentSigns(text))
        return {};
    // A leading "/" marks a block to delete when the operator's switch is
    // on; the controller has no such switch, so the block runs.
    std::size_t i = text.starts_with('/') ? 1 : 0;
    // Where a run of letters without numbers began: the damage shows from
    // there ("XNAN", not "AN").
    std::size_t bare = std::string_view::npos;
    const auto damaged = [&](std::size_t at) { return Damaged(text, bare != std::string_view::npos ? bare : at); };
    while (i < text.size()) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) <= 32) {
            ++i;
        } else if (IsWordLetter(c)) {
            const std::size_t end = ValueEnd(text, i + 1);
            if (end == i + 1 && bare == std::string_view::npos)
                bare = i;
            else if (end > i + 1)
                bare = std::string_view::npos;
            i = end;
        } else if (ExtraAxisLetters.find(c) != std::string_view::npos) {
            const std::size_t end = ValueEnd(text, i + 1);
            if (end == i + 1 || bare != std::string_view::npos)
                return damaged(i);
            const std::string word(text.substr(i, end - i));
            return {ERR_GCODE_NOT_SUPPORTED,
                    word + ": this controller drives X, Y and Z only, and would lose the " + std::string(1, c) +
                        " word (an extra axis, an extruder, or a damaged number such as 1e5)"};
        } else {
            return damaged(i);
        }
    }
    return {};
}
