// The job loop: lines without words are skipped, the first other fault
// stops everything, device lines carry their G-code line index.
#include "TranslateJob.h"
#include "ListingOf.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
