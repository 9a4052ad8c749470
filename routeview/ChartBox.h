// Where chart values land in the 3D box: each axis stretches over its side of the box, inset by its offsets.
#pragma once

#include "AxisRange.h"
#include "PathSeries.h"

#include <QSize>
#include <QVector3D>

// world = Scale * value + Bias along one box side; LowValue and HighValue are the values at its two faces.
struct TAxisMapping {
    double Scale = 1;
    double Bias = 0;
    double LowValue = 0;
    double HighValue = 1;

    bool operator==(const TAxisMapping&) const = default;
};

struct TAxisLayout {
    TAxisSpan Span;
    std::int32_t MaximumOffset;
    std::int32_t MinimumOffset;
};

class TChartBox {
public:
    // The box is as wide as the view's aspect, one unit high, and as deep as the smaller of the two.
    TChartBox(const TAxisLayout& bottom, const TAxisLayout& left, const TAxisLayout& depth, QSize viewport);

    QVector3D HalfSize() const { return halfSize_; }
    const TAxisMapping& Bottom() const { return bottom_; }
    const TAxisMapping& Left() const { return left_; }
    // The smallest depth value sits at the front face.
    const TAxisMapping& Depth() const { return depth_; }

    QVector3D ToWorld(const TChartPoint& point) const;

private:
    QVector3D halfSize_;
    TAxisMapping bottom_;
    TAxisMapping left_;
    TAxisMapping depth_;
};
