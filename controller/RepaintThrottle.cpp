// One paint per screen frame for a top-level window.
#include "RepaintThrottle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <cmath>

RepaintThrottle::RepaintThrottle(QWidget& window) : QObject(&window), window_(window)
{
    deferred_.setSingleShot(true);
    deferred_.setTimerType(Qt::PreciseTimer);
    connect(&deferred_, &QTimer::timeout, this, [this] { Release(); });
    window_.installEventFilter(this);
}

int RepaintThrottle::FrameMs() const
{
    const QScreen* screen = window_.screen();
    const double rate = screen != nullptr ? screen->refreshRate() : 0.0;
    return rate >= 1.0 ? static_cast<int>(std::ceil(1000.0 / rate)) : 16;
}

// Qt asks a top-level widget to paint its dirty regions with one
// UpdateRequest and sends no further one until that has been handled; one
// held back here is therefore the only one pending, and releasing it paints
// everything that changed meanwhile.
bool RepaintThrottle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_ || event->type() != QEvent::UpdateRequest || releasing_)
        return QObject::eventFilter(watched, event);
    const int frame = FrameMs();
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= frame) {
        sincePaint_.start();
        ++paints_;
        return false;
    }
    if (!deferred_.isActive())
        deferred_.start(static_cast<int>(frame - sincePaint_.elapsed()));
    return true;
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
