// The 3D chart (Chart1): the path series over the planned path, three axes and a view, drawn with OpenGL; the mouse
// turns, moves, zooms.
#include "PathChart.h"

#include "ChartBox.h"

#include <QLocale>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <utility>

namespace {

constexpr double DegreesPerPixel = 0.4;
constexpr double ZoomPerPixel = 0.01;
constexpr double PerspectivePerPixel = 0.25;
constexpr double ZoomPerWheelStep = 1.15;
// Share of the view the path takes after "fit to path".
constexpr double FitFill = 0.9;
constexpr qint64 FastestFrameMs = 15;
constexpr qint64 FramePauseFactor = 9;
constexpr qint64 SlowestFrameMs = 1000;
const QColor WallColors[] = {QColor(228, 228, 228), QColor(238, 238, 238), QColor(244, 244, 244)};
const QColor GridColor(200, 200, 200);
const QColor EdgeColor(150, 150, 150);
const QColor AxisColor(60, 60, 60);

const char* VertexShaderBody = R"(
IN vec3 position;
uniform mat4 transform;
void main() { gl_Position = transform * vec4(position, 1.0); }
)";
const char* FragmentShaderBody = R"(
uniform vec4 color;
void main() { FRAG_COLOR = color; }
)";

// One shader source serves desktop core, legacy and ES contexts.
QByteArray ShaderHeader(const QOpenGLContext& context, bool vertex)
{
    const QSurfaceFormat format = context.format();
    if (context.isOpenGLES())
        return vertex ? "#version 100\n#define IN attribute\n"
                      : "#version 100\nprecision mediump float;\n#define FRAG_COLOR gl_FragColor\n";
    if (format.version() >= qMakePair(3, 3))
        return vertex ? "#version 330 core\n#define IN in\n"
                      : "#version 330 core\nout vec4 fragColor;\n#define FRAG_COLOR fragColor\n";
    return vertex ? "#version 120\n#define IN attribute\n" : "#version 120\n#define FRAG_COLOR gl_FragColor\n";
}

TAxisLayout Layout(const TAxisRange& axis, std::optional<TAxisSpan> data)
{
    return {axis.Effective(data), axis.MaximumOffset(), axis.MinimumOffset()};
}

// From the path's GPU copy, offsets from its origin, to box coordinates; the origin is added in double precision.
QMatrix4x4 PathModel(const TChartBox& box, const TChartPoint& origin)
{
    const TAxisMapping& x = box.Bottom();
    const TAxisMapping& y = box.Left();
    const TAxisMapping& z = box.Depth();
    return QMatrix4x4(float(x.Scale), 0, 0, float(x.Scale * origin.X + x.Bias),
                      0, float(y.Scale), 0, float(y.Scale * origin.Y + y.Bias),
                      0, 0, float(z.Scale), float(z.Scale * origin.Z + z.Bias),
                      0, 0, 0, 1);
}

TAxisSpan AxisSpan(const TPathBounds& bounds, TChartAxis axis)
{
    switch (axis) {
    case TChartAxis::Bottom:
        return {bounds.Min.X, bounds.Max.X};
    case TChartAxis::Left:
        return {bounds.Min.Y, bounds.Max.Y};
    case TChartAxis::Depth:
        break;
    }
    return {bounds.Min.Z, bounds.Max.Z};
}

QString TickText(double value)
{
    return QLocale::system().toString(value, 'g', 6);
}

}  // namespace

TPathChart::TPathChart(QWidget* parent) : QOpenGLWidget(parent)
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    // No multisampling: software rasterisers drop the many sub-pixel segments of a long path under it.
    format.setSamples(0);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] { frameCostMs_ = frameClock_.elapsed(); });
}

TPathChart::~TPathChart()
{
    if (context()) {
        // The base class destroys the context after this body; this half-gone object must not hear of it.
        disconnect(contextWatch_);
        makeCurrent();
        ReleaseGl();
        doneCurrent();
    }
}

void TPathChart::AddPoint(const TChartPoint& point)
{
    Point3DSeries1.Add(point);
    RequestFrame();
}

void TPathChart::ClearPoints()
{
    Point3DSeries1.Clear();
    RequestFrame();
}

void TPathChart::AddPlanPoint(const TChartPoint& point)
{
    plan_.Add(point);
    PlanChanged();
}

void TPathChart::ClearPlan()
{
    plan_.Clear();
    PlanChanged();
}

void TPathChart::PlanChanged()
{
    // The frame asked for draws the plan as it is by then, however many points came meanwhile.
    if (!std::exchange(planFrameAsked_, true))
        RequestFrame();
}

std::optional<std::string> TPathChart::SetAxisRange(TChartAxis axis, const TAxisRangeRequest& request)
{
    TAxisRange& target = axis == TChartAxis::Bottom ? BottomAxis : axis == TChartAxis::Left ? LeftAxis : DepthAxis;
    auto refusal = target.Apply(request, DataSpan(axis));
    RequestFrame();
    return refusal;
}

const TAxisRange& TPathChart::Axis(TChartAxis axis) const
{
    return axis == TChartAxis::Bottom ? BottomAxis : axis == TChartAxis::Left ? LeftAxis : DepthAxis;
}

TAxisSpan TPathChart::ShownSpan(TChartAxis axis) const
{
    return Axis(axis).Effective(DataSpan(axis));
}

void TPathChart::SetView(const TChartView3D& view)
{
    View3D = view;
    update();
}

void TPathChart::SetLook(const TChartLook& look)
{
    look_ = look;
    update();
}

void TPathChart::ResetView()
{
    View3D.Reset();
    update();
}

void TPathChart::FitToPath()
{
    BottomAxis.SetAutomatic();
    LeftAxis.SetAutomatic();
    DepthAxis.SetAutomatic();
    View3D.Zoom = 100;
    View3D.HorizOffset = 0;
    View3D.VertOffset = 0;
    if (!Point3DSeries1.Empty() || !plan_.Empty()) {
        // Project every point once at zoom 100 and scale the picture to the extent they cover.
        const TChartBox box = CurrentBox();
        const QMatrix4x4 projectionView =
            View3D.ProjectionMatrix(box.HalfSize(), size()) * View3D.ViewMatrix(box.HalfSize());
        float left = 1, right = -1, bottom = 1, top = -1;
        for (const TPathSeries* series : {&Point3DSeries1, &plan_})
            for (std::size_t i = 0; i < series->Count(); ++i) {
                const QVector3D ndc = projectionView.map(box.ToWorld(series->Point(i)));
                left = std::min(left, ndc.x());
                right = std::max(right, ndc.x());
                bottom = std::min(bottom, ndc.y());
                top = std::max(top, ndc.y());
            }
        const double extent = std::max({double(right - left) / 2, double(top - bottom) / 2, 1e-6});
        View3D.ZoomBy(FitFill / extent);
        View3D.HorizOffset = -View3D.Zoom / 100 * (left + right) / 2 * width() / 2;
        View3D.VertOffset = View3D.Zoom / 100 * (bottom + top) / 2 * height() / 2;
    }
    update();
}

void TPathChart::RequestFrame()
{
    // A hidden chart only stores; the next show draws everything at once.
    if (!isVisible())
        return;
    // Appends arrive in the controller's displays, which its engine waits for. A frame that is due is drawn
    // right after the display, while the engine is back on the line; one that is not waits for a later append.
    // Frames take at most a tenth of the thread; the timer draws the last points when no append follows.
    const qint64 pause = std::clamp(FramePauseFactor * frameCostMs_, FastestFrameMs, SlowestFrameMs);
    const qint64 since = frameClock_.isValid() ? frameClock_.elapsed() : pause;
    if (since >= pause) {
        frameTimer_.stop();
        update();
    } else if (!frameTimer_.isActive()) {
        frameTimer_.start(int(2 * pause - since));
    }
}

std::optional<TAxisSpan> TPathChart::DataSpan(TChartAxis axis) const
{
    // The plan counts as much as the path: the whole job is in view before it runs.
    std::optional<TAxisSpan> span;
    for (const TPathSeries* series : {&Point3DSeries1, &plan_}) {
        if (series->Empty())
            continue;
        const TAxisSpan own = AxisSpan(series->Bounds(), axis);
        span = span ? TAxisSpan{std::min(span->Min, own.Min), std::max(span->Max, own.Max)} : own;
    }
    return span;
}

TChartBox TPathChart::CurrentBox() const
{
    return TChartBox(Layout(BottomAxis, DataSpan(TChartAxis::Bottom)), Layout(LeftAxis, DataSpan(TChartAxis::Left)),
                     Layout(DepthAxis, DataSpan(TChartAxis::Depth)), size());
}

void TPathChart::initializeGL()
{
    initializeOpenGLFunctions();
    // The context goes away when the window is re-created; the GPU copy must then start afresh.
    disconnect(contextWatch_);
    contextWatch_ = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        ReleaseGl();
        doneCurrent();
    });

    program_ = std::make_unique<QOpenGLShaderProgram>();
    const QOpenGLContext& gl = *context();
    program_->addShaderFromSourceCode(QOpenGLShader::Vertex, ShaderHeader(gl, true) + VertexShaderBody);
    program_->addShaderFromSourceCode(QOpenGLShader::Fragment, ShaderHeader(gl, false) + FragmentShaderBody);
    program_->bindAttributeLocation("position", 0);
    if (!program_->link()) {
        qWarning("routeview: the path shader does not link: %s", qPrintable(program_->log()));
        program_.reset();
    }
    vertexArray_ = std::make_unique<QOpenGLVertexArrayObject>();
    vertexArray_->create();
    glGenBuffers(1, &frameBuffer_);
}

void TPathChart::ReleaseGl()
{
    pathBuffer_.Release(this);
    planBuffer_.Release(this);
    picture_.Release();
    if (frameBuffer_ != 0)
        glDeleteBuffers(1, &frameBuffer_);
    frameBuffer_ = 0;
    vertexArray_.reset();
    program_.reset();
}

void TPathChart::paintGL()
{
    ++framesDrawn_;
    frameClock_.start();
    planFrameAsked_ = false;
    if (!program_) {
        ClearTarget();
        return;
    }

    const TChartBox box = CurrentBox();
    const QMatrix4x4 projectionView =
        View3D.ProjectionMatrix(box.HalfSize(), size()) * View3D.ViewMatrix(box.HalfSize());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program_->bind();
    if (vertexArray_->isCreated())
        vertexArray_->bind();
    glEnableVertexAttribArray(0);
    DrawScene(box, projectionView);
    glDisableVertexAttribArray(0);
    if (vertexArray_->isCreated())
        vertexArray_->release();
    program_->release();
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    if (look_.AxesVisible)
        DrawLabels(BuildChartFrame(box, View3D.EyePosition(box.HalfSize())), projectionView);
}

void TPathChart::DrawScene(const TChartBox& box, const QMatrix4x4& projectionView)
{
    const QMatrix4x4 pathTransform = projectionView * PathModel(box, Point3DSeries1.Origin());
    const QSize pixels = size() * devicePixelRatio();
    const std::size_t vertices = pathBuffer_.Sync(*this, Point3DSeries1, {pathTransform, pixels});
    const std::size_t kept = pathBuffer_.Kept();
    const TChartScene scene{View3D, look_, box.Bottom(), box.Left(), box.Depth(), size(), pixels,
                            Point3DSeries1.Generation(), plan_.Generation(), plan_.Count()};
    // Painted in order, back to front: walls, grid, plan, path. The path is never hidden by the frame or the plan.
    if (picture_.Begin(*context(), defaultFramebufferObject(), scene, kept)) {
        ++wholeFramesDrawn_;
        ClearTarget();
        DrawFrame(BuildChartFrame(box, View3D.EyePosition(box.HalfSize())), projectionView);
        DrawPlan(box, projectionView, pixels);
        DrawPath(pathTransform, 0, kept);
    } else {
        DrawPath(pathTransform, std::max<std::size_t>(picture_.Shown(), 1) - 1, kept);
    }
    picture_.Finish(*context(), defaultFramebufferObject(), kept);
    // The newest point moves on until a later one is kept, so it goes on the screen only, never into the picture.
    if (vertices > kept)
        DrawPath(pathTransform, kept - 1, vertices);
}

void TPathChart::ClearTarget()
{
    const QColor& background = look_.Background;
    glClearColor(background.redF(), background.greenF(), background.blueF(), 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void TPathChart::DrawLines(const std::vector<QVector3D>& vertices, GLenum mode, int first, int count,
                           const QColor& color)
{
    if (count <= 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, frameBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(QVector3D)), vertices.data(), GL_STREAM_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QVector3D), nullptr);
    program_->setUniformValue("color", color);
    glDrawArrays(mode, first, count);
}

void TPathChart::DrawFrame(const TChartFrame& frame, const QMatrix4x4& projectionView)
{
    program_->setUniformValue("transform", projectionView);
    for (int wall = 0; wall < 3; ++wall)
        DrawLines(frame.Walls, GL_TRIANGLES, 6 * wall, 6, WallColors[wall]);
    if (look_.GridVisible)
        DrawLines(frame.GridLines, GL_LINES, 0, int(frame.GridLines.size()), GridColor);
    DrawLines(frame.EdgeLines, GL_LINES, 0, int(frame.EdgeLines.size()), EdgeColor);
    if (look_.AxesVisible)
        DrawLines(frame.AxisLines, GL_LINES, 0, int(frame.AxisLines.size()), AxisColor);
}

void TPathChart::DrawPlan(const TChartBox& box, const QMatrix4x4& projectionView, const QSize& pixels)
{
    // Only a picture drawn afresh shows the plan, so frames of a still camera never touch its copy.
    const QMatrix4x4 transform = projectionView * PathModel(box, plan_.Origin());
    const std::size_t vertices = planBuffer_.Sync(*this, plan_, {transform, pixels});
    DrawBoundLine(transform, PlanLineColor, 0, vertices);
}

void TPathChart::DrawPath(const QMatrix4x4& transform, std::size_t first, std::size_t end)
{
    pathBuffer_.Bind(*this);
    DrawBoundLine(transform, look_.LineColor, first, end);
}

void TPathChart::DrawBoundLine(const QMatrix4x4& transform, const QColor& color, std::size_t first, std::size_t end)
{
    if (end < first + 2)
        return;
    program_->setUniformValue("transform", transform);
    program_->setUniformValue("color", color);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glDrawArrays(GL_LINE_STRIP, GLint(std::min<std::size_t>(first, INT_MAX)),
                 GLsizei(std::min<std::size_t>(end - first, INT_MAX)));
}

void TPathChart::DrawLabels(const TChartFrame& frame, const QMatrix4x4& projectionView)
{
    QPainter painter(this);
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 1.1);
    painter.setFont(font);
    painter.setPen(AxisColor);
    const QRectF view = rect();
    auto toScreen = [&](QVector3D world) {
        const QVector3D ndc = projectionView.map(world);
        return QPointF((ndc.x() + 1) / 2 * view.width(), (1 - ndc.y()) / 2 * view.height());
    };
    const QVector3D centre(0, 0, 0);
    for (const TTickLabel& label : frame.Labels) {
        // Labels stand just outside the box, pushed away from its centre on screen.
        const QPointF at = toScreen(label.At);
        QPointF away = at - toScreen(centre);
        const double length = std::hypot(away.x(), away.y());
        if (length > 0)
            away *= 14 / length;
        const QString text = TickText(label.Value);
        const QRectF bounds = painter.fontMetrics().boundingRect(text);
        painter.drawText(at + away - QPointF(bounds.width() / 2, -bounds.height() / 4), text);
    }
    // Machine axis names: the chart's vertical axis is the machine's Z, its depth the machine's Y.
    const std::array<const char*, 3> names = {"X", "Z", "Y"};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const QVector3D middle = (frame.AxisLines[2 * axis] + frame.AxisLines[2 * axis + 1]) / 2;
        const QPointF at = toScreen(middle);
        QPointF away = at - toScreen(centre);
        const double length = std::hypot(away.x(), away.y());
        if (length > 0)
            away *= 40 / length;
        painter.drawText(at + away, names[axis]);
    }
}

void TPathChart::Drag(TDragTool tool, QPoint delta)
{
    switch (tool) {
    case TDragTool::Rotate:
        View3D.RotateBy(delta.x() * DegreesPerPixel, delta.y() * DegreesPerPixel);
        break;
    case TDragTool::Move:
        View3D.MoveBy(delta.x(), delta.y());
        break;
    case TDragTool::Zoom:
        View3D.ZoomBy(std::exp(-delta.y() * ZoomPerPixel));
        break;
    case TDragTool::Depth:
        View3D.DeepenBy(-delta.y() * PerspectivePerPixel);
        break;
    }
    update();
}

void TPathChart::mousePressEvent(QMouseEvent* event)
{
    lastMouse_ = event->position().toPoint();
    event->accept();
}

void TPathChart::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QPoint delta = position - lastMouse_;
    lastMouse_ = position;
    if (event->buttons() & Qt::LeftButton)
        Drag(dragTool_, delta);
    else if (event->buttons() & (Qt::RightButton | Qt::MiddleButton))
        Drag(TDragTool::Move, delta);
    event->accept();
}

void TPathChart::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    View3D.ZoomBy(std::pow(ZoomPerWheelStep, steps));
    update();
    event->accept();
}
