// How much of a core klavion takes while it runs hidden in the tray with a keyboard attached:
// klavion-sim started with "/Start" on the X server of DISPLAY, left to settle, then its
// processor time (every thread, user and system) over a minute, or over the seconds given as
// the first argument. Goal: under 0.2 % of a core. A timing program, run with the benchmarks;
// it reports the figure and whether the goal is met, and fails only when it cannot measure. Its
// start is waited for until it happens or the CTest TIMEOUT is near.
// Usage: kb_idle_cpu_timing [<seconds, 60>]. The CTest entry runs the short form
// "kb_idle_cpu_timing 10"; the default is the full measurement.
#include "tests/support/keyboard/klavion_sim_start.h"
#include "tests/support/process_times.h"
#include "tests/support/temp_environment.h"
#include "tests/support/test_deadline.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

const QString kBuilt = QStringLiteral(KLAVION_DIR "/");
// The TIMEOUT of its CTest entry (tests/keyboard/app/CMakeLists.txt).
constexpr std::chrono::seconds kTimeout{300};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    if (seconds <= 0) {
        std::fprintf(stderr, "idle timing: the first argument is a number of seconds\n");
        return 2;
    }
    zarvex::test::TempEnvironment environment;
    const QString folder = QString::fromStdString(environment.home()) + QStringLiteral("/Klavion/");
    const QString program = CopyKlavionProgramFolder(kBuilt, folder);
    if (program.isEmpty()) {
        std::fprintf(stderr, "idle timing: cannot copy the program folder from %s\n", KLAVION_DIR);
        return 1;
    }
    QProcess process;
    process.setProcessEnvironment(KlavionSimEnvironment());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {QStringLiteral("/Start")});
    if (!process.waitForStarted(zarvex::test::MsBeforeTimeout(kTimeout))) {
        std::fprintf(stderr, "idle timing: gave up waiting for klavion-sim to start\n");
        return 1;
    }
    // The start, the attach and the first loads of the keyboard are not idle time.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double share = zarvex::test::CoreShare(process.processId(), seconds);
    const bool running = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished(5000);
    RemoveLeftoverEvents();
    if (!running || share < 0) {
        std::fprintf(stderr, "idle timing: klavion-sim ended or its times could not be read\n");
        return 1;
    }
    constexpr double kGoal = 0.2;
    std::printf("klavion hidden idle: %.3f %% of a core over %d s (goal: under %.1f %%: %s)\n",
                share, seconds, kGoal, zarvex::test::GoalVerdict(share, kGoal));
    return 0;
}
