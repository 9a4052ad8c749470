// What a translation passes over, line by line, and its summary for a whole
// job: each kind of note once, with its first line and how many lines had it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class NoteKind : std::uint8_t {
    Spindle,
    Coolant,
    ToolWord,
    ToolLength,
    PathControl,
    HomingPoint,
    HomingWithoutReference,
    OptionalStop,
    UnusedWord,
    UnknownCode,
    AfterProgramEnd,
    ToolChangeWithoutPark,
    ToolChangeWithoutReference,
};
inline constexpr std::size_t NoteKindCount = 13;

// The notes of one converted line.
struct LineNotes {
    std::uint16_t Kinds = 0;
    // Letters (bit n: 'A' + n) of words that did nothing on the line.
    std::uint32_t UnusedLetters = 0;
    // The first code the controller does not know: 'G' or 'M' and its code
    // number (ten times its value), or its text when that is no integer.
    char UnknownLetter = 0;
    std::int32_t UnknownNumber = 0;
    std::string_view UnknownText;

    void Add(NoteKind kind) { Kinds = static_cast<std::uint16_t>(Kinds | (1u << static_cast<unsigned>(kind))); }
    bool Has(NoteKind kind) const { return (Kinds & (1u << static_cast<unsigned>(kind))) != 0; }
    void Clear() { *this = LineNotes{}; }
};

// "G5.3" for the code number 53; the text as written when it is no integer.
std::string CodeName(char letter, std::int32_t number, std::string_view text);

class TranslationReport {
public:
    void Clear() { *this = TranslationReport{}; }
    // The notes of G-code line `line` (0-based).
    void Add(std::size_t line, const LineNotes& notes);
    bool Empty() const;
    // One text per kind of note, in a fixed order, each ending in its first
    // line (1-based) and count: "... (first at line 5, 3 lines)".
    std::vector<std::string> Texts() const;
    std::size_t Count(NoteKind kind) const { return kinds_[static_cast<std::size_t>(kind)].Count; }
    // 1-based; 0 when the kind never came up.
    std::size_t FirstLine(NoteKind kind) const { return kinds_[static_cast<std::size_t>(kind)].FirstLine; }

private:
    struct Kind {
        std::size_t FirstLine = 0;
        std::size_t Count = 0;
    };
    std::array<Kind, NoteKindCount> kinds_{};
    std::uint32_t unusedLetters_ = 0;
    std::string firstUnknown_;
};
