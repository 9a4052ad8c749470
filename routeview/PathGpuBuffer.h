// The GPU copy of the path: floats from the origin, grown by doubling, fed only new points, repeats left out.
#pragma once

#include "PathSeries.h"

#include <QOpenGLFunctions>
#include <cstddef>
#include <cstdint>
#include <vector>

class TPathGpuBuffer {
public:
    // Brings the copy up to date and leaves it bound; returns how many vertices it holds.
    std::size_t Sync(QOpenGLFunctions& gl, const TPathSeries& series);
    // Frees the buffer through gl (its context current); without gl only forgets it, for a context already gone.
    void Release(QOpenGLFunctions* gl);

    std::size_t Capacity() const { return capacity_; }
    // Points of the path taken into the copy.
    std::size_t Uploaded() const { return uploaded_; }
    // Vertices sent to the GPU since creation; shows that appends cost only their own transfer.
    std::uint64_t PointsSent() const { return pointsSent_; }

private:
    void Restart(QOpenGLFunctions& gl, const TPathSeries& series);
    void Grow(QOpenGLFunctions& gl, std::size_t needed);
    void SendTail(QOpenGLFunctions& gl, const TPathSeries& series);

    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
    std::size_t uploaded_ = 0;
    std::size_t vertices_ = 0;
    TChartPoint last_{0, 0, 0};
    std::uint64_t generation_ = 0;
    std::uint64_t pointsSent_ = 0;
    bool synced_ = false;
    std::vector<float> scratch_;
};
