// Settings files that are not files, and what a killed writer leaves: a FIFO or a device node
// at a mouse file (or a link to one) is refused at once by every reader and writer and stays as
// it was; an abandoned lock file holds no save up; a save's temporaries left by a kill are
// removed by the next save of the same file.
#include "mouse/device/config_ini.h"
#include "mouse/device/device_table.h"
#include "mouse/device/file_guard.h"
#include "mouse/device/macro_file.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/profile_file_ways.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/file_lock.h"
#include "tests/mouse/device/settings_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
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

// The names beside `file` that begin with its name, other than the file itself and Qt's lock.
QStringList besideTheFile(const QString& file) {
    const QFileInfo info(file);
    QStringList names;
    for (const QString& name :
         QDir(info.absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System)) {
        if (name.startsWith(info.fileName()) && name != info.fileName() &&
            !name.startsWith(info.fileName() + QStringLiteral(".lock")))
            names << name;
    }
    return names;
}

// Runs `save` over and over in a child until a temporary of `file` stands beside it, then kills
// the child there. False when no temporary showed within a generous time.
bool killWithATemporaryStanding(const QString& file, const std::function<void(int)>& save) {
    const pid_t child = ::fork();
    if (child == 0) {
        for (int round = 0;; ++round)
            save(round);
    }
    if (child < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    bool standing = false;
    while (!standing && std::chrono::steady_clock::now() < deadline) {
        if (besideTheFile(file).isEmpty())
            continue;
        // Stopped, so that the temporary still stands at the kill.
        ::kill(child, SIGSTOP);
        ::waitpid(child, nullptr, WUNTRACED);
        standing = !besideTheFile(file).isEmpty();
        if (!standing)
            ::kill(child, SIGCONT);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return standing;
}

// A save killed while its temporary stands, the temporary's random part then made the most
// word-like one a draw can give (lower-case letters only): the next save of the file removes
// every temporary, whatever its name drew.
TEST_F(HostileFilesTest, ASaveKilledWhileItsTemporaryStandsLeavesNothingAfterTheNextSave) {
    QDir().mkpath(settingsRootPath() + QStringLiteral("/MacroDB"));
    const QString profile = profilePath(QStringLiteral("p4"));
    saveProfile(storedProfile(), profile);
    saveLanguageId(1);
    struct Writer {
        const char* what;
        QString file;
        std::function<void(int)> save;
    };
    const Writer writers[] = {
        {"root Config.ini through QSettings", rootConfigPath(), [](int n) { saveLanguageId(n); }},
        {"profile file, direct", profile,
         [&](int n) {
             MouseProfile p = storedProfile();
             p.dpi = std::uint8_t(n % 5);
             saveProfile(p, profile);
         }},
        {"profile file through QSettings", profile,
         [&](int n) { saveDpiStageSettings(profile, n % 5); }},
        {"macro file", settingsRootPath() + QStringLiteral("/MacroDB/m.MSMACRO"),
         [](int n) {
             writeMacroFile(QStringLiteral("m"), {}, {{0x84, std::uint8_t(n), 0}});
         }},
    };
    for (const Writer& w : writers) {
        for (int kill = 0; kill < 3; ++kill) {
            ASSERT_TRUE(killWithATemporaryStanding(w.file, w.save)) << w.what;
            const QFileInfo info(w.file);
            for (const QString& left : besideTheFile(w.file)) {
                QString word = left;
                for (int i = info.fileName().size(); i < word.size(); ++i) {
                    const QChar c = word[i];
                    if (c.isUpper())
                        word[i] = c.toLower();
                    else if (c.isDigit())
                        word[i] = QLatin1Char(char('a' + c.digitValue()));
                }
                QDir(info.absolutePath()).rename(left, word);
            }
            w.save(kill);
            EXPECT_EQ(besideTheFile(w.file).join(QLatin1Char(' ')).toStdString(), "") << w.what;
        }
    }
}

// Where a writer of the files was killed, as each step of taking and dropping the file's lock
// and of Qt's lock inside a save leaves things.
enum class KilledAt {
    OpeningTheLock,    // the lock file open, not yet locked
    HoldingTheLock,    // the file's lock held
    InQtsLock,         // and Qt's lock taken, its holder's lines written (a save under way)
    RemovingQtsStale,  // and Qt's .rmlock made, before its lines (removing a stale lock)
    AfterRelease,      // the file's lock taken and dropped
};

// Creates `name` as Qt's lock does (exclusively, then flock), with `text`; false on failure.
// System calls only: run in the forked child.
bool createQtLock(const QByteArray& name, const char* text, size_t size) {
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
           ::write(fd, text, size) == ssize_t(size);  // the descriptor stays open until the kill
}

// Runs a child that goes through the steps up to `at` for every file and waits to be killed;
// kills it once there. Returns the dead child's id, -1 when it could not get there.
pid_t killedWriter(KilledAt at, const QStringList& files) {
    std::vector<std::unique_ptr<FileLock>> locks;
    std::vector<QByteArray> lockNames, qtLocks;
    for (const QString& file : files) {
        locks.push_back(std::make_unique<FileLock>(file));
        lockNames.push_back(QFile::encodeName(locks.back()->lockFilePath()));
        qtLocks.push_back(QFile::encodeName(file + QStringLiteral(".lock")));
    }
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        bool ok = true;
        char lines[256];
        const int size = std::snprintf(lines, sizeof lines, "%d\nms_settings_test\n%s\n",
                                       int(::getpid()), host.constData());
        for (size_t i = 0; ok && i < locks.size(); ++i) {
            if (at == KilledAt::OpeningTheLock) {
                ok = ::open(lockNames[i].constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600) >= 0;
                continue;
            }
            ok = locks[i]->lock();
            if (at == KilledAt::InQtsLock)
                ok = ok && createQtLock(qtLocks[i], lines, size_t(size));
            if (at == KilledAt::RemovingQtsStale)
                ok = ok && createQtLock(qtLocks[i] + ".rmlock", "", 0);
            if (at == KilledAt::AfterRelease)
                locks[i]->unlock();
        }
        const char said = ok ? '1' : '0';
        if (::write(ready[1], &said, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    const bool there = child > 0 && ::read(ready[0], &said, 1) == 1 && said == '1';
    ::close(ready[0]);
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return there ? child : -1;
}

// Beside `file`, what a writer killed in Qt's removal of a stale lock leaves: the dead holder's
// lock with its lines (when none is there) and an empty .rmlock.
void plantQtLeftovers(const QString& file, pid_t dead) {
    QFile lock(file + QStringLiteral(".lock"));
    if (!lock.exists() && lock.open(QIODevice::WriteOnly)) {
        lock.write(QByteArray::number(dead) + "\nms_settings_test\n" +
                   QSysInfo::machineHostName().toUtf8() + '\n');
        lock.close();
    }
    QFile rmlock(file + QStringLiteral(".lock.rmlock"));
    if (!rmlock.exists() && rmlock.open(QIODevice::WriteOnly))
        rmlock.close();
}

// A writer killed at each step of the locks, with a dead holder's Qt lock and an empty .rmlock
// beside each file: the next save of every kind of mouse file takes no wait. Qt alone waits 30 s
// on such an .rmlock.
TEST_F(HostileFilesTest, AWriterKilledAtAnyStepHoldsNoSaveUp) {
    QDir().mkpath(settingsRootPath() + QStringLiteral("/MacroDB"));
    const QString profile = profilePath(QStringLiteral("Killed"));
    saveProfile(storedProfile(), profile);
    int round = 0;
    struct Save {
        const char* what;
        QString path;
        std::function<void()> save;
        std::function<bool()> saved;  // whether the file holds this round's value
    };
    const std::vector<MacroEvent> events(2, MacroEvent{1, 2, 3});
    const Save saves[] = {
        {"root Config.ini", rootConfigPath(), [&] { saveLanguageId(round); },
         [&] { return loadLanguageId() == round; }},
        {"saved-profile list", folder + QStringLiteral("/Config.ini"),
         [&] { saveSavedProfileList({QString::number(round)}); },
         [&] { return loadSavedProfileList(1) == QStringList{QString::number(round)}; }},
        {"macro file", macroFilePath(QStringLiteral("killed")),
         [&] {
             writeMacroFile(QStringLiteral("killed"), MacroFileOptions{round, 0, 0, 0}, events);
         },
         [&] {
             return readMacroFileContents(QStringLiteral("killed")).defaultDelay ==
                    QString::number(round);
         }},
        {"one-key write", profile, [&] { saveDpiStageSettings(profile, round % 4); },
         [&] {
             MouseProfile p;
             loadProfile(0, &p, profile);
             return p.dpi == round % 4;
         }},
        {"profile, direct writer", profile,
         [&] {
             MouseProfile p = storedProfile();
             p.pollrate = round % 4;
             saveProfile(p, profile);
         },
         [&] {
             MouseProfile p;
             loadProfile(0, &p, profile);
             return p.pollrate == round % 4;
         }},
    };
    const struct {
        const char* what;
        KilledAt at;
    } steps[] = {{"opening the lock", KilledAt::OpeningTheLock},
                 {"holding the lock", KilledAt::HoldingTheLock},
                 {"in Qt's lock", KilledAt::InQtsLock},
                 {"removing Qt's stale lock", KilledAt::RemovingQtsStale},
                 {"after the release", KilledAt::AfterRelease}};
    auto slowest = std::chrono::milliseconds(0);
    for (const auto& step : steps) {
        for (const Save& save : saves) {
            ++round;
            const pid_t dead = killedWriter(step.at, {save.path});
            ASSERT_GT(dead, 0) << step.what;
            plantQtLeftovers(save.path, dead);
            const auto start = std::chrono::steady_clock::now();
            save.save();
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            slowest = std::max(slowest, took);
            // The fault is a wait of 30 s; a save takes milliseconds.
            EXPECT_LT(took, 5s) << save.what << ", killed " << step.what;
            EXPECT_TRUE(save.saved()) << save.what << ", killed " << step.what;
            EXPECT_FALSE(QFileInfo::exists(save.path + QStringLiteral(".lock")))
                << save.what << ", killed " << step.what;
            EXPECT_FALSE(QFileInfo::exists(save.path + QStringLiteral(".lock.rmlock")))
                << save.what << ", killed " << step.what;
        }
    }
    RecordProperty("slowest_save_ms", int(slowest.count()));
    std::printf("slowest save after a killed writer: %lld ms\n", (long long)slowest.count());
}

// Two writers on threads of their own rewrite different keys of one profile file, each reading
// the file and writing it whole, and read their key back: without one lock among them a write
// takes the other's key back to an older value.
TEST_F(HostileFilesTest, ConcurrentWritersOfOneFileKeepEachOthersKeys) {
    const QString path = profilePath(QStringLiteral("Shared"));
    saveProfile(storedProfile(), path);
    constexpr int kWrites = 61;
    const auto readBack = [&] {
        MouseProfile p;
        loadProfileText(&p, path);
        return p;
    };
    int stagesLost = 0, brightLost = 0;
    std::thread stages([&] {
        for (int i = 1; i <= kWrites; ++i) {
            saveDpiStageText(path, i % 4);
            stagesLost += readBack().dpi != i % 4;
        }
    });
    LedModeInfo led;
    for (int i = 1; i <= kWrites; ++i) {
        led.bright = i % 5;
        saveLedModeText(path, 1, led);
        brightLost += readBack().LED_MODE[1].bright != i % 5;
    }
    stages.join();
    EXPECT_EQ(stagesLost, 0);
    EXPECT_EQ(brightLost, 0);
    const MouseProfile back = readBack();
    EXPECT_EQ(back.dpi, kWrites % 4);
    EXPECT_EQ(back.LED_MODE[1].bright, kWrites % 5);
    EXPECT_EQ(back.pollrate, storedProfile().pollrate);
}

// Another writer replaces a settings file within the millisecond of its last change by one of
// the same size (the times put back make that certain): the next read sees the new file.
TEST(ReplacedSettingsFile, ReadsTheNewFileOfTheSameSizeAndTime) {
    const QString path = QDir::homePath() + QStringLiteral("/Replaced.ini");
    const auto write = [](const QString& to, const QByteArray& text) {
        QFile file(to);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(text), text.size());
    };
    const auto nameIn = [](const QString& from) {
        const settings_ini::SettingsFile file(from, nullptr);
        return file.settings().value(QStringLiteral("Config/Name")).toString();
    };
    write(path, "[Config]\nName=AAAA\n");
    ASSERT_EQ(nameIn(path), QStringLiteral("AAAA"));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    const QString next = path + QStringLiteral(".next");
    write(next, "[Config]\nName=BBBB\n");
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(next).constData(), times, 0), 0);
    ASSERT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()),
              0);
    EXPECT_EQ(nameIn(path), QStringLiteral("BBBB"));
}

}  // namespace
