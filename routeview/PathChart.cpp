// The 3D chart (Chart1): one path series, three axes and a view, drawn with OpenGL; the mouse turns, moves, zooms.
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

namespace {

constexpr double DegreesPerPixel = 0.4;
constexpr double ZoomPerPixel = 0.01;
constexpr double PerspectivePerPixel = 0.25;
constexpr double ZoomPerWheelStep = 1.15;
// Share of the view the path takes after "fit to path".
constexpr double FitFill = 0.9;
constexpr qint64 FastestFrameMs = 15;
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
    if (!Point3DSeries1.Empty()) {
        // Project every point once at zoom 100 and scale the picture to the extent they cover.
        const TChartBox box = CurrentBox();
        const QMatrix4x4 projectionView =
            View3D.ProjectionMatrix(box.HalfSize(), size()) * View3D.ViewMatrix(box.HalfSize());
        float left = 1, right = -1, bottom = 1, top = -1;
        for (std::size_t i = 0; i < Point3DSeries1.Count(); ++i) {
            const QVector3D ndc = projectionView.map(box.ToWorld(Point3DSeries1.Point(i)));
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
    if (!isVisible() || frameTimer_.isActive())
        return;
    const qint64 pause = std::clamp(3 * frameCostMs_, FastestFrameMs, SlowestFrameMs);
    const qint64 since = frameClock_.isValid() ? frameClock_.elapsed() : pause;
    frameTimer_.start(int(std::max<qint64>(pause - since, 0)));
}

std::optional<TAxisSpan> TPathChart::DataSpan(TChartAxis axis) const
{
    if (Point3DSeries1.Empty())
        return std::nullopt;
    const TPathBounds& bounds = Point3DSeries1.Bounds();
    switch (axis) {
    case TChartAxis::Bottom:
        return TAxisSpan{bounds.Min.X, bounds.Max.X};
    case TChartAxis::Left:
        return TAxisSpan{bounds.Min.Y, bounds.Max.Y};
    case TChartAxis::Depth:
        break;
    }
    return TAxisSpan{bounds.Min.Z, bounds.Max.Z};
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
    const QColor& background = look_.Background;
    glClearColor(background.redF(), background.greenF(), background.blueF(), 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!program_)
        return;

    const TChartBox box = CurrentBox();
    const QMatrix4x4 projectionView =
        View3D.ProjectionMatrix(box.HalfSize(), size()) * View3D.ViewMatrix(box.HalfSize());
    const TChartFrame frame = BuildChartFrame(box, View3D.EyePosition(box.HalfSize()));

    // Painted in order, back to front: walls, grid, path. The path is never hidden by the frame.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program_->bind();
    if (vertexArray_->isCreated())
        vertexArray_->bind();
    glEnableVertexAttribArray(0);
    DrawFrame(frame, projectionView);
    DrawPath(box, projectionView);
    glDisableVertexAttribArray(0);
    if (vertexArray_->isCreated())
        vertexArray_->release();
    program_->release();
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    if (look_.AxesVisible)
        DrawLabels(frame, projectionView);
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

void TPathChart::DrawPath(const TChartBox& box, const QMatrix4x4& projectionView)
{
    const std::size_t count = pathBuffer_.Sync(*this, Point3DSeries1);
    if (count < 2)
        return;
    // The GPU holds offsets from the origin; the model matrix adds the origin back in double precision.
    const TChartPoint origin = Point3DSeries1.Origin();
    const TAxisMapping& x = box.Bottom();
    const TAxisMapping& y = box.Left();
    const TAxisMapping& z = box.Depth();
    const QMatrix4x4 model(float(x.Scale), 0, 0, float(x.Scale * origin.X + x.Bias),
                           0, float(y.Scale), 0, float(y.Scale * origin.Y + y.Bias),
                           0, 0, float(z.Scale), float(z.Scale * origin.Z + z.Bias),
                           0, 0, 0, 1);
    program_->setUniformValue("transform", projectionView * model);
    program_->setUniformValue("color", look_.LineColor);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glDrawArrays(GL_LINE_STRIP, 0, GLsizei(std::min<std::size_t>(count, INT_MAX)));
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
