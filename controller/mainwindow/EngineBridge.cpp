// Blocking hand-over from the engine thread to the GUI thread.
#include "EngineBridge.h"

#include "UnitMain.h"

#include <exception>

EngineBridge::EngineBridge(Tfmmain& window) : window_(window) {}

void EngineBridge::CallAndWait(const std::function<void()>& call)
{
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        this,
        [&] {
            try {
                call();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

void EngineBridge::FetchLine(TEngineThread& engine)
{
    CallAndWait([&] { window_.FetchLine(engine); });
}

void EngineBridge::UpdateRunControls(TEngineThread& engine)
{
    CallAndWait([&] { window_.UpdateRunControls(engine); });
}

void EngineBridge::ShowStatus(TEngineThread& engine)
{
    CallAndWait([&] { window_.ShowStatus(engine); });
}

void EngineBridge::FetchLineAndShowStatus(TEngineThread& engine)
{
    CallAndWait([&] {
        window_.FetchLine(engine);
        window_.ShowStatus(engine);
    });
}

void EngineBridge::EngineEnded(TEngineThread&)
{
    // Queued, not waited for: the window joins the thread when it runs this.
    QMetaObject::invokeMethod(this, [this] { window_.EngineTerminated(); }, Qt::QueuedConnection);
}
