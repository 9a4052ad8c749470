// The chart's toolbar (TeeCommander2): tools for what a drag does, and buttons to reset, fit and edit the chart.
#include "ChartCommander.h"

#include <QAction>
#include <QActionGroup>

namespace {

// Turns clicks into signals and leaves acting on them to whoever connects. The four drag tools go
// through AddTool, which binds each action to its TDragTool value and emits ToolChosen; the other
// three actions forward straight to their own signals.
constexpr int ToolbarHeight = 33;

}  // namespace

TChartCommander::TChartCommander(QWidget* parent) : QToolBar(parent)
{
    setFixedHeight(ToolbarHeight);
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The group is exclusive by default, so checking one tool unchecks the others and one always
    // stays checked.
    auto* tools = new QActionGroup(this);
    RotateAction = AddTool(tr("Rotate"), tr("Drag to rotate the chart"), TDragTool::Rotate);
    MoveAction = AddTool(tr("Move"), tr("Drag to move the chart"), TDragTool::Move);
    ZoomAction = AddTool(tr("Zoom"), tr("Drag up or down to zoom"), TDragTool::Zoom);
    DepthAction = AddTool(tr("Depth"), tr("Drag up or down to change the perspective"), TDragTool::Depth);
    for (QAction* action : {RotateAction, MoveAction, ZoomAction, DepthAction})
        tools->addAction(action);
    // Checking from code does not emit triggered, so ToolChosen stays silent here; the receiver
    // has to start in Rotate by itself to match the toolbar.
    RotateAction->setChecked(true);
    addSeparator();

    ResetAction = addAction(tr("Reset"), this, &TChartCommander::ResetRequested);
    ResetAction->setToolTip(tr("Back to the first view"));
    FitAction = addAction(tr("Fit"), this, &TChartCommander::FitRequested);
    FitAction->setToolTip(tr("Show the whole path"));
    addSeparator();
    EditAction = addAction(tr("Edit..."), this, &TChartCommander::EditRequested);
    EditAction->setToolTip(tr("Colours, axes, grid and perspective"));
}

QAction* TChartCommander::AddTool(const QString& text, const QString& tip, TDragTool tool)
{
    QAction* action = addAction(text, this, [this, tool] { emit ToolChosen(tool); });
    action->setCheckable(true);
    action->setToolTip(tip);
    return action;
}
