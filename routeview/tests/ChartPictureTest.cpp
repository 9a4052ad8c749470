// The chart's kept picture: frames that only add the path's new stretch look exactly like a window that drew the
// whole path at once, and every change of view, look, size, axes, path or plan draws everything afresh.
#include "PathChart.h"
#include "RedPixels.h"
#include "UnitChart.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

struct TMachinePoint {
    double X;
    double Y;
    double Z;
};

using TPath = std::vector<TMachinePoint>;
using TChange = std::function<void(TfmChart&)>;

// Inside the fixed ranges below: x and y 0..100, z 0..50.
TPath CornersAndLongMoves()
{
    return {{10, 10, 40}, {90, 10, 40}, {90, 90, 40}, {10, 90, 40}, {10, 10, 40}, {10, 10, 5},
            {50, 50, 5},  {90, 10, 20}, {20, 80, 45}, {60, 30, 10}, {60, 30, 10}, {75, 75, 30}};
}

// Steps far below a pixel: the path is thinned for the screen.
TPath DenseSpiral()
{
    TPath path;
    for (int i = 0; i <= 20000; ++i) {
        const double angle = 2 * std::numbers::pi * 10 * i / 20000;
        path.push_back({50 + 40 * std::cos(angle), 50 + 40 * std::sin(angle), 5 + 40.0 * i / 20000});
    }
    return path;
}

// A controller adds a point per status display, also while the machine stands still.
TPath MovesWithStops()
{
    TPath path;
    for (int move = 0; move < 8; ++move) {
        for (int i = 0; i < 50; ++i)
            path.push_back({10 + move * 10.0 + i * 0.2, 20 + (move % 2) * 50.0, 10 + i * 0.5});
        for (int i = 0; i < 30; ++i)
            path.push_back(path.back());
    }
    return path;
}

void FixRanges(TfmChart& window)
{
    window.SetAxisRange(TChartAxis::Bottom, {100, 0, 100, 100, false, false});
    window.SetAxisRange(TChartAxis::Depth, {100, 0, 100, 100, false, false});
    window.SetAxisRange(TChartAxis::Left, {50, 0, 100, 0, false, false});
}

void Add(TfmChart& window, const TPath& path, std::size_t first, std::size_t end)
{
    for (std::size_t i = first; i < end; ++i)
        window.AddMachinePoint(path[i].X, path[i].Y, path[i].Z);
}

void AddPlan(TfmChart& window, const TPath& plan)
{
    for (const TMachinePoint& p : plan)
        window.AddPlanPoint(p.X, p.Y, p.Z);
}

std::unique_ptr<TfmChart> ShownWindow(bool fixedRanges)
{
    auto window = std::make_unique<TfmChart>();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    if (fixedRanges)
        FixRanges(*window);
    return window;
}

QImage Frame(TfmChart& window)
{
    return window.Chart1->grabFramebuffer();
}

// The path in pieces with a frame after each, as a running job sends it.
void AddInSteps(TfmChart& window, const TPath& path, std::size_t steps)
{
    for (std::size_t step = 0; step < steps; ++step) {
        Add(window, path, path.size() * step / steps, path.size() * (step + 1) / steps);
        (void)Frame(window);
    }
}

// What a window shows that gets the whole path at once and then `change`.
QImage FreshFrame(const TPath& path, bool fixedRanges, const TChange& change = {})
{
    const auto window = ShownWindow(fixedRanges);
    Add(*window, path, 0, path.size());
    if (change)
        change(*window);
    return Frame(*window);
}

// The frame the widget last painted, as it went to the screen; grabbing would paint a new one.
QImage LastFrame(TPathChart& chart)
{
    chart.makeCurrent();
    QOpenGLFunctions& gl = *chart.context()->functions();
    const QSize pixels = chart.size() * chart.devicePixelRatio();
    QImage image(pixels, QImage::Format_RGBA8888);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, chart.defaultFramebufferObject());
    gl.glReadPixels(0, 0, pixels.width(), pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    chart.doneCurrent();
    return image.mirrored();
}

// Pixels that differ, or -1 for pictures of different sizes: a count says more than two dumps of image bytes.
int DifferentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            count += x.pixel(column, row) != y.pixel(column, row);
    return count;
}

struct TPathCase {
    const char* Name;
    TPath Path;
};

TEST(KeptPicture, FramesThatOnlyAddLookLikeTheWholePathDrawnAtOnce)
{
    const TPathCase cases[] = {
        {"corners and long moves", CornersAndLongMoves()},
        {"a dense spiral", DenseSpiral()},
        {"moves with stops", MovesWithStops()},
    };
    for (const TPathCase& c : cases) {
        const auto window = ShownWindow(true);
        (void)Frame(*window);
        const qlonglong whole = window->Chart1->WholeFramesDrawn();
        AddInSteps(*window, c.Path, 7);
        EXPECT_EQ(window->Chart1->WholeFramesDrawn(), whole) << c.Name << ": the camera stood still";
        const QImage kept = Frame(*window);
        EXPECT_GT(FindRed(kept).Count, 100) << c.Name;
        // The same segments in the same order: line rasterisation gives the same pixels however the draws split.
        EXPECT_EQ(DifferentPixels(kept, FreshFrame(c.Path, true)), 0) << c.Name;
    }
}

struct TChangeCase {
    const char* Name;
    TChange Change;
    bool PathShows;
};

TEST(KeptPicture, EveryChangeOfTheSceneDrawsEverythingAfresh)
{
    auto view = [](auto edit) {
        return [edit](TfmChart& window) {
            TChartView3D changed = window.Chart1->View();
            edit(changed);
            window.Chart1->SetView(changed);
        };
    };
    const TChangeCase cases[] = {
        {"rotate", view([](TChartView3D& v) { v.RotateBy(30, -10); }), true},
        {"zoom", view([](TChartView3D& v) { v.ZoomBy(1.4); }), true},
        {"move", view([](TChartView3D& v) { v.MoveBy(-40, 25); }), true},
        {"perspective", view([](TChartView3D& v) { v.DeepenBy(-60); }), true},
        {"fit to path", [](TfmChart& w) { w.Chart1->FitToPath(); }, true},
        {"line colour and grid",
         [](TfmChart& w) {
             TChartLook look = w.Chart1->Look();
             look.LineColor = QColor(220, 0, 0);
             look.GridVisible = false;
             w.Chart1->SetLook(look);
         },
         true},
        {"axes shown", [](TfmChart& w) { w.Chart1->SetLook({.AxesVisible = true}); }, true},
        {"axis range", [](TfmChart& w) { w.SetAxisRange(TChartAxis::Bottom, {200, -50, 100, 100, false, false}); },
         true},
        {"clear", [](TfmChart& w) { w.ClearPath(); }, false},
    };
    const TPath path = DenseSpiral();
    for (const TChangeCase& c : cases) {
        const auto window = ShownWindow(true);
        AddInSteps(*window, path, 4);
        const qlonglong whole = window->Chart1->WholeFramesDrawn();
        c.Change(*window);
        const QImage changed = Frame(*window);
        EXPECT_EQ(window->Chart1->WholeFramesDrawn(), whole + 1) << c.Name;
        EXPECT_EQ(FindRed(changed).Count > 0, c.PathShows) << c.Name;
        EXPECT_EQ(DifferentPixels(changed, FreshFrame(path, true, c.Change)), 0) << c.Name;
    }
}

TEST(KeptPicture, ResizingDrawsEverythingAfresh)
{
    const TPath path = DenseSpiral();
    auto resize = [](TfmChart& window) {
        window.resize(500, 380);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.Chart1->width() == 500; }));
    };
    const auto window = ShownWindow(true);
    AddInSteps(*window, path, 4);
    const qlonglong whole = window->Chart1->WholeFramesDrawn();
    resize(*window);
    const QImage resized = Frame(*window);
    EXPECT_GT(window->Chart1->WholeFramesDrawn(), whole);
    EXPECT_EQ(resized.width(), 500);
    EXPECT_EQ(DifferentPixels(resized, FreshFrame(path, true, resize)), 0);
}

TEST(KeptPicture, APointLeavingTheBoxRescalesAndDrawsEverythingAfresh)
{
    // Automatic ranges follow the points: the first four span the box, the rest stay inside until the last.
    TPath path = {{0, 0, 0}, {100, 0, 0}, {100, 100, 50}, {0, 100, 50}};
    for (int i = 0; i < 400; ++i)
        path.push_back({50 + 30 * std::cos(i * 0.05), 50 + 30 * std::sin(i * 0.05), 25 + i * 0.05});
    const auto window = ShownWindow(false);
    Add(*window, path, 0, 4);
    const QRect boxOnly = FindRed(Frame(*window)).Bounds;
    const qlonglong whole = window->Chart1->WholeFramesDrawn();
    AddInSteps(*window, {path.begin() + 4, path.end()}, 5);
    EXPECT_EQ(window->Chart1->WholeFramesDrawn(), whole);

    path.push_back({250, 50, 25});
    Add(*window, path, path.size() - 1, path.size());
    const QImage rescaled = Frame(*window);
    EXPECT_EQ(window->Chart1->WholeFramesDrawn(), whole + 1);
    // The old path now takes less of the width: it was drawn again at the new scale.
    EXPECT_NE(FindRed(rescaled).Bounds, boxOnly);
    EXPECT_EQ(DifferentPixels(rescaled, FreshFrame(path, false)), 0);
}

struct TPlanCase {
    const char* Name;
    TPath Plan;
    TPath Path;
};

TEST(KeptPicture, ThePlanStaysInThePictureWhileThePathGrowsOverIt)
{
    const TPath spiral = DenseSpiral();
    const TPlanCase cases[] = {
        {"a plan of long moves under a dense path", CornersAndLongMoves(), spiral},
        {"a dense plan, half of it run", spiral, TPath(spiral.begin(), spiral.begin() + spiral.size() / 2)},
    };
    for (const TPlanCase& c : cases) {
        const auto window = ShownWindow(true);
        AddPlan(*window, c.Plan);
        (void)Frame(*window);
        const qlonglong whole = window->Chart1->WholeFramesDrawn();
        AddInSteps(*window, c.Path, 7);
        EXPECT_EQ(window->Chart1->WholeFramesDrawn(), whole) << c.Name << ": the plan was drawn again";
        const QImage kept = Frame(*window);
        EXPECT_GT(FindPlan(kept).Count, 100) << c.Name;
        EXPECT_GT(FindRed(kept).Count, 100) << c.Name;
        // The order the two arrive in does not matter: the plan always lies under the path.
        EXPECT_EQ(DifferentPixels(kept, FreshFrame(c.Path, true, [&c](TfmChart& w) { AddPlan(w, c.Plan); })), 0)
            << c.Name;
    }
}

struct TPlanChangeCase {
    const char* Name;
    TChange Change;
    bool PlanShows;
};

TEST(KeptPicture, EveryChangeOfThePlanDrawsEverythingAfresh)
{
    const TPath plan = CornersAndLongMoves();
    const TPlanChangeCase cases[] = {
        {"a plan point added", [](TfmChart& w) { w.AddPlanPoint(90, 90, 45); }, true},
        {"plan cleared", [](TfmChart& w) { w.ClearPlan(); }, false},
        {"plan replaced",
         [](TfmChart& w) {
             w.ClearPlan();
             w.AddPlanPoint(5, 95, 2);
             w.AddPlanPoint(95, 5, 48);
         },
         true},
    };
    const TPath path = MovesWithStops();
    for (const TPlanChangeCase& c : cases) {
        const auto window = ShownWindow(true);
        AddPlan(*window, plan);
        AddInSteps(*window, path, 4);
        const qlonglong whole = window->Chart1->WholeFramesDrawn();
        c.Change(*window);
        const QImage changed = Frame(*window);
        EXPECT_EQ(window->Chart1->WholeFramesDrawn(), whole + 1) << c.Name;
        EXPECT_EQ(FindPlan(changed).Count > 0, c.PlanShows) << c.Name;
        EXPECT_GT(FindRed(changed).Count, 100) << c.Name;
        const QImage fresh = FreshFrame(path, true, [&plan, &c](TfmChart& w) {
            AddPlan(w, plan);
            c.Change(w);
        });
        EXPECT_EQ(DifferentPixels(changed, fresh), 0) << c.Name;
    }
}

TEST(KeptPicture, NewPointsReachTheScreenWithoutBeingAskedFor)
{
    // A line growing to the right along x: each step's frame must reach its newest point, kept yet or not.
    const auto window = ShownWindow(true);
    TPathChart& chart = *window->Chart1;
    int lastRight = -1;
    for (int step = 1; step <= 5; ++step) {
        const qlonglong frames = chart.FramesDrawn();
        for (int i = 0; i < 40; ++i)
            window->AddMachinePoint(10 + step * 15 + i * 0.3, 50, 25);
        ASSERT_TRUE(QTest::qWaitFor([&] { return chart.FramesDrawn() > frames; })) << step;
        const int right = FindRed(LastFrame(chart)).Bounds.right();
        EXPECT_GT(right, lastRight) << step;
        lastRight = right;
    }
    EXPECT_EQ(DifferentPixels(LastFrame(chart), Frame(*window)), 0);
}

}  // namespace
