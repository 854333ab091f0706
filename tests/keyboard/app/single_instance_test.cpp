// The start's command line and single-instance checks against a running-instance double.
// Starts that hand over or kill end the process, so they run as death tests.
#include "keyboard/app/single_instance.h"

#include "keyboard/app/kelvrin_app.h"
#include "keyboard/platform/system/named_mutex.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"
#include "tests/keyboard/app/start_fixture.h"
#include "tests/support/pump_until.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class StartChecks : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        ASSERT_TRUE(SetProcessWindowFolder(InstanceWindowFolder(), {WM_MAIN_OPEN, WM_MAIN_KILL}));
        instanceDouble = CopyInstanceDouble(QStringLiteral(KB_INSTANCE_DOUBLE));
        ASSERT_FALSE(instanceDouble.isEmpty());
        g_exeName = DoubleExeName().toStdU16String();
        g_companionPath = FromQ(companion.path);
        AppGlobals::bNoAutoOpen.store(FALSE);
    }
    void TearDown() override {
        CloseInstanceMutex();
        if (running) {
            running->kill();
            running->waitForFinished(5000);
        }
    }
    static std::u16string FromQ(const QString& s) { return s.toStdU16String(); }

    QString instanceDouble;  // this test's copy of the double
    RecordingCompanion companion;
    QString log = QDir::homePath() + QStringLiteral("/instance.log");
    std::unique_ptr<QProcess> running;
};

std::vector<std::u16string> Line(std::initializer_list<const char16_t*> arguments) {
    std::vector<std::u16string> line{u"klavion"};
    for (const char16_t* a : arguments)
        line.emplace_back(a);
    return line;
}

}  // namespace

TEST_F(StartChecks, WithoutARunningInstanceEveryLineStartsAndStartInTheTrayOnlyOnSlashStart) {
    struct Case {
        std::vector<std::u16string> line;
        BOOL noAutoOpen;
    };
    const Case cases[] = {
        {Line({}), FALSE},
        {Line({u"/START"}), TRUE},
        {Line({u"/start"}), TRUE},
        {Line({u"/kill"}), FALSE},
        {Line({u"/Kill", u"/Start"}), TRUE},  // no instance to end: a normal start
        {Line({u"/Start", u"/KILL"}), TRUE},
        {Line({u"Start", u"-Start", u"/Startx", u"/ Start"}), FALSE},
    };
    int starts = 0;
    for (const Case& c : cases) {
        RunStartChecks(c.line);
        EXPECT_EQ(AppGlobals::bNoAutoOpen.load(), c.noAutoOpen) << Utf16ToUtf8(c.line.back());
        EXPECT_NE(AppGlobals::hMutex.load(), nullptr) << "this start holds the lock";
        NamedMutex other;
        EXPECT_EQ(other.TryCreate(kInstanceMutexName), NamedMutexResult::Exists);
        EXPECT_TRUE(companion.WaitForStarts(++starts)) << "the companion starts at every start";
        CloseInstanceMutex();
        EXPECT_EQ(other.TryCreate(kInstanceMutexName), NamedMutexResult::Created);
    }
}

TEST_F(StartChecks, KillInAnyCaseEndsTheRunningInstanceAndThenThisStart) {
    running = StartInstanceDouble(instanceDouble, QStringLiteral("4D41494E"), log, false);
    ASSERT_TRUE(running);
    EXPECT_EXIT(RunStartChecks(Line({u"/Start", u"/kIlL"})), ::testing::ExitedWithCode(0), "");
    // The kill was handled before this start ended: the double answered after logging it.
    EXPECT_EQ(ReadAll(log), QStringLiteral("4d4b 4c4c494b\n"));
    EXPECT_TRUE(running->waitForFinished(kLongWaitMs));
    EXPECT_EQ(companion.Starts(), 0) << "a start that kills starts no companion";
}

TEST_F(StartChecks, ASecondStartOpensTheRunningInstanceAndEnds) {
    running = StartInstanceDouble(instanceDouble, QStringLiteral("4D41494E"), log, true);
    ASSERT_TRUE(running);
    EXPECT_EXIT(RunStartChecks(Line({})), ::testing::ExitedWithCode(0), "");
    // The hand-over does not wait for the running instance's handler.
    EXPECT_TRUE(WaitUntil([&] { return ReadAll(log) == QStringLiteral("5350 4f50454e\n"); }))
        << ReadAll(log).toStdString();
    EXPECT_EQ(running->state(), QProcess::Running);
    EXPECT_EQ(companion.Starts(), 0);
}

TEST_F(StartChecks, AnInstanceWithoutItsTagYetIsNotSignalledAndThisStartEndsAnyway) {
    running = StartInstanceDouble(instanceDouble, QStringLiteral("0"), log, true);
    ASSERT_TRUE(running);
    EXPECT_EXIT(RunStartChecks(Line({})), ::testing::ExitedWithCode(0), "");
    running = StartInstanceDouble(instanceDouble, QStringLiteral("12345678"), log, false);
    ASSERT_TRUE(running);
    EXPECT_EXIT(RunStartChecks(Line({u"/Kill"})), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadAll(log), QString());
}

TEST_F(StartChecks, ALockHeldByAProgramOfAnotherNameLetsThisStartRunAsASecondCopy) {
    running = StartInstanceDouble(instanceDouble, QStringLiteral("4D41494E"), log, true);
    ASSERT_TRUE(running);
    g_exeName = u"klavion-other-name";
    RunStartChecks(Line({u"/Kill"}));
    EXPECT_EQ(AppGlobals::hMutex.load(), nullptr);
    EXPECT_TRUE(companion.WaitForStarts(1));
    EXPECT_EQ(ReadAll(log), QString());
}

// Of two running instances of this program's name, the one holding this session's lock is
// handed over to (the other may be of another session, out of this one's reach), even when
// the other is found first by name; "/Kill" ends the holder too.
TEST_F(StartChecks, TheInstanceHandedOverToIsTheOneHoldingTheLock) {
    const QString otherLog = QDir::homePath() + QStringLiteral("/other.log");
    running = StartInstanceDouble(instanceDouble, QStringLiteral("4D41494E"), otherLog, false);
    ASSERT_TRUE(running);
    std::unique_ptr<QProcess> holder =
        StartInstanceDouble(instanceDouble, QStringLiteral("4D41494E"), log, true);
    ASSERT_TRUE(holder);
    ASSERT_LT(running->processId(), holder->processId()) << "the name search finds the other";

    EXPECT_EXIT(RunStartChecks(Line({})), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(WaitUntil([&] { return ReadAll(log) == QStringLiteral("5350 4f50454e\n"); }))
        << ReadAll(log).toStdString();
    EXPECT_EQ(ReadAll(otherLog), QString());

    EXPECT_EXIT(RunStartChecks(Line({u"/Kill"})), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadAll(log), QStringLiteral("5350 4f50454e\n4d4b 4c4c494b\n"));
    EXPECT_TRUE(holder->waitForFinished(kLongWaitMs));
    EXPECT_EQ(ReadAll(otherLog), QString());
    EXPECT_EQ(running->state(), QProcess::Running);
}
