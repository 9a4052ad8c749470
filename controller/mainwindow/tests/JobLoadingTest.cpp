// "Load File" and the translation behind RUN: line splitting, the error
// report with its line, all-or-nothing, and bad files.
#include "CncTestSupport.h"

#include "WaitUntil.h"

#include <QLabel>
#include <QListView>

#include <string>

namespace {

class JobLoadingTest : public CncWindowTest {};

std::vector<std::string> GCodeLines(const Tfmmain& w)
{
    std::vector<std::string> lines;
    const QAbstractItemModel* model = w.lb_gcode->model();
    for (int i = 0; i < model->rowCount(); ++i)
        lines.push_back(model->index(i, 0).data().toString().toStdString());
    return lines;
}

TEST_F(JobLoadingTest, LinesEndAtCrLfOrCrLf)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"lf.nc", "G1 X1\nG1 X2\n", {"G1 X1", "G1 X2"}},
        {"crlf.nc", "G1 X1\r\nG1 X2\r\n", {"G1 X1", "G1 X2"}},
        {"cr.nc", "G1 X1\rG1 X2\r", {"G1 X1", "G1 X2"}},
        {"mixed.nc", "A\r\n\nB\r\rC", {"A", "", "B", "", "C"}},
        {"no-break.nc", "G1 X1", {"G1 X1"}},
        {"empty.nc", "", {}},
        {"spaces.nc", "  G1 X1  \t\n", {"  G1 X1  \t"}},
    };
    Tfmmain& w = OpenWindow();
    for (const auto& c : cases) {
        chosenFile_ = WriteFile(c.name, c.bytes);
        w.btn_fileClick();
        EXPECT_EQ(GCodeLines(w), c.lines) << c.name;
    }
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(JobLoadingTest, LoadEmptiesBothListingsBeforeTheDialog)
{
    chosenFile_ = WriteFile("job.nc", "G1 X1\nG1 X2\n");
    Tfmmain& w = OpenWindow();
    w.btn_fileClick();
    ASSERT_TRUE(w.TranslateJob());
    ASSERT_EQ(w.VX7LineCount(), 2U);

    std::size_t seenGCode = 99, seenDevice = 99;
    w.ChooseGCodeFile = [&] {
        seenGCode = w.GCodeLineCount();
        seenDevice = w.VX7LineCount();
        return QString(); // cancelled
    };
    w.btn_fileClick();
    EXPECT_EQ(seenGCode, 0U);
    EXPECT_EQ(seenDevice, 0U);
    EXPECT_EQ(w.GCodeLineCount(), 0U);
    EXPECT_FALSE(w.TranslateJob());
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(JobLoadingTest, ErrorNamesTheLineSelectsItAndKeepsNothing)
{
    const struct {
        std::string job;
        const char* message;
        int line;
    } cases[] = {
        {"G21\nG1 X1 F600\n(comment)\n\nG1 X#1\nG1 X5\n",
         "ERROR: ERR_GCODE_NOT_SUPPORTED (0x2003000A) (Line #5): a # parameter: this controller does not run the macro "
         "language (parameters, expressions, O-word and M98 subprograms)",
         4},
        {"G0 G1 X1\n", "ERROR: ERR_MULTI_GCODE (0x20030007) (Line #1)", 0},
        {"G1 X1\nG4\n", "ERROR: ERR_MISSING_PARAM (0x20030008) (Line #2)", 1},
        {"G1 X1 X2\n", "ERROR: ERR_PARAM_DUPLICATE (0x20030006) (Line #1)", 0},
    };
    for (const auto& c : cases) {
        messages_.clear();
        chosenFile_ = WriteFile("job.nc", c.job);
        Tfmmain& w = OpenWindow();
        w.btn_fileClick();
        EXPECT_FALSE(w.TranslateJob());
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_EQ(messages_.front(), c.message);
        EXPECT_EQ(w.SelectedGCodeLine(), c.line);
        EXPECT_EQ(w.VX7LineCount(), 0U);
    }
}

// The preview after a load tells which line fails, without a message box,
// and leaves the converter to RUN: the same error comes as before.
TEST_F(JobLoadingTest, PreviewOfAFaultyFileNamesTheLine)
{
    chosenFile_ = WriteFile("job.nc", "G21\nG1 X1 F600\nG1 X1 X2\n");
    Tfmmain& w = OpenWindow();
    w.btn_fileClick();
    ASSERT_TRUE(WaitUntil([&] { return !w.lb_jobfacts->text().startsWith("Preview:"); }, 5000));
    EXPECT_EQ(w.lb_jobfacts->text(), "No preview: ERROR: ERR_PARAM_DUPLICATE (0x20030006) (Line #3)");
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_FALSE(w.TranslateJob());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_.front(), "ERROR: ERR_PARAM_DUPLICATE (0x20030006) (Line #3)");
}

// What the job passes over shows under its facts after loading, a line a
// kind.
TEST_F(JobLoadingTest, PreviewListsTheNotes)
{
    WriteSettings("[Settings]\nLengthUnit=0\nUnitsPerStep=0.001\n");
    chosenFile_ = WriteFile("job.nc", "G21 G90\nS1000 M3\nG0 X1\nM8\nM30\nG0 X2\n");
    Tfmmain& w = OpenWindow();
    w.btn_fileClick();
    ASSERT_TRUE(WaitUntil([&] { return !w.lb_jobfacts->text().startsWith("Preview:"); }, 5000));
    const QStringList lines = w.lb_jobfacts->text().split('\n');
    ASSERT_EQ(lines.size(), 4) << w.lb_jobfacts->text().toStdString();
    EXPECT_TRUE(lines[0].startsWith("X")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "Note: M3, M4, M5 and S are passed over: the spindle is not driven by this controller "
                        "(first at line 2, 1 line)");
    EXPECT_EQ(lines[2], "Note: M7, M8 and M9 are passed over: coolant is not driven by this controller (first at "
                        "line 4, 1 line)");
    EXPECT_EQ(lines[3], "Note: lines after the program end (M2, M30) are skipped (first at line 6, 1 line)");
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(JobLoadingTest, EveryDeviceLineCarriesItsGCodeLineAsTag)
{
    chosenFile_ = WriteFile("job.nc", "G21 G90\n(only a comment)\nF600 G4 P1 G1 X1\nY2\n");
    Tfmmain& w = OpenWindow();
    w.btn_fileClick();
    ASSERT_TRUE(w.TranslateJob());
    const struct {
        const char* text;
        std::uint32_t tag;
    } expected[] = {{"s5:", 2}, {"s6:", 2}, {"s7:", 2}, {"s8:", 2}, {"s40:1000000", 2}, {"s51:N2X", 2}, {"s51:N3", 3}};
    ASSERT_EQ(w.VX7LineCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(w.VX7LineText(i).substr(0, std::string_view(expected[i].text).size()), expected[i].text) << i;
        EXPECT_EQ(w.VX7LineTag(i), expected[i].tag) << i;
    }
    EXPECT_EQ(w.lb_vx7code->model()->rowCount(), 7);
}

TEST_F(JobLoadingTest, TranslatingTwiceRebuildsTheDeviceListing)
{
    chosenFile_ = WriteFile("job.nc", "G91\nG1 X1\n");
    Tfmmain& w = OpenWindow();
    w.btn_fileClick();
    ASSERT_TRUE(w.TranslateJob());
    ASSERT_TRUE(w.TranslateJob());
    EXPECT_EQ(w.VX7LineCount(), 1U);
}

TEST_F(JobLoadingTest, CommentsAndEmptyLinesGiveNoJob)
{
    chosenFile_ = WriteFile("job.nc", "(header)\n\n   \n; note\n");
    Tfmmain& w = OpenWindow();
    w.btn_fileClick();
    EXPECT_EQ(w.GCodeLineCount(), 4U);
    EXPECT_FALSE(w.TranslateJob());
    EXPECT_EQ(w.VX7LineCount(), 0U);
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(JobLoadingTest, BadFilesGiveAMessageOrAnErrorLineAndNeverCrash)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 37) & 0xFF);
    const std::string hugeLine = "G1 X1 (" + std::string(10 * 1024 * 1024, 'a') + ")\nG1 X2\n";

    Tfmmain& w = OpenWindow();
    // A missing file: a message naming it, both listings empty.
    chosenFile_ = dir_.filePath(QStringLiteral("no-such-job.nc"));
    w.btn_fileClick();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().contains(QStringLiteral("no-such-job.nc"))) << messages_.front().toStdString();
    EXPECT_EQ(w.GCodeLineCount(), 0U);

    // A folder in place of a file.
    messages_.clear();
    chosenFile_ = dir_.path();
    w.btn_fileClick();
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_EQ(w.GCodeLineCount(), 0U);

    // Binary bytes load as they are; the translation reports a line.
    messages_.clear();
    chosenFile_ = WriteFile("binary.nc", binary);
    w.btn_fileClick();
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_GT(w.GCodeLineCount(), 0U);
    EXPECT_FALSE(w.TranslateJob());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.front().startsWith(QStringLiteral("ERROR: ")));
    EXPECT_EQ(w.VX7LineCount(), 0U);

    // A 10 MB line is one entry and translates like any other.
    messages_.clear();
    chosenFile_ = WriteFile("huge.nc", hugeLine);
    w.btn_fileClick();
    EXPECT_EQ(w.GCodeLineCount(), 2U);
    EXPECT_EQ(w.lb_gcode->model()->index(0, 0).data().toString().size(), static_cast<qsizetype>(hugeLine.size() - 7));
    EXPECT_TRUE(w.TranslateJob());
    EXPECT_EQ(w.VX7LineCount(), 2U);
}

} // namespace
