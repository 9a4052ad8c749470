// The path's points in chart order, three doubles each, in insertion order.
#include "PathSeries.h"

#include <algorithm>

void TPathSeries::Add(const TChartPoint& point)
{
    if (count_ == 0) {
        origin_ = point;
        bounds_.Min = point;
        bounds_.Max = point;
    } else {
        bounds_.Min = {std::min(bounds_.Min.X, point.X), std::min(bounds_.Min.Y, point.Y),
                       std::min(bounds_.Min.Z, point.Z)};
        bounds_.Max = {std::max(bounds_.Max.X, point.X), std::max(bounds_.Max.Y, point.Y),
                       std::max(bounds_.Max.Z, point.Z)};
    }
    const std::size_t slot = count_ % BlockPoints;
    if (slot == 0)
        blocks_.push_back(std::make_unique_for_overwrite<double[]>(3 * BlockPoints));
    double* target = blocks_.back().get() + 3 * slot;
    target[0] = point.X;
    target[1] = point.Y;
    target[2] = point.Z;
    ++count_;
}

void TPathSeries::Clear()
{
    // Gives the memory back: a long job's path must not stay allocated for the next, short one.
    blocks_.clear();
    blocks_.shrink_to_fit();
    count_ = 0;
    bounds_ = {};
    origin_ = {0, 0, 0};
    ++generation_;
}

TChartPoint TPathSeries::Point(std::size_t index) const
{
    const double* p = blocks_[index / BlockPoints].get() + 3 * (index % BlockPoints);
    return {p[0], p[1], p[2]};
}

const double* TPathSeries::Run(std::size_t first, std::size_t& n) const
{
    const std::size_t slot = first % BlockPoints;
    n = std::min({n, count_ - first, BlockPoints - slot});
    return blocks_[first / BlockPoints].get() + 3 * slot;
}
