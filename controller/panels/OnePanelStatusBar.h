// A status bar with exactly one text panel: the log line of the last action.
#pragma once

#include <QStatusBar>

class QLabel;

class TOnePanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TOnePanelStatusBar(QWidget* parent = nullptr);

    void SetPanelText(const QString& text);
    QString PanelText() const;

private:
    QLabel* panel_;
};
