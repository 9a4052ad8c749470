// Carries the engine thread's synchronous calls onto the GUI thread and
// its end notice into the main window's event queue.
#pragma once

#include "EngineHost.h"

#include <QObject>

#include <functional>

class Tfmmain;

class EngineBridge : public QObject, public EngineHost {
    Q_OBJECT
public:
    explicit EngineBridge(Tfmmain& window);

    void FetchLine(TEngineThread& engine) override;
    void UpdateRunControls(TEngineThread& engine) override;
    void ShowStatus(TEngineThread& engine) override;
    void FetchLineAndShowStatus(TEngineThread& engine) override;
    void EngineEnded(TEngineThread& engine) override;

private:
    // Runs call on the GUI thread and waits; an exception it throws is
    // rethrown on the calling (engine) thread.
    void CallAndWait(const std::function<void()>& call);

    Tfmmain& window_;
};
