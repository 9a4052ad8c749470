// The texts of the translation notes and their summing up over a job.
#include "TranslationNotes.h"

#include "udef.h"

#include <bit>

namespace {

// In the order of NoteKind.
constexpr const char* NoteTexts[NoteKindCount] = {
    "M3, M4, M5 and S are passed over: the spindle is not driven by this controller",
    "M7, M8 and M9 are passed over: coolant is not driven by this controller",
    "T words are passed over: the tool is changed by hand at M6",
    "G43 and H tool length offsets are not applied; axis words on those lines still move",
    "path control codes (G61, G64) are passed over: the device's own motion profile applies",
    "G28 and G30 without axis words are passed over: nothing moves to a home position",
    "G28 and G30 are passed over where the machine has no reference on their axes: nothing moves; home it first",
    "M1 optional stops are passed over",
    "words that do nothing on their line are passed over:",
    "codes this controller does not know are passed over, the first",
    "lines after the program end (M2, M30) are skipped",
    "M6 stops the job where the tool stands: set ToolChange.Park to 1 (section Machine) to park it",
    "M6 stops the job where the tool stands: the machine has no reference to park it by (home it)",
};

std::string Letters(std::uint32_t letters)
{
    std::string text;
    for (std::uint32_t left = letters; left != 0; left &= left - 1) {
        if (!text.empty())
            text += ", ";
        text += static_cast<char>('A' + std::countr_zero(left));
    }
    return text;
}

} // namespace

std::string CodeName(char letter, std::int32_t number, std::string_view text)
{
    std::string name(1, letter);
    if (number < 0 || number == CodeNumber::NotAnInteger)
        return name.append(text);
    name += std::to_string(number / 10);
    if (number % 10 != 0)
        name += '.' + std::to_string(number % 10);
    return name;
}

void TranslationReport::Add(std::size_t line, const LineNotes& notes)
{
    for (unsigned left = notes.Kinds; left != 0; left &= left - 1) {
        Kind& kind = kinds_[static_cast<std::size_t>(std::countr_zero(left))];
        if (kind.Count++ == 0)
            kind.FirstLine = line + 1;
    }
    unusedLetters_ |= notes.UnusedLetters;
    if (notes.Has(NoteKind::UnknownCode) && firstUnknown_.empty())
        firstUnknown_ = CodeName(notes.UnknownLetter, notes.UnknownNumber, notes.UnknownText);
}

bool TranslationReport::Empty() const
{
    for (const Kind& kind : kinds_)
        if (kind.Count != 0)
            return false;
    return true;
}

std::vector<std::string> TranslationReport::Texts() const
{
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < NoteKindCount; ++k) {
        const Kind& kind = kinds_[k];
        if (kind.Count == 0)
            continue;
        std::string text = NoteTexts[k];
        if (k == static_cast<std::size_t>(NoteKind::UnusedWord))
            text += ' ' + Letters(unusedLetters_);
        else if (k == static_cast<std::size_t>(NoteKind::UnknownCode))
            text += ' ' + firstUnknown_;
        text += " (first at line " + std::to_string(kind.FirstLine) + ", " + std::to_string(kind.Count) +
                (kind.Count == 1 ? " line)" : " lines)");
        texts.push_back(std::move(text));
    }
    return texts;
}
