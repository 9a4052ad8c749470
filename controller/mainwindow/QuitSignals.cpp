// The signals arrive as readable data on a signalfd: no handler runs in
// signal context, and nothing global is needed to reach the window.
#include "QuitSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

sigset_t QuitSignalSet()
{
    sigset_t quitSet;
    sigemptyset(&quitSet);
    sigaddset(&quitSet, SIGINT);
    sigaddset(&quitSet, SIGTERM);
    sigaddset(&quitSet, SIGHUP);
    return quitSet;
}

} // namespace

bool QuitSignals::Block()
{
    const sigset_t quitSet = QuitSignalSet();
    return pthread_sigmask(SIG_BLOCK, &quitSet, nullptr) == 0;
}

void QuitSignals::Unblock()
{
    const sigset_t quitSet = QuitSignalSet();
    pthread_sigmask(SIG_UNBLOCK, &quitSet, nullptr);
}

QuitSignals::QuitSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal))
{
    const sigset_t quitSet = QuitSignalSet();
    fd_ = signalfd(-1, &quitSet, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0)
        return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
}

QuitSignals::~QuitSignals()
{
    delete notifier_;
    if (fd_ >= 0)
        close(fd_);
}

void QuitSignals::Drain()
{
    signalfd_siginfo info{};
    while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        onSignal_();
}
