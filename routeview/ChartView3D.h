// The 3D view of the chart: rotation, elevation, perspective, zoom and pan, and the matrices they make.
#pragma once

#include <QMatrix4x4>
#include <QSize>
#include <QVector3D>

class TChartView3D {
public:
    // The window's first look.
    static constexpr double InitialRotation = 340;
    static constexpr double InitialElevation = 345;
    static constexpr double InitialPerspective = 89;
    static constexpr double InitialZoom = 68;
    static constexpr double InitialHorizOffset = 18;
    static constexpr double InitialVertOffset = -24;

    TChartView3D() { Reset(); }
    void Reset();

    // Degrees; a full turn wraps. Elevation 360 looks at the front, 345 from a little above.
    double Rotation = 0;
    double Elevation = 0;
    // 0 is a parallel projection, 100 the strongest perspective.
    double Perspective = 0;
    bool Orthogonal = false;
    // Percent of the size at which the whole chart box fits the view.
    double Zoom = 0;
    // Pixels the picture moves right and down.
    double HorizOffset = 0;
    double VertOffset = 0;

    bool operator==(const TChartView3D&) const = default;

    void RotateBy(double degreesAround, double degreesUp);
    void MoveBy(double pixelsRight, double pixelsDown);
    void ZoomBy(double factor);
    void DeepenBy(double amount);

    // Camera transform for a box of the given half sizes centred at the origin.
    QMatrix4x4 ViewMatrix(QVector3D boxHalfSize) const;
    // Projection including zoom and pan, for a viewport in pixels. At zoom 100 the box's front face fills
    // the view's height.
    QMatrix4x4 ProjectionMatrix(QVector3D boxHalfSize, QSize viewport) const;
    // The camera's place in box coordinates: walls go on the far side from it.
    QVector3D EyePosition(QVector3D boxHalfSize) const;

private:
    // Degrees the view looks down onto the box; negative looks up.
    double Tilt() const;
    double FieldOfView() const;
    float CameraDistance(QVector3D boxHalfSize) const;
};
