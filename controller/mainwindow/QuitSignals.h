// SIGINT, SIGTERM and SIGHUP close the main window the orderly way (a
// running job stopped, the port closed) instead of ending the program with
// the machine still running its queued lines.
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

class QuitSignals : public QObject {
public:
    // Blocks the three signals in the calling thread and in every thread it
    // starts later. Call it before any other thread exists (before the
    // application object, which starts threads of its own): a thread that
    // does not block them would still be ended by them.
    static bool Block();
    // Gives them back to the calling thread, for when they cannot be taken
    // over: they then end the program as before.
    static void Unblock();
    // onSignal runs on the calling thread's event loop, once per signal;
    // the signals must be blocked.
    explicit QuitSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the signals could not be taken over.
    bool Active() const { return fd_ >= 0; }

private:
    void Drain();

    std::function<void()> onSignal_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
