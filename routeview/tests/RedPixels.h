// Where a rendered frame shows the path's red line.
#pragma once

#include <QImage>
#include <QRect>

struct TRedArea {
    int Count = 0;
    QRect Bounds;
};

TRedArea FindRed(const QImage& image);
