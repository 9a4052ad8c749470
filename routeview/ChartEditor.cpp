// The chart editor (ChartEditor2): line colour, background, axes and grid, perspective.
#include "ChartEditor.h"

#include "NamedWidget.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

// Edits a copy of the chart's look and perspective in a dialog. Load fills the controls, and Look
// and ApplyTo read them back; nothing is sent out meanwhile, so the caller must check for OK
// before using the results. The check boxes and the spin box hold their own values, but the two
// colours live in members, with the buttons showing only swatches. Load has to come first, since
// those colours start invalid.
TChartEditor::TChartEditor(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Editing Chart"));
    btn_lineColor = Named(new QPushButton(tr("Colour...")), "btn_lineColor");
    btn_background = Named(new QPushButton(tr("Colour...")), "btn_background");
    cb_axes = Named(new QCheckBox(tr("Visible")), "cb_axes");
    cb_grid = Named(new QCheckBox(tr("Visible")), "cb_grid");
    cb_orthogonal = Named(new QCheckBox(tr("Orthogonal")), "cb_orthogonal");
    ed_perspective = Named(new QSpinBox, "ed_perspective");
    ed_perspective->setRange(0, 100);
    ed_perspective->setSuffix(tr(" %"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    // The controls are created without a parent; adding them to this layout hands them to the
    // dialog, which then deletes them.
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Line colour"), btn_lineColor);
    layout->addRow(tr("Background"), btn_background);
    layout->addRow(tr("Axes"), cb_axes);
    layout->addRow(tr("Grid"), cb_grid);
    layout->addRow(tr("Perspective"), ed_perspective);
    layout->addRow(QString(), cb_orthogonal);
    layout->addRow(buttons);

    connect(btn_lineColor, &QPushButton::clicked, this,
            [this] { PickColor(lineColor_, btn_lineColor, tr("Line colour")); });
    connect(btn_background, &QPushButton::clicked, this,
            [this] { PickColor(background_, btn_background, tr("Background")); });
    // Disabling only greys the percentage and keeps its value, so it is back in use once
    // Orthogonal is unticked.
    connect(cb_orthogonal, &QCheckBox::toggled, ed_perspective, &QWidget::setDisabled);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TChartEditor::Load(const TChartLook& look, const TChartView3D& view)
{
    lineColor_ = look.LineColor;
    background_ = look.Background;
    ShowColor(btn_lineColor, lineColor_);
    ShowColor(btn_background, background_);
    cb_axes->setChecked(look.AxesVisible);
    cb_grid->setChecked(look.GridVisible);
    // Adding 0.5 rounds to the nearest whole percent where a bare int() would cut off: 88.75 shows
    // as 89, not 88.
    ed_perspective->setValue(int(view.Perspective + 0.5));
    cb_orthogonal->setChecked(view.Orthogonal);
}

TChartLook TChartEditor::Look() const
{
    // The order must follow TChartLook's fields; swapping the two colours or the two flags would
    // still compile.
    return {lineColor_, background_, cb_axes->isChecked(), cb_grid->isChecked()};
}

TChartView3D TChartEditor::ApplyTo(TChartView3D view) const
{
    view.Perspective = ed_perspective->value();
    view.Orthogonal = cb_orthogonal->isChecked();
    return view;
}

void TChartEditor::PickColor(QColor& color, QPushButton* button, const QString& title)
{
    const QColor picked = QColorDialog::getColor(color, this, title);
    // A cancelled colour dialog returns an invalid colour, so the old one stays.
    if (!picked.isValid())
        return;
    color = picked;
    ShowColor(button, color);
}

void TChartEditor::ShowColor(QPushButton* button, const QColor& color)
{
    QPixmap swatch(16, 16);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
}
