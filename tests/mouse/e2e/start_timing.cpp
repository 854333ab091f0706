// Figures of the unmodified murion on a real X server, with the simulated mouse preloaded as its
// HID library, an "X418" plugged and trayer as the notification-area host: the time from its
// start to its shown main window (median of fresh starts, each in a new HOME, after a warm-up
// start that is not counted), its resident memory then (VmRSS, of the last start), and the CPU
// that last start uses hidden in the tray over one minute (or the seconds given). It prints them
// beside their goals and fails only when it cannot measure. Run under Xvfb. Each wait
// (trayer's panel, a start, the main window shown or hidden) lasts until its condition holds or
// the CTest TIMEOUT is near; one that gives up says what it waited for.
// Usage: murion_start_timing [<starts, 7>] [<seconds hidden, 60>]. The CTest entry runs the
// short form "murion_start_timing 3 8"; the defaults are the full measurement.

#include "tests/support/test_deadline.h"
#include "tests/support/tray_host.h"
#include "tests/support/x_screen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// The TIMEOUT of its CTest entry (tests/mouse/e2e/CMakeLists.txt).
constexpr std::chrono::seconds kTimeout{600};
// How long murion has to end on SIGTERM, then on SIGKILL.
constexpr int kEndMs = 20000;

// Milliseconds the waits have left.
int leftMs() {
    return zarvex::test::MsBeforeTimeout(kTimeout);
}

// Asks done every 10 ms until it holds (true) or the waits' time is up (false).
bool waitFor(const std::function<bool()>& done) {
    while (!done()) {
        if (leftMs() == 0)
            return done();
        QThread::msleep(10);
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

// Says that a wait gave up and on what; 1, the exit status.
int gaveUp(const char* what) {
    return zarvex::test::GaveUpWaiting("murion_start_timing", what);
}

// The environment of a start in a new HOME of its own under home.
QProcessEnvironment startEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder)));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

void endMurion(QProcess& murion) {
    ::kill(static_cast<pid_t>(murion.processId()), SIGTERM);
    if (!murion.waitForFinished(kEndMs)) {
        murion.kill();
        murion.waitForFinished(kEndMs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int starts = argc > 1 ? std::atoi(argv[1]) : 7;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 60;
    if (starts < 1 || idleSeconds < 1) {
        std::fprintf(stderr, "usage: murion_start_timing [<starts>] [<seconds hidden>]\n");
        return 2;
    }
    QTemporaryDir trayHome;
    XMappedWindows mapped;
    if (!mapped.connected())
        return fail("no X display");
    QProcess tray;
    tray.setProcessEnvironment(startEnvironment(trayHome));
    const QString trayFailure =
        startTrayHost(tray, {QStringLiteral("--edge"), QStringLiteral("bottom")}, leftMs);
    if (!trayFailure.isEmpty())
        return gaveUp(qPrintable(trayFailure));
    // Asleep on the X connection until trayer maps its panel.
    while (mapped.waitMapped(leftMs()).empty()) {
        if (leftMs() == 0)
            return gaveUp("trayer to map its panel");
    }

    std::vector<qint64> startMs;
    long rssKb = -1;
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QProcess> murion;
    XWindowId window = 0;
    for (int i = 0; i <= starts; ++i) {
        if (murion)
            endMurion(*murion);
        home = std::make_unique<QTemporaryDir>();
        QProcessEnvironment env = startEnvironment(*home);
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(MURION_HID_STAND_IN));
        env.insert(QStringLiteral("MURION_HID_TABLE"), QStringLiteral(MURION_DIR "/Config.ini"));
        env.insert(QStringLiteral("MURION_HID_PLUG"), QStringLiteral("X418"));
        env.insert(QStringLiteral("MURION_HID_POLLING"), QStringLiteral("1"));
        murion = std::make_unique<QProcess>();
        murion->setProcessEnvironment(env);
        murion->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mapped.newlyMapped();
        QElapsedTimer clock;
        clock.start();
        murion->start(QStringLiteral(MURION_DIR "/murion"), QStringList());
        if (!murion->waitForStarted(leftMs()))
            return gaveUp("murion to start");
        // The main window is the top level of the window's size (999 x 640 at 96 dpi). Asleep on
        // the X connection until then, so that the wait leaves the X server to murion.
        window = 0;
        while (window == 0 && leftMs() > 0) {
            for (XWindowId w : mapped.waitMapped(leftMs())) {
                if (mapped.geometry(w).size() == QSize(999, 640))
                    window = w;
            }
        }
        const qint64 toShownMs = clock.elapsed();
        if (window == 0)
            return gaveUp("murion's main window (999 x 640) to be mapped");
        if (i > 0)
            startMs.push_back(toShownMs);
        if (i == starts)
            rssKb = statusKb(murion->processId(), "VmRSS:");
    }

    mapped.requestClose(window);  // with a tray host the window hides into it
    if (!waitFor([&] { return mapped.geometry(window).isEmpty(); }))
        return gaveUp("murion's main window to hide into the tray on a close request");
    const long long before = cpuTicks(murion->processId());
    QElapsedTimer idle;
    idle.start();
    // The measurement itself: the program left alone, hidden.
    QThread::sleep(static_cast<unsigned long>(idleSeconds));
    const long long after = cpuTicks(murion->processId());
    const double seconds = idle.elapsed() / 1000.0;
    if (before < 0 || after < 0 || murion->state() != QProcess::Running)
        return fail("murion ended while hidden");
    if (rssKb < 0)
        return fail("murion's resident memory could not be read");
    const double cpuPercent =
        100.0 * double(after - before) / double(::sysconf(_SC_CLK_TCK)) / seconds;

    std::sort(startMs.begin(), startMs.end());
    const size_t n = startMs.size();
    const double median =
        n % 2 ? double(startMs[n / 2]) : (startMs[n / 2 - 1] + startMs[n / 2]) / 2.0;
    std::printf(
        "murion start to shown window: median %.1f ms of %zu starts (%lld to %lld ms; goal under "
        "200 ms)\n",
        median, n, static_cast<long long>(startMs.front()), static_cast<long long>(startMs.back()));
    std::printf("murion resident memory after start: %.1f MB (goal under 60 MB)\n", rssKb / 1024.0);
    std::printf(
        "murion CPU hidden in the tray over %.0f s: %.2f %% of one core (goal 0.0 to 0.5 %%)\n",
        seconds, cpuPercent);

    endMurion(*murion);
    tray.terminate();
    tray.waitForFinished(kEndMs);
    return 0;
}
