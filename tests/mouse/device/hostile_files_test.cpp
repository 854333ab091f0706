// Settings files that are not files, and what a killed writer leaves: a FIFO or a device node
// at a mouse file (or a link to one) is refused at once by every reader and writer and stays as
// it was; an abandoned lock file holds no save up; a save's temporaries left by a kill are
// removed by the next save of the same file.
#include "mouse/device/config_ini.h"
#include "mouse/device/device_table.h"
#include "mouse/device/file_guard.h"
#include "mouse/device/macro_file.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/settings_paths.h"

#include "tests/mouse/device/settings_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

bool isFifo(const QString& path) {
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool isCharDevice(const QString& path) {
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool isLink(const QString& path) {
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Runs `work` on a thread of its own and tells whether it returned within a limit far above
// what it needs. One that has not is blocked on the FIFO: a writer opened on it lets it go.
bool returnsInTime(const std::function<void()>& work, const QString& fifo) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        work();
        done.set_value();
    });
    const bool inTime = finished.wait_for(10s) == std::future_status::ready;
    while (finished.wait_for(10ms) != std::future_status::ready) {
        const int fd = ::open(native(fifo).constData(), O_RDWR | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    worker.join();
    return inTime;
}

MouseProfile storedProfile() {
    MouseProfile p;
    p.pollrate = 2;
    p.dpi = 3;
    p.ProfileName = QStringLiteral("Mine");
    return p;
}

class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override { folder = makeProductFolder(QStringLiteral("TOLVEX")); }
    QString profilePath(const QString& name) const {
        return folder + QStringLiteral("/Profile/") + name + QStringLiteral(".prof");
    }
    QString folder;
};

TEST_F(HostileFilesTest, AFifoAtEachMouseFileIsRefusedAtOnceAndStays) {
    QDir().mkpath(settingsRootPath() + QStringLiteral("/MacroDB"));
    struct Case {
        const char* what;
        QString path;
        std::function<void()> work;  // reads and writes the file at the path
    };
    const QString profile = profilePath(QStringLiteral("Fifo"));
    const Case cases[] = {
        {"profile file", profile,
         [&] {
             MouseProfile p = storedProfile();
             loadProfile(0, &p, profile);
             EXPECT_EQ(p.dpi, 0) << "every key reads as missing";
             EXPECT_TRUE(loadMouseName(profile).isEmpty());
             saveProfile(storedProfile(), profile);
             saveProfileSettings(storedProfile(), profile);
             saveDpiStageSettings(profile, 2);
             saveMouseName(QStringLiteral("TOLVEX"), profile);
         }},
        {"product Config.ini", folder + QStringLiteral("/Config.ini"),
         [] {
             MouseSettings s;
             loadAllSettings(&s);
             EXPECT_EQ(s.Count, 0);
             saveCurrentProfileId(2);
             seedSavedProfileList(s);
         }},
        {"macro file", macroFilePath(QStringLiteral("combo")),
         [] { EXPECT_TRUE(readMacroFile(QStringLiteral("combo")).empty()); }},
        // Last: the root names the product of the cases above.
        {"root Config.ini", rootConfigPath(),
         [] {
             EXPECT_TRUE(currentProductName().isEmpty());
             EXPECT_EQ(loadLanguageId(), 0);
             EXPECT_EQ(macroListCount(), 0);
             LoadMouseList();
             saveLanguageId(3);
         }},
    };
    for (const Case& c : cases) {
        QFile::remove(c.path);
        ASSERT_EQ(::mkfifo(native(c.path).constData(), 0600), 0) << c.what;
        EXPECT_TRUE(returnsInTime(c.work, c.path)) << c.what << ": blocked on the FIFO";
        EXPECT_TRUE(isFifo(c.path)) << c.what << ": replaced";
        EXPECT_FALSE(QFileInfo::exists(c.path + QStringLiteral(".lock"))) << c.what;
    }
}

TEST_F(HostileFilesTest, ALinkToAFifoOrADeviceNodeIsNeverReplaced) {
    const QString fifo = folder + QStringLiteral("/elsewhere.fifo");
    ASSERT_EQ(::mkfifo(native(fifo).constData(), 0600), 0);
    struct Target {
        QString path;
        bool (*kind)(const QString&);
    };
    std::vector<Target> targets = {{fifo, isFifo}};
    // A null device of the test's own, where the test may make one (as root).
    const QString node = folder + QStringLiteral("/null.node");
    if (::mknod(native(node).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        targets.push_back({node, isCharDevice});
    for (const Target& target : targets) {
        const QString link = profilePath(QStringLiteral("Linked"));
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(target.path, link));
        const auto work = [&] {
            MouseProfile p;
            loadProfile(0, &p, link);
            saveProfile(storedProfile(), link);
            saveProfileSettings(storedProfile(), link);
            saveDpiStageText(link, 1);
        };
        EXPECT_TRUE(returnsInTime(work, target.path)) << target.path.toStdString();
        EXPECT_TRUE(target.kind(target.path)) << target.path.toStdString() << " replaced";
        EXPECT_TRUE(isLink(link));
    }
}

TEST_F(HostileFilesTest, AnAbandonedLockHoldsNoSaveUp) {
    // A writer killed between creating its lock and writing its lines leaves it empty, and one
    // killed while writing them leaves a part.
    for (const QByteArray& left : {QByteArray(), QByteArray("4242\nmur"), QByteArray("\n")}) {
        const QString path = profilePath(QStringLiteral("Locked"));
        const QString root = rootConfigPath();
        for (const QString& file : {path, root}) {
            QFile lock(file + QStringLiteral(".lock"));
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
            lock.write(left);
        }
        // Qt takes such a lock for live for 30 seconds.
        EXPECT_TRUE(returnsInTime([&] { saveProfile(storedProfile(), path); }, path));
        EXPECT_TRUE(returnsInTime([] { saveLanguageId(4); }, root));
        MouseProfile back;
        loadProfile(0, &back, path);
        EXPECT_EQ(back.dpi, 3);
        EXPECT_EQ(loadLanguageId(), 4);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral(".lock")));
    }
}

TEST_F(HostileFilesTest, ALiveHoldersLockStays) {
    const QString path = profilePath(QStringLiteral("Held"));
    {
        QLockFile held(path + QStringLiteral(".lock"));
        ASSERT_TRUE(held.tryLock(0));
        file_guard::clearAbandonedLock(path);
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".lock")));
    }
    // A holder that has created its lock and locked it, but not yet written its lines.
    const int fd = ::open(native(path + QStringLiteral(".lock")).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    file_guard::clearAbandonedLock(path);
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".lock")));
    ::close(fd);
    file_guard::clearAbandonedLock(path);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));
}

TEST_F(HostileFilesTest, TheNextSaveRemovesTheTemporariesAKilledSaveLeft) {
    const QString path = profilePath(QStringLiteral("Saved"));
    saveProfile(storedProfile(), path);
    const QString root = rootConfigPath();
    const QStringList left = {path + QStringLiteral(".aB3dE9"), path + QStringLiteral(".ZZZZZZ"),
                              root + QStringLiteral(".q1w2e3")};
    const QStringList kept = {
        path + QStringLiteral(".backup"),  // a word, not a temporary
        profilePath(QStringLiteral("Other")) + QStringLiteral(".aB3dE9"),  // another file's
        path + QStringLiteral(".aB3dE9x"), path + QStringLiteral(".lock2")};
    for (const QString& file : left + kept) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    saveProfile(storedProfile(), path);  // the direct writer
    saveLanguageId(2);                   // through QSettings
    for (const QString& file : left)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    for (const QString& file : kept)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

}  // namespace
