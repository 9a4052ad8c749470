// The 3D chart (Chart1): the path series over the planned path, three axes and a view, drawn with OpenGL; the mouse
// turns, moves, zooms.
#pragma once

#include "AxisRange.h"
#include "ChartFrameGeometry.h"
#include "ChartLook.h"
#include "ChartPicture.h"
#include "ChartView3D.h"
#include "PathGpuBuffer.h"
#include "PathSeries.h"
#include "PlanGpuBuffer.h"

#include <QOpenGLFunctions>
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

class QOpenGLShaderProgram;
class QOpenGLVertexArrayObject;
class TChartBox;

// What a drag with the left mouse button does.
enum class TDragTool { Rotate, Move, Zoom, Depth };

class TPathChart : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT
    // Frames painted so far; lets a test see that a hidden chart does no drawing work.
    Q_PROPERTY(qlonglong framesDrawn READ FramesDrawn)
    // Frames that drew the whole picture afresh; the others only added the path's new stretch to the kept one.
    Q_PROPERTY(qlonglong wholeFramesDrawn READ WholeFramesDrawn)

public:
    explicit TPathChart(QWidget* parent = nullptr);
    ~TPathChart() override;

    void AddPoint(const TChartPoint& point);
    void ClearPoints();
    const TPathSeries& Series() const { return Point3DSeries1; }
    // A job's plan comes in one burst of appends: they only store, and the first asks for the one frame it needs.
    void AddPlanPoint(const TChartPoint& point);
    void ClearPlan();
    const TPathSeries& Plan() const { return plan_; }

    std::optional<std::string> SetAxisRange(TChartAxis axis, const TAxisRangeRequest& request);
    const TAxisRange& Axis(TChartAxis axis) const;
    // The ends the axis shows: automatic ends span the path and the plan together.
    TAxisSpan ShownSpan(TChartAxis axis) const;

    const TChartView3D& View() const { return View3D; }
    void SetView(const TChartView3D& view);
    const TChartLook& Look() const { return look_; }
    void SetLook(const TChartLook& look);
    void SetDragTool(TDragTool tool) { dragTool_ = tool; }

    void ResetView();
    // Every axis back to automatic, and zoom and pan so the path and the plan fill the view.
    void FitToPath();

    qlonglong FramesDrawn() const { return framesDrawn_; }
    qlonglong WholeFramesDrawn() const { return wholeFramesDrawn_; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // New points ask for a frame through here: frames follow each other no faster than the last one took to
    // draw, three times over, so a long path arriving point by point leaves the application time to run.
    void RequestFrame();
    void PlanChanged();
    void ReleaseGl();
    void ClearTarget();
    std::optional<TAxisSpan> DataSpan(TChartAxis axis) const;
    TChartBox CurrentBox() const;
    void Drag(TDragTool tool, QPoint delta);
    void DrawLines(const std::vector<QVector3D>& vertices, GLenum mode, int first, int count, const QColor& color);
    // Brings the kept picture up to date, afresh or by the path's new stretch, and copies it to the screen.
    void DrawScene(const TChartBox& box, const QMatrix4x4& projectionView);
    void DrawFrame(const TChartFrame& frame, const QMatrix4x4& projectionView);
    void DrawPlan(const TChartBox& box, const QMatrix4x4& projectionView, const QSize& pixels);
    // Path vertices [first, end) as one line; `transform` takes them from the origin to clip space.
    void DrawPath(const QMatrix4x4& transform, std::size_t first, std::size_t end);
    // Vertices [first, end) of the GPU copy bound now, as one line.
    void DrawBoundLine(const QMatrix4x4& transform, const QColor& color, std::size_t first, std::size_t end);
    void DrawLabels(const TChartFrame& frame, const QMatrix4x4& projectionView);

    TPathSeries Point3DSeries1;
    TPathSeries plan_;
    TAxisRange BottomAxis{100, 100};
    TAxisRange LeftAxis{100, 0};
    TAxisRange DepthAxis{100, 100};
    TChartView3D View3D;
    TChartLook look_;

    std::unique_ptr<QOpenGLShaderProgram> program_;
    std::unique_ptr<QOpenGLVertexArrayObject> vertexArray_;
    TPathGpuBuffer pathBuffer_;
    TPlanGpuBuffer planBuffer_;
    TChartPicture picture_;
    GLuint frameBuffer_ = 0;
    QMetaObject::Connection contextWatch_;

    QTimer frameTimer_;
    QElapsedTimer frameClock_;
    qint64 frameCostMs_ = 0;
    // A plan change has asked for a frame that has not been painted yet.
    bool planFrameAsked_ = false;
    TDragTool dragTool_ = TDragTool::Rotate;
    QPoint lastMouse_;
    qlonglong framesDrawn_ = 0;
    qlonglong wholeFramesDrawn_ = 0;
};
