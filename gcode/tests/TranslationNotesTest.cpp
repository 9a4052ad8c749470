// The job's notes: each kind once, with its first line and count, in a
// fixed order, with the words and the first unknown code named.
#include "TranslationNotes.h"

#include <gtest/gtest.h>

namespace {

LineNotes With(std::initializer_list<NoteKind> kinds)
{
    LineNotes notes;
    for (const NoteKind kind : kinds)
        notes.Add(kind);
    return notes;
}

TEST(TranslationReport, EachKindOnceWithItsFirstLineAndCount)
{
    TranslationReport report;
    report.Add(4, With({NoteKind::Spindle}));
    report.Add(9, With({NoteKind::Spindle, NoteKind::Coolant}));
    report.Add(12, With({}));
    report.Add(20, With({NoteKind::Spindle}));
    EXPECT_EQ(report.Count(NoteKind::Spindle), 3u);
    EXPECT_EQ(report.FirstLine(NoteKind::Spindle), 5u);
    EXPECT_EQ(report.FirstLine(NoteKind::Coolant), 10u);
    EXPECT_EQ(report.FirstLine(NoteKind::ToolWord), 0u);
    const std::vector<std::string> texts = report.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "M3, M4, M5 and S are passed over: the spindle is not driven by this controller "
                        "(first at line 5, 3 lines)");
    EXPECT_EQ(texts[1], "M7, M8 and M9 are passed over: coolant is not driven by this controller "
                        "(first at line 10, 1 line)");
}

TEST(TranslationReport, NamesTheUnusedLettersAndTheFirstUnknownCode)
{
    TranslationReport report;
    LineNotes first = With({NoteKind::UnusedWord, NoteKind::UnknownCode});
    first.UnusedLetters = 1u << ('P' - 'A');
    first.UnknownLetter = 'G';
    first.UnknownNumber = 53;
    report.Add(0, first);
    LineNotes second = With({NoteKind::UnusedWord, NoteKind::UnknownCode});
    second.UnusedLetters = (1u << ('D' - 'A')) | (1u << ('P' - 'A'));
    second.UnknownLetter = 'M';
    second.UnknownNumber = 500;
    report.Add(1, second);
    const std::vector<std::string> texts = report.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "words that do nothing on their line are passed over: D, P (first at line 1, 2 lines)");
    EXPECT_EQ(texts[1], "codes this controller does not know are passed over, the first G5.3 (first at line 1, 2 lines)");
}

TEST(TranslationReport, ClearForgetsEverything)
{
    TranslationReport report;
    report.Add(0, With({NoteKind::AfterProgramEnd}));
    EXPECT_FALSE(report.Empty());
    report.Clear();
    EXPECT_TRUE(report.Empty());
    EXPECT_TRUE(report.Texts().empty());
}

TEST(CodeName, WholeAndDecimalCodes)
{
    EXPECT_EQ(CodeName('G', 10, "010"), "G1");
    EXPECT_EQ(CodeName('G', 593, "593"), "G59.3");
    EXPECT_EQ(CodeName('M', 1000, "1000"), "M100");
    EXPECT_EQ(CodeName('G', 65535, "99999999999"), "G99999999999");
}

} // namespace
