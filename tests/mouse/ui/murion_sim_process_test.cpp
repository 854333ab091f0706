// murion-sim as a process: one instance at a time, and a killed one does not block the next.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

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
        if (clock.elapsed() > 20000 || process->state() != QProcess::Running)
            return nullptr;
        QThread::msleep(20);
    }
    return process;
}

int runToEnd(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(kProgram, arguments);
    if (!process.waitForFinished(20000)) {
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
    ASSERT_TRUE(first->waitForFinished(10000));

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

}  // namespace
