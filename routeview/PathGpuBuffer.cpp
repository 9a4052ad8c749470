// The GPU copy of the path as the view needs it: floats from the origin, thinned for the screen, grown by doubling,
// fed only new points.
#include "PathGpuBuffer.h"

#include <algorithm>

namespace {

constexpr std::size_t FirstCapacity = 4096;
// Points converted to floats per transfer; keeps the scratch memory small for any path length.
constexpr std::size_t TransferPoints = 65536;
constexpr std::size_t PointBytes = 3 * sizeof(float);

}  // namespace

std::size_t TPathGpuBuffer::Sync(QOpenGLFunctions& gl, const TPathSeries& series, const TScreenPlacement& placement)
{
    if (buffer_ == 0)
        gl.glGenBuffers(1, &buffer_);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (!thinning_ || generation_ != series.Generation() || placement_ != placement)
        Restart(gl, series, placement);
    // Room for every new point and the newest one's slot after the kept ones.
    if (vertices_ + (series.Count() - uploaded_) + 1 > capacity_)
        Grow(gl, series.Count() + 1);
    SendTail(gl, series);
    return vertices_ + (SendNewestPoint(gl) ? 1 : 0);
}

void TPathGpuBuffer::Bind(QOpenGLFunctions& gl) const
{
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer_);
}

void TPathGpuBuffer::Release(QOpenGLFunctions* gl)
{
    if (gl && buffer_ != 0)
        gl->glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
    capacity_ = 0;
    uploaded_ = 0;
    vertices_ = 0;
    thinning_.reset();
    placement_.reset();
}

void TPathGpuBuffer::Restart(QOpenGLFunctions& gl, const TPathSeries& series, const TScreenPlacement& placement)
{
    // A cleared path starts small again instead of keeping the last job's memory; a new view keeps the room.
    if (generation_ != series.Generation() && capacity_ > FirstCapacity) {
        gl.glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_DYNAMIC_DRAW);
        capacity_ = 0;
    }
    generation_ = series.Generation();
    placement_ = placement;
    thinning_.emplace(placement);
    uploaded_ = 0;
    vertices_ = 0;
}

void TPathGpuBuffer::Grow(QOpenGLFunctions& gl, std::size_t needed)
{
    // Doubling keeps appends amortised O(1): the CPU copy refills the larger buffer only on growth.
    capacity_ = std::max({needed, 2 * capacity_, FirstCapacity});
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * PointBytes), nullptr, GL_DYNAMIC_DRAW);
    thinning_.emplace(*placement_);
    uploaded_ = 0;
    vertices_ = 0;
}

void TPathGpuBuffer::SendTail(QOpenGLFunctions& gl, const TPathSeries& series)
{
    const TChartPoint origin = series.Origin();
    while (uploaded_ < series.Count()) {
        std::size_t count = TransferPoints;
        const double* source = series.Run(uploaded_, count);
        scratch_.clear();
        thinning_->Add(source, count, origin, scratch_);
        const std::size_t added = scratch_.size() / 3;
        gl.glBufferSubData(GL_ARRAY_BUFFER, GLintptr(vertices_ * PointBytes), GLsizeiptr(added * PointBytes),
                           scratch_.data());
        uploaded_ += count;
        vertices_ += added;
        pointsSent_ += added;
    }
}

bool TPathGpuBuffer::SendNewestPoint(QOpenGLFunctions& gl)
{
    // It goes in the slot after the kept vertices, where the next kept one will overwrite it.
    const std::optional<TChartPoint> newest = thinning_->Tail();
    if (!newest)
        return false;
    const float xyz[3] = {float(newest->X), float(newest->Y), float(newest->Z)};
    gl.glBufferSubData(GL_ARRAY_BUFFER, GLintptr(vertices_ * PointBytes), GLsizeiptr(PointBytes), xyz);
    return true;
}
