// The GPU copy of the planned path: thinned for the screen in one pass whenever the plan or the view changes, and
// sized to the vertices kept, since the plan, unlike the path, does not grow while a job runs.
#include "PlanGpuBuffer.h"

#include <vector>

std::size_t TPlanGpuBuffer::Sync(QOpenGLFunctions& gl, const TPathSeries& plan, const TScreenPlacement& placement)
{
    if (buffer_ == 0)
        gl.glGenBuffers(1, &buffer_);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (placement_ != placement || generation_ != plan.Generation() || points_ != plan.Count())
        Build(gl, plan, placement);
    return vertices_;
}

void TPlanGpuBuffer::Release(QOpenGLFunctions* gl)
{
    if (gl && buffer_ != 0)
        gl->glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
    vertices_ = 0;
    placement_.reset();
}

void TPlanGpuBuffer::Build(QOpenGLFunctions& gl, const TPathSeries& plan, const TScreenPlacement& placement)
{
    // The kept vertices are few next to the points for a dense plan: the buffer holds only them, and the floats
    // gathered on the way are given back at once.
    TPathThinning thinning(placement);
    std::vector<float> kept;
    for (std::size_t first = 0; first < plan.Count();) {
        std::size_t count = plan.Count();
        const double* run = plan.Run(first, count);
        thinning.Add(run, count, plan.Origin(), kept);
        first += count;
    }
    if (const std::optional<TChartPoint> tail = thinning.Tail())
        kept.insert(kept.end(), {float(tail->X), float(tail->Y), float(tail->Z)});
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kept.size() * sizeof(float)), kept.data(), GL_STATIC_DRAW);
    vertices_ = kept.size() / 3;
    generation_ = plan.Generation();
    points_ = plan.Count();
    placement_ = placement;
    ++builds_;
}
