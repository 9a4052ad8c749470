// The GPU copy of the planned path: thinned for the screen in one pass whenever the plan or the view changes, and
// sized to the vertices kept, since the plan, unlike the path, does not grow while a job runs.
#pragma once

#include "PathSeries.h"
#include "PathThinning.h"

#include <QOpenGLFunctions>
#include <cstddef>
#include <cstdint>
#include <optional>

class TPlanGpuBuffer {
public:
    // Brings the copy up to date for `placement` and leaves it bound; returns how many vertices the line has.
    std::size_t Sync(QOpenGLFunctions& gl, const TPathSeries& plan, const TScreenPlacement& placement);
    // Frees the buffer through gl (its context current); without gl only forgets it, for a context already gone.
    void Release(QOpenGLFunctions* gl);

    // Times the copy was thinned and sent afresh; shows that a plan and a view that stay cost nothing.
    std::uint64_t Builds() const { return builds_; }

private:
    void Build(QOpenGLFunctions& gl, const TPathSeries& plan, const TScreenPlacement& placement);

    GLuint buffer_ = 0;
    std::size_t vertices_ = 0;
    std::uint64_t builds_ = 0;
    // What the copy shows: the plan only grows between clears, so its generation and count name its points.
    std::uint64_t generation_ = 0;
    std::size_t points_ = 0;
    std::optional<TScreenPlacement> placement_;
};
