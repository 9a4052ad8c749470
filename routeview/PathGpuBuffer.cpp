// The GPU copy of the path: floats from the origin, grown by doubling, fed only new points, repeats left out.
#include "PathGpuBuffer.h"

#include <algorithm>

namespace {

constexpr std::size_t FirstCapacity = 4096;
// Points converted to floats per transfer; keeps the scratch memory small for any path length.
constexpr std::size_t TransferPoints = 65536;
constexpr std::size_t PointBytes = 3 * sizeof(float);

}  // namespace

std::size_t TPathGpuBuffer::Sync(QOpenGLFunctions& gl, const TPathSeries& series)
{
    if (buffer_ == 0)
        gl.glGenBuffers(1, &buffer_);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (!synced_ || generation_ != series.Generation())
        Restart(gl, series);
    if (vertices_ + (series.Count() - uploaded_) > capacity_)
        Grow(gl, series.Count());
    SendTail(gl, series);
    return vertices_;
}

void TPathGpuBuffer::Release(QOpenGLFunctions* gl)
{
    if (gl && buffer_ != 0)
        gl->glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
    capacity_ = 0;
    uploaded_ = 0;
    vertices_ = 0;
    synced_ = false;
}

void TPathGpuBuffer::Restart(QOpenGLFunctions& gl, const TPathSeries& series)
{
    synced_ = true;
    generation_ = series.Generation();
    uploaded_ = 0;
    vertices_ = 0;
    // A cleared path starts small again instead of keeping the last job's memory.
    if (capacity_ > FirstCapacity) {
        gl.glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_DYNAMIC_DRAW);
        capacity_ = 0;
    }
}

void TPathGpuBuffer::Grow(QOpenGLFunctions& gl, std::size_t needed)
{
    // Doubling keeps appends amortised O(1): the CPU copy refills the larger buffer only on growth.
    capacity_ = std::max({needed, 2 * capacity_, FirstCapacity});
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * PointBytes), nullptr, GL_DYNAMIC_DRAW);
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
        for (const double* p = source; p != source + 3 * count; p += 3) {
            if (vertices_ + scratch_.size() / 3 > 0 && p[0] == last_.X && p[1] == last_.Y && p[2] == last_.Z)
                continue;
            last_ = {p[0], p[1], p[2]};
            scratch_.insert(scratch_.end(), {float(p[0] - origin.X), float(p[1] - origin.Y), float(p[2] - origin.Z)});
        }
        const std::size_t added = scratch_.size() / 3;
        gl.glBufferSubData(GL_ARRAY_BUFFER, GLintptr(vertices_ * PointBytes), GLsizeiptr(added * PointBytes),
                           scratch_.data());
        uploaded_ += count;
        vertices_ += added;
        pointsSent_ += added;
    }
}
