// Timing program of both programs' starts as whole processes on the X server of DISPLAY, against a
// bare Qt window started the same way (bare_qt_window, built in this tree), with trayer as the
// tray host: klavion-sim with a keyboard, to its shown window with the background picture drawn;
// murion with the simulated mouse preloaded and an "X418" plugged, to its first paint and to its
// settled window (no paint for 600 ms). Each figure is the median of fresh starts, each in a new
// HOME, the three programs taking turns so that they meet the same load, after a warm-up round
// that is not counted; each is printed as a ratio to the bare window beside its goal (under 2.5
// times, murion settled in its first paint). The paints are the X server's DAMAGE notifications.
// Run with the benchmarks: it prints the figures and fails only when it cannot measure. Each wait
// lasts until its condition holds or the CTest TIMEOUT is near; one that gives up says what it
// waited for.
// Usage: start_ratio_timing [<starts, 7>]. The CTest entry runs the short form
// "start_ratio_timing 3"; the default is the full measurement.
#include "keyboard/app/main_skin_layout.h"
#include "tests/start_ratio/bare_window.h"
#include "tests/support/keyboard/klavion_sim_start.h"
#include "tests/support/process_times.h"
#include "tests/support/temp_environment.h"
#include "tests/support/test_deadline.h"
#include "tests/support/tray_host.h"
#include "tests/support/x_screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

const QString kKlavionBuilt = QStringLiteral(KLAVION_DIR "/");
// The TIMEOUT of its CTest entry (tests/start_ratio/CMakeLists.txt).
constexpr std::chrono::seconds kTimeout{600};
// How long a program has to end on SIGTERM, then on SIGKILL.
constexpr int kEndMs = 20000;
// murion's main window at 96 dpi.
constexpr QSize kMurionWindow{999, 640};
// No paint for this long after one: murion's window has settled.
constexpr int kSettledQuietMs = 600;
constexpr double kRatioGoal = 2.5;

int LeftMs() {
    return zarvex::test::MsBeforeTimeout(kTimeout);
}

int GaveUp(const char* what) {
    return zarvex::test::GaveUpWaiting("start_ratio_timing", what);
}

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// A point of klavion's plate beside the profile button, in its window: where the drawn window
// shows the background picture's own pixel.
QPoint KlavionPlateProbe() {
    for (size_t i = 0; i < g_mainSkinItemCount; ++i) {
        const MainSkinItem& item = g_mainSkinItems[i];
        if (item.key && std::string(item.key) == "FUNC_PROFILES")
            return QPoint(item.rect.x - 4, item.rect.y + item.rect.h / 2);
    }
    return QPoint(-1, -1);
}

void End(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(kEndMs)) {
        process.kill();
        process.waitForFinished(kEndMs);
    }
}

// The environment of a start in a new HOME of its own under home.
QProcessEnvironment FreshHome(QProcessEnvironment env, const QTemporaryDir& home) {
    for (const char* folder : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder)));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

// Milliseconds of processor time that every thread of pid has had so far (the schedulers'
// nanoseconds); -1 when they cannot be read.
double ProcessorMs(qint64 pid) {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    double ns = 0;
    bool any = false;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        ns += stat.readAll().split(' ').value(0).toDouble();
        any = true;
    }
    return any ? ns / 1e6 : -1;
}

// One start of a program to its window's times and the processor time it has had by the end of
// the wait; what was waited for in vain, or nullptr.
const char* TimeStart(QProcess& process, const QString& program, QSize window,
                      const std::function<bool(XWindowPaints&, const QRect&)>& drawn, int quietMs,
                      XWindowPaints::Times* times, double* processorMs) {
    XWindowPaints paints;
    if (!paints.connected())
        return "an X display with the DAMAGE extension";
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = std::chrono::steady_clock::now();
    process.start(program, QStringList());
    if (!process.waitForStarted(LeftMs()))
        return "a program to start";
    const auto isDrawn = [&](const QRect& r) { return drawn(paints, r); };
    const bool seen = paints.follow(window, start, isDrawn, quietMs, LeftMs, times);
    *processorMs = ProcessorMs(process.processId());
    if (!seen)
        return times->mapped < 0 ? "a program's window to be mapped"
                                 : "a program's mapped window to be drawn";
    if (*processorMs < 0)
        return "a program's processor times to be readable";
    return nullptr;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figure {
    std::vector<double> ms;
    std::vector<double> processorMs;
    void Print(const char* what, double bare, const char* goal) const {
        const double median = Median(ms);
        const double ratio = median / bare;
        std::printf("%s: median %.1f ms of %zu starts (%.1f to %.1f ms), %.2f x the bare window",
                    what, median, ms.size(), *std::min_element(ms.begin(), ms.end()),
                    *std::max_element(ms.begin(), ms.end()), ratio);
        if (goal)
            std::printf(" (goal: %s: %s)", goal, ratio < kRatioGoal ? "goal met" : "goal NOT met");
        std::printf("\n");
    }
    // The processor time by then, against the bare window's: steadier than the wall clock on a
    // loaded machine.
    void PrintProcessor(const char* what, double bare) const {
        const double median = Median(processorMs);
        std::printf("%s: median %.1f ms of processor time, %.2f x the bare window's\n", what,
                    median, median / bare);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int starts = argc > 1 ? std::atoi(argv[1]) : 7;
    if (starts < 1) {
        std::fprintf(stderr, "usage: start_ratio_timing [<starts>]\n");
        return 2;
    }
    QTemporaryDir trayHome;
    QProcess tray;
    tray.setProcessEnvironment(FreshHome(QProcessEnvironment::systemEnvironment(), trayHome));
    const QString trayFailure =
        startTrayHost(tray,
                      {"--edge", "top", "--align", "left", "--widthtype", "pixel", "--width", "120",
                       "--heighttype", "pixel", "--height", "32", "--SetDockType", "false"},
                      LeftMs);
    if (!trayFailure.isEmpty())
        return GaveUp(qPrintable(trayFailure));

    const QPoint probe = KlavionPlateProbe();
    const QImage background(kKlavionBuilt + QStringLiteral("Skins/main_back.jpg"));
    if (!background.rect().contains(probe)) {
        std::fprintf(stderr,
                     "start_ratio_timing: no klavion background picture or plate point to tell "
                     "it drawn\n");
        return 1;
    }
    const QRgb plate = background.pixel(probe);

    Figure bare, klavion, murionFirst, murionSettled;
    std::vector<int> murionPaints;
    for (int i = 0; i <= starts; ++i) {
        XWindowPaints::Times times;
        double cpu = 0;
        {
            QTemporaryDir home;
            QProcess process;
            process.setProcessEnvironment(
                FreshHome(QProcessEnvironment::systemEnvironment(), home));
            const char* missing = TimeStart(
                process, QStringLiteral(BARE_QT_WINDOW), kBareWindowSize,
                [](XWindowPaints& paints, const QRect& r) {
                    const QPoint at = r.center();
                    return Distance(paints.screenPixel(at.x(), at.y()), kBareWindowColour) < 8;
                },
                0, &times, &cpu);
            End(process);
            if (missing)
                return GaveUp(missing);
            if (i > 0) {
                bare.ms.push_back(times.drawn);
                bare.processorMs.push_back(cpu);
            }
        }
        {
            zarvex::test::TempEnvironment environment;
            const QString folder =
                QString::fromStdString(environment.home()) + QStringLiteral("/Klavion/");
            const QString program = CopyKlavionProgramFolder(kKlavionBuilt, folder);
            if (program.isEmpty()) {
                std::fprintf(stderr, "start_ratio_timing: cannot copy klavion's folder from %s\n",
                             KLAVION_DIR);
                return 1;
            }
            QProcess process;
            process.setProcessEnvironment(KlavionSimEnvironment());
            const char* missing = TimeStart(
                process, program, QSize(kMainSkinWidth, kMainSkinHeight),
                [&](XWindowPaints& paints, const QRect& r) {
                    const QPoint at = r.topLeft() + probe;
                    return Distance(paints.screenPixel(at.x(), at.y()), plate) < 40;
                },
                0, &times, &cpu);
            End(process);
            RemoveLeftoverEvents();
            if (missing)
                return GaveUp(missing);
            if (i > 0) {
                klavion.ms.push_back(times.drawn);
                klavion.processorMs.push_back(cpu);
            }
        }
        {
            QTemporaryDir home;
            QProcess process;
            QProcessEnvironment env = FreshHome(QProcessEnvironment::systemEnvironment(), home);
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(MURION_HID_STAND_IN));
            env.insert(QStringLiteral("MURION_HID_TABLE"),
                       QStringLiteral(MURION_DIR "/Config.ini"));
            env.insert(QStringLiteral("MURION_HID_PLUG"), QStringLiteral("X418"));
            env.insert(QStringLiteral("MURION_HID_POLLING"), QStringLiteral("1"));
            process.setProcessEnvironment(env);
            const char* missing = TimeStart(
                process, QStringLiteral(MURION_DIR "/murion"), kMurionWindow,
                [](XWindowPaints&, const QRect&) { return true; }, kSettledQuietMs, &times, &cpu);
            End(process);
            if (missing)
                return GaveUp(missing);
            if (i > 0) {
                murionFirst.ms.push_back(times.firstPaint);
                murionSettled.processorMs.push_back(cpu);
                murionSettled.ms.push_back(times.settled);
                murionPaints.push_back(times.paints);
            }
        }
    }
    End(tray);

    const double bareMs = Median(bare.ms);
    std::printf(
        "bare Qt window start to shown window: median %.1f ms of %zu starts (%.1f to "
        "%.1f ms)\n",
        bareMs, bare.ms.size(), *std::min_element(bare.ms.begin(), bare.ms.end()),
        *std::max_element(bare.ms.begin(), bare.ms.end()));
    klavion.Print("klavion start to shown and drawn window", bareMs, "under 2.5 x");
    murionFirst.Print("murion start to first paint", bareMs, "under 2.5 x");
    murionSettled.Print("murion start to settled window", bareMs, nullptr);
    const double bareProcessorMs = Median(bare.processorMs);
    std::printf("bare Qt window: median %.1f ms of processor time to its shown window\n",
                bareProcessorMs);
    klavion.PrintProcessor("klavion to its shown and drawn window", bareProcessorMs);
    murionSettled.PrintProcessor("murion to its settled window", bareProcessorMs);
    const int mostPaints = *std::max_element(murionPaints.begin(), murionPaints.end());
    std::printf(
        "murion paints of its window from the map to settled: at most %d in a start "
        "(goal: settled in the first paint: %s)\n",
        mostPaints, mostPaints == 1 ? "goal met" : "goal NOT met");
    return 0;
}
