// Setting a dozen labels and two listings costs the GUI thread about 0.1 ms
// each time; at every display that is time the engine waits for.
#include "DisplayPacer.h"

#include "ScreenFrame.h"

#include <QWidget>

DisplayPacer::DisplayPacer(QWidget& window, std::function<void()> show)
    : QObject(&window), window_(window), show_(std::move(show))
{
    late_.setObjectName(QStringLiteral("DisplayPacer"));
    late_.setSingleShot(true);
    connect(&late_, &QTimer::timeout, this, [this] { Flush(); });
}

bool DisplayPacer::Request()
{
    pending_ = true;
    if (queued_)
        return true;
    const int frame = ScreenFrameMs(window_);
    const qint64 since = sinceShown_.isValid() ? sinceShown_.elapsed() : frame;
    if (since >= frame) {
        // Runs once the call that asked has returned.
        queued_ = true;
        QMetaObject::invokeMethod(this, [this] { Flush(); }, Qt::QueuedConnection);
        return true;
    }
    if (!late_.isActive())
        late_.start(static_cast<int>(2 * frame - since));
    return false;
}

void DisplayPacer::Flush()
{
    queued_ = false;
    late_.stop();
    if (!pending_)
        return;
    pending_ = false;
    sinceShown_.start();
    show_();
}
