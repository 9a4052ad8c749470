// One-panel status bar shared by the panel dialogs and the test program.
#include "OnePanelStatusBar.h"

#include <QLabel>

TOnePanelStatusBar::TOnePanelStatusBar(QWidget* parent) : QStatusBar(parent), panel_(new QLabel(this))
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    panel_->setObjectName(QStringLiteral("StatusPanel0"));
    // Plain text: device replies and system messages must not be read as markup.
    panel_->setTextFormat(Qt::PlainText);
    addWidget(panel_, 1);
}

void TOnePanelStatusBar::SetPanelText(const QString& text)
{
    panel_->setText(text);
}

QString TOnePanelStatusBar::PanelText() const
{
    return panel_->text();
}
