// The path's points in chart order (X horizontal, Y vertical, Z depth), three doubles each, in insertion order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct TChartPoint {
    double X;
    double Y;
    double Z;
};

// Running extremes of every chart value list, kept per append so auto ranges cost nothing.
struct TPathBounds {
    TChartPoint Min{0, 0, 0};
    TChartPoint Max{0, 0, 0};
};

class TPathSeries {
public:
    // Points live in fixed blocks: appending never moves the points already stored.
    static constexpr std::size_t BlockPoints = 65536;

    void Add(const TChartPoint& point);
    void Clear();

    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    TChartPoint Point(std::size_t index) const;
    // Points [first, first + n) as X, Y, Z triples, where n runs at most to the end of first's block.
    const double* Run(std::size_t first, std::size_t& n) const;
    // Valid only while the path is not empty.
    const TPathBounds& Bounds() const { return bounds_; }
    // First point since the last clear; GPU copies are stored relative to it to keep float precision.
    const TChartPoint& Origin() const { return origin_; }
    // Changes on every clear, so a copy of the points knows it must start again.
    std::uint64_t Generation() const { return generation_; }

private:
    std::vector<std::unique_ptr<double[]>> blocks_;
    std::size_t count_ = 0;
    TPathBounds bounds_;
    TChartPoint origin_{0, 0, 0};
    std::uint64_t generation_ = 0;
};
