// The job preview: the path and facts of small jobs, the real converter left
// as it was, RUN's message for a faulty line, arcs as fine chords, and stops.
#include "JobPreview.h"
#include "ListingOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stop_token>

namespace {

// 0.001 mm a step; the device starts at 1000 steps/s with no ramp, and the
// line takes no time unless a test sets a baud rate.
class JobPreviewTest : public ::testing::Test {
protected:
    JobPreviewTest()
    {
        real_.Line.DecimalSep = '.';
        real_.Param.SetUnitsPerStep(0.001);
        input_.DecimalSep = '.';
        input_.Speeds = DeviceSpeeds{1000, 1000, 10000, 10000};
        input_.Baud = 0;
    }
    JobPreview Preview(const LineStore& gcode)
    {
        input_.Param = real_.Param;
        return PreviewJob(gcode, input_);
    }
    TGCodeConverter real_;
    PreviewInput input_;
};

TEST_F(JobPreviewTest, FactsOfASmallJob)
{
    input_.StartSteps = {0, 0, 0};
    // The F word: Vmax 10000 steps/s, Vmin 40 % of it, ramps of 0.5 s over
    // 3500 steps each, 3000 steps of cruise: 1.3 s for 10 mm.
    const JobPreview preview =
        Preview(Listing({"G21 G90 (start)", "G0 X10 Y5 Z-1", "", "G1 X0 F600"}));
    ASSERT_EQ(preview.Status, PreviewStatus::Planned);
    const JobFacts& facts = preview.Facts;
    EXPECT_EQ(facts.Lines, 4u);
    EXPECT_EQ(facts.DeviceLines, 6u);
    EXPECT_EQ(facts.LengthUnit, 0);
    EXPECT_DOUBLE_EQ(facts.XMin, 0);
    EXPECT_DOUBLE_EQ(facts.XMax, 10);
    EXPECT_DOUBLE_EQ(facts.YMin, 0);
    EXPECT_DOUBLE_EQ(facts.YMax, 5);
    EXPECT_DOUBLE_EQ(facts.ZMin, -1);
    EXPECT_DOUBLE_EQ(facts.ZMax, 0);
    const double first = std::sqrt(10000.0 * 10000 + 5000 * 5000 + 1000 * 1000);
    EXPECT_NEAR(facts.PathLength, first / 1000 + 10, 1e-9);
    EXPECT_NEAR(facts.Seconds, first / 1000 + 1.3, 1e-9);
    ASSERT_EQ(preview.Path.Count(), 3u);
    EXPECT_FLOAT_EQ(preview.Path.Points()[1].X, 10);
    EXPECT_FLOAT_EQ(preview.Path.Points()[1].Z, -1);
    EXPECT_FLOAT_EQ(preview.Path.Points()[2].X, 0);
    EXPECT_FALSE(preview.Path.Truncated());
    // Time left while the device runs each line: the whole job at the
    // first, the last move alone from the empty line on, none past the end.
    const struct {
        std::size_t line;
        double left;
    } lefts[] = {{0, facts.Seconds}, {1, facts.Seconds}, {2, 1.3}, {3, 1.3}, {4, 0}};
    for (const auto& [line, left] : lefts)
        EXPECT_NEAR(preview.SecondsLeftAt(line), left, 1e-6) << line;
}

TEST_F(JobPreviewTest, StartsWhereTheAxesStand)
{
    input_.StartSteps = {-2000, 0, 3000};
    const JobPreview preview = Preview(Listing({"G91 G1 X1"}));
    EXPECT_DOUBLE_EQ(preview.Facts.XMin, -2);
    EXPECT_DOUBLE_EQ(preview.Facts.XMax, -1);
    EXPECT_DOUBLE_EQ(preview.Facts.ZMax, 3);
    EXPECT_DOUBLE_EQ(preview.Facts.PathLength, 1);
}

TEST_F(JobPreviewTest, LeavesTheRealConverterAsItWas)
{
    TGCodeConverter fresh;
    fresh.Line.DecimalSep = '.';
    fresh.Param.SetUnitsPerStep(0.001);
    ASSERT_EQ(real_.ConvertLine("G1 X1", 0), RESULT_SUCCESS);
    ASSERT_EQ(fresh.ConvertLine("G1 X1", 0), RESULT_SUCCESS);

    const JobPreview preview = Preview(Listing({"G1 X2", "G91", "G20 F10"}));
    ASSERT_EQ(preview.Status, PreviewStatus::Planned);
    // The window shows the job's positions in the unit it leaves behind.
    EXPECT_EQ(preview.Facts.LengthUnit, 1);
    EXPECT_NEAR(preview.Facts.XMax, 2 / 25.4, 1e-12);

    for (TGCodeConverter* converter : {&real_, &fresh}) {
        ASSERT_EQ(converter->ConvertLine("X3", 5), RESULT_SUCCESS);
        ASSERT_EQ(converter->Output.Count(), 1u);
        EXPECT_EQ(converter->Output.Line(0), "s51:N5X3000");
    }
    EXPECT_EQ(real_.Param.LengthUnit(), 0);
    EXPECT_EQ(real_.Param.Vmax(), fresh.Param.Vmax());
}

TEST_F(JobPreviewTest, AFaultyLineGivesRunsMessageAndNoPlan)
{
    const LineStore gcode = Listing({"G1 X1", "(fine)", "G2 X1 Y1 I1", "G1 X2"});
    const JobPreview preview = Preview(gcode);
    EXPECT_EQ(preview.Status, PreviewStatus::Failed);
    EXPECT_EQ(preview.Translation.Result, ERR_BAD_NUMBER);
    EXPECT_EQ(preview.Translation.LineIndex, 2u);
    EXPECT_EQ(preview.Path.Count(), 0u);
    EXPECT_EQ(preview.Facts.Seconds, 0);

    JobListing job;
    TGCodeConverter converter;
    converter.Line.DecimalSep = '.';
    EXPECT_EQ(preview.Error, TranslateErrorText(TranslateJob(converter, gcode, job)));
    EXPECT_EQ(preview.Error, "ERROR: ERR_BAD_NUMBER (0x20030009) (Line #3): the arc's end lies 0.4142 mm off the circle "
                             "of its start (radius 1.0000 at the start, 1.4142 at the end)");
}

// A whole circle of radius 5 mm (5000 steps): every point on it, and between
// two points the arc strays at most a step from the chord, but not far less.
TEST_F(JobPreviewTest, ArcsAreChordsWithinAStep)
{
    const JobPreview preview = Preview(Listing({"G17 G90 G91.1 G1 X5 Y0", "G2 X5 Y0 I-5 J0"}));
    ASSERT_EQ(preview.Status, PreviewStatus::Planned);
    const auto points = preview.Path.Points();
    ASSERT_GT(points.size(), 3u);
    double widest = 0;
    for (std::size_t k = 2; k < points.size(); ++k) {
        EXPECT_NEAR(std::hypot(points[k].X, points[k].Y), 5, 1e-6);
        const double turn = std::abs(std::remainder(
            std::atan2(points[k].Y, points[k].X) - std::atan2(points[k - 1].Y, points[k - 1].X), 2 * std::numbers::pi));
        widest = std::max(widest, turn);
    }
    const double stray = 5 * (1 - std::cos(widest / 2));
    EXPECT_LE(stray, 0.001 * (1 + 1e-6));
    EXPECT_GT(stray, 0.001 / 4);
    EXPECT_NEAR(preview.Facts.PathLength, 5 + 10 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(preview.Facts.YMin, -5, 0.001);
    EXPECT_NEAR(preview.Facts.XMin, -5, 0.001);
}

TEST_F(JobPreviewTest, PointsPastTheLimitAreLeftOutButStillCount)
{
    input_.MaxPoints = 2;
    const JobPreview preview = Preview(Listing({"G1 X1", "X-4 Y2", "X0 Y0"}));
    EXPECT_EQ(preview.Path.Count(), 2u);
    EXPECT_TRUE(preview.Path.Truncated());
    EXPECT_DOUBLE_EQ(preview.Facts.XMin, -4);
    EXPECT_DOUBLE_EQ(preview.Facts.YMax, 2);
}

TEST_F(JobPreviewTest, ShortMovesWaitForTheLine)
{
    LineStore gcode;
    gcode.Append("G91 G1");
    for (int i = 0; i < 100; ++i)
        gcode.Append("X0.001");
    const double deviceOnly = Preview(gcode).Facts.Seconds;
    EXPECT_NEAR(deviceOnly, 0.1, 1e-9);
    // About 17 bytes for the line and its acknowledgement and 25 for the
    // status read of a device that has long finished: 44 ms at 9600 baud.
    input_.Baud = 9600;
    const double streamed = Preview(gcode).Facts.Seconds;
    EXPECT_GT(streamed, 100 * 0.040);
    EXPECT_LT(streamed, 100 * 0.048);
}

TEST_F(JobPreviewTest, AStopRequestEndsItWithoutAPlan)
{
    std::stop_source stop;
    stop.request_stop();
    input_.Param = real_.Param;
    const JobPreview preview = PreviewJob(Listing({"G1 X1"}), input_, stop.get_token());
    EXPECT_EQ(preview.Status, PreviewStatus::Cancelled);
    EXPECT_EQ(preview.Path.Count(), 0u);
}

} // namespace
