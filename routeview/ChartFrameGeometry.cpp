// The chart's walls, grid and edges as line and triangle lists in box coordinates, on the far sides from the camera.
#include "ChartFrameGeometry.h"

#include "AxisTicks.h"

#include <initializer_list>

namespace {

constexpr int BottomTicks = 8;
constexpr int LeftTicks = 6;
constexpr int DepthTicks = 6;

void AddQuad(std::vector<QVector3D>& triangles, QVector3D a, QVector3D b, QVector3D c, QVector3D d)
{
    triangles.insert(triangles.end(), {a, b, c, a, c, d});
}

void AddOutline(std::vector<QVector3D>& lines, std::initializer_list<QVector3D> corners)
{
    const QVector3D* first = corners.begin();
    for (const QVector3D* p = first; p != corners.end(); ++p)
        lines.insert(lines.end(), {*p, p + 1 == corners.end() ? *first : *(p + 1)});
}

// World positions of round values of one axis that fall inside the box.
std::vector<std::pair<double, float>> TickPlaces(const TAxisMapping& mapping, int wanted)
{
    std::vector<std::pair<double, float>> places;
    for (double value : AxisTicks(mapping.LowValue, mapping.HighValue, wanted))
        places.emplace_back(value, float(mapping.Scale * value + mapping.Bias));
    return places;
}

}  // namespace

TChartFrame BuildChartFrame(const TChartBox& box, QVector3D eye)
{
    const QVector3D half = box.HalfSize();
    const float hx = half.x();
    const float hy = half.y();
    const float hz = half.z();
    // Each wall sits on the side of the box away from the camera, so it never hides the path.
    const float sx = eye.x() > 0 ? -hx : hx;
    const float sy = eye.y() > 0 ? -hy : hy;
    const float sz = eye.z() > 0 ? -hz : hz;

    TChartFrame frame;
    AddQuad(frame.Walls, {-hx, sy, -hz}, {hx, sy, -hz}, {hx, sy, hz}, {-hx, sy, hz});
    AddQuad(frame.Walls, {sx, -hy, -hz}, {sx, -hy, hz}, {sx, hy, hz}, {sx, hy, -hz});
    AddQuad(frame.Walls, {-hx, -hy, sz}, {hx, -hy, sz}, {hx, hy, sz}, {-hx, hy, sz});
    AddOutline(frame.EdgeLines, {{-hx, sy, -hz}, {hx, sy, -hz}, {hx, sy, hz}, {-hx, sy, hz}});
    AddOutline(frame.EdgeLines, {{sx, -hy, -hz}, {sx, -hy, hz}, {sx, hy, hz}, {sx, hy, -hz}});
    AddOutline(frame.EdgeLines, {{-hx, -hy, sz}, {hx, -hy, sz}, {hx, hy, sz}, {-hx, hy, sz}});

    auto& grid = frame.GridLines;
    for (auto [value, x] : TickPlaces(box.Bottom(), BottomTicks)) {
        grid.insert(grid.end(), {{x, -hy, sz}, {x, hy, sz}, {x, sy, -hz}, {x, sy, hz}});
        frame.Labels.push_back({TChartAxis::Bottom, {x, sy, -sz}, value});
    }
    for (auto [value, y] : TickPlaces(box.Left(), LeftTicks)) {
        grid.insert(grid.end(), {{-hx, y, sz}, {hx, y, sz}, {sx, y, -hz}, {sx, y, hz}});
        frame.Labels.push_back({TChartAxis::Left, {sx, y, -sz}, value});
    }
    for (auto [value, z] : TickPlaces(box.Depth(), DepthTicks)) {
        grid.insert(grid.end(), {{sx, -hy, z}, {sx, hy, z}, {-hx, sy, z}, {hx, sy, z}});
        frame.Labels.push_back({TChartAxis::Depth, {-sx, sy, z}, value});
    }
    frame.AxisLines = {{-hx, sy, -sz}, {hx, sy, -sz}, {sx, -hy, -sz}, {sx, hy, -sz}, {-sx, sy, -hz}, {-sx, sy, hz}};
    return frame;
}
