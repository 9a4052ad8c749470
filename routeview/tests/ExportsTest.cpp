// The library as a caller sees it: loaded with dlopen, the exports called by name, the window found by Qt.
#include "PathWindowProbe.h"
#include "RedPixels.h"

#include <QApplication>
#include <QOpenGLWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using TVoidFn = void (*)();
using TPutFn = void (*)(double, double, double);
using TRangeFn = void (*)(double, double, std::int32_t, std::int32_t, std::uint32_t, std::uint32_t);

// The exports as function pointers. BindAll fills them by position, so the order of the fields
// matters. The addresses belong to one load of the library: after dlclose they are stale and must
// be bound again.
struct TExports {
    TVoidFn clearpath;
    TPutFn putxyz;
    TRangeFn xrange;
    TRangeFn yrange;
    TRangeFn zrange;
    TVoidFn showpath;
    TVoidFn hidepath;
    TVoidFn clearplan;
    TPutFn putplan;
};

// A missing export is recorded under its name and comes back as null. It uses EXPECT because an
// ASSERT can only stand in a function that returns nothing.
template <typename Fn>
Fn Bind(void* library, const char* name)
{
    void* symbol = dlsym(library, name);
    EXPECT_NE(symbol, nullptr) << name;
    return reinterpret_cast<Fn>(symbol);
}

TExports BindAll(void* library)
{
    // The list must follow the field order of TExports. Several fields share one type, so two
    // names swapped here would still compile.
    return {Bind<TVoidFn>(library, "clearpath"), Bind<TPutFn>(library, "putxyz"),
            Bind<TRangeFn>(library, "xrange"),   Bind<TRangeFn>(library, "yrange"),
            Bind<TRangeFn>(library, "zrange"),   Bind<TVoidFn>(library, "showpath"),
            Bind<TVoidFn>(library, "hidepath"),  Bind<TVoidFn>(library, "clearplan"),
            Bind<TPutFn>(library, "putplan")};
}

// What the library writes on stderr while `action` runs.
template <typename Action>
std::string CaptureStderr(Action action)
{
    // Text buffered before the action has to reach the real stderr first, or it would be counted
    // as the library's.
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = dup(2);
    // The swap is made on descriptor 2 itself, so the output is caught however the library writes
    // it: through stdio, C++ streams or plain write.
    dup2(fileno(capture), 2);
    action();
    // Flushed while descriptor 2 still leads to the temporary file. After the next line, buffered
    // text would go to the real stderr and be lost to the caller.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    std::rewind(capture);
    // The character is held in an int so that EOF stays distinct from a byte of 0xFF.
    for (int ch; (ch = std::fgetc(capture)) != EOF;)
        text += char(ch);
    std::fclose(capture);
    return text;
}

// The library is loaded once for the whole suite and its window lives on between tests, so SetUp
// brings path, plan, ranges and visibility back to a known start each time.
class RouteviewExports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test.
        // RTLD_LOCAL keeps the names out of the global scope, so the tests reach them through
        // dlsym alone.
        library = dlopen(ROUTEVIEW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        rv = BindAll(library);
    }

    static void TearDownTestSuite()
    {
        // Null when loading failed, or when the unloading test stopped between its dlclose and the
        // new load.
        if (library)
            dlclose(library);
        library = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no null export is called.
        ASSERT_NE(library, nullptr);
        rv.hidepath();
        rv.clearpath();
        rv.clearplan();
        // The arguments run maximum, minimum, their offsets, then the two automatic flags. DBL_MAX
        // above and -DBL_MAX below form a valid range whatever finite limits the last test left,
        // and the flags make both ends follow the points.
        for (TRangeFn range : {rv.xrange, rv.yrange})
            range(DBL_MAX, -DBL_MAX, 100, 100, 1, 1);
        // The z axis differs from the other two only in its minimum offset, 0 where they have 100.
        rv.zrange(DBL_MAX, -DBL_MAX, 100, 0, 1, 1);
    }

    // Looked up afresh on each call, since the unloading test destroys the window and a remembered
    // pointer would dangle.
    static QWidget& Window()
    {
        QWidget* window = FindPathWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The counts are read as Qt properties because the test knows the window only as a QWidget. An
    // unknown property name would read as 0, so the names here must match the window's.
    static qlonglong PointCount() { return Window().property("pointCount").toLongLong(); }
    static qlonglong PlanPointCount() { return Window().property("planPointCount").toLongLong(); }

    // Calls the window's method by name. The argument has to be passed as qlonglong to match the
    // signature; a call that finds no match leaves the list empty. The result is in chart order:
    // across, up, depth.
    static std::vector<double> ChartPoint(qlonglong index)
    {
        QVariantList values;
        QMetaObject::invokeMethod(&Window(), "chartPoint", Q_RETURN_ARG(QVariantList, values),
                                  Q_ARG(qlonglong, index));
        std::vector<double> point;
        for (const QVariant& value : values)
            point.push_back(value.toDouble());
        return point;
    }

    // Here the axes go by their place in the chart: "bottom" carries x, "left" carries z and
    // "depth" carries y.
    static QVariantMap AxisState(const char* axis)
    {
        QVariantMap state;
        QMetaObject::invokeMethod(&Window(), "axisState", Q_RETURN_ARG(QVariantMap, state),
                                  Q_ARG(QString, QString::fromLatin1(axis)));
        return state;
    }

    // Leaves the window shown. The grab renders the chart itself, so the picture includes points
    // put just before the call.
    static QImage Frame()
    {
        rv.showpath();
        EXPECT_TRUE(WaitForPathWindow());
        return FindPathChart()->grabFramebuffer();
    }

    static inline void* library = nullptr;
    static inline TExports rv{};
};

TEST_F(RouteviewExports, LoadingMakesTheHiddenWindowWithItsCaptionAndPlace)
{
    QWidget& window = Window();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.parent(), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("CNC Path"));
    EXPECT_EQ(window.pos(), QPoint(221, 162));
    EXPECT_EQ(window.size(), QSize(602, 447));
    EXPECT_NE(FindPathChart(), nullptr);
}

TEST_F(RouteviewExports, PutxyzPutsXAcrossZUpAndYInDepth)
{
    rv.putxyz(1, 2, 3);
    ASSERT_EQ(PointCount(), 1);
    // Machine (1, 2, 3) becomes chart (1, 3, 2): y and z change places.
    EXPECT_EQ(ChartPoint(0), (std::vector<double>{1, 3, 2}));
}

TEST_F(RouteviewExports, PointsKeepTheirOrderAndDuplicates)
{
    // One repeat directly follows its twin and one comes later, so dropping either kind would
    // change the count of five.
    const std::vector<std::vector<double>> moves = {{5, 0, 0}, {5, 0, 0}, {1, -2, 3}, {-7, 4, 0.5}, {1, -2, 3}};
    for (const auto& m : moves)
        rv.putxyz(m[0], m[1], m[2]);
    ASSERT_EQ(PointCount(), qlonglong(moves.size()));
    for (std::size_t i = 0; i < moves.size(); ++i)
        EXPECT_EQ(ChartPoint(qlonglong(i)), (std::vector<double>{moves[i][0], moves[i][2], moves[i][1]})) << i;
}

// The export is named by a pointer to member, because its address is known only once the library
// is loaded. Count reads back the series that Put feeds.
struct TPutCase {
    const char* Name;
    TPutFn TExports::*Put;
    qlonglong (*Count)();
};

TEST_F(RouteviewExports, NonFinitePointsAreSkippedWithANote)
{
    // Each export tells of its own first such point.
    const TPutCase cases[] = {{"putxyz", &TExports::putxyz, &PointCount},
                              {"putplan", &TExports::putplan, &PlanPointCount}};
    for (const TPutCase& c : cases) {
        const TPutFn put = rv.*c.Put;
        // Two finite points enclose a NaN and an infinity. A count of 2 shows that the bad ones
        // were dropped and that the good one after them was still taken.
        const std::string note = CaptureStderr([put] {
            put(1, 1, 1);
            put(std::nan(""), 0, 0);
            put(0, HUGE_VAL, 0);
            put(2, 2, 2);
        });
        EXPECT_EQ(c.Count(), 2) << c.Name;
        // Only the export's name is looked for, so the wording of the note is free to change.
        EXPECT_NE(note.find(c.Name), std::string::npos) << c.Name << ": " << note;
    }
}

TEST_F(RouteviewExports, CallsFromAnotherThreadAreIgnoredWithANote)
{
    const std::string note = CaptureStderr([] {
        // The thread is joined inside the action, so its output falls within the capture and the
        // checks below run after its calls have ended.
        std::thread([] {
            rv.putxyz(1, 1, 1);
            rv.showpath();
        }).join();
    });
    EXPECT_EQ(PointCount(), 0);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_NE(note.find("thread"), std::string::npos) << note;
}

TEST_F(RouteviewExports, ClearpathEmptiesThePathAndKeepsVisibility)
{
    // Both states are tried, as clearing must neither hide a shown window nor bring up a hidden
    // one.
    for (bool shown : {false, true}) {
        rv.putxyz(1, 1, 1);
        rv.putxyz(2, 2, 2);
        shown ? rv.showpath() : rv.hidepath();
        rv.clearpath();
        EXPECT_EQ(PointCount(), 0);
        EXPECT_EQ(Window().isVisible(), shown);
    }
}

// The counts are what should remain after Clear. Path and plan get different sizes, 2 and 3, so
// mixing them up would show.
struct TClearCase {
    const char* Name;
    TVoidFn TExports::*Clear;
    qlonglong PathLeft;
    qlonglong PlanLeft;
};

TEST_F(RouteviewExports, PathAndPlanAreClearedApartAndVisibilityStays)
{
    const TClearCase cases[] = {
        {"clearpath leaves the plan", &TExports::clearpath, 0, 3},
        {"clearplan leaves the path", &TExports::clearplan, 2, 0},
    };
    for (const TClearCase& c : cases)
        for (bool shown : {false, true}) {
            // The round before left either its path or its plan in place, so both are emptied
            // before counting again.
            rv.clearpath();
            rv.clearplan();
            rv.putxyz(1, 1, 1);
            rv.putxyz(2, 2, 2);
            // Gives the three plan points (0, 0, 0), (5, -5, 10) and (9, -9, 18).
            for (double i : {0, 5, 9})
                rv.putplan(i, -i, 2 * i);
            shown ? rv.showpath() : rv.hidepath();
            (rv.*c.Clear)();
            EXPECT_EQ(PointCount(), c.PathLeft) << c.Name;
            EXPECT_EQ(PlanPointCount(), c.PlanLeft) << c.Name;
            EXPECT_EQ(Window().isVisible(), shown) << c.Name;
        }
}

// Points are given in machine order x, y, z, and each expected pair is minimum then maximum.
// PlanClearedAfter removes the plan once all points are in.
struct TSpanCase {
    const char* Name;
    std::vector<std::vector<double>> Path;
    std::vector<std::vector<double>> Plan;
    bool PlanClearedAfter;
    // Shown minimum and maximum of the bottom (x), left (z) and depth (y) axes.
    double Bottom[2];
    double Left[2];
    double Depth[2];
};

TEST_F(RouteviewExports, AutomaticRangesSpanThePathAndThePlan)
{
    // In the first case the plan points (1, 2, 3) and (4, -5, 6) give x 1 to 4 at the bottom, z 3
    // to 6 at the left and y -5 to 2 in depth. A path with one y value keeps a span of no width, 2
    // to 2.
    const TSpanCase cases[] = {
        {"a plan alone, placed as putxyz places points", {}, {{1, 2, 3}, {4, -5, 6}}, false,
         {1, 4}, {3, 6}, {-5, 2}},
        {"a path alone", {{1, 2, 3}, {3, 2, 1}}, {}, false, {1, 3}, {1, 3}, {2, 2}},
        {"the path inside the plan", {{2, 0, 4}}, {{0, -1, 0}, {10, 1, 5}}, false, {0, 10}, {0, 5}, {-1, 1}},
        {"the plan inside the path", {{-5, -5, -5}, {5, 5, 5}}, {{0, 0, 0}}, false, {-5, 5}, {-5, 5}, {-5, 5}},
        {"path and plan apart", {{0, 0, 0}}, {{100, 200, 300}}, false, {0, 100}, {0, 300}, {0, 200}},
        {"a cleared plan no longer counts", {{0, 0, 0}, {1, 1, 1}}, {{50, 50, 50}}, true, {0, 1}, {0, 1}, {0, 1}},
    };
    for (const TSpanCase& c : cases) {
        rv.clearpath();
        rv.clearplan();
        for (const auto& p : c.Path)
            rv.putxyz(p[0], p[1], p[2]);
        for (const auto& p : c.Plan)
            rv.putplan(p[0], p[1], p[2]);
        // The plan's 50s have already widened the ranges here, so the axes must shrink back to the
        // path's 0 to 1.
        if (c.PlanClearedAfter)
            rv.clearplan();
        // Each span points at a two-element array of the case: element 0 is the minimum, element 1
        // the maximum.
        for (const auto& [axis, span] : {std::pair{"bottom", c.Bottom}, {"left", c.Left}, {"depth", c.Depth}}) {
            const QVariantMap state = AxisState(axis);
            EXPECT_EQ(state.value("shownMinimum").toDouble(), span[0]) << c.Name << ", " << axis;
            EXPECT_EQ(state.value("shownMaximum").toDouble(), span[1]) << c.Name << ", " << axis;
        }
    }
}

TEST_F(RouteviewExports, ThePlanShowsMutedAndThePathDrawsOverIt)
{
    // A square in x and z; the path runs the first two sides from the same corner, as a job follows its plan.
    const std::vector<std::vector<double>> square = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}, {0, 0, 0}};
    for (const auto& p : square)
        rv.putplan(p[0], p[1], p[2]);
    const QImage planOnly = Frame();
    const TRedArea plan = FindPlan(planOnly);
    ASSERT_GT(plan.Count, 100);
    // The plan's colour must not count as red, or the pixel sums further down would mean nothing.
    EXPECT_EQ(FindRed(planOnly).Count, 0);
    // The automatic ranges span the plan: it fills the box before any point ran.
    EXPECT_GT(plan.Bounds.width(), planOnly.width() / 4);
    EXPECT_GT(plan.Bounds.height(), planOnly.height() / 4);

    // Three points make two sides: along x to 100, then up z to 100. They lie within the plan's
    // span, so the automatic ranges, and with them the placement of the plan, stay as they were.
    for (std::size_t i = 0; i < 3; ++i)
        rv.putxyz(square[i][0], square[i][1], square[i][2]);
    const QImage both = Frame();
    const TRedArea red = FindRed(both);
    // The first side lies in the kept picture, drawn over the plan there; the second is the line's newest stretch.
    EXPECT_GT(red.Bounds.width(), both.width() / 4);
    EXPECT_GT(red.Bounds.height(), both.height() / 4);
    // Counts pixels that are red now but did not belong to the plan in the first frame. None may
    // exist, as both lines run through the same corners.
    int redOffPlan = 0;
    for (int y = 0; y < both.height(); ++y)
        for (int x = 0; x < both.width(); ++x)
            redOffPlan += IsRed(both.pixel(x, y)) && !IsPlan(planOnly.pixel(x, y));
    EXPECT_EQ(redOffPlan, 0) << "the path left the plan's pixels";
    const int planLeft = FindPlan(both).Count;
    EXPECT_GT(planLeft, 0);
    // Each pixel of the plan is either still the plan's or has turned red. A blended third colour
    // along the overlap would break the sum.
    EXPECT_EQ(planLeft + red.Count, plan.Count);

    // The same plan put again is drawn afresh under the path already there.
    rv.clearplan();
    for (const auto& p : square)
        rv.putplan(p[0], p[1], p[2]);
    const QImage again = Frame();
    EXPECT_EQ(FindRed(again).Count, red.Count);
    EXPECT_EQ(FindPlan(again).Count, planLeft);
}

TEST_F(RouteviewExports, ShowHideAndCloseKeepThePath)
{
    // Set up before the first show, so that it sees the close further down.
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    rv.putxyz(1, 2, 3);
    rv.putxyz(4, 5, 6);
    rv.showpath();
    EXPECT_TRUE(Window().isVisible());
    // Showing a shown window, like hiding a hidden one below, must change nothing.
    rv.showpath();
    EXPECT_TRUE(Window().isVisible());
    rv.hidepath();
    EXPECT_FALSE(Window().isVisible());
    rv.hidepath();
    rv.putxyz(7, 8, 9);  // a hidden window keeps receiving points
    rv.showpath();
    ASSERT_TRUE(WaitForPathWindow());
    Window().close();  // as the title bar's close button does
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(PointCount(), 3);
    rv.showpath();
    EXPECT_TRUE(Window().isVisible());
    // The point (7, 8, 9) came in while the window was hidden and outlived the close, read back as
    // (7, 9, 8).
    EXPECT_EQ(ChartPoint(2), (std::vector<double>{7, 9, 8}));
    // Closing the path window never ends the host application.
    EXPECT_EQ(lastWindowClosed.count(), 0);
}

// Max stands before Min, as in the exports' own argument order. The Expect fields describe the
// axis after the call, which after a refusal is partly the old state.
struct TExportRangeCase {
    const char* Name;
    TRangeFn TExports::*Export;
    const char* Axis;
    double Max, Min;
    std::int32_t MaxOffset, MinOffset;
    std::uint32_t AutoMax, AutoMin;
    double ExpectMax, ExpectMin;
    int ExpectMaxOffset;
    bool ExpectAutoMax, ExpectAutoMin;
    bool Refused;
};

TEST_F(RouteviewExports, RangeExportsSetTheirAxisAndRefuseBrokenRanges)
{
    // Each case starts from the axis fixed at 10..5 with offsets 1 and 2.
    const TExportRangeCase cases[] = {
        {"x sets the bottom axis", &TExports::xrange, "bottom", 30, -30, 7, 8, 0, 0, 30, -30, 7, false, false, false},
        {"y sets the depth axis", &TExports::yrange, "depth", 30, -30, 7, 8, 0, 0, 30, -30, 7, false, false, false},
        {"z sets the left axis", &TExports::zrange, "left", 30, -30, 7, 8, 0, 0, 30, -30, 7, false, false, false},
        {"maximum below the minimum", &TExports::xrange, "bottom", 4, 0, 7, 8, 0, 0, 10, 5, 1, false, false, true},
        {"minimum above the new maximum", &TExports::zrange, "left", 20, 30, 7, 8, 0, 0, 20, 5, 1, false, false,
         true},
        {"flags before a refusal stay", &TExports::yrange, "depth", 4, 0, 7, 8, 1, 1, 10, 5, 1, true, true, true},
        {"only the low byte of a flag counts", &TExports::xrange, "bottom", 30, -30, 7, 8, 0x100, 0xFF01, 30, -30, 7,
         false, true, false},
    };
    // The expected values show the order of work: flags, maximum, minimum, offsets. A maximum of 4
    // is refused against the minimum 5 in force, leaving 10, 5 and offset 1, though the flags are
    // already set. With 20 and 30 the maximum 20 is taken, then 30 is refused as above it, leaving
    // 20 and 5. For the flags, 0x100 has the low byte 0 and reads as false, 0xFF01 has 1 and reads
    // as true.
    for (const TExportRangeCase& c : cases) {
        // All three axes are fixed again, as the case before changed one of them.
        for (TRangeFn range : {rv.xrange, rv.yrange, rv.zrange})
            range(10, 5, 1, 2, 0, 0);
        const std::string note =
            CaptureStderr([&] { (rv.*c.Export)(c.Max, c.Min, c.MaxOffset, c.MinOffset, c.AutoMax, c.AutoMin); });
        const QVariantMap state = AxisState(c.Axis);
        EXPECT_EQ(state.value("maximum").toDouble(), c.ExpectMax) << c.Name;
        EXPECT_EQ(state.value("minimum").toDouble(), c.ExpectMin) << c.Name;
        EXPECT_EQ(state.value("maximumOffset").toInt(), c.ExpectMaxOffset) << c.Name;
        EXPECT_EQ(state.value("automaticMaximum").toBool(), c.ExpectAutoMax) << c.Name;
        EXPECT_EQ(state.value("automaticMinimum").toBool(), c.ExpectAutoMin) << c.Name;
        // A refusal is told once per call, on one line.
        const auto lines = std::count(note.begin(), note.end(), '\n');
        EXPECT_EQ(lines, c.Refused ? 1 : 0) << c.Name << ": " << note;
    }
}

// Wide and Tall tell whether the red area must cover more than a quarter of the frame in that
// direction. False is checked too: the line has to stay within the quarter.
struct TFrameCase {
    const char* Name;
    std::vector<std::vector<double>> Points;
    bool Wide;
    bool Tall;
};

TEST_F(RouteviewExports, RenderedFrameShowsTheRedPathAlongItsAxes)
{
    const TFrameCase cases[] = {
        {"x runs across", {{0, 0, 0}, {100, 0, 0}}, true, false},
        {"z runs up", {{0, 0, 0}, {0, 0, 100}}, false, true},
        {"a square in x and z", {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}, {0, 0, 0}}, true, true},
    };
    for (const TFrameCase& c : cases) {
        rv.clearpath();
        for (const auto& p : c.Points)
            rv.putxyz(p[0], p[1], p[2]);
        const QImage frame = Frame();
        const TRedArea red = FindRed(frame);
        // Fatal, because the bounds of an almost empty area would say nothing about direction.
        ASSERT_GT(red.Count, 20) << c.Name;
        EXPECT_EQ(red.Bounds.width() > frame.width() / 4, c.Wide) << c.Name;
        EXPECT_EQ(red.Bounds.height() > frame.height() / 4, c.Tall) << c.Name;
        // The path sits inside the chart, away from its borders.
        EXPECT_TRUE(QRect(QPoint(0, 0), frame.size()).adjusted(10, 10, -10, -10).contains(red.Bounds)) << c.Name;
    }
    // With no path left no red may remain, so the red counted above was the path's and not that of
    // axes or grid.
    rv.clearpath();
    EXPECT_EQ(FindRed(Frame()).Count, 0);
}

// Pairs an export with the search for the colour its points are drawn in.
struct THiddenCase {
    const char* Name;
    TPutFn TExports::*Put;
    TRedArea (*Find)(const QImage&);
};

TEST_F(RouteviewExports, HiddenWindowDrawsNothingUntilShown)
{
    const THiddenCase cases[] = {{"path", &TExports::putxyz, &FindRed}, {"plan", &TExports::putplan, &FindPlan}};
    QOpenGLWidget* chart = FindPathChart();
    ASSERT_NE(chart, nullptr);
    for (const THiddenCase& c : cases) {
        rv.clearpath();
        rv.clearplan();
        rv.showpath();
        ASSERT_TRUE(WaitForPathWindow());
        rv.hidepath();
        // Lets events still pending from showing and hiding run out before the frame count is
        // taken as the baseline.
        QCoreApplication::processEvents();
        const qlonglong frames = chart->property("framesDrawn").toLongLong();
        // Fills a grid in x and z: x runs 0 to 99 in each row, and the integer division gives rows
        // 0 to 199.
        for (int i = 0; i < 20000; ++i)
            (rv.*c.Put)(i % 100, 0, i / 100);
        // Keeps the event loop running for a while, so a repaint scheduled by the points would
        // happen now and be counted.
        QTest::qWait(50);
        EXPECT_EQ(chart->property("framesDrawn").toLongLong(), frames) << c.Name;
        // The first show draws everything received while hidden.
        EXPECT_GT(c.Find(Frame()).Count, 100) << c.Name;
        EXPECT_GT(chart->property("framesDrawn").toLongLong(), frames) << c.Name;
    }
}

TEST_F(RouteviewExports, UnloadingDestroysTheWindowAndLoadingMakesANewOne)
{
    rv.putxyz(1, 2, 3);
    rv.putplan(1, 2, 3);
    // The window is visible and holds points when the library goes, the harder case for taking it
    // down.
    rv.showpath();
    ASSERT_EQ(dlclose(library), 0);
    // Cleared at once, so that a failing check below does not make TearDownTestSuite close the
    // handle a second time.
    library = nullptr;
    // RTLD_NOLOAD gives a handle only if the library is still in memory. A dlclose that returns 0
    // does not prove that it was unloaded.
    ASSERT_EQ(dlopen(ROUTEVIEW_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
    EXPECT_EQ(FindPathWindow(), nullptr);

    library = dlopen(ROUTEVIEW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // The old addresses died with the first load. Binding again also leaves the fixture usable for
    // tests that run after this one.
    rv = BindAll(library);
    ASSERT_NE(FindPathWindow(), nullptr);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(PointCount(), 0);
    EXPECT_EQ(PlanPointCount(), 0);
}

}  // namespace
