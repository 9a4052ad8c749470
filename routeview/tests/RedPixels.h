// Where a rendered frame shows the path's red line, and the plan's muted one.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

struct TRedArea {
    int Count = 0;
    QRect Bounds;
};

bool IsRed(QRgb pixel);
// The plan's colour; the walls and the grid are greys, which never match it.
bool IsPlan(QRgb pixel);

TRedArea FindRed(const QImage& image);
TRedArea FindPlan(const QImage& image);
