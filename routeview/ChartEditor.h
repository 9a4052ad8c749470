// The chart editor (ChartEditor2): line colour, background, axes and grid, perspective.
#pragma once

#include "ChartLook.h"
#include "ChartView3D.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;

class TChartEditor : public QDialog {
    Q_OBJECT

public:
    explicit TChartEditor(QWidget* parent = nullptr);

    void Load(const TChartLook& look, const TChartView3D& view);
    TChartLook Look() const;
    // The view with the editor's perspective settings; everything else as given.
    TChartView3D ApplyTo(TChartView3D view) const;

    QPushButton* btn_lineColor;
    QPushButton* btn_background;
    QCheckBox* cb_axes;
    QCheckBox* cb_grid;
    QCheckBox* cb_orthogonal;
    QSpinBox* ed_perspective;

private:
    void PickColor(QColor& color, QPushButton* button, const QString& title);
    static void ShowColor(QPushButton* button, const QColor& color);

    QColor lineColor_;
    QColor background_;
};
