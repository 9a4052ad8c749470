// Puts the engine's snapshots on the widgets at most once per screen frame.
// A display only stores what it got; the widgets are set right after the
// display that finds a frame gone by, while the engine is back on the line,
// or a frame later by a timer when no further display comes.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

class DisplayPacer : public QObject {
public:
    // show sets the widgets from what the displays stored; parented to window.
    DisplayPacer(QWidget& window, std::function<void()> show);

    // A display stored something new; true when the widgets are set right
    // after it.
    bool Request();
    // Shows what is pending now.
    void Flush();

private:
    QWidget& window_;
    std::function<void()> show_;
    QElapsedTimer sinceShown_;
    QTimer late_;
    bool pending_ = false;
    bool queued_ = false;
};
