// The chart's picture kept between frames: walls, grid, the planned path and the path drawn so far, so that while
// the scene stays the same a frame only adds the new stretch of the path and copies the picture to the screen.
#include "ChartPicture.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

namespace {

// Framebuffer copies are core from OpenGL 3.0 and OpenGL ES 3.0 on.
bool CanCopyPictures(const QOpenGLContext& context)
{
    return context.format().version() >= qMakePair(3, 0);
}

}  // namespace

TChartPicture::TChartPicture() = default;
TChartPicture::~TChartPicture() = default;

bool TChartPicture::Begin(QOpenGLContext& context, GLuint screen, const TChartScene& scene, std::size_t kept)
{
    const bool canKeep = CanCopyPictures(context) && !scene.Pixels.isEmpty();
    bool afresh = scene_ != scene || kept < shown_;
    if (canKeep && (!picture_ || picture_->size() != scene.Pixels)) {
        picture_ = std::make_unique<QOpenGLFramebufferObject>(scene.Pixels);
        afresh = true;
    }
    if (!canKeep || !picture_->isValid()) {
        // Nowhere to keep a picture: every frame draws everything straight onto the screen.
        Release();
        context.functions()->glBindFramebuffer(GL_FRAMEBUFFER, screen);
        return true;
    }
    picture_->bind();
    scene_ = scene;
    if (afresh)
        shown_ = 0;
    return afresh;
}

void TChartPicture::Finish(QOpenGLContext& context, GLuint screen, std::size_t kept)
{
    shown_ = kept;
    if (!picture_)
        return;
    QOpenGLExtraFunctions& gl = *context.extraFunctions();
    const QSize pixels = picture_->size();
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_->handle());
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen);
    gl.glBlitFramebuffer(0, 0, pixels.width(), pixels.height(), 0, 0, pixels.width(), pixels.height(),
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, screen);
}

void TChartPicture::Release()
{
    picture_.reset();
    scene_.reset();
    shown_ = 0;
}
