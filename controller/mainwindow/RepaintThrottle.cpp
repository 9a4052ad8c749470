// One paint per screen frame for a top-level window.
#include "RepaintThrottle.h"

#include "ScreenFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

RepaintThrottle::RepaintThrottle(QWidget& window) : QObject(&window), window_(window)
{
    deferred_.setObjectName(QStringLiteral("RepaintThrottle"));
    deferred_.setSingleShot(true);
    deferred_.setTimerType(Qt::PreciseTimer);
    connect(&deferred_, &QTimer::timeout, this, [this] { Release(); });
    window_.installEventFilter(this);
}

// Qt asks a top-level widget to paint its dirty regions with one
// UpdateRequest and sends no further one until that has been handled; one
// held back here is therefore the only one pending, and releasing it paints
// everything that changed meanwhile.
bool RepaintThrottle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_ || event->type() != QEvent::UpdateRequest || releasing_)
        return QObject::eventFilter(watched, event);
    const int frame = ScreenFrameMs(window_);
    const bool stretchTaken = widgetsSet_ && sinceDisplay_.elapsed() < frame;
    if (!stretchTaken && (!sincePaint_.isValid() || sincePaint_.elapsed() >= frame)) {
        sincePaint_.start();
        ++paints_;
        return false;
    }
    // A frame late: the displays of a running engine release it sooner.
    if (!deferred_.isActive()) {
        const qint64 due = stretchTaken ? frame : 2 * frame - sincePaint_.elapsed();
        deferred_.start(static_cast<int>(std::max<qint64>(due, 1)));
    }
    return true;
}

void RepaintThrottle::DisplayDone(bool widgetsSet)
{
    sinceDisplay_.start();
    widgetsSet_ = widgetsSet;
    if (widgetsSet || !deferred_.isActive() || sincePaint_.elapsed() < ScreenFrameMs(window_))
        return;
    deferred_.stop();
    QMetaObject::invokeMethod(this, [this] { Release(); }, Qt::QueuedConnection);
}

void RepaintThrottle::Release()
{
    sincePaint_.start();
    ++paints_;
    releasing_ = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window_, &request);
    releasing_ = false;
}
