// The chart's toolbar (TeeCommander2): tools for what a drag does, and buttons to reset, fit and edit the chart.
#pragma once

#include "PathChart.h"

#include <QToolBar>

class QAction;

class TChartCommander : public QToolBar {
    Q_OBJECT

public:
    explicit TChartCommander(QWidget* parent = nullptr);

    QAction* RotateAction;
    QAction* MoveAction;
    QAction* ZoomAction;
    QAction* DepthAction;
    QAction* ResetAction;
    QAction* FitAction;
    QAction* EditAction;

signals:
    void ToolChosen(TDragTool tool);
    void ResetRequested();
    void FitRequested();
    void EditRequested();

private:
    QAction* AddTool(const QString& text, const QString& tip, TDragTool tool);
};
