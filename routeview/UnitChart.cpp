// The path window (TfmChart): a toolbar over the 3D chart; closing it only hides it, the path stays.
#include "UnitChart.h"

#include "ChartCommander.h"
#include "ChartEditor.h"
#include "NamedWidget.h"
#include "PathChart.h"

#include <QVBoxLayout>

// Builds the window's widgets and passes calls on to the chart, which holds the points, axes, look
// and view; the window keeps no path data of its own. Machine coordinates are turned into chart
// order on the way in, and chartPoint hands them back in chart order. Toolbar signals go straight
// to the chart, except the edit request, which runs the editor dialog first.
TfmChart::TfmChart() : QWidget(nullptr, Qt::Window)
{
    // FindPathWindow matches this exact name; with another one it returns nullptr.
    setObjectName(QStringLiteral("fmChart"));
    setWindowTitle(QStringLiteral("CNC Path"));
    move(221, 162);
    resize(602, 447);
    // Closing the path window must never end the host program.
    setAttribute(Qt::WA_QuitOnClose, false);

    ChartEditorPanel2 = Named(new QWidget(this), "ChartEditorPanel2");
    TeeCommander2 = Named(new TChartCommander(ChartEditorPanel2), "TeeCommander2");
    Chart1 = Named(new TPathChart(ChartEditorPanel2), "Chart1");
    ChartEditor2 = Named(new TChartEditor(this), "ChartEditor2");

    auto* panelLayout = new QVBoxLayout(ChartEditorPanel2);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(TeeCommander2);
    // Stretch 1 against the toolbar's 0 gives the chart the extra height when the window grows.
    panelLayout->addWidget(Chart1, 1);
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(ChartEditorPanel2);

    connect(TeeCommander2, &TChartCommander::ToolChosen, Chart1, &TPathChart::SetDragTool);
    connect(TeeCommander2, &TChartCommander::ResetRequested, Chart1, &TPathChart::ResetView);
    connect(TeeCommander2, &TChartCommander::FitRequested, Chart1, &TPathChart::FitToPath);
    connect(TeeCommander2, &TChartCommander::EditRequested, this, &TfmChart::EditChart);
}

namespace {

// The chart's vertical axis is the machine's Z; the machine's Y runs into the depth.
TChartPoint ChartPointOf(double x, double y, double z)
{
    // Machine (1, 2, 3) becomes chart (1, 3, 2). Path and plan both pass through here, which keeps
    // them aligned with each other.
    return {x, z, y};
}

} // namespace

void TfmChart::AddMachinePoint(double x, double y, double z)
{
    Chart1->AddPoint(ChartPointOf(x, y, z));
}

void TfmChart::ClearPath()
{
    Chart1->ClearPoints();
}

void TfmChart::AddPlanPoint(double x, double y, double z)
{
    Chart1->AddPlanPoint(ChartPointOf(x, y, z));
}

void TfmChart::ClearPlan()
{
    Chart1->ClearPlan();
}

std::optional<std::string> TfmChart::SetAxisRange(TChartAxis axis, const TAxisRangeRequest& request)
{
    return Chart1->SetAxisRange(axis, request);
}

void TfmChart::ShowPath()
{
    // show() alone would leave a minimized window minimized. Only that one bit is cleared, so a
    // maximized window comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TfmChart::HidePath()
{
    close();
}

qlonglong TfmChart::PointCount() const
{
    return qlonglong(Chart1->Series().Count());
}

qlonglong TfmChart::PlanPointCount() const
{
    return qlonglong(Chart1->Plan().Count());
}

QVariantList TfmChart::chartPoint(qlonglong index) const
{
    // The check must come before the cast below: -1 as std::size_t would be a huge index.
    if (index < 0 || index >= PointCount())
        return {};
    const TChartPoint point = Chart1->Series().Point(std::size_t(index));
    return {point.X, point.Y, point.Z};
}

QVariantMap TfmChart::axisState(const QString& axis) const
{
    const TChartAxis which = axis == QLatin1String("bottom") ? TChartAxis::Bottom
                             : axis == QLatin1String("left") ? TChartAxis::Left
                                                             : TChartAxis::Depth;
    // The chain above turns every unknown name into Depth, so "top" arrives here as Depth and gets
    // an empty map.
    if (which == TChartAxis::Depth && axis != QLatin1String("depth"))
        return {};
    const TAxisRange& range = Chart1->Axis(which);
    const TAxisSpan shown = Chart1->ShownSpan(which);
    return {{QStringLiteral("maximum"), range.Maximum()},
            {QStringLiteral("minimum"), range.Minimum()},
            {QStringLiteral("maximumOffset"), range.MaximumOffset()},
            {QStringLiteral("minimumOffset"), range.MinimumOffset()},
            {QStringLiteral("automaticMaximum"), range.AutomaticMaximum()},
            {QStringLiteral("automaticMinimum"), range.AutomaticMinimum()},
            {QStringLiteral("shownMaximum"), shown.Max},
            {QStringLiteral("shownMinimum"), shown.Min}};
}

void TfmChart::EditChart()
{
    ChartEditor2->Load(Chart1->Look(), Chart1->View());
    // A cancelled dialog leaves both look and view of the chart as they were.
    if (ChartEditor2->exec() != QDialog::Accepted)
        return;
    Chart1->SetLook(ChartEditor2->Look());
    // The view is read again after the dialog has closed, so ApplyTo starts from what the chart
    // has now, not from what Load was given.
    Chart1->SetView(ChartEditor2->ApplyTo(Chart1->View()));
}
