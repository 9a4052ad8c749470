// The path window (TfmChart): a toolbar over the 3D chart; closing it only hides it, the path stays.
#pragma once

#include "AxisRange.h"
#include "ChartFrameGeometry.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>
#include <optional>
#include <string>

class TChartCommander;
class TChartEditor;
class TPathChart;

class TfmChart : public QWidget {
    Q_OBJECT
    // Read by name through Qt's meta-object system, so tools and tests see the path without extra exports.
    Q_PROPERTY(qlonglong pointCount READ PointCount)
    Q_PROPERTY(qlonglong planPointCount READ PlanPointCount)

public:
    TfmChart();

    // Machine coordinates: x goes to the horizontal axis, y to depth, z to the vertical axis.
    void AddMachinePoint(double x, double y, double z);
    void ClearPath();
    // The planned path, drawn muted under the executed one; its points are placed as AddMachinePoint places them.
    void AddPlanPoint(double x, double y, double z);
    void ClearPlan();
    std::optional<std::string> SetAxisRange(TChartAxis axis, const TAxisRangeRequest& request);
    void ShowPath();
    void HidePath();

    qlonglong PointCount() const;
    qlonglong PlanPointCount() const;
    // One point as the chart holds it: {X, Y (vertical), Z (depth)}; empty when out of range.
    Q_INVOKABLE QVariantList chartPoint(qlonglong index) const;
    // "bottom", "left" or "depth": the axis's stored ends, offsets and automatic flags, and the ends it shows.
    Q_INVOKABLE QVariantMap axisState(const QString& axis) const;

    QWidget* ChartEditorPanel2;
    TChartCommander* TeeCommander2;
    TPathChart* Chart1;
    TChartEditor* ChartEditor2;

private:
    void EditChart();
};
