// Timing program of klavion-sim with a keyboard on the X server of DISPLAY, with trayer as its
// tray host: the time from the start to the shown window, mapped and drawn (median of fresh
// starts after a warm-up; goal under 200 ms), the resident memory once the window is shown (VmRSS;
// goal under 60 MB), the processor time over 10 s with the window shown and the lighting panel
// open (its preview repainting the keys; goal under 1 % of a core), and with the window hidden,
// with the lighting panel closed and open (goals under 0.5 % and 1.5 % of a core; the open
// panel's preview keeps running), and the private memory hidden with the panel closed (goal
// under 20 MB). Run with the benchmarks: it prints the figures and fails only when it cannot
// measure. Each wait (trayer's tray selection, a start, a window shown, drawn or hidden) lasts
// until its condition holds or the CTest TIMEOUT is near; one that gives up says what it waited
// for.
// Usage: kb_e2e_timing [<starts, 7>] [<seconds, 10>]. The CTest entry runs the short form
// "kb_e2e_timing 3 5"; the defaults are the full measurement.
#include "keyboard/app/main_skin_layout.h"
#include "keyboard/program/program_paths.h"
#include "tests/support/keyboard/klavion_sim_start.h"
#include "tests/support/process_times.h"
#include "tests/support/temp_environment.h"
#include "tests/support/test_deadline.h"
#include "tests/support/tray_host.h"
#include "tests/support/x_driver.h"
#include "tests/support/x_screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

const QString kBuilt = QStringLiteral(KLAVION_DIR "/");
// The TIMEOUT of its CTest entry (tests/keyboard/e2e/CMakeLists.txt).
constexpr std::chrono::seconds kTimeout{600};

// Milliseconds the waits have left.
int LeftMs() {
    return zarvex::test::MsBeforeTimeout(kTimeout);
}

// Says that a wait gave up and on what; 1, the exit status.
int GaveUp(const char* what) {
    return zarvex::test::GaveUpWaiting("timing", what);
}

// VmRSS of pid in kB; -1 when it cannot be read.
long long ResidentKb(qint64 pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atoll(line.c_str() + 6);
    return -1;
}

// The private memory of a process (its unique set) in kB, from smaps_rollup: its clean pages
// (mostly the program's and libraries' code that no other process maps now: a machine where
// no other Qt program runs counts the Qt libraries' pages here) and its dirty ones (what it
// wrote: heap, stacks, pictures); -1 each when they cannot be read.
struct PrivateMemory {
    long long cleanKb = -1;
    long long dirtyKb = -1;
    long long Kb() const { return cleanKb < 0 || dirtyKb < 0 ? -1 : cleanKb + dirtyKb; }
};

PrivateMemory PrivateOf(qint64 pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    PrivateMemory m;
    while (std::getline(in, line)) {
        const long long kb = std::atoll(line.c_str() + line.find(':') + 1);
        if (line.rfind("Private_Clean:", 0) == 0)
            m.cleanKb = kb;
        else if (line.rfind("Private_Dirty:", 0) == 0)
            m.dirtyKb = kb;
    }
    return m;
}

std::optional<XTopLevel> MainWindow() {
    for (const XTopLevel& w : xTopLevelsTitled(QStringLiteral("Klavion")))
        if (w.rect.size() == QSize(kMainSkinWidth, kMainSkinHeight))
            return w;
    return std::nullopt;
}

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// A point of the plate beside the profile button, in the window: where the drawn window shows
// the background picture's own pixel.
QPoint PlateProbe() {
    for (size_t i = 0; i < g_mainSkinItemCount; ++i) {
        const MainSkinItem& item = g_mainSkinItems[i];
        if (item.key && std::string(item.key) == "FUNC_PROFILES")
            return QPoint(item.rect.x - 4, item.rect.y + item.rect.h / 2);
    }
    return QPoint(-1, -1);
}

// Asks done every pollMs until it holds (true) or the waits' time is up (false). The checks of
// the X server's windows open a connection each: asked every 20 ms, they leave the server to the
// programs. The drawn window is asked for every millisecond, its time being measured.
bool WaitFor(const std::function<bool()>& done, int pollMs = 20) {
    while (!done()) {
        if (LeftMs() == 0)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return true;
}

// Waits for the map notification of the main window, then until it is drawn: its plate shows
// the background picture's pixel at the probe. Asleep on the X connection until the window is
// mapped, so that the wait leaves the X server to the program. What was waited for in vain, or
// nullptr.
const char* WaitShownAndDrawn(XMappedWindows& mapped, QPoint probe, QRgb plate) {
    QRect window;
    while (window.isEmpty()) {
        const int left = LeftMs();
        if (left <= 0)
            return "klavion-sim's main window to be mapped";
        for (XWindowId w : mapped.waitMapped(left)) {
            const QRect r = mapped.geometry(w);
            if (r.size() == QSize(kMainSkinWidth, kMainSkinHeight))
                window = r;
        }
    }
    const QPoint at = window.topLeft() + probe;
    if (!WaitFor([&] { return Distance(mapped.screenPixel(at.x(), at.y()), plate) < 40; }, 1))
        return "klavion-sim's mapped main window to show its background picture";
    return nullptr;
}

// One klavion-sim in a fresh HOME of its own.
struct Run {
    zarvex::test::TempEnvironment environment;
    QProcess process;

    QString program;

    // Makes its program folder and settings, with the lighting panel open from the start when
    // panelOpen; false when they could not be made.
    bool Prepare(bool panelOpen) {
        const QString folder =
            QString::fromStdString(environment.home()) + QStringLiteral("/Klavion/");
        program = CopyKlavionProgramFolder(kBuilt, folder);
        if (program.isEmpty())
            return false;
        if (panelOpen) {
            const QString user = QString::fromStdString(environment.dataHome()) + QLatin1Char('/') +
                                 QString::fromStdU16String(kUserDataFolderName);
            QDir().mkpath(user);
            QFile ini(user + QStringLiteral("/lqtb.ini"));
            if (!ini.open(QIODevice::WriteOnly) || ini.write("[KEYCOLOR]\nDengCheck=1\n") < 0)
                return false;
        }
        return true;
    }
    // Starts it; false when it did not start.
    bool Launch() {
        process.setProcessEnvironment(KlavionSimEnvironment());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, QStringList());
        return process.waitForStarted(LeftMs());
    }
    void End() {
        process.terminate();
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished(5000);
        }
        RemoveLeftoverEvents();
    }
};

// The share of a core over `seconds` with the window shown and drawn (its plate at probe shows
// the pixel plate), then hidden by a close request unless `shown`; below 0, said why, when it
// could not be measured. *privateMemory, when given, gets the private memory at the end of the
// measurement.
double CoreShareOf(bool panelOpen, bool shown, int seconds, QPoint probe, QRgb plate,
                   PrivateMemory* privateMemory = nullptr) {
    Run run;
    if (!run.Prepare(panelOpen)) {
        std::fprintf(stderr, "timing: cannot copy the program folder from %s\n", KLAVION_DIR);
        return -1;
    }
    XMappedWindows mapped;
    mapped.newlyMapped();
    if (!run.Launch()) {
        GaveUp("klavion-sim to start");
        return -1;
    }
    // Closed once drawn, as a user closes the window they saw: a close before the first paint
    // would leave out what the paint made.
    std::optional<XTopLevel> main;
    const char* missing = WaitShownAndDrawn(mapped, probe, plate);
    if (missing || !WaitFor([&] { return (main = MainWindow()).has_value(); })) {
        GaveUp(missing ? missing : "klavion-sim's main window to be shown");
        run.End();
        return -1;
    }
    if (!shown) {
        xRequestClose(main->id);
        if (!WaitFor([] { return !MainWindow(); })) {
            GaveUp("klavion-sim's main window to hide on a close request");
            run.End();
            return -1;
        }
    }
    // The attach's loads and the hide are not the time measured.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double share = zarvex::test::CoreShare(run.process.processId(), seconds);
    if (privateMemory)
        *privateMemory = PrivateOf(run.process.processId());
    const bool running = run.process.state() == QProcess::Running;
    run.End();
    if (!running || share < 0) {
        std::fprintf(stderr, "timing: klavion-sim ended while measured or its times were unread\n");
        return -1;
    }
    return share;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int starts = argc > 1 ? std::atoi(argv[1]) : 7;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    if (starts < 1 || seconds < 1) {
        std::fprintf(stderr, "usage: kb_e2e_timing [<starts>] [<seconds>]\n");
        return 2;
    }
    QProcess host;
    const QString trayFailure =
        startTrayHost(host,
                      {"--edge", "top", "--align", "left", "--widthtype", "pixel", "--width", "120",
                       "--heighttype", "pixel", "--height", "32", "--SetDockType", "false"},
                      LeftMs);
    if (!trayFailure.isEmpty())
        return GaveUp(qPrintable(trayFailure));

    const QPoint probe = PlateProbe();
    const QImage background(kBuilt + QStringLiteral("Skins/main_back.jpg"));
    if (!background.rect().contains(probe)) {
        std::fprintf(stderr, "timing: no background picture or plate point to tell it drawn\n");
        return 1;
    }
    const QRgb plate = background.pixel(probe);

    // Fresh starts to the shown window; the first warms the caches and is not counted.
    std::vector<double> startMs;
    long long residentKb = -1;
    for (int i = 0; i <= starts; ++i) {
        Run run;
        if (!run.Prepare(false)) {
            std::fprintf(stderr, "timing: cannot copy the program folder from %s\n", KLAVION_DIR);
            return 1;
        }
        XMappedWindows mapped;
        mapped.newlyMapped();
        QElapsedTimer clock;
        clock.start();
        if (!run.Launch())
            return GaveUp("klavion-sim to start");
        const char* missing = WaitShownAndDrawn(mapped, probe, plate);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (missing) {
            GaveUp(missing);
            run.End();
            return 1;
        }
        if (i > 0)
            startMs.push_back(ms);
        if (i == starts) {
            if (!WaitFor([] { return MainWindow().has_value(); })) {
                GaveUp("klavion-sim's main window to carry its title");
                run.End();
                return 1;
            }
            residentKb = ResidentKb(run.process.processId());
        }
        run.End();
    }
    if (residentKb < 0) {
        std::fprintf(stderr, "timing: klavion-sim's resident memory could not be read\n");
        return 1;
    }
    std::sort(startMs.begin(), startMs.end());
    const double median = startMs.size() % 2
                              ? startMs[startMs.size() / 2]
                              : (startMs[startMs.size() / 2 - 1] + startMs[startMs.size() / 2]) / 2;
    std::printf(
        "klavion start to shown and drawn window: median %.1f ms of %zu starts (%.1f to %.1f ms; "
        "goal: under 200 ms)\n",
        median, startMs.size(), startMs.front(), startMs.back());
    std::printf("klavion resident memory with the window shown: %.1f MB (goal: under 60 MB)\n",
                residentKb / 1024.0);

    const double preview = CoreShareOf(true, true, seconds, probe, plate);
    if (preview < 0)
        return 1;
    PrivateMemory hiddenPrivate;
    const double closed = CoreShareOf(false, false, seconds, probe, plate, &hiddenPrivate);
    if (closed < 0)
        return 1;
    if (hiddenPrivate.Kb() < 0) {
        std::fprintf(stderr, "timing: klavion-sim's private memory could not be read\n");
        return 1;
    }
    const double open = CoreShareOf(true, false, seconds, probe, plate);
    if (open < 0)
        return 1;
    host.kill();
    host.waitForFinished(5000);
    constexpr double kPrivateGoalMb = 20;
    const double hiddenPrivateMb = hiddenPrivate.Kb() / 1024.0;
    std::printf(
        "klavion private memory hidden in the tray: %.1f MB, %.1f MB written and %.1f MB of "
        "code and files no other process maps now (goal: under %.0f MB: %s)\n",
        hiddenPrivateMb, hiddenPrivate.dirtyKb / 1024.0, hiddenPrivate.cleanKb / 1024.0,
        kPrivateGoalMb, zarvex::test::GoalVerdict(hiddenPrivateMb, kPrivateGoalMb));
    constexpr double kPreviewGoal = 1.0;
    std::printf(
        "klavion shown, lighting panel open (the preview repainting the keys): %.3f %% of a core "
        "over %d s (goal: under %.1f %%: %s)\n",
        preview, seconds, kPreviewGoal, zarvex::test::GoalVerdict(preview, kPreviewGoal));
    constexpr double kClosedGoal = 0.5;
    constexpr double kOpenGoal = 1.5;
    std::printf(
        "klavion hidden, lighting panel closed: %.3f %% of a core over %d s (goal: under "
        "%.1f %%: %s)\n",
        closed, seconds, kClosedGoal, zarvex::test::GoalVerdict(closed, kClosedGoal));
    std::printf(
        "klavion hidden, lighting panel open: %.3f %% of a core over %d s (goal: under "
        "%.1f %%: %s)\n",
        open, seconds, kOpenGoal, zarvex::test::GoalVerdict(open, kOpenGoal));
    return 0;
}
