// The 3D view of the chart: rotation, elevation, perspective, zoom and pan, and the matrices they make.
#include "ChartView3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Holds the camera as plain numbers and derives matrices from them on demand, caching nothing. The
// mutators keep angles wrapped and zoom and perspective in range, but the public fields can also
// be written directly, which skips those limits. ViewMatrix and ProjectionMatrix share
// CameraDistance, so both need the same box half sizes to agree.
constexpr double MinZoom = 1;
constexpr double MaxZoom = 100000;

double Wrap360(double degrees)
{
    // fmod keeps the sign of its input: -20 stays -20 and becomes 340 below.
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

}  // namespace

void TChartView3D::Reset()
{
    Rotation = InitialRotation;
    Elevation = InitialElevation;
    Perspective = InitialPerspective;
    Orthogonal = false;
    Zoom = InitialZoom;
    HorizOffset = InitialHorizOffset;
    VertOffset = InitialVertOffset;
}

// The limit applies to the signed tilt because Elevation jumps at 360. From 345 the tilt is 15; 10
// degrees up makes 25, stored as 335.
void TChartView3D::RotateBy(double degreesAround, double degreesUp)
{
    Rotation = Wrap360(Rotation + degreesAround);
    // Between looking straight down (elevation 270) and straight up (90).
    Elevation = Wrap360(360.0 - std::clamp(Tilt() + degreesUp, -90.0, 90.0));
}

void TChartView3D::MoveBy(double pixelsRight, double pixelsDown)
{
    HorizOffset += pixelsRight;
    VertOffset += pixelsDown;
}

void TChartView3D::ZoomBy(double factor)
{
    if (std::isfinite(factor) && factor > 0)
        Zoom = std::clamp(Zoom * factor, MinZoom, MaxZoom);
}

void TChartView3D::DeepenBy(double amount)
{
    Perspective = std::clamp(Perspective + amount, 0.0, 100.0);
}

double TChartView3D::Tilt() const
{
    // Elevation below 360 tilts the top towards the viewer, so the floor is seen from above.
    const double elevation = Wrap360(Elevation);
    return elevation > 180 ? 360 - elevation : -elevation;
}

double TChartView3D::FieldOfView() const
{
    if (Orthogonal || Perspective <= 0)
        return 0;
    // Runs from just above 4 to 54 degrees; 0 is kept to mean a parallel projection.
    return 4.0 + Perspective * 0.5;
}

float TChartView3D::CameraDistance(QVector3D boxHalfSize) const
{
    const double fov = FieldOfView();
    if (fov <= 0)
        return 3 * boxHalfSize.length();
    // Puts the eye where the front face, half.z nearer than the centre, exactly spans the field of
    // view.
    return boxHalfSize.z() + float(boxHalfSize.y() / std::tan(fov / 2 * std::numbers::pi / 180));
}

QMatrix4x4 TChartView3D::ViewMatrix(QVector3D boxHalfSize) const
{
    QMatrix4x4 view;
    // The last call acts on a point first: turn, then tilt, then push away from the camera.
    view.translate(0, 0, -CameraDistance(boxHalfSize));
    view.rotate(float(Tilt()), 1, 0, 0);
    view.rotate(float(Rotation), 0, 1, 0);
    return view;
}

QMatrix4x4 TChartView3D::ProjectionMatrix(QVector3D boxHalfSize, QSize viewport) const
{
    const float width = float(std::max(viewport.width(), 1));
    const float height = float(std::max(viewport.height(), 1));
    const float aspect = width / height;
    const float distance = CameraDistance(boxHalfSize);
    const float radius = boxHalfSize.length();
    // The near plane must stay positive. With half sizes of 0.5 and perspective 89, distance is
    // about 1.61 and two radii 1.73, so the 2% floor applies.
    const float nearPlane = std::max(distance - 2 * radius, distance * 0.02f);
    const float farPlane = distance + 2 * radius;
    const float halfHeight = boxHalfSize.y();
    QMatrix4x4 projection;
    const double fov = FieldOfView();
    if (fov <= 0)
        projection.ortho(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, nearPlane, farPlane);
    else
        projection.perspective(float(fov), aspect, nearPlane, farPlane);

    // Zoom and pan act on the finished picture, as the chart's own do, whatever the perspective.
    const float zoom = float(Zoom / 100.0);
    // Clip space is 2 units wide, so 18 pixels in a 900-pixel view give 0.04; panY is negated
    // because pixels count downwards.
    const float panX = float(2 * HorizOffset) / width;
    const float panY = float(-2 * VertOffset) / height;
    const QMatrix4x4 picture(zoom, 0, 0, panX,
                             0, zoom, 0, panY,
                             0, 0, 1, 0,
                             0, 0, 0, 1);
    return picture * projection;
}

QVector3D TChartView3D::EyePosition(QVector3D boxHalfSize) const
{
    return ViewMatrix(boxHalfSize).inverted().map(QVector3D(0, 0, 0));
}
