// Where values land in the chart box, the tick values, the walls' sides and the 3D view's controls.
#include "AxisTicks.h"
#include "ChartBox.h"
#include "ChartFrameGeometry.h"
#include "ChartView3D.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Checks the chart's geometry as plain numbers, without a window or an OpenGL context: tick
// values, the mapping from chart values to world positions, the walls chosen for a camera
// position, and the view's controls. The frame test builds on a chart box, and the last test
// follows a box corner through the view and projection matrices. Within a view test the steps
// share one object, so each starts from what the steps before it left.
struct TTickCase {
    double From;
    double To;
    int Wanted;
    std::vector<double> Ticks;
};

TEST(AxisTicks, GivesRoundValuesInsideTheInterval)
{
    // The wanted number is a guide, not a limit: 0 to 10 with 5 wanted gives six ticks. A reversed
    // interval gives the same rising ticks, and an empty or non-finite one gives none.
    const TTickCase cases[] = {
        {0, 10, 5, {0, 2, 4, 6, 8, 10}},
        {10, 0, 5, {0, 2, 4, 6, 8, 10}},
        {-1, 1, 4, {-1, -0.5, 0, 0.5, 1}},
        {0.3, 1.4, 3, {0.5, 1}},
        {-25, 130, 4, {0, 50, 100}},
        {3, 3, 5, {}},
        {0, std::numeric_limits<double>::quiet_NaN(), 5, {}},
        {0, std::numeric_limits<double>::infinity(), 5, {}},
    };
    for (const TTickCase& c : cases) {
        const std::vector<double> ticks = AxisTicks(c.From, c.To, c.Wanted);
        // The sizes must match before the loop, which indexes both vectors by the same i.
        ASSERT_EQ(ticks.size(), c.Ticks.size()) << c.From << ".." << c.To;
        for (std::size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], c.Ticks[i], 1e-12) << c.From << ".." << c.To;
    }
}

TEST(ChartBox, StretchesEachAxisOverItsSideInsetByItsOffsets)
{
    // 600 by 300 pixels: the box is 2 wide, 1 high, 1 deep.
    const TChartBox box({{0, 10}, 0, 0}, {{-5, 5}, 60, 0}, {{100, 200}, 0, 0}, QSize(600, 300));
    EXPECT_FLOAT_EQ(box.HalfSize().x(), 1);
    EXPECT_FLOAT_EQ(box.HalfSize().y(), 0.5f);
    EXPECT_FLOAT_EQ(box.HalfSize().z(), 0.5f);
    const QVector3D low = box.ToWorld({0, -5, 100});
    const QVector3D high = box.ToWorld({10, 5, 200});
    EXPECT_FLOAT_EQ(low.x(), -1);
    EXPECT_FLOAT_EQ(high.x(), 1);
    EXPECT_FLOAT_EQ(low.y(), -0.5f);
    // 60 of 300 pixels kept free above the maximum.
    EXPECT_FLOAT_EQ(high.y(), 0.3f);
    // The value at the box's top edge, not the axis maximum: 10 units fill 240 of the 300 pixels,
    // so the 60 free pixels are worth 2.5 units above 5.
    EXPECT_DOUBLE_EQ(box.Left().HighValue, 7.5);
    // The smallest depth value is at the front.
    EXPECT_FLOAT_EQ(low.z(), 0.5f);
    EXPECT_FLOAT_EQ(high.z(), -0.5f);
}

TEST(ChartBox, NeverLetsOffsetsSqueezeThePathAway)
{
    // Each of these offsets is many times the 100 pixel side, so taken literally they would leave
    // no room or throw the path far outside.
    const TChartBox box({{0, 1}, 5000, 5000}, {{0, 1}, -5000, 0}, {{0, 1}, 0, 0}, QSize(100, 100));
    EXPECT_GT(box.ToWorld({1, 0, 0}).x() - box.ToWorld({0, 0, 0}).x(), 0.05f);
    // The box's top is at 0.5, so the maximum may pass it by less than half the box's height.
    EXPECT_LT(box.ToWorld({0, 1, 0}).y(), 1.0f);
}

TEST(ChartBox, CentresAFlatAxis)
{
    // A span of 7 to 7 has no length to divide by; the value must still land in the middle with a
    // finite scale.
    const TChartBox box({{7, 7}, 100, 100}, {{0, 1}, 0, 0}, {{0, 1}, 0, 0}, QSize(400, 400));
    EXPECT_NEAR(box.ToWorld({7, 0, 0}).x(), 0, 1e-6);
    EXPECT_TRUE(std::isfinite(box.Bottom().Scale));
}

TEST(ChartFrame, PutsTheWallsOnTheFarSidesFromTheCamera)
{
    const TChartBox box({{0, 1}, 0, 0}, {{0, 1}, 0, 0}, {{0, 1}, 0, 0}, QSize(100, 100));
    const TChartFrame front = BuildChartFrame(box, {2, 2, 2});
    // Six vertices for each of three walls, so floor, side wall and back wall begin at 0, 6 and
    // 12.
    ASSERT_EQ(front.Walls.size(), 18u);
    EXPECT_FLOAT_EQ(front.Walls[0].y(), -0.5f);   // floor below
    EXPECT_FLOAT_EQ(front.Walls[6].x(), -0.5f);   // side wall on the left
    EXPECT_FLOAT_EQ(front.Walls[12].z(), -0.5f);  // back wall behind
    // With the camera on the negative side of all three axes, every wall moves to the opposite
    // side.
    const TChartFrame behind = BuildChartFrame(box, {-2, -2, -2});
    EXPECT_FLOAT_EQ(behind.Walls[0].y(), 0.5f);
    EXPECT_FLOAT_EQ(behind.Walls[6].x(), 0.5f);
    EXPECT_FLOAT_EQ(behind.Walls[12].z(), 0.5f);
    EXPECT_FALSE(front.GridLines.empty());
    EXPECT_EQ(front.AxisLines.size(), 6u);
}

TEST(ChartView3D, StartsWithTheFirstLookAndResetsToIt)
{
    TChartView3D view;
    EXPECT_EQ(view.Rotation, 340);
    EXPECT_EQ(view.Elevation, 345);
    EXPECT_EQ(view.Perspective, 89);
    EXPECT_FALSE(view.Orthogonal);
    EXPECT_EQ(view.Zoom, 68);
    EXPECT_EQ(view.HorizOffset, 18);
    EXPECT_EQ(view.VertOffset, -24);
    view.RotateBy(50, 10);
    view.ZoomBy(3);
    view.Reset();
    EXPECT_EQ(view.Rotation, 340);
    EXPECT_EQ(view.Zoom, 68);
    // The first look sees the box from the front, a little from above.
    const QVector3D eye = view.EyePosition({1, 0.5f, 0.5f});
    EXPECT_GT(eye.y(), 0);
    EXPECT_GT(eye.z(), 0);
}

TEST(ChartView3D, KeepsItsControlsInRange)
{
    TChartView3D view;
    view.RotateBy(40, 0);
    // Rotation wraps around: 340 + 40 = 380 becomes 20. Elevation, below, stops at its limits
    // instead.
    EXPECT_DOUBLE_EQ(view.Rotation, 20);
    view.RotateBy(0, 500);
    EXPECT_DOUBLE_EQ(view.Elevation, 270);  // straight down, no further
    view.RotateBy(0, -1000);
    EXPECT_DOUBLE_EQ(view.Elevation, 90);  // straight up, no further
    view.DeepenBy(50);
    // 89 + 50 would be 139; perspective is held between 0 and 100.
    EXPECT_EQ(view.Perspective, 100);
    view.DeepenBy(-500);
    EXPECT_EQ(view.Perspective, 0);
    // Factors that are zero, negative or not a number are ignored, so the zoom is still 68 after
    // all three.
    view.ZoomBy(0);
    view.ZoomBy(-2);
    view.ZoomBy(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(view.Zoom, 68);
    view.ZoomBy(1e-9);
    // 68 times 1e-9 is nearly zero, and the zoom stops at 1.
    EXPECT_EQ(view.Zoom, 1);
}

TEST(ChartView3D, ZoomAndPanActOnThePicture)
{
    TChartView3D view;
    view.HorizOffset = 0;
    view.VertOffset = 0;
    view.Zoom = 100;
    const QVector3D half(1, 0.5f, 0.5f);
    const QVector3D corner(1, 0.5f, 0.5f);
    const QSize viewport(400, 200);
    // The reference position at zoom 100 without offsets; map() divides by w, so the result is in
    // clip units, where the viewport spans 2.
    const QVector3D plain = (view.ProjectionMatrix(half, viewport) * view.ViewMatrix(half)).map(corner);
    view.Zoom = 200;
    view.HorizOffset = 40;
    view.VertOffset = 20;
    const QVector3D moved = (view.ProjectionMatrix(half, viewport) * view.ViewMatrix(half)).map(corner);
    // Doubling the zoom doubles the distance from the centre, and the 40 pixels of 400 add 2 * 40
    // / 400 = 0.2 unscaled by it. The vertical offset is subtracted below because a positive one
    // moves the picture down.
    EXPECT_NEAR(moved.x(), 2 * plain.x() + 2 * 40.0f / 400, 1e-5);
    EXPECT_NEAR(moved.y(), 2 * plain.y() - 2 * 20.0f / 200, 1e-5);
}

}  // namespace
