#include "keyboard/platform/window/end_signals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe from the signal handler to the GUI thread: read end, write end.
int g_pipe[2] = {-1, -1};
QPointer<QSocketNotifier> g_notifier;
std::function<void()> g_handler;

// Async-signal-safe: one byte into a non-blocking pipe; a full pipe already says enough.
void OnEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

bool EnsurePipe() {
    if (g_pipe[0] >= 0)
        return true;
    return ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

void RunHandler() {
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    // A copy: the handler may set another one.
    const std::function<void()> handler = g_handler;
    if (handler)
        handler();
}

// The notifier that runs the handler from the GUI thread's event loop; false without one.
bool EnsureNotifier() {
    if (g_notifier)
        return true;
    if (!QCoreApplication::instance())
        return false;
    g_notifier =
        new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_notifier, &QSocketNotifier::activated, [] { RunHandler(); });
    return true;
}

bool Ignored(int signal) {
    struct sigaction now {};
    return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

}  // namespace

void SetEndSignalHandler(std::function<void()> handler) {
    g_handler = std::move(handler);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // Without a notifier a caught signal would never be handled: the default end stays.
    if (g_handler && EnsurePipe() && EnsureNotifier()) {
        action.sa_handler = &OnEndSignal;
        action.sa_flags = SA_RESTART;
    } else {
        g_handler = nullptr;
        action.sa_handler = SIG_DFL;
    }
    // Found ignored, a signal was ignored by whoever started the process: it stays so.
    for (int signal : kEndSignals) {
        if (!Ignored(signal))
            ::sigaction(signal, &action, nullptr);
    }
}
