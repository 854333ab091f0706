// murion-sim as a process: one instance at a time, a killed one does not block the next, mice
// plugged and unplugged through its standard input while it runs, and its end on SIGTERM/SIGINT.
#include "tests/support/pump_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

namespace {

const QString kProgram = QStringLiteral(MURION_DIR "/murion-sim");

// The program's settings root is "ZARVEX Gaming Mouse" in the test's own XDG data folder.
QString defaultProfile() {
    return qEnvironmentVariable("XDG_DATA_HOME") +
           QStringLiteral("/ZARVEX Gaming Mouse/X418/Profile/DefaultProfile.prof");
}

// Starts murion-sim with an X418 plugged and waits until its start-up has written the product's
// default profile file (after the lock, near the end of the window's construction).
std::unique_ptr<QProcess> startRunning() {
    QFile::remove(defaultProfile());
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(kProgram, {QStringLiteral("--plug"), QStringLiteral("X418")});
    if (!process->waitForStarted(10000))
        return nullptr;
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(defaultProfile())) {
        if (clock.elapsed() > kLongWaitMs || process->state() != QProcess::Running)
            return nullptr;
        QThread::msleep(20);
    }
    return process;
}

int runToEnd(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(kProgram, arguments);
    if (!process.waitForFinished(kLongWaitMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

TEST(MurionSimProcess, SecondStartEndsWithOneAndAStartAfterAKilledInstanceRuns) {
    std::unique_ptr<QProcess> first = startRunning();
    ASSERT_TRUE(first);
    EXPECT_EQ(runToEnd({QStringLiteral("--plug"), QStringLiteral("X418")}), 1);
    EXPECT_EQ(first->state(), QProcess::Running);

    first->kill();  // SIGKILL: no clean-up of any kind
    ASSERT_TRUE(first->waitForFinished(kLongWaitMs));

    std::unique_ptr<QProcess> next = startRunning();
    ASSERT_TRUE(next) << "a start after the killed instance did not get going";
    EXPECT_EQ(runToEnd({}), 1);
    next->kill();
    next->waitForFinished(10000);
}

TEST(MurionSimProcess, UnknownProductIsRefused) {
    EXPECT_EQ(runToEnd({QStringLiteral("--plug"), QStringLiteral("NO SUCH MOUSE")}), 2);
    EXPECT_EQ(runToEnd({QStringLiteral("--plug")}), 2);
}

// Sends one command line and gives the answer line ("" when none came).
QString command(QProcess& process, const QString& line) {
    process.write((line + QLatin1Char('\n')).toUtf8());
    QElapsedTimer clock;
    clock.start();
    while (!process.canReadLine() && clock.elapsed() < kLongWaitMs)
        process.waitForReadyRead(100);
    return QString::fromUtf8(process.readLine()).trimmed();
}

// Repeats "status" until it answers `wanted`; the last answer.
QString statusBecomes(QProcess& process, const QString& wanted) {
    QElapsedTimer clock;
    clock.start();
    QString answer;
    while (clock.elapsed() < kLongWaitMs) {
        answer = command(process, QStringLiteral("status"));
        if (answer == wanted)
            break;
        QThread::msleep(50);
    }
    return answer;
}

TEST(MurionSimProcess, PlugsAndUnplugsMiceFromItsStandardInputWhileItRuns) {
    QFile::remove(defaultProfile());
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(kProgram, QStringList());
    ASSERT_TRUE(process.waitForStarted(10000));

    EXPECT_EQ(command(process, QStringLiteral("status")), "open-handles 0 violations 0");
    EXPECT_EQ(command(process, QStringLiteral("plug X418")), "plugged X418");
    // The program sees the mouse arrive, opens its collections and writes its default profile.
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(defaultProfile()) && clock.elapsed() < kLongWaitMs)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(defaultProfile())) << "the plugged mouse was not opened";
    EXPECT_EQ(statusBecomes(process, QStringLiteral("open-handles 3 violations 0")),
              "open-handles 3 violations 0");

    EXPECT_EQ(command(process, QStringLiteral("unplug X418")), "unplugged X418");
    // It sees the mouse go and closes what it had open, with no reader left on a handle.
    EXPECT_EQ(statusBecomes(process, QStringLiteral("open-handles 0 violations 0")),
              "open-handles 0 violations 0");

    EXPECT_EQ(command(process, QStringLiteral("unplug X418")), "error: no \"X418\" is plugged");
    EXPECT_EQ(command(process, QStringLiteral("plug NO SUCH MOUSE")),
              "error: the device table has no product \"NO SUCH MOUSE\"");
    EXPECT_EQ(command(process, QStringLiteral("plug")), "error: unknown command \"plug\"");
    EXPECT_EQ(command(process, QStringLiteral("dance")), "error: unknown command \"dance\"");

    // The end of its input ends nothing.
    process.closeWriteChannel();
    EXPECT_FALSE(process.waitForFinished(500));
    EXPECT_EQ(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished(10000);
}

// The session's end and Ctrl+C take the way out of "&Quit": the event loop returns and the
// program ends normally with 0 rather than by the signal.
TEST(MurionSimProcess, TerminateAndInterruptEndItThroughItsEventLoop) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::unique_ptr<QProcess> process = startRunning();
        ASSERT_TRUE(process);
        ASSERT_EQ(::kill(static_cast<pid_t>(process->processId()), signal), 0);
        ASSERT_TRUE(process->waitForFinished(kLongWaitMs));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
    }
}

}  // namespace
