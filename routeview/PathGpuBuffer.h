// The GPU copy of the path as the view needs it: floats from the origin, thinned for the screen, grown by doubling,
// fed only new points.
#pragma once

#include "PathSeries.h"
#include "PathThinning.h"

#include <QOpenGLFunctions>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class TPathGpuBuffer {
public:
    // Brings the copy up to date for `placement` and leaves it bound; returns how many vertices the line has:
    // the kept ones, then the path's newest point if it was not kept. Another placement or a cleared path starts
    // the copy afresh.
    std::size_t Sync(QOpenGLFunctions& gl, const TPathSeries& series, const TScreenPlacement& placement);
    void Bind(QOpenGLFunctions& gl) const;
    // Frees the buffer through gl (its context current); without gl only forgets it, for a context already gone.
    void Release(QOpenGLFunctions* gl);

    std::size_t Capacity() const { return capacity_; }
    // Points of the path taken into the copy.
    std::size_t Uploaded() const { return uploaded_; }
    // Vertices that stay as they are while the placement does; a later point never changes them.
    std::size_t Kept() const { return vertices_; }
    // Kept vertices sent to the GPU since creation; shows that appends cost only their own transfer.
    std::uint64_t PointsSent() const { return pointsSent_; }

private:
    void Restart(QOpenGLFunctions& gl, const TPathSeries& series, const TScreenPlacement& placement);
    void Grow(QOpenGLFunctions& gl, std::size_t needed);
    void SendTail(QOpenGLFunctions& gl, const TPathSeries& series);
    bool SendNewestPoint(QOpenGLFunctions& gl);

    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
    std::size_t uploaded_ = 0;
    std::size_t vertices_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t pointsSent_ = 0;
    std::optional<TPathThinning> thinning_;
    std::optional<TScreenPlacement> placement_;
    std::vector<float> scratch_;
};
