// The controller's modal tool dialog around one panel, with a one-panel
// status bar of its own that receives the panel's log lines.
#pragma once

#include <QDialog>

class TOnePanelStatusBar;

class TToolDialog : public QDialog {
    Q_OBJECT
public:
    TToolDialog(QWidget* parent, const char* name, const QString& caption, Qt::WindowFlags extraFlags = {});

    void StatusText(const QString& text);

protected:
    // Puts the panel above the status bar; the client area is fixed, at
    // clientSize or what the panel needs if that is more.
    void HostPanel(QWidget* panel, QSize clientSize);

private:
    TOnePanelStatusBar* StatusBar1;
};
