#include "mouse/platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kName = QStringLiteral("ZARVEX Gaming Mouse Mutex");

TEST(SingleInstance, LockFileIsInThePerUserRuntimeFolder) {
    LockFileInstanceGuard guard(kName);
    EXPECT_EQ(guard.path(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                                QStringLiteral("/ZARVEX Gaming Mouse Mutex.lock"));
    ASSERT_TRUE(guard.acquire());
    EXPECT_TRUE(QFileInfo::exists(guard.path()));
    EXPECT_TRUE(guard.acquire());  // already held by this process
}

TEST(SingleInstance, WithoutARuntimeFolderTheLockIsInAFolderOfTheUsersOwn) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString folder =
        QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME")) + QStringLiteral("/murion-runtime");
    {
        // Someone else's loose rights on the folder are taken back.
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        LockFileInstanceGuard first(kName);
        EXPECT_EQ(first.path(), folder + QStringLiteral("/ZARVEX Gaming Mouse Mutex.lock"));
        ASSERT_TRUE(first.acquire());
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        LockFileInstanceGuard second(kName);
        EXPECT_FALSE(second.acquire());
    }
    // A link in the folder's place is not taken for it.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString elsewhere = QDir::homePath() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    LockFileInstanceGuard linked(kName);
    EXPECT_TRUE(linked.path().isEmpty());
    EXPECT_FALSE(linked.acquire());
    QFile::remove(folder);
    QDir(elsewhere).removeRecursively();
    qputenv("XDG_RUNTIME_DIR", runtime);
}

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstIsGone) {
    auto first = std::make_unique<LockFileInstanceGuard>(kName);
    ASSERT_TRUE(first->acquire());
    LockFileInstanceGuard second(kName);
    EXPECT_FALSE(second.acquire());
    LockFileInstanceGuard other(QStringLiteral("Another Program"));
    EXPECT_TRUE(other.acquire());
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstance, AKilledHolderLeavesTheLockFree) {
    LockFileInstanceGuard guard(kName);
    const QByteArray path = QFile::encodeName(guard.path());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls in the child: take the lock, say so, wait to be killed.
        const int fd = open(path.constData(), O_RDWR | O_CREAT, 0600);
        const char ok = (fd >= 0 && flock(fd, LOCK_EX) == 0) ? '1' : '0';
        if (write(ready[1], &ok, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    close(ready[0]);
    ASSERT_EQ(ok, '1');
    EXPECT_FALSE(guard.acquire());
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(guard.acquire());
}

TEST(SingleInstance, ALinkAtTheLockPathIsNotFollowed) {
    LockFileInstanceGuard guard(kName);
    const QString target = QDir::tempPath() + QStringLiteral("/zarvex-lock-target");
    QFile::remove(target);
    ASSERT_TRUE(QFile::link(target, guard.path()));
    EXPECT_FALSE(guard.acquire());
    EXPECT_FALSE(QFileInfo::exists(target));
    QFile::remove(guard.path());
}

}  // namespace
