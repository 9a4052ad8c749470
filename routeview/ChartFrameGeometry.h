// The chart's walls, grid and edges as line and triangle lists in box coordinates, on the far sides from the camera.
#pragma once

#include "ChartBox.h"

#include <QVector3D>
#include <vector>

enum class TChartAxis { Bottom, Left, Depth };

// A value to print beside an axis, at its place in the box.
struct TTickLabel {
    TChartAxis Axis;
    QVector3D At;
    double Value;
};

struct TChartFrame {
    // Floor, side wall and back wall, six vertices each, in that order.
    std::vector<QVector3D> Walls;
    std::vector<QVector3D> GridLines;
    std::vector<QVector3D> EdgeLines;
    // The three box edges nearest the viewer along which the axes run.
    std::vector<QVector3D> AxisLines;
    std::vector<TTickLabel> Labels;
};

TChartFrame BuildChartFrame(const TChartBox& box, QVector3D eye);
