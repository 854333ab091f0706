#include "mouse/platform/quit_signals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT};

// The signal handler writes one byte into this pipe; the GUI thread reads it.
int g_wake[2] = {-1, -1};
QPointer<QSocketNotifier> g_wakeNotifier;
std::function<void()> g_quit;

// Async-signal-safe; a full pipe already holds a wake-up.
void onQuitSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wake[1], &byte, 1);
    errno = saved;
}

void drainAndQuit() {
    char bytes[32];
    while (::read(g_wake[0], bytes, sizeof bytes) > 0) {
    }
    const std::function<void()> quit = g_quit;  // it may route the signals anew
    if (quit)
        quit();
}

bool ensureWakePipe() {
    if (g_wake[0] < 0 && ::pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    if (g_wakeNotifier)
        return true;
    if (!QCoreApplication::instance())
        return false;
    g_wakeNotifier =
        new QSocketNotifier(g_wake[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_wakeNotifier, &QSocketNotifier::activated, [] { drainAndQuit(); });
    return true;
}

bool ignored(int signal) {
    struct sigaction now {};
    return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

}  // namespace

bool routeQuitSignals(std::function<void()> quit) {
    g_quit = std::move(quit);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    const bool routed = g_quit && ensureWakePipe();
    if (routed) {
        action.sa_handler = &onQuitSignal;
        action.sa_flags = SA_RESTART;
    } else {
        g_quit = nullptr;
        action.sa_handler = SIG_DFL;
    }
    for (int signal : kQuitSignals) {
        if (!ignored(signal))
            ::sigaction(signal, &action, nullptr);
    }
    return routed;
}
