// Figures of the unmodified murion on a real X server, with the simulated mouse preloaded as its
// HID library, an "X418" plugged and trayer as the notification-area host: the time from its
// start to its shown main window, its resident memory then (VmRSS), and the CPU it uses over
// one minute hidden in the tray. It prints them beside their goals and fails only when it cannot
// measure. Run under xvfb-run.

#include "tests/support/x_screen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWaitMs = 60000;
constexpr int kIdleSeconds = 60;

bool waitFor(const std::function<bool()>& done, int ms = kWaitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::usleep(500);
    }
    return true;
}

// A field of /proc/<pid>/status in kB; -1 when not there.
long statusKb(qint64 pid, const char* field) {
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// User and system clock ticks the process has used; -1 when unknown.
long long cpuTicks(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // The fields after the command name, which may hold spaces, start after its ')'.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();  // utime, stime
}

int fail(const char* why) {
    std::fprintf(stderr, "murion_start_timing: %s\n", why);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder)));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    XMappedWindows mapped;
    if (!mapped.connected())
        return fail("no X display");
    QProcess tray;
    tray.setProcessEnvironment(env);
    tray.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("bottom")});
    if (!tray.waitForStarted(kWaitMs) || !waitFor([&] { return mapped.newlyMappedCount() > 0; }))
        return fail("trayer did not show its panel");

    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(MURION_HID_STAND_IN));
    env.insert(QStringLiteral("MURION_HID_TABLE"), QStringLiteral(MURION_DIR "/Config.ini"));
    env.insert(QStringLiteral("MURION_HID_PLUG"), QStringLiteral("X418"));
    env.insert(QStringLiteral("MURION_HID_POLLING"), QStringLiteral("1"));
    QProcess murion;
    murion.setProcessEnvironment(env);
    murion.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    murion.start(QStringLiteral(MURION_DIR "/murion"), QStringList());
    if (!murion.waitForStarted(kWaitMs))
        return fail("murion did not start");
    // The main window is the top level of the window's size (999 x 640 at 96 dpi).
    XWindowId window = 0;
    const bool shown = waitFor([&] {
        for (XWindowId w : mapped.newlyMapped()) {
            if (mapped.geometry(w).size() == QSize(999, 640))
                window = w;
        }
        return window != 0;
    });
    const qint64 toShownMs = clock.elapsed();
    if (!shown)
        return fail("no main window was shown");
    const long rssKb = statusKb(murion.processId(), "VmRSS:");

    mapped.requestClose(window);  // with a tray host the window hides into it
    if (!waitFor([&] { return mapped.geometry(window).isEmpty(); }))
        return fail("the main window did not hide into the tray");
    const long long before = cpuTicks(murion.processId());
    QElapsedTimer idle;
    idle.start();
    // The measurement itself: the program left alone, hidden, for one minute.
    QThread::sleep(kIdleSeconds);
    const long long after = cpuTicks(murion.processId());
    const double seconds = idle.elapsed() / 1000.0;
    if (before < 0 || after < 0 || murion.state() != QProcess::Running)
        return fail("murion ended while hidden");
    const double cpuPercent =
        100.0 * double(after - before) / double(::sysconf(_SC_CLK_TCK)) / seconds;

    std::printf("murion start to shown window: %lld ms (goal under 200 ms)\n",
                static_cast<long long>(toShownMs));
    std::printf("murion resident memory after start: %.1f MB (goal under 60 MB)\n", rssKb / 1024.0);
    std::printf(
        "murion CPU hidden in the tray over %.0f s: %.2f %% of one core (goal 0.0 to 0.5 %%)\n",
        seconds, cpuPercent);

    ::kill(static_cast<pid_t>(murion.processId()), SIGTERM);
    murion.waitForFinished(kWaitMs);
    tray.terminate();
    tray.waitForFinished(kWaitMs);
    return 0;
}
