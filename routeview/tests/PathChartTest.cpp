// The chart widget and window from inside: GPU copy fed only new points, the editor, fitting the job, mouse tools.
#include "ChartCommander.h"
#include "ChartEditor.h"
#include "PathChart.h"
#include "PathGpuBuffer.h"
#include "PlanGpuBuffer.h"
#include "RedPixels.h"
#include "UnitChart.h"

#include <QAction>
#include <QCheckBox>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Runs the buffer against a real OpenGL context on an offscreen surface, without any widget. The
// context stays current from SetUp to TearDown, as each GL call in the tests needs it.
class PathGpuBuffer : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface.create();
        ASSERT_TRUE(context.create());
        ASSERT_TRUE(context.makeCurrent(&surface));
    }

    void TearDown() override
    {
        // The GL objects can be deleted only while their context is current, so this comes before
        // doneCurrent.
        gpu.Release(&gl());
        context.doneCurrent();
    }

    QOpenGLFunctions& gl() { return *context.functions(); }

    // A zigzag: every point is a corner, so every one but the newest is kept.
    void AddZigzag(int count)
    {
        // The points run (0, 0), (1, 1), (2, 0), (3, 1) and so on.
        for (int i = 0; i < count; ++i)
            series.Add({double(i), double(i % 2), 0});
    }

    QOffscreenSurface surface;
    QOpenGLContext context;
    TPathSeries series;
    TPathGpuBuffer gpu;
    // A unit per 500 pixels: every step below is seen.
    const TScreenPlacement view{QMatrix4x4(), QSize(1000, 1000)};
};

TEST_F(PathGpuBuffer, SendsNewPointsOnlyRefillsOnGrowthAndLeavesOutRepeats)
{
    // The newest point goes after the kept ones until a later point shows whether it is a corner.
    AddZigzag(100);
    // Sync returns the number of vertices to draw: the 99 kept corners and the newest point.
    EXPECT_EQ(gpu.Sync(gl(), series, view), 100u);
    EXPECT_EQ(gpu.Kept(), 99u);
    EXPECT_EQ(gpu.Capacity(), 4096u);
    series.Add({1, 2, 3});
    EXPECT_EQ(gpu.Sync(gl(), series, view), 101u);
    // Only kept points are counted as sent: 99 from the first Sync and one more now that the
    // hundredth has proved to be a corner.
    EXPECT_EQ(gpu.PointsSent(), 100u);
    EXPECT_EQ(gpu.Sync(gl(), series, view), 101u);
    EXPECT_EQ(gpu.PointsSent(), 100u);

    // A machine standing still repeats its position: the path keeps every point, the line needs one.
    while (series.Count() < 5000)
        series.Add({0, 0, 0});
    // The point (1, 2, 3) is now a kept corner, which makes 101, and the resting position adds one
    // vertex as the newest.
    EXPECT_EQ(gpu.Sync(gl(), series, view), 102u);
    EXPECT_EQ(gpu.Kept(), 101u);
    EXPECT_EQ(gpu.Uploaded(), 5000u);
    // Capacity follows the number of points in the path and not the 102 vertices drawn: 5000 no
    // longer fit in 4096.
    EXPECT_EQ(gpu.Capacity(), 8192u);
    // The larger buffer starts out empty, so all 101 kept points are sent again on top of the
    // earlier 100.
    EXPECT_EQ(gpu.PointsSent(), 100u + 101u);

    series.Clear();
    EXPECT_EQ(gpu.Sync(gl(), series, view), 0u);
    series.Add({4, 5, 6});
    EXPECT_EQ(gpu.Sync(gl(), series, view), 1u);
    // After a clear the buffer does not hold on to the 8192 it had grown to.
    EXPECT_LE(gpu.Capacity(), 4096u);
}

TEST_F(PathGpuBuffer, AnotherViewThinsThePathAfresh)
{
    AddZigzag(100);
    EXPECT_EQ(gpu.Sync(gl(), series, view), 100u);
    // A ten-thousandth of the size: the teeth shrink far below the tolerance and the line runs straight.
    QMatrix4x4 far;
    // A tooth one unit high covered 500 pixels and now covers 0.05.
    far.scale(0.0001f);
    EXPECT_EQ(gpu.Sync(gl(), series, {far, view.Pixels}), 2u);
    EXPECT_EQ(gpu.Kept(), 1u);
    // The 99 belong to the first view; the new view needed only the start of the line, with the
    // newest point as its other end.
    EXPECT_EQ(gpu.PointsSent(), 99u + 1u);
    EXPECT_EQ(gpu.Capacity(), 4096u);
    // All corners return, so thinning works from the full series and not from what the last view
    // had left.
    EXPECT_EQ(gpu.Sync(gl(), series, view), 100u);
}

// Borrows the context, series and view of the path's fixture. The plan's buffer has to be released
// first, because the base TearDown lets go of the context.
class PlanGpuBuffer : public PathGpuBuffer {
protected:
    void TearDown() override
    {
        plan.Release(&gl());
        PathGpuBuffer::TearDown();
    }

    // Asks OpenGL for the size of the buffer bound to GL_ARRAY_BUFFER, so it relies on Sync
    // leaving the plan's buffer bound. With none bound the query fails and -1 remains, which keeps
    // that apart from an empty buffer.
    GLint BufferBytes()
    {
        GLint bytes = -1;
        gl().glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
        return bytes;
    }

    TPlanGpuBuffer plan;
};

TEST_F(PlanGpuBuffer, HoldsOnlyTheKeptVerticesAndIsBuiltOnlyWhenPlanOrViewChange)
{
    // 5000 points in a straight line a fifth of a pixel apart: the line needs its two ends.
    for (int i = 0; i < 5000; ++i)
        series.Add({i * 0.0004, 0, 0});
    EXPECT_EQ(plan.Sync(gl(), series, view), 2u);
    // Two vertices of three floats are 24 bytes, where room for all 5000 points would take 60000.
    EXPECT_EQ(BufferBytes(), GLint(2 * 3 * sizeof(float)));
    EXPECT_EQ(plan.Sync(gl(), series, view), 2u);
    EXPECT_EQ(plan.Builds(), 1u);

    // A corner: the end of the straight stretch is kept, the new point ends the line.
    series.Add({2, 0.5, 0});
    // The straight stretch ends at x = 1.9996. That end becomes the middle vertex between the
    // start and the new point.
    EXPECT_EQ(plan.Sync(gl(), series, view), 3u);
    EXPECT_EQ(plan.Builds(), 2u);
    QMatrix4x4 far;
    far.scale(0.0001f);
    // The corner rises half a unit, 0.025 pixels in this view, so it vanishes. A changed view
    // costs a build even though the plan is the same.
    EXPECT_EQ(plan.Sync(gl(), series, {far, view.Pixels}), 2u);
    EXPECT_EQ(plan.Builds(), 3u);

    series.Clear();
    EXPECT_EQ(plan.Sync(gl(), series, view), 0u);
    EXPECT_EQ(BufferBytes(), 0);
    // Emptying the plan counts as a build as well.
    EXPECT_EQ(plan.Builds(), 4u);
}

// Each test gets a window of its own, shown and exposed before the body runs, so a changed view or
// look does not carry over.
class ChartWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    TPathChart& Chart() { return *window.Chart1; }

    void Drag(Qt::MouseButton button, QPoint delta)
    {
        const QPoint from(100, 100);
        QTest::mousePress(&Chart(), button, {}, from);
        // Built by hand so that it carries the held button. The button that caused the event is
        // none, as Qt has it for moves, while the pressed buttons contain the one being dragged.
        QMouseEvent move(QEvent::MouseMove, QPointF(from + delta), Chart().mapToGlobal(QPointF(from + delta)),
                         Qt::NoButton, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&Chart(), &move);
        QTest::mouseRelease(&Chart(), button, {}, from + delta);
    }

    TfmChart window;
};

TEST_F(ChartWindow, EditorChangesLookAndPerspective)
{
    TChartEditor& editor = *window.ChartEditor2;
    // The controls take their values from the chart here; the checks that follow are therefore the
    // chart's first look.
    editor.Load(Chart().Look(), Chart().View());
    EXPECT_TRUE(editor.cb_grid->isChecked());
    EXPECT_FALSE(editor.cb_axes->isChecked());
    EXPECT_EQ(editor.ed_perspective->value(), 89);
    editor.cb_grid->setChecked(false);
    editor.cb_axes->setChecked(true);
    editor.ed_perspective->setValue(30);
    editor.cb_orthogonal->setChecked(true);

    const TChartLook look = editor.Look();
    EXPECT_FALSE(look.GridVisible);
    EXPECT_TRUE(look.AxesVisible);
    EXPECT_EQ(look.LineColor, QColor(255, 0, 0));
    // The view passed in is the base: perspective and projection come from the controls, while the
    // rotation, which the test did not touch, stays at 340.
    const TChartView3D view = editor.ApplyTo(Chart().View());
    EXPECT_EQ(view.Perspective, 30);
    EXPECT_TRUE(view.Orthogonal);
    EXPECT_EQ(view.Rotation, 340);
}

TEST_F(ChartWindow, EditButtonAppliesTheEditorOnlyWhenAccepted)
{
    TChartEditor& editor = *window.ChartEditor2;
    auto editAndClose = [&](bool accept) {
        // Queued before the action is triggered, because trigger returns only once the editor is
        // closed. The timer fires in the event loop that runs meanwhile.
        QTimer::singleShot(0, &editor, [&editor, accept] {
            editor.cb_grid->setChecked(false);
            editor.ed_perspective->setValue(10);
            accept ? editor.accept() : editor.reject();
        });
        window.TeeCommander2->EditAction->trigger();
    };
    // Rejecting goes first, while the chart still has its first look; after an accepted edit the
    // kept values could not be told from applied ones.
    editAndClose(false);
    EXPECT_TRUE(Chart().Look().GridVisible);
    EXPECT_EQ(Chart().View().Perspective, 89);
    editAndClose(true);
    EXPECT_FALSE(Chart().Look().GridVisible);
    EXPECT_EQ(Chart().View().Perspective, 10);
}

TEST_F(ChartWindow, FitToPathMakesThePathFillTheView)
{
    for (int i = 0; i <= 100; ++i)
        window.AddMachinePoint(i, 50 - i / 2.0, std::sin(i / 10.0));
    const TRedArea before = FindRed(Chart().grabFramebuffer());
    window.TeeCommander2->FitAction->trigger();
    const TRedArea after = FindRed(Chart().grabFramebuffer());
    ASSERT_GT(before.Count, 0);
    EXPECT_GT(after.Bounds.width(), before.Bounds.width());
    // The view is filled as soon as one direction is, so the larger of the two shares is judged.
    // The limits below ask for a nearly full view that still leaves a margin.
    const double fill = std::max(double(after.Bounds.width()) / Chart().width(),
                                 double(after.Bounds.height()) / Chart().height());
    EXPECT_GT(fill, 0.8);
    EXPECT_LT(fill, 0.95);
    EXPECT_NEAR(after.Bounds.center().x(), Chart().width() / 2.0, Chart().width() * 0.05);
}

TEST_F(ChartWindow, FitToPathTakesThePlanIn)
{
    // A path along the first quarter of its plan: the whole plan must fit the view, not only the path.
    for (int i = 0; i <= 100; ++i)
        window.AddPlanPoint(i, 50 - i / 2.0, std::sin(i / 10.0));
    for (int i = 0; i <= 25; ++i)
        window.AddMachinePoint(i, 50 - i / 2.0, std::sin(i / 10.0));
    window.TeeCommander2->FitAction->trigger();
    const QImage frame = Chart().grabFramebuffer();
    // The union of both areas is needed: the path covers the first quarter of the plan, so the
    // plan's own pixels do not show the whole extent.
    const QRect job = FindPlan(frame).Bounds | FindRed(frame).Bounds;
    const double fill = std::max(double(job.width()) / Chart().width(), double(job.height()) / Chart().height());
    EXPECT_GT(fill, 0.8);
    EXPECT_LT(fill, 0.95);
}

// Tool picks the action to trigger and Changed the one field of the view to compare, so one drag
// can be checked by several cases.
struct TToolCase {
    const char* Name;
    QAction* TChartCommander::*Tool;
    Qt::MouseButton Button;
    QPoint Delta;
    double TChartView3D::*Changed;
    double Expected;
};

TEST_F(ChartWindow, MouseDragsActAsTheChosenTool)
{
    // The drags start from rotation 340, zoom 68 and perspective 89. Fifty pixels to the right
    // turn 340 past the full circle to 0, fifty up multiply the zoom by exp(0.5), and twenty up
    // raise the perspective by 5. Moving 30 right and 8 left gives 48 and 10, both from an offset
    // of 18. The last case shows the right button moving although rotate is chosen.
    const TToolCase cases[] = {
        {"rotate", &TChartCommander::RotateAction, Qt::LeftButton, {50, 0}, &TChartView3D::Rotation, 0},
        {"move", &TChartCommander::MoveAction, Qt::LeftButton, {30, 20}, &TChartView3D::HorizOffset, 48},
        {"move vertically", &TChartCommander::MoveAction, Qt::LeftButton, {30, 20}, &TChartView3D::VertOffset, -4},
        {"zoom", &TChartCommander::ZoomAction, Qt::LeftButton, {0, -50}, &TChartView3D::Zoom, 68 * std::exp(0.5)},
        {"depth", &TChartCommander::DepthAction, Qt::LeftButton, {0, -20}, &TChartView3D::Perspective, 94},
        {"right button moves", &TChartCommander::RotateAction, Qt::RightButton, {-8, 0}, &TChartView3D::HorizOffset,
         10},
    };
    for (const TToolCase& c : cases) {
        // Without this the drag of one case would be the starting point of the next.
        Chart().ResetView();
        (window.TeeCommander2->*c.Tool)->trigger();
        Drag(c.Button, c.Delta);
        EXPECT_NEAR(Chart().View().*c.Changed, c.Expected, 1e-9) << c.Name;
    }
}

TEST_F(ChartWindow, WheelZoomsAndResetRestoresTheFirstLook)
{
    QTest::mouseMove(&Chart(), {50, 50});
    // An angle delta of 120 is one notch of an ordinary wheel, and one notch multiplies the zoom
    // by 1.15, from 68 to 78.2.
    QWheelEvent wheel({50, 50}, Chart().mapToGlobal(QPointF(50, 50)), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&Chart(), &wheel);
    EXPECT_NEAR(Chart().View().Zoom, 68 * 1.15, 1e-9);
    window.TeeCommander2->ResetAction->trigger();
    EXPECT_EQ(Chart().View().Zoom, 68);
}

}  // namespace
