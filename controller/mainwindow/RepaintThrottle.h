// Holds a window's repaints to at most one per screen frame. The engine
// changes the status texts after every exchange, far more often than a
// screen shows them; every change still lands in the widgets, only the
// painting waits for the next frame.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

class RepaintThrottle : public QObject {
public:
    // Watches window's paint requests; parented to it.
    explicit RepaintThrottle(QWidget& window);

    // Paints that went through, for tests and benchmarks.
    int Paints() const { return paints_; }
    // At the end of a display the engine waits for: a held paint that is
    // due goes right after it, while the engine is back on the line, not
    // at a moment when the next display would have to wait for it. When
    // the widgets are being set in that stretch (widgetsSet), the paint
    // takes the next one: both in one stretch outlast a fast line's cycle.
    void DisplayDone(bool widgetsSet = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Release();

    QWidget& window_;
    QElapsedTimer sincePaint_;
    QElapsedTimer sinceDisplay_;
    bool widgetsSet_ = false;
    QTimer deferred_;
    bool releasing_ = false;
    int paints_ = 0;
};
