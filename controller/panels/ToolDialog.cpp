// Tool dialog frame shared by the command panel and the I2C panel.
#include "ToolDialog.h"

#include "OnePanelStatusBar.h"

#include <QVBoxLayout>

TToolDialog::TToolDialog(QWidget* parent, const char* name, const QString& caption, Qt::WindowFlags extraFlags)
    : QDialog(parent, Qt::Tool | extraFlags), StatusBar1(new TOnePanelStatusBar(this))
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
}

void TToolDialog::StatusText(const QString& text)
{
    StatusBar1->SetPanelText(text);
}

void TToolDialog::HostPanel(QWidget* panel, QSize clientSize)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel, 1);
    layout->addWidget(StatusBar1);
    // Wider or taller only where the controls would not fit at the font in use.
    setFixedSize(clientSize.expandedTo(minimumSizeHint()));
}
