// How much of a core klavion takes while it runs hidden in the tray with a keyboard attached:
// klavion-sim started with "/Start" on the X server of DISPLAY, left to settle, then its
// processor time (every thread, user and system) over a minute, or over the seconds given as
// the first argument. Goal: under 0.2 % of a core. A timing program, run with the benchmarks;
// it reports the figure and fails only when it cannot measure.
#include "tests/keyboard/app/app_test_util.h"
#include "tests/support/temp_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

const QString kBuilt = QStringLiteral(KLAVION_DIR "/");

// User plus system clock ticks of every thread of pid so far; -1 when it cannot be read.
long long ProcessorTicks(qint64 pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name in parentheses; utime and stime are fields 14 and 15.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = -1, stime = -1;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14)
            utime = std::atoll(field.c_str());
        if (n == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// The program folder's pictures and texts, and a copy of klavion-sim; the copy's path, empty
// when it could not be made.
QString CopyProgramFolder(const QString& to) {
    QDir().mkpath(to + QStringLiteral("Skins"));
    QDir().mkpath(to + QStringLiteral("Icons"));
    for (const char* sub : {"Skins", "Icons"}) {
        const QString from = kBuilt + QLatin1String(sub) + QLatin1Char('/');
        for (const QString& name : QDir(from).entryList(QDir::Files))
            QFile::copy(from + name, to + QLatin1String(sub) + QLatin1Char('/') + name);
    }
    QFile::copy(kBuilt + QStringLiteral("Lang0416.ini"), to + QStringLiteral("Lang0416.ini"));
    // Under a name of this run's own, with events of its own: no other instance is found.
    return CopyKlavionSim(kBuilt + QStringLiteral("klavion-sim"), to);
}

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
    const QString program = CopyProgramFolder(folder);
    if (program.isEmpty()) {
        std::fprintf(stderr, "idle timing: cannot copy the program folder from %s\n", KLAVION_DIR);
        return 1;
    }
    QProcess process;
    QProcessEnvironment env = KlavionSimEnvironment();
    env.insert(QStringLiteral("KLAVION_SIM_KEYBOARD"), QStringLiteral("5004"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {QStringLiteral("/Start")});
    if (!process.waitForStarted(10000)) {
        std::fprintf(stderr, "idle timing: klavion-sim did not start\n");
        return 1;
    }
    // The start, the attach and the first loads of the keyboard are not idle time.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const long long before = ProcessorTicks(process.processId());
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long long after = ProcessorTicks(process.processId());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    const bool running = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished(5000);
    RemoveLeftoverEvents();
    if (!running || before < 0 || after < 0) {
        std::fprintf(stderr, "idle timing: klavion-sim ended or its times could not be read\n");
        return 1;
    }
    const double used = static_cast<double>(after - before) / sysconf(_SC_CLK_TCK);
    std::printf(
        "klavion hidden idle: %.3f %% of a core over %.0f s (%.2f s of processor time; "
        "goal: under 0.2 %%)\n",
        100.0 * used / wall, wall, used);
    return 0;
}
