// The file lock: one holder at a time among objects, threads and processes; a killed holder's
// lock is free at once; a lock file removed under a waiter is not taken for the lock.
#include "mouse/platform/file_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

QString dataFile(const char* name) {
    return QDir::homePath() + QLatin1Char('/') + QLatin1String(name);
}

// Takes `lock` on a thread of its own; the future is ready once it is held.
std::future<bool> takeAside(FileLock& lock) {
    return std::async(std::launch::async, [&lock] { return lock.lock(); });
}

// A child process that takes `lock` (built before the fork: lock() makes system calls only)
// and waits to be killed. Returns its id once it holds the lock, -1 when it could not take it.
pid_t holdInChild(FileLock& lock) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        const char ok = lock.lock() ? '1' : '0';
        if (::write(ready[1], &ok, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    const bool held = child > 0 && ::read(ready[0], &ok, 1) == 1 && ok == '1';
    ::close(ready[0]);
    if (!held && child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return held ? child : -1;
}

TEST(FileLock, TheLockFileIsInTheRuntimeFolderAndNamedAfterThePath) {
    const FileLock a(dataFile("a.ini"));
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    EXPECT_TRUE(a.lockFilePath().startsWith(runtime + QStringLiteral("/murion-file-locks/")));
    EXPECT_EQ(FileLock(dataFile("a.ini")).lockFilePath(), a.lockFilePath());
    EXPECT_EQ(FileLock(QDir::homePath() + QStringLiteral("/./x/../a.ini")).lockFilePath(),
              a.lockFilePath());
    EXPECT_NE(FileLock(dataFile("b.ini")).lockFilePath(), a.lockFilePath());
    // A linked folder names the same lock as its target.
    ASSERT_TRUE(QDir().mkpath(dataFile("real")));
    ASSERT_TRUE(QFile::link(dataFile("real"), dataFile("linked")));
    EXPECT_EQ(FileLock(dataFile("linked") + QStringLiteral("/c.ini")).lockFilePath(),
              FileLock(dataFile("real") + QStringLiteral("/c.ini")).lockFilePath());
}

TEST(FileLock, ASecondObjectWaitsForTheFirstInOneProcess) {
    FileLock first(dataFile("a.ini"));
    ASSERT_TRUE(first.lock());
    EXPECT_TRUE(first.lock());  // held already
    FileLock second(dataFile("a.ini"));
    FileLock other(dataFile("b.ini"));
    EXPECT_TRUE(other.lock());  // another file's lock is free
    std::future<bool> taken = takeAside(second);
    EXPECT_EQ(taken.wait_for(200ms), std::future_status::timeout);
    first.unlock();
    ASSERT_EQ(taken.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(taken.get());
    EXPECT_TRUE(second.isLocked());
}

TEST(FileLock, AKilledHoldersLockIsFreeAtOnce) {
    FileLock inChild(dataFile("a.ini"));
    const pid_t child = holdInChild(inChild);
    ASSERT_GT(child, 0);
    FileLock mine(dataFile("a.ini"));
    std::future<bool> taken = takeAside(mine);
    EXPECT_EQ(taken.wait_for(200ms), std::future_status::timeout) << "the child holds it";
    const auto killed = std::chrono::steady_clock::now();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_EQ(taken.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(taken.get());
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - killed);
    RecordProperty("ms_after_kill", int(waited.count()));
    EXPECT_TRUE(QFile::exists(mine.lockFilePath())) << "the lock file stays";
}

// Two processes of two threads each take turns on one lock; every holder writes its entry in
// two parts with a pause between: any overlap splits an entry in the shared log.
TEST(FileLock, HoldersInThreadsAndProcessesNeverOverlap) {
    const QString logPath = dataFile("turns.log");
    const QByteArray log = QFile::encodeName(logPath);
    constexpr int kTurns = 40;
    const auto takeTurns = [&log](char who) {
        FileLock lock(dataFile("shared.ini"));
        const int fd = ::open(log.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        bool ok = fd >= 0;
        for (int i = 0; ok && i < kTurns; ++i) {
            ok = lock.lock();
            const char in[2] = {who, '<'};
            const char out[2] = {who, '>'};
            ok = ok && ::write(fd, in, 2) == 2;
            ::usleep(300);
            ok = ok && ::write(fd, out, 2) == 2;
            lock.unlock();
        }
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    // Each thread builds its own lock; the child's threads are made after the fork, so every
    // holder has a descriptor of its own.
    const auto inThreads = [&](char first) {
        std::future<bool> a = std::async(std::launch::async, takeTurns, first);
        std::future<bool> b = std::async(std::launch::async, takeTurns, char(first + 1));
        const bool okA = a.get();
        return b.get() && okA;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(inThreads('c') ? 0 : 1);
    EXPECT_TRUE(inThreads('a'));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QFile file(logPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray turns = file.readAll();
    ASSERT_EQ(turns.size(), 4 * 4 * kTurns);
    for (int i = 0; i < turns.size(); i += 4) {
        ASSERT_TRUE(turns[i + 1] == '<' && turns[i + 3] == '>' && turns[i] == turns[i + 2])
            << "overlap at " << i << ": " << turns.mid(i, 4).constData();
    }
}

TEST(FileLock, AWaiterDoesNotTakeALockFileRemovedUnderIt) {
    FileLock first(dataFile("a.ini"));
    ASSERT_TRUE(first.lock());
    FileLock waiter(dataFile("a.ini"));
    std::future<bool> taken = takeAside(waiter);
    std::this_thread::sleep_for(100ms);  // the waiter waits on the file now at the path
    ASSERT_TRUE(QFile::remove(first.lockFilePath()));
    FileLock third(dataFile("a.ini"));
    ASSERT_TRUE(third.lock());  // a new lock file at the path
    first.unlock();
    EXPECT_EQ(taken.wait_for(300ms), std::future_status::timeout) << "two holders at once";
    third.unlock();
    ASSERT_EQ(taken.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(taken.get());
}

TEST(FileLock, SomethingOtherThanAFileAtTheLockPathIsRefusedAtOnce) {
    const QString path = dataFile("odd.ini");
    FileLock lock(path);
    const QByteArray lockFile = QFile::encodeName(lock.lockFilePath());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(lock.lockFilePath()).path()));
    struct Case {
        const char* what;
        int (*plant)(const char*);
        int error;
    };
    const Case cases[] = {
        {"FIFO", [](const char* p) { return ::mkfifo(p, 0600); }, EINVAL},
        {"folder", [](const char* p) { return ::mkdir(p, 0700); }, EISDIR},
        {"link", [](const char* p) { return ::symlink("/dev/null", p); }, ELOOP},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.plant(lockFile.constData()), 0) << c.what;
        EXPECT_FALSE(lock.lock()) << c.what;
        EXPECT_EQ(lock.error(), c.error) << c.what;
        EXPECT_FALSE(lock.isLocked());
        ASSERT_EQ(::remove(lockFile.constData()), 0) << c.what;
    }
    EXPECT_TRUE(lock.lock());
}

}  // namespace
