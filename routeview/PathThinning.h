// Which points of the path the screen needs: the line through the points kept passes within a quarter pixel of
// every point left out, so the picture stays the same to the eye with far fewer segments to draw.
#pragma once

#include "PathSeries.h"

#include <QMatrix4x4>
#include <QSize>
#include <cstddef>
#include <optional>
#include <vector>

// Where the path lands on screen: clip = Transform * (point - origin); Pixels is the viewport in device pixels.
struct TScreenPlacement {
    QMatrix4x4 Transform;
    QSize Pixels;

    bool operator==(const TScreenPlacement&) const = default;
};

class TPathThinning {
public:
    // How far, in device pixels, a point left out may lie from the line drawn in its place: the line passes within
    // Tolerance of the points that set its direction, and every other point lies within Step of one of those.
    static constexpr double Tolerance = 0.15;
    static constexpr double Step = 0.1;

    explicit TPathThinning(const TScreenPlacement& placement);

    // Takes the next `count` points (x, y, z each, as the series stores them) and appends those it keeps to `kept`
    // as x, y, z floats less `origin`. A point is kept once a later one no longer fits the straight stretch it
    // ends: the first point, corners, and the tip where the path turns back are always kept. Points behind the eye
    // or without a place on screen are kept with their neighbours.
    void Add(const double* xyz, std::size_t count, const TChartPoint& origin, std::vector<float>& kept);
    // The last point taken, less the origin, while it still ends an open stretch away from the last kept point:
    // the line's end for now.
    std::optional<TChartPoint> Tail() const;

private:
    struct TVector {
        double X;
        double Y;
    };

    // The open stretch: from the last kept point (the anchor) to the last point taken (pending).
    struct TStretch {
        bool Anchored = false;
        // On screen; NaN when the anchor has no place there.
        TVector Anchor{0, 0};
        bool Pending = false;
        TChartPoint PendingOffset{0, 0, 0};
        TVector PendingAt{0, 0};
        // Directions from the anchor whose lines pass near every point of the stretch lie between these unit
        // vectors, turning counterclockwise from Right to Left; open until a point lies beyond the tolerance.
        bool Aimed = false;
        TVector Right{0, 0};
        TVector Left{0, 0};
        // The square of the farthest the stretch has gone from the anchor; coming back from there is a tip.
        double Reach2 = 0;
        // The last point that set the allowed directions, on screen.
        TVector Guide{0, 0};
    };

    void AddPlaced(const double* xyz, std::size_t count, const TChartPoint& origin, std::vector<float>& kept);
    // Screen places of `count` points, into place_.
    void Place(const double* xyz, std::size_t count, const TChartPoint& origin);
    static bool Fits(const TStretch& stretch, TVector d, double distance2);
    static void Narrow(TStretch& stretch, TVector d, double distance2);
    static void Keep(TStretch& stretch, TChartPoint offset, TVector at, std::vector<float>& kept);

    // Rows x, y and w of the transform, x and y already scaled to pixels: screen = (row x, row y) / row w.
    double rows_[3][4];
    TStretch stretch_;
    std::vector<TVector> place_;
};
