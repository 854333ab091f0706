// klavion-sim as a process on a real X server, from a program folder with blanks and
// non-ASCII characters: one instance, a hand-over, a kill that waits for the exit path, a
// start after a killed instance, and when the window opens by itself. The copy of klavion-sim
// and its named events have names of this test's own, so no other run's instance is found.
#include "tests/keyboard/app/start_fixture.h"
#include "tests/support/keyboard/klavion_sim_start.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QThread>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <utility>
#include <vector>

namespace {

const QString kKlavionSim = QStringLiteral(KLAVION_DIR "/klavion-sim");
// The main window's size: its skin's face.
constexpr QSize kFaceSize(300, 150);

bool EventsExist() {
    return QFile::exists(SemaphorePath(1)) && QFile::exists(SemaphorePath(212));
}

// Whether the process has ended or ends within ms: one that ended already counts too, which
// QProcess::waitForFinished does not count.
bool Ended(QProcess* p, int ms) {
    return p->state() == QProcess::NotRunning || p->waitForFinished(ms);
}

bool EventsGone() {
    return !QFile::exists(SemaphorePath(1)) && !QFile::exists(SemaphorePath(212));
}

class KlavionSimProcess : public ::testing::Test {
protected:
    void SetUp() override {
        RemoveLeftoverEvents();
        folder = QDir::homePath() + QStringLiteral("/Programme é ü/Klavion Test/");
        QDir().mkpath(folder + QStringLiteral("Skins"));
        program = CopyKlavionSim(kKlavionSim, folder);
        ASSERT_FALSE(program.isEmpty());
        QImage face(kFaceSize, QImage::Format_RGB32);
        face.fill(QColor(20, 20, 20));
        face.save(folder + QStringLiteral("Skins/main.bmp"), "BMP");
        face.fill(Qt::black);
        face.save(folder + QStringLiteral("Skins/mask.bmp"), "BMP");
        QFile ini(folder + QStringLiteral("Skins/Main.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("[SCREEN]\nMain=main.bmp\nMask=mask.bmp\n");
        ini.close();
        // The recording companion, in the program folder.
        QFile companion(folder + QStringLiteral("Sentrel.exe"));
        companion.open(QIODevice::WriteOnly);
        companion.write(
            QStringLiteral("#!/bin/sh\necho \"started $*\" >> '%1'\n").arg(companionLog).toUtf8());
        companion.close();
        companion.setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        ASSERT_TRUE(topLevels.connected());
        topLevels.newlyMapped();
    }
    void TearDown() override {
        for (auto& p : started) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        RemoveLeftoverEvents();
    }

    // Starts klavion-sim; simulated keyboard 5004 at start unless sim says otherwise
    // (KLAVION_SIM_* names and values).
    QProcess* Start(const QStringList& arguments = {},
                    const std::vector<std::pair<QString, QString>>& sim = {}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = KlavionSimEnvironment();
        for (const auto& [name, value] : sim)
            env.insert(name, value);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(program, arguments);
        started.push_back(std::move(p));
        return started.back().get();
    }

    // Whether the process has published its main window (its socket exists).
    bool Published(QProcess* p) const {
        const QDir windows(qEnvironmentVariable("XDG_RUNTIME_DIR") +
                           QStringLiteral("/klavion-windows"));
        return !windows
                    .entryList({QString::number(p->processId()) + QStringLiteral(".*")},
                               QDir::System)
                    .isEmpty();
    }

    // Starts an instance and waits until it runs with its window published and its events made.
    QProcess* StartRunning(const QStringList& arguments = {},
                           const std::vector<std::pair<QString, QString>>& sim = {}) {
        QProcess* p = Start(arguments, sim);
        if (!p->waitForStarted(10000) || !WaitUntil([&] {
                return (Published(p) && EventsExist()) || p->state() == QProcess::NotRunning;
            }) ||
            p->state() != QProcess::Running)
            return nullptr;
        return p;
    }

    int RunToEnd(const QStringList& arguments) {
        QProcess* p = Start(arguments);
        if (!p->waitForFinished(kLongWaitMs))
            return -1;
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -2;
    }

    // A plain second start hands over to the running instance, which opens its window; until
    // the running instance has its keyboard attached it shows the no-keyboard box instead, which
    // is answered, and the start is tried again. True once a start has opened the window and
    // ended with 0.
    bool SecondStartOpensTheWindow() {
        for (int attempt = 0; attempt < 30; ++attempt) {
            QProcess* second = Start();
            std::vector<XWindowId> mapped;
            const auto windowShown = [&] {
                return std::any_of(mapped.begin(), mapped.end(), [&](XWindowId w) {
                    return topLevels.geometry(w).size() == kFaceSize;
                });
            };
            WaitUntil(
                [&] {
                    const std::vector<XWindowId> now = topLevels.newlyMapped();
                    mapped.insert(mapped.end(), now.begin(), now.end());
                    return !mapped.empty() || second->state() == QProcess::NotRunning;
                },
                kLongWaitMs);
            if (windowShown())
                return Ended(second, kLongWaitMs) && second->exitStatus() == QProcess::NormalExit &&
                       second->exitCode() == 0;
            for (XWindowId w : mapped)
                topLevels.requestClose(w);
            if (!Ended(second, kLongWaitMs))
                return false;
            QThread::msleep(200);
        }
        return false;
    }

    int CompanionStarts() const { return ReadAll(companionLog).count(QStringLiteral("started")); }

    QString folder;
    QString program;
    QString companionLog = QDir::homePath() + QStringLiteral("/companion.log");
    std::vector<std::unique_ptr<QProcess>> started;
    XMappedWindows topLevels;  // top-level windows mapped, even one mapped and unmapped at once
};

}  // namespace

TEST_F(KlavionSimProcess, OneInstanceHandsOverIsKilledAfterItsExitPathAndSurvivesASigkill) {
    // First start into the tray: no window is mapped at any moment, the registry key and the
    // events exist, the companion was started once.
    QProcess* first = Start({QStringLiteral("/Start")});
    ASSERT_TRUE(first->waitForStarted(10000));
    ASSERT_TRUE(WaitUntil([&] { return Published(first) && EventsExist(); }));
    QThread::msleep(300);
    EXPECT_EQ(topLevels.newlyMappedCount(), 0) << "a window was mapped at start";
    EXPECT_TRUE(
        ReadAll(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/klavion/registry.ini"))
            .contains(QStringLiteral("[Software\\Q417RGB-2_Q417RGB-1_PX-6630]")));
    ASSERT_TRUE(WaitUntil([&] { return CompanionStarts() == 1; }));
    EXPECT_EQ(ReadAll(companionLog), QStringLiteral("started \n"));
    EXPECT_EQ(topLevels.newlyMappedCount(), 0) << "a window was mapped after the attach";

    // A second start hands over and ends; the first runs on.
    EXPECT_TRUE(SecondStartOpensTheWindow());
    EXPECT_EQ(first->state(), QProcess::Running);

    // "/Kill": the first has run its exit path (its events are gone) when the killer ends.
    QProcess* killer = Start({QStringLiteral("/Kill")});
    ASSERT_TRUE(killer->waitForFinished(kLongWaitMs));
    EXPECT_EQ(killer->exitCode(), 0);
    EXPECT_TRUE(EventsGone()) << "the killer ended before the exit path closed the events";
    ASSERT_TRUE(first->waitForFinished(kLongWaitMs));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(CompanionStarts(), 1) << "neither the hand-over nor the kill starts the companion";

    // An instance killed outright leaves its lock, socket and events behind; the next start
    // takes the first two and removes the events, so that its own go with it.
    QProcess* doomed = StartRunning();
    ASSERT_NE(doomed, nullptr);
    const qint64 doomedId = doomed->processId();
    doomed->kill();
    ASSERT_TRUE(doomed->waitForFinished(kLongWaitMs));
    ASSERT_TRUE(EventsExist());
    QProcess* next = StartRunning();
    ASSERT_NE(next, nullptr) << "a start after a killed instance did not get going";
    EXPECT_FALSE(QDir(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/klavion-windows"))
                     .entryList({QString::number(doomedId) + QStringLiteral(".*")}, QDir::System)
                     .size());
    EXPECT_EQ(RunToEnd({QStringLiteral("/kill")}), 0);
    ASSERT_TRUE(next->waitForFinished(kLongWaitMs));
    EXPECT_EQ(next->exitCode(), 0);
    EXPECT_TRUE(EventsGone()) << "the killed instance's events were not removed at the start";
}

// The session's end (SIGTERM), Ctrl+C (SIGINT) and a closed terminal (SIGHUP) take the tray's
// way out: exit status 0 after the device threads are joined, and no event left.
TEST_F(KlavionSimProcess, EndSignalsRunTheExitPath) {
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"},
                                       std::pair{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(name);
        QProcess* p = StartRunning({QStringLiteral("/Start")});
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), signal), 0);
        ASSERT_TRUE(p->waitForFinished(kLongWaitMs));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
        EXPECT_TRUE(EventsGone());
        EXPECT_FALSE(Published(p)) << "the window's socket was left";
    }
}

TEST_F(KlavionSimProcess, OfTwoSimultaneousStartsExactlyOneRuns) {
    QProcess* a = Start();
    QProcess* b = Start();
    ASSERT_TRUE(a->waitForStarted(10000) && b->waitForStarted(10000));
    // The loser ends by itself, whether or not the winner's window was published yet. A winner
    // that has not attached its keyboard yet answers the hand-over with the no-keyboard box,
    // for which the loser waits: the box is answered as a user would.
    ASSERT_TRUE(WaitUntil([&] {
        for (XWindowId w : topLevels.newlyMapped()) {
            if (topLevels.geometry(w).size() != kFaceSize)
                topLevels.requestClose(w);
        }
        return a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning;
    }));
    QProcess* loser = a->state() == QProcess::NotRunning ? a : b;
    QProcess* winner = loser == a ? b : a;
    EXPECT_EQ(loser->exitCode(), 0);
    ASSERT_TRUE(WaitUntil([&] { return Published(winner) && EventsExist(); }));
    QThread::msleep(300);
    EXPECT_EQ(winner->state(), QProcess::Running);
    EXPECT_EQ(RunToEnd({QStringLiteral("/KILL")}), 0);
    ASSERT_TRUE(winner->waitForFinished(kLongWaitMs));
    EXPECT_EQ(winner->exitCode(), 0);
}

TEST_F(KlavionSimProcess, TheWindowOpensByItselfOnlyOnAnAttachAtAStartWithoutStart) {
    // Keyboard at start, no "/Start": the first attach opens the window.
    QProcess* opened = StartRunning();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return topLevels.newlyMappedCount() > 0; }, kLongWaitMs));
    EXPECT_EQ(RunToEnd({QStringLiteral("/Kill")}), 0);
    ASSERT_TRUE(opened->waitForFinished(kLongWaitMs));
    topLevels.newlyMappedCount();

    // "/Start", or the keyboard plugged in once the first search has passed without it: the
    // window stays hidden.
    struct Case {
        const char* name;
        QStringList arguments;
        std::vector<std::pair<QString, QString>> sim;
    };
    const Case cases[] = {
        {"/Start", {QStringLiteral("/Start")}, {}},
        {"plugged later", {}, {{QStringLiteral("KLAVION_SIM_PLUG_LATE"), QStringLiteral("1")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess* hidden = StartRunning(c.arguments, c.sim);
        ASSERT_NE(hidden, nullptr);
        // Long enough for the later keyboard to be found on an idle machine (the search runs
        // every second); a slower attach cannot open the window either.
        QThread::msleep(2500);
        EXPECT_EQ(topLevels.newlyMappedCount(), 0);
        EXPECT_EQ(RunToEnd({QStringLiteral("/Kill")}), 0);
        ASSERT_TRUE(hidden->waitForFinished(kLongWaitMs));
        topLevels.newlyMappedCount();
    }
}

TEST_F(KlavionSimProcess, ASecondPlainStartBringsUpTheWindowOrWithoutAKeyboardTheBox) {
    // With a keyboard: the first instance's window is mapped; the second start exits 0.
    QProcess* first = StartRunning({QStringLiteral("/Start")});
    ASSERT_NE(first, nullptr);
    QThread::msleep(500);
    ASSERT_EQ(topLevels.newlyMappedCount(), 0);
    EXPECT_TRUE(SecondStartOpensTheWindow());
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(RunToEnd({QStringLiteral("/Kill")}), 0);
    ASSERT_TRUE(first->waitForFinished(kLongWaitMs));
    topLevels.newlyMappedCount();

    // Without a keyboard: the no-keyboard box; the second start hands over and exits 0 without
    // waiting for it, and "/Kill" ends the instance with the box still open.
    const std::vector<std::pair<QString, QString>> none{
        {QStringLiteral("KLAVION_SIM_KEYBOARD"), QStringLiteral("none")}};
    QProcess* alone = StartRunning({}, none);
    ASSERT_NE(alone, nullptr);
    QThread::msleep(500);
    ASSERT_EQ(topLevels.newlyMappedCount(), 0);
    QProcess* second = Start({}, none);
    std::vector<XWindowId> box;
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<XWindowId> now = topLevels.newlyMapped();
        box.insert(box.end(), now.begin(), now.end());
        return !box.empty();
    }));
    QThread::msleep(300);
    const std::vector<XWindowId> more = topLevels.newlyMapped();
    box.insert(box.end(), more.begin(), more.end());
    EXPECT_EQ(box.size(), 1u) << "only the box is mapped, not the window";
    ASSERT_TRUE(Ended(second, kLongWaitMs)) << "the second start waited for the box";
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(alone->state(), QProcess::Running);
    EXPECT_EQ(RunToEnd({QStringLiteral("/Kill")}), 0);
    ASSERT_TRUE(Ended(alone, kLongWaitMs)) << "the open box held the instance";
    EXPECT_EQ(alone->exitCode(), 0);
    EXPECT_TRUE(EventsGone());
    EXPECT_FALSE(Published(alone));
}

// The firmware prompt of firmware 1.00 is open: SIGTERM (the session's end) and "/Kill" end the
// instance through its exit path all the same.
TEST_F(KlavionSimProcess, TheSessionsEndAndKillEndItWithTheFirmwarePromptOpen) {
    const std::vector<std::pair<QString, QString>> old{
        {QStringLiteral("KLAVION_SIM_FIRMWARE"), QStringLiteral("0100")}};
    for (const bool signal : {true, false}) {
        SCOPED_TRACE(signal ? "SIGTERM" : "/Kill");
        QProcess* p = StartRunning({}, old);
        ASSERT_NE(p, nullptr);
        // The window, then the prompt.
        ASSERT_TRUE(WaitUntil([&] {
            for (XWindowId w : topLevels.newlyMapped())
                if (topLevels.geometry(w).size() != kFaceSize)
                    return true;
            return false;
        }));
        if (signal)
            ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), SIGTERM), 0);
        else
            EXPECT_EQ(RunToEnd({QStringLiteral("/Kill")}), 0);
        ASSERT_TRUE(Ended(p, kLongWaitMs)) << "the open prompt held the instance";
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
        EXPECT_TRUE(EventsGone());
        EXPECT_FALSE(Published(p));
        topLevels.newlyMapped();
    }
}
