// Named control factories; fixed widths keep the dense panels compact.
#include "PanelControls.h"

#include "ValueFieldLabel.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The panels were laid out for an 8 point dialog font.
constexpr qreal PanelPointSize = 8.0;

} // namespace

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int width)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    // The style's minimum button width would not leave room for the dense
    // panels; a button is as wide as its caption needs unless told otherwise.
    button->setFixedWidth(width > 0 ? width : button->fontMetrics().horizontalAdvance(caption) + 16);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, int width)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, const char* name)
{
    auto* label = new QLabel(caption, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* MakeValueLabel(QWidget* parent, const char* name, const QString& initial, QStringList widest)
{
    auto* label = new TValueFieldLabel(initial, std::move(widest), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

void UsePanelFont(QWidget* panel)
{
    QFont font = panel->font();
    if (font.pointSizeF() > PanelPointSize)
        font.setPointSizeF(PanelPointSize);
    panel->setFont(font);
}
