// The job loop: lines without words are skipped, the first other fault
// stops everything, device lines carry their G-code line index.
#include "TranslateJob.h"
#include "ListingOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TranslateJobTest : public ::testing::Test {
protected:
    TranslateJobTest()
    {
        converter_.Line.DecimalSep = '.';
        converter_.Param.SetUnitsPerStep(0.001);
    }
    TGCodeConverter converter_;
    JobListing job_;
};

TEST_F(TranslateJobTest, SkipsLinesWithoutWordsAndTagsEveryLine)
{
    const LineStore gcode = Listing({"%", "(header)", "", "G21 G90 G1", "F600 X1", "; end"});
    const TranslateOutcome outcome = TranslateJob(converter_, gcode, job_);
    ASSERT_EQ(outcome.Result, RESULT_SUCCESS);
    ASSERT_EQ(job_.Count(), 5u);
    EXPECT_EQ(job_.Line(0), "s5:10000");
    EXPECT_EQ(job_.Line(4), "s51:N4X1000");
    for (std::size_t i = 0; i < job_.Count(); ++i)
        EXPECT_EQ(job_.Tag(i), 4u);
}

TEST_F(TranslateJobTest, OnlyCommentsGiveAnEmptyJob)
{
    const TranslateOutcome outcome = TranslateJob(converter_, Listing({"(a)", "", "; b", "%"}), job_);
    EXPECT_EQ(outcome.Result, RESULT_SUCCESS);
    EXPECT_TRUE(job_.Empty());
}

TEST_F(TranslateJobTest, FirstFaultStopsAndLeavesNothing)
{
    job_.Append("stale", 0);
    const LineStore gcode = Listing({"G1 X1", "G1 X2", "G1 X1 X2", "G1 X-"});
    const TranslateOutcome outcome = TranslateJob(converter_, gcode, job_);
    EXPECT_EQ(outcome.Result, ERR_PARAM_DUPLICATE);
    EXPECT_EQ(outcome.LineIndex, 2u);
    EXPECT_TRUE(job_.Empty());
    EXPECT_EQ(TranslateErrorText(outcome), "ERROR: ERR_PARAM_DUPLICATE (0x20030006) (Line #3)");
}

TEST_F(TranslateJobTest, FaultInTheFirstLineIsLineOne)
{
    const TranslateOutcome outcome = TranslateJob(converter_, Listing({"G4"}), job_);
    EXPECT_EQ(TranslateErrorText(outcome), "ERROR: ERR_MISSING_PARAM (0x20030008) (Line #1)");
}

TEST_F(TranslateJobTest, SecondRunStartsFromTheStateTheFirstLeft)
{
    const LineStore gcode = Listing({"X1"});
    ASSERT_EQ(TranslateJob(converter_, Listing({"G91 G1 X5"}), job_).Result, RESULT_SUCCESS);
    ASSERT_EQ(TranslateJob(converter_, gcode, job_).Result, RESULT_SUCCESS);
    ASSERT_EQ(job_.Count(), 1u);
    EXPECT_EQ(job_.Line(0), "s50:N0X1000");
}

// Each refusal at its line, with what the converter said of the word or the
// form, after lines that translated.
struct RefusedJob {
    std::vector<const char*> Lines;
    const char* Error;
};

class RefusedJobs : public TranslateJobTest, public ::testing::WithParamInterface<RefusedJob> {};

TEST_P(RefusedJobs, NameTheLineAndTheForm)
{
    LineStore gcode;
    for (const char* line : {"%", "(job)", "G21 G90 G17 G0 X0 Y0 Z5", "G1 X10 F300"})
        gcode.Append(line);
    for (const char* line : GetParam().Lines)
        gcode.Append(line);
    const TranslateOutcome outcome = TranslateJob(converter_, gcode, job_);
    EXPECT_EQ(TranslateErrorText(outcome), GetParam().Error);
    EXPECT_TRUE(job_.Empty());
}

const RefusedJob RefusedJobCases[] = {
    {{"G1 X5 A90"},
     "ERROR: ERR_GCODE_NOT_SUPPORTED (0x2003000A) (Line #5): A90: this controller drives X, Y and Z only, and would "
     "lose the A word (an extra axis, an extruder, or a damaged number such as 1e5)"},
    {{"G1 X5", "G1Z-58145e87f0c3"},
     "ERROR: ERR_GCODE_NOT_SUPPORTED (0x2003000A) (Line #6): E87: this controller drives X, Y and Z only, and would "
     "lose the E word (an extra axis, an extruder, or a damaged number such as 1e5)"},
    {{"G1 X1,5"}, "ERROR: ERR_BAD_FORMAT (0x20030004) (Line #5): damaged block: ',5' does not form G-code words"},
    {{"G93 G1 X1 F2"},
     "ERROR: ERR_GCODE_NOT_SUPPORTED (0x2003000A) (Line #5): G93: only feeds in units per minute (G94) are "
     "supported; F would be misread"},
    {{"(lead in)", "#1=2.5"},
     "ERROR: ERR_GCODE_NOT_SUPPORTED (0x2003000A) (Line #6): a # parameter: this controller does not run the macro "
     "language (parameters, expressions, O-word and M98 subprograms)"},
    {{"M98 P1000 L2"},
     "ERROR: ERR_GCODE_NOT_SUPPORTED (0x2003000A) (Line #5): M98: this controller does not run the macro language "
     "(parameters, expressions, O-word and M98 subprograms)"},
    {{"G84 X5 Y5 Z-3 R1 F100"},
     "ERROR: ERR_GCODE_NOT_SUPPORTED (0x2003000A) (Line #5): G84: this cycle needs a spindle the controller cannot "
     "synchronise or orient"},
    {{"G2 X30 Y0 I5 J0"},
     "ERROR: ERR_BAD_NUMBER (0x20030009) (Line #5): the arc's end lies 10.0000 mm off the circle of its start "
     "(radius 5.0000 at the start, 15.0000 at the end)"},
    {{"G2 X20 Y10 R5"},
     "ERROR: ERR_BAD_NUMBER (0x20030009) (Line #5): R5.0000 is shorter than half the chord 7.0711 mm (the chord is "
     "14.1421 mm)"},
    {{"G81 X5 Y5 Z-2 F100"}, "ERROR: ERR_MISSING_PARAM (0x20030008) (Line #5): G81 needs R, the level it feeds from"},
};
INSTANTIATE_TEST_SUITE_P(Refusals, RefusedJobs, ::testing::ValuesIn(RefusedJobCases));

// After M2 or M30 the job sends nothing more and fails on nothing; the
// notes say how many lines were skipped.
TEST_F(TranslateJobTest, ProgramEndSkipsTheLinesAfterIt)
{
    const LineStore gcode = Listing({"G21 G90 G1 X1 F300", "M30", "G1 X2", "G1 X1 X2", "%", "", "G1 A5"});
    const TranslateOutcome outcome = TranslateJob(converter_, gcode, job_);
    ASSERT_EQ(outcome.Result, RESULT_SUCCESS);
    ASSERT_EQ(job_.Count(), 5u);
    EXPECT_EQ(job_.Line(4), "s51:N0X1000");
    const std::vector<std::string> notes = converter_.Report().Texts();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "lines after the program end (M2, M30) are skipped (first at line 3, 3 lines)");
}

// The start position counts where a line takes it: the outcome says so,
// and a job started elsewhere gives other lines.
TEST_F(TranslateJobTest, StartPositionShapesTheLinesThatTakeIt)
{
    const LineStore gcode = Listing({"G21 G90 G17", "G2 X10 Y0 I5 J0"});
    TranslateOutcome outcome = TranslateJob(converter_, gcode, job_);
    ASSERT_EQ(outcome.Result, RESULT_SUCCESS);
    EXPECT_TRUE(outcome.StartDependent);
    EXPECT_EQ(job_.Line(0), "s52:N1X10000Y0I5000J0");
    // From X 10 the same words close a full circle.
    outcome = TranslateJob(converter_, gcode, job_, {10000, 0, 0});
    ASSERT_EQ(outcome.Result, RESULT_SUCCESS);
    ASSERT_EQ(job_.Count(), 2u);
    EXPECT_EQ(job_.Line(0), "s52:N1X20000Y0I5000J0");
    // From elsewhere the end lies off the circle, and that depends on the
    // start too.
    outcome = TranslateJob(converter_, gcode, job_, {3000, 0, 0});
    EXPECT_EQ(outcome.Result, ERR_BAD_NUMBER);
    EXPECT_TRUE(outcome.StartDependent);
    // Absolute moves first: the start no longer counts.
    outcome = TranslateJob(converter_, Listing({"G21 G90 G17 G0 X0 Y0", "G2 X10 Y0 I5 J0"}), job_, {3000, 0, 0});
    ASSERT_EQ(outcome.Result, RESULT_SUCCESS);
    EXPECT_FALSE(outcome.StartDependent);
}

} // namespace
