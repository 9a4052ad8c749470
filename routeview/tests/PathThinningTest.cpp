// Which points the screen needs: corners, tips and the ends stay, straight or sub-pixel stretches merge, and no
// point left out strays from the line drawn in its place.
#include "PathThinning.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr int Width = 600;
constexpr int Height = 400;

// Chart x and y are screen pixels.
TScreenPlacement PixelPlacement()
{
    QMatrix4x4 transform;
    transform.ortho(0, Width, 0, Height, -1, 1);
    return {transform, QSize(Width, Height)};
}

struct TThinned {
    std::vector<std::size_t> Kept;
    std::optional<std::size_t> Tail;
};

// Feeds the points in pieces of `piece` and names the kept ones and the tail by their index.
TThinned Thin(const std::vector<TChartPoint>& points, const TScreenPlacement& placement, std::size_t piece = 0)
{
    std::vector<double> xyz;
    for (const TChartPoint& p : points)
        xyz.insert(xyz.end(), {p.X, p.Y, p.Z});
    const TChartPoint origin = points.front();
    TPathThinning thinning(placement);
    std::vector<float> kept;
    if (piece == 0)
        piece = points.size();
    for (std::size_t first = 0; first < points.size(); first += piece)
        thinning.Add(xyz.data() + 3 * first, std::min(piece, points.size() - first), origin, kept);

    auto same = [&](std::size_t i, const float* v) {
        return float(points[i].X - origin.X) == v[0] && float(points[i].Y - origin.Y) == v[1] &&
               float(points[i].Z - origin.Z) == v[2];
    };
    TThinned result;
    std::size_t next = 0;
    for (std::size_t k = 0; k < kept.size(); k += 3) {
        while (next < points.size() && !same(next, &kept[k]))
            ++next;
        EXPECT_LT(next, points.size()) << "kept a point the path does not have, or out of order";
        result.Kept.push_back(next++);
    }
    if (const std::optional<TChartPoint> tail = thinning.Tail()) {
        const float v[3] = {float(tail->X), float(tail->Y), float(tail->Z)};
        for (std::size_t i = points.size(); i-- > 0 && !result.Tail;)
            if (same(i, v))
                result.Tail = i;
        EXPECT_TRUE(result.Tail) << "a tail the path does not have";
    }
    return result;
}

std::vector<TChartPoint> Line(double fromX, double fromY, double toX, double toY, int steps)
{
    std::vector<TChartPoint> points;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        points.push_back({fromX + (toX - fromX) * t, fromY + (toY - fromY) * t, 0});
    }
    return points;
}

std::vector<TChartPoint> Joined(std::vector<TChartPoint> a, const std::vector<TChartPoint>& b)
{
    a.insert(a.end(), b.begin() + 1, b.end());
    return a;
}

// Many small steps round an ellipse, with a wobble a little larger than the tolerance.
std::vector<TChartPoint> DenseCurve()
{
    std::vector<TChartPoint> points;
    for (int i = 0; i <= 20000; ++i) {
        const double angle = 2 * std::numbers::pi * 3 * i / 20000;
        const double wobble = 1.5 * std::sin(angle * 40);
        points.push_back({300 + (150 + wobble) * std::cos(angle), 200 + (60 + wobble) * std::sin(angle), 0});
    }
    return points;
}

double DistanceToSegment(const TChartPoint& p, const TChartPoint& a, const TChartPoint& b)
{
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2, 0.0, 1.0) : 0;
    return std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy);
}

struct TThinningCase {
    const char* Name;
    std::vector<TChartPoint> Points;
    std::vector<std::size_t> Kept;
    std::optional<std::size_t> Tail;
};

TEST(PathThinning, KeepsCornersTipsAndEndsAndMergesTheRest)
{
    std::vector<TChartPoint> wobble;
    for (int i = 0; i <= 100; ++i)
        wobble.push_back({double(i), 100 + (i % 2) * 0.1, 0});
    const TThinningCase cases[] = {
        {"a straight line keeps its start, its end is the tail", Line(0, 100, 100, 100, 100), {0}, 100},
        {"a corner is kept", Joined(Line(0, 100, 50, 100, 50), Line(50, 100, 50, 150, 50)), {0, 50}, 100},
        {"a wobble within the tolerance merges", wobble, {0}, 100},
        {"the tip where the path turns back is kept",
         Joined(Line(0, 100, 50, 100, 50), Line(50, 100, 0, 100, 50)), {0, 50}, 100},
        {"a point moving slowly ahead stays the tail", Line(10, 10, 10.05, 10, 5), {0}, 5},
        {"repeats add nothing", {{10, 10, 0}, {10, 10, 0}, {10, 10, 0}, {20, 10, 0}, {20, 10, 0}}, {0}, 4},
        {"a machine standing still has no tail", {{10, 10, 0}, {10, 10, 0}, {10, 10, 0}}, {0}, std::nullopt},
        {"one point", {{10, 10, 0}}, {0}, std::nullopt},
    };
    for (const TThinningCase& c : cases) {
        const TThinned thinned = Thin(c.Points, PixelPlacement());
        EXPECT_EQ(thinned.Kept, c.Kept) << c.Name;
        EXPECT_EQ(thinned.Tail, c.Tail) << c.Name;
    }
}

// A fine wave along x, a little taller than the tolerance, a few pixels long, in steps far below a pixel.
std::vector<TChartPoint> FineWave()
{
    std::vector<TChartPoint> points;
    for (int i = 0; i <= 5000; ++i)
        points.push_back({100 + i * 0.02, 200 + 0.4 * std::sin(i * 0.02 * std::numbers::pi), 0});
    return points;
}

struct TShapeCase {
    const char* Name;
    std::vector<TChartPoint> Points;
    // At most this share of the points is drawn.
    double Drawn;
};

TEST(PathThinning, NoPointLeftOutStraysFromTheLineDrawn)
{
    const TShapeCase cases[] = {
        {"a wobbling ellipse", DenseCurve(), 0.1},
        {"a fine wave", FineWave(), 0.1},
    };
    for (const TShapeCase& c : cases) {
        const TThinned thinned = Thin(c.Points, PixelPlacement());
        std::vector<std::size_t> line = thinned.Kept;
        ASSERT_TRUE(thinned.Tail) << c.Name;
        line.push_back(*thinned.Tail);
        EXPECT_LT(double(line.size()), c.Drawn * double(c.Points.size())) << c.Name;
        double farthest = 0;
        for (std::size_t k = 0; k + 1 < line.size(); ++k)
            for (std::size_t i = line[k]; i <= line[k + 1]; ++i)
                farthest = std::max(farthest,
                                    DistanceToSegment(c.Points[i], c.Points[line[k]], c.Points[line[k + 1]]));
        EXPECT_LE(farthest, TPathThinning::Tolerance + TPathThinning::Step + 1e-9) << c.Name;
        EXPECT_GT(farthest, TPathThinning::Tolerance / 2) << c.Name << ": hardly thinned at all";
    }
}

TEST(PathThinning, PiecesFedOneByOneKeepTheSamePoints)
{
    // A kept picture grows by the pieces that arrive between frames; a fresh one takes the path at once.
    const std::vector<TChartPoint> points = DenseCurve();
    const TThinned whole = Thin(points, PixelPlacement());
    for (std::size_t piece : {1, 7, 500}) {
        const TThinned pieces = Thin(points, PixelPlacement(), piece);
        EXPECT_EQ(pieces.Kept, whole.Kept) << piece;
        EXPECT_EQ(pieces.Tail, whole.Tail) << piece;
    }
}

TEST(PathThinning, PointsWithoutAPlaceOnScreenAreKeptWithTheirNeighbours)
{
    // Clip w is the point's z (the offset from the first point, plus one): the third point lies behind the eye,
    // the sixth does not project.
    QMatrix4x4 transform(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1);
    const TScreenPlacement placement{transform, QSize(2, 2)};
    const std::vector<TChartPoint> points = {{1, 0, 1}, {2, 0, 1}, {3, 0, -1}, {4, 0, 1}, {5, 0, 1},
                                             {6, 0, 0}, {7, 0, 1}, {8, 0, 1}, {9, 0, 1}};
    const TThinned thinned = Thin(points, placement);
    EXPECT_EQ(thinned.Kept, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(thinned.Tail, 8u);
}

}  // namespace
