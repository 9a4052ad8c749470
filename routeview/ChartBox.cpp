// Where chart values land in the 3D box: each axis stretches over its side of the box, inset by its offsets.
#include "ChartBox.h"

#include <algorithm>

namespace {

// An inset never eats more than this share of a side, so the path keeps room to show.
constexpr double MaxInset = 0.45;

TAxisMapping MapAxis(const TAxisLayout& layout, double low, double high, double pixels)
{
    double min = layout.Span.Min;
    double max = layout.Span.Max;
    if (!(max > min)) {
        // A flat path or equal fixed ends: centre the value rather than divide by zero.
        const double centre = (min + max) / 2;
        min = centre - 1;
        max = centre + 1;
    }
    const double insetMin = std::clamp(layout.MinimumOffset / pixels, -MaxInset, MaxInset);
    const double insetMax = std::clamp(layout.MaximumOffset / pixels, -MaxInset, MaxInset);
    const double used = std::max(1.0 - insetMin - insetMax, 0.1);

    TAxisMapping mapping;
    mapping.Scale = (high - low) * used / (max - min);
    mapping.Bias = low + (high - low) * insetMin - mapping.Scale * min;
    mapping.LowValue = (low - mapping.Bias) / mapping.Scale;
    mapping.HighValue = (high - mapping.Bias) / mapping.Scale;
    return mapping;
}

}  // namespace

TChartBox::TChartBox(const TAxisLayout& bottom, const TAxisLayout& left, const TAxisLayout& depth, QSize viewport)
{
    const double width = std::max(viewport.width(), 1);
    const double height = std::max(viewport.height(), 1);
    const double depthPixels = std::min(width, height);
    halfSize_ = QVector3D(float(width / height / 2), 0.5f, float(depthPixels / height / 2));
    bottom_ = MapAxis(bottom, -halfSize_.x(), halfSize_.x(), width);
    left_ = MapAxis(left, -halfSize_.y(), halfSize_.y(), height);
    depth_ = MapAxis(depth, halfSize_.z(), -halfSize_.z(), depthPixels);
}

QVector3D TChartBox::ToWorld(const TChartPoint& point) const
{
    return QVector3D(float(bottom_.Scale * point.X + bottom_.Bias), float(left_.Scale * point.Y + left_.Bias),
                     float(depth_.Scale * point.Z + depth_.Bias));
}
