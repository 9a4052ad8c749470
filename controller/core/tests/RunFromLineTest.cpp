// Resuming a job at a line: the speeds in force there, the approach from
// above to where the job stands before it, the lines streamed after, and
// the lines that cannot be run from.
#include "ListingOf.h"
#include "RunFromLine.h"
#include "TranslateJob.h"
#include "uVX7Converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Point = std::array<std::int32_t, 3>;

// 0.001 mm a step; the machine stands at the job's origin unless a test
// moves it.
class RunFromLineTest : public ::testing::Test {
protected:
    RunFromLineTest()
    {
        converter_.Line.DecimalSep = '.';
        converter_.Param.SetUnitsPerStep(0.001);
    }
    RunFromLineOutcome Plan(std::initializer_list<const char*> lines, std::size_t fromLine)
    {
        gcode_ = Listing(lines);
        const TranslateOutcome outcome = TranslateJob(converter_, gcode_, job_);
        EXPECT_EQ(outcome.Result, RESULT_SUCCESS);
        input_.GCodeLines = gcode_.Count();
        input_.FromLine = fromLine;
        return PlanRunFromLine(job_, input_);
    }
    static std::vector<std::string> Lines(const JobListing& listing)
    {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < listing.Count(); ++i)
            lines.emplace_back(listing.Line(i));
        return lines;
    }

    TGCodeConverter converter_;
    LineStore gcode_;
    JobListing job_;
    RunFromLineInput input_;
};

TEST_F(RunFromLineTest, SpeedsInForceThenUpAcrossDown)
{
    const RunFromLineOutcome outcome = Plan({"G21 G90", "G0 Z5", "G1 X10 Y5 F600", "G1 Z-1 F300", "G1 X20", "G0 Z5"}, 5);
    ASSERT_TRUE(outcome.Plan) << outcome.Error;
    const RunFromLinePlan& plan = *outcome.Plan;
    EXPECT_EQ(plan.StartLine, 4u);
    // F300 replaced every speed of F600; the device reports line 3, whose
    // end the approach restores.
    EXPECT_EQ(Lines(plan.Preparation), (std::vector<std::string>{"s5:5000", "s6:2000", "s7:6000", "s8:6000",
                                                                  "s51:N3Z5000", "s51:N3X10000Y5000",
                                                                  "s51:N3Z-1000"}));
    EXPECT_EQ(plan.Approach[0], (Point{0, 0, 5000}));
    EXPECT_EQ(plan.Approach[1], (Point{10000, 5000, 5000}));
    EXPECT_EQ(plan.Approach[2], (Point{10000, 5000, -1000}));
    for (std::size_t i = 0; i < plan.Preparation.Count(); ++i)
        EXPECT_EQ(plan.Preparation.Tag(i), 3u);

    const JobListing resumed = ResumedListing(job_, plan);
    ASSERT_EQ(resumed.Count(), plan.Preparation.Count() + 2);
    EXPECT_EQ(resumed.Line(7), "s51:N4X20000");
    EXPECT_EQ(resumed.Tag(7), 4u);
    EXPECT_EQ(resumed.Line(8), "s51:N5Z5000");
}

// The start point and the highest Z follow the whole translation: relative
// moves count from the job's origin, the fixture and the unit of the time.
TEST_F(RunFromLineTest, StartPointFollowsTheWholeTranslation)
{
    struct Case {
        const char* name;
        std::initializer_list<const char*> lines;
        std::size_t from;
        Point origin, present;
        Point up, at;
    };
    const Case cases[] = {
        {"relative moves from the origin", {"G91", "G1 X1 Y2 Z3 F100", "G1 X1 Z-4", "G1 Y1"}, 4,
         {100, 200, 300}, {0, 0, 0}, {0, 0, 3300}, {2100, 2200, -700}},
        {"present Z above the job's", {"G90", "G1 X1 Z2 F100", "G1 Z-1", "G1 X3"}, 4,
         {0, 0, 0}, {7, 8, 9000}, {7, 8, 9000}, {1000, 0, -1000}},
        {"inch after G20", {"G20 G90", "G1 X1 Z0.5 F10", "G1 Z0", "G1 X2"}, 4,
         {0, 0, 0}, {0, 0, 0}, {0, 0, 12700}, {25400, 0, 0}},
        {"an XZ arc rising above both its ends", {"G18 G90 G91.1", "G1 X-5 Z0 F100", "G2 X5 Z0 I5 K0", "G1 X6"}, 4,
         {0, 0, 0}, {0, 0, 0}, {0, 0, 5000}, {5000, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        converter_.Param = TGCodeParam();
        converter_.Param.SetUnitsPerStep(0.001);
        input_.OriginSteps = c.origin;
        input_.PresentSteps = c.present;
        const RunFromLineOutcome outcome = Plan(c.lines, c.from);
        ASSERT_TRUE(outcome.Plan) << outcome.Error;
        EXPECT_EQ(outcome.Plan->Approach[0], c.up);
        EXPECT_EQ(outcome.Plan->Approach[1], (Point{c.at[0], c.at[1], c.up[2]}));
        EXPECT_EQ(outcome.Plan->Approach[2], c.at);
    }
}

// With no move before the line the job stands at its origin, and the
// approach carries no line number the device could take for a line of it.
TEST_F(RunFromLineTest, NothingBeforeTheLineGoesBackToTheOrigin)
{
    input_.OriginSteps = {1000, 2000, 3000};
    input_.PresentSteps = {4000, 5000, 6000};
    const RunFromLineOutcome outcome = Plan({"G21 G90 (setup)", "G1 X1 F100"}, 2);
    ASSERT_TRUE(outcome.Plan) << outcome.Error;
    EXPECT_EQ(Lines(outcome.Plan->Preparation),
              (std::vector<std::string>{"s51:Z6000", "s51:X1000Y2000", "s51:Z3000"}));
    EXPECT_EQ(outcome.Plan->FirstDeviceLine, 0u);
    EXPECT_EQ(Lines(ResumedListing(job_, *outcome.Plan)).size(), 3u + job_.Count());
}

// A negative step length turns the axis: up in the job is down in steps.
TEST_F(RunFromLineTest, UpFollowsTheSignOfTheStepLength)
{
    converter_.Param.SetUnitsPerStep(-0.001);
    input_.UpIsNegativeSteps = true;
    const RunFromLineOutcome outcome = Plan({"G90", "G1 Z5 F100", "G1 Z-1", "G1 X1"}, 4);
    ASSERT_TRUE(outcome.Plan) << outcome.Error;
    EXPECT_EQ(outcome.Plan->Approach[0][2], -5000);
    EXPECT_EQ(outcome.Plan->Approach[2][2], 1000);
}

TEST_F(RunFromLineTest, LinesThatCannotBeRunFrom)
{
    const struct {
        std::size_t from;
        std::initializer_list<const char*> lines;
        const char* error;
    } cases[] = {
        {0, {"G1 X1 F100"}, "Cannot run from line 0: the job has lines 1 to 1."},
        {3, {"G1 X1 F100", "G1 X2"}, "Cannot run from line 3: the job has lines 1 to 2."},
        {3, {"G1 X1 F100", "G1 X2", "M2"}, "Cannot run from line 3: it comes after the job's last motion (line 2)."},
        {1, {"F100", "G4 P1"}, "Cannot run from line 1: the job has no motion."},
        {1, {}, "Cannot run from line 1: the job has no lines."},
    };
    for (const auto& c : cases) {
        const RunFromLineOutcome outcome = Plan(c.lines, c.from);
        EXPECT_FALSE(outcome.Plan);
        EXPECT_EQ(outcome.Error, c.error);
    }
}

TEST_F(RunFromLineTest, StartPointOutsideTheStepRangeIsRefused)
{
    input_.OriginSteps = {2147483000, 0, 0};
    const RunFromLineOutcome outcome = Plan({"G91", "G1 X1 F100", "G1 X1"}, 3);
    EXPECT_FALSE(outcome.Plan);
    EXPECT_EQ(outcome.Error, "Cannot run from line 3: the point the job reaches before it lies outside the device's step range.");
}

TEST_F(RunFromLineTest, ApproachTextInTheUnit)
{
    const RunFromLineOutcome outcome = Plan({"G90", "G1 X10.5 Y-2 Z5 F100", "G1 Z-1.25", "G1 X0"}, 4);
    ASSERT_TRUE(outcome.Plan) << outcome.Error;
    EXPECT_EQ(ApproachText(*outcome.Plan, 0.001, ','),
              "1. up to X 0,000 Y 0,000 Z 5,000\n"
              "2. across to X 10,500 Y -2,000 Z 5,000\n"
              "3. down to X 10,500 Y -2,000 Z -1,250");
    // A negative step length shows the spot on zero without a sign.
    EXPECT_EQ(ApproachText(*outcome.Plan, -0.001, '.'),
              "1. up to X 0.000 Y 0.000 Z -5.000\n"
              "2. across to X -10.500 Y 2.000 Z -5.000\n"
              "3. down to X -10.500 Y 2.000 Z 1.250");
}

// A spindle switched by hand that runs at the line is started before the
// tool goes down; one switched off, or stopped for a tool change, is not.
TEST_F(RunFromLineTest, HandSpindleStartsBeforeTheWayDown)
{
    converter_.Param.ManualSpindle = true;
    const struct {
        std::initializer_list<const char*> Lines;
        std::string Spindle;
    } cases[] = {
        {{"G21 G90", "M3 S9000", "G1 X1 Z-1 F100", "X2"}, "M3 S9000"},
        {{"G21 G90", "M4", "M3 S100", "G1 X1 Z-1 F100", "X2"}, "M3 S100"},
        {{"G21 G90", "M3 S9000", "G1 X1 Z-1 F100", "M5", "G0 Z1", "X2"}, ""},
        {{"G21 G90", "M3 S9000", "G1 X1 Z-1 F100", "M6 T2", "X2"}, ""},
    };
    for (const auto& c : cases) {
        const RunFromLineOutcome outcome = Plan(c.Lines, c.Lines.size());
        ASSERT_TRUE(outcome.Plan) << outcome.Error;
        EXPECT_EQ(outcome.Plan->Spindle, c.Spindle);
        const std::vector<std::string> lines = Lines(outcome.Plan->Preparation);
        ASSERT_GE(lines.size(), 3u);
        if (c.Spindle.empty())
            EXPECT_TRUE(lines[lines.size() - 2].starts_with("s51:")) << lines[lines.size() - 2];
        else
            EXPECT_EQ(lines[lines.size() - 2], "(stop: " + c.Spindle + ")");
    }
    EXPECT_EQ(ApproachText(*Plan({"G21 G90", "M3 S9000", "G1 X1 Z-1 F100", "X2"}, 4).Plan, 0.001, '.'),
              "1. up to X 0.000 Y 0.000 Z 0.000\n"
              "2. across to X 1.000 Y 0.000 Z 0.000\n"
              "   stop: M3 S9000\n"
              "3. down to X 1.000 Y 0.000 Z -1.000");
}

} // namespace
