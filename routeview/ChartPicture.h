// The chart's picture kept between frames: walls, grid, the planned path and the path drawn so far, so that while
// the scene stays the same a frame only adds the new stretch of the path and copies the picture to the screen.
#pragma once

#include "ChartBox.h"
#include "ChartLook.h"
#include "ChartView3D.h"

#include <QOpenGLFunctions>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

class QOpenGLContext;
class QOpenGLFramebufferObject;

// Everything besides the points that the picture depends on.
struct TChartScene {
    TChartView3D View;
    TChartLook Look;
    TAxisMapping Bottom;
    TAxisMapping Left;
    TAxisMapping Depth;
    // The widget's size, and the same in device pixels.
    QSize Size;
    QSize Pixels;
    std::uint64_t Generation = 0;
    // The plan lies under the path, so any change of it draws everything again; it only grows between clears.
    std::uint64_t PlanGeneration = 0;
    std::size_t PlanPoints = 0;

    bool operator==(const TChartScene&) const = default;
};

class TChartPicture {
public:
    TChartPicture();
    ~TChartPicture();

    // Binds the kept picture for drawing. True when it must be drawn afresh: the first frame, another scene, a
    // path with fewer kept vertices than it shows, or a context that cannot copy framebuffers (then the target is
    // `screen` itself). Otherwise the picture lacks only the vertices after Shown() - 1.
    bool Begin(QOpenGLContext& context, GLuint screen, const TChartScene& scene, std::size_t kept);
    std::size_t Shown() const { return shown_; }
    // The picture now shows `kept` vertices: copies it onto `screen` and binds that.
    void Finish(QOpenGLContext& context, GLuint screen, std::size_t kept);
    // Frees the picture (its context current).
    void Release();

private:
    std::unique_ptr<QOpenGLFramebufferObject> picture_;
    std::optional<TChartScene> scene_;
    std::size_t shown_ = 0;
};
