#include "keyboard/platform/system/files.h"

#include "keyboard/platform/system/format.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::u16string Home() {
    return Utf8ToUtf16(std::getenv("HOME"));
}

std::string ReadBytes(const std::u16string& path) {
    std::ifstream in(Utf16ToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::u16string& path, const std::string& bytes) {
    std::ofstream(Utf16ToUtf8(path), std::ios::binary) << bytes;
}

TEST(Paths, SplitAndJoin) {
    PathParts p = SplitPath(u"/opt/Meu Programa/çà/klavion.bin");
    EXPECT_EQ(p.drive, u"");
    EXPECT_EQ(p.dir, u"/opt/Meu Programa/çà/");
    EXPECT_EQ(p.name, u"klavion");
    EXPECT_EQ(p.ext, u".bin");
    PathParts q = SplitPath(u"/opt/x/klavion");
    EXPECT_EQ(q.dir, u"/opt/x/");
    EXPECT_EQ(q.name, u"klavion");
    EXPECT_EQ(q.ext, u"");
    PathParts hidden = SplitPath(u"/h/.config");
    EXPECT_EQ(hidden.name, u".config");
    EXPECT_EQ(hidden.ext, u"");
    EXPECT_EQ(SplitPath(u"Skins\\Main.ini").dir, u"Skins\\");

    EXPECT_EQ(NativeRelativePath(u"Skins\\UserDengColor_"), u"Skins/UserDengColor_");
    EXPECT_EQ(JoinPath(u"/opt/a/", u"Skins\\Main.ini"), u"/opt/a/Skins/Main.ini");
    EXPECT_EQ(JoinPath(u"/opt/a", u"Help\\"), u"/opt/a/Help/");
    EXPECT_EQ(JoinPath(u"", u"x"), u"x");
}

TEST(Paths, ModuleFileNameIsThisProgram) {
    std::u16string self = ModuleFileName();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(FileExists(self));
    EXPECT_EQ(SplitPath(self).name, u"kb_files_test");
}

TEST(Paths, DataAndConfigFoldersFollowXdg) {
    const std::u16string data = Utf8ToUtf16(std::getenv("XDG_DATA_HOME"));
    EXPECT_EQ(LocalAppDataFolder(false), data);
    EXPECT_EQ(ConfigFolder(), Utf8ToUtf16(std::getenv("XDG_CONFIG_HOME")));

    // A relative XDG value is ignored; the home fallback is made on demand.
    setenv("XDG_DATA_HOME", "relative/share", 1);
    setenv("XDG_CONFIG_HOME", "", 1);
    std::filesystem::remove_all(Utf16ToUtf8(Home()) + "/.local");
    EXPECT_EQ(LocalAppDataFolder(false), Home() + u"/.local/share");
    EXPECT_FALSE(FolderExists(Home() + u"/.local/share"));
    EXPECT_EQ(LocalAppDataFolder(true), Home() + u"/.local/share");
    EXPECT_TRUE(FolderExists(Home() + u"/.local/share"));
    EXPECT_EQ(ConfigFolder(), Home() + u"/.config");

    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(LocalAppDataFolder(true), u"");
}

TEST(Files, ExistenceAndFolders) {
    const std::u16string file = Home() + u"/arquivo ç.txt";
    WriteBytes(file, "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_FALSE(FileExists(Home()));
    EXPECT_TRUE(FolderExists(Home()));
    EXPECT_FALSE(FileExists(Home() + u"/none"));

    EXPECT_TRUE(CreateFolderTree(Home() + u"/a/b/c/"));
    EXPECT_TRUE(FolderExists(Home() + u"/a/b/c"));
    EXPECT_TRUE(CreateFolder(Home() + u"/a"));  // already there
    EXPECT_FALSE(CreateFolder(file));           // a file is in the way
    EXPECT_FALSE(CreateFolder(Home() + u"/x/y"));
    struct stat st;
    ASSERT_EQ(stat(Utf16ToUtf8(Home() + u"/a/b").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Files, CopyIsByteExactAndRespectsFailIfExists) {
    const std::u16string source = Home() + u"/UserDengColor_3.userd";
    const std::u16string target = Home() + u"/UserDengColor_0.userd";
    const std::string bytes("[Mode0]\r\n\0\xFF tail", 16);
    WriteBytes(source, bytes);
    ASSERT_TRUE(CopyFileContents(source, target, false));
    EXPECT_EQ(ReadBytes(target), bytes);

    WriteBytes(target, "old");
    EXPECT_FALSE(CopyFileContents(source, target, true));
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_TRUE(CopyFileContents(source, target, false));
    EXPECT_EQ(ReadBytes(target), bytes);

    // A missing source leaves the target as it was (the template-missing case).
    WriteBytes(target, "user modes");
    EXPECT_FALSE(CopyFileContents(Home() + u"/missing.userd", target, false));
    EXPECT_EQ(ReadBytes(target), "user modes");
    EXPECT_FALSE(CopyFileContents(source, Home() + u"/no/folder.userd", false));
}

TEST(Files, WholeFileReadAndAtomicWrite) {
    const std::u16string path = Home() + u"/profile.bin";
    std::vector<uint8_t> data(40000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(WriteFileAtomically(path, data.data(), data.size()));
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadFileBytes(path, back));
    EXPECT_EQ(back, data);

    // A failed read tells a missing file from one that is there but cannot be read.
    struct Failure {
        std::u16string path;
        bool missing;
    };
    const Failure failures[] = {
        {Home() + u"/none.bin", true},
        {Home() + u"/no/folder/none.bin", true},
        {path + u"/inside", true},  // a file where a folder should be
        {Home(), false},            // a folder is not a file
    };
    for (const Failure& f : failures) {
        back.assign(3, 1);
        bool missing = !f.missing;
        EXPECT_FALSE(ReadFileBytes(f.path, back, &missing)) << Utf16ToUtf8(f.path);
        EXPECT_EQ(missing, f.missing) << Utf16ToUtf8(f.path);
        EXPECT_TRUE(back.empty());
    }
    bool missing = true;
    ASSERT_TRUE(ReadFileBytes(path, back, &missing));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(WriteFileAtomically(Home(), data.data(), 1));  // a folder is not replaced
    EXPECT_TRUE(WriteFileAtomically(Home() + u"/empty.bin", nullptr, 0));
    ASSERT_TRUE(ReadFileBytes(Home() + u"/empty.bin", back));
    EXPECT_TRUE(back.empty());
}

TEST(Files, ReadersTakeRegularFilesOnlyAndFailAtOnce) {
    const std::string home = Utf16ToUtf8(Home());
    WriteBytes(Home() + u"/real.ini", "[S]\nk=1\n");
    std::filesystem::create_symlink(home + "/real.ini", home + "/linked.ini");
    ASSERT_EQ(mkfifo((home + "/fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", home + "/zero.ini");
    std::filesystem::create_symlink(home + "/fifo.ini", home + "/fifo-link.ini");
    { std::ofstream big(home + "/big.ini"); }
    std::filesystem::resize_file(home + "/big.ini", kMaxReadFileSize + 1);  // sparse

    struct Case {
        const char* name;
        bool read;
        ReadFailure failure;
        int error;
    };
    const Case cases[] = {
        {"real.ini", true, ReadFailure::None, 0},
        {"linked.ini", true, ReadFailure::None, 0},  // a link in the user's folder is followed
        {"fifo.ini", false, ReadFailure::NotAFile, EINVAL},
        {"fifo-link.ini", false, ReadFailure::NotAFile, EINVAL},
        {"zero.ini", false, ReadFailure::NotAFile, EINVAL},
        {"big.ini", false, ReadFailure::TooLarge, EFBIG},
        {"", false, ReadFailure::NotAFile, EISDIR},
        {"none.ini", false, ReadFailure::Missing, ENOENT},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(3, 1);
        ReadFailure failure = ReadFailure::Failed;
        errno = 0;
        EXPECT_EQ(ReadFileBytes(Utf8ToUtf16(home + "/" + c.name), bytes, failure), c.read)
            << c.name;
        EXPECT_EQ(failure, c.failure) << c.name;
        if (!c.read) {
            EXPECT_EQ(errno, c.error) << c.name;
            EXPECT_TRUE(bytes.empty()) << c.name;
        }
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(Home() + u"/linked.ini", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[S]\nk=1\n");
}

TEST(Files, AWriteReplacesOnlyARegularFile) {
    const std::string home = Utf16ToUtf8(Home());
    ASSERT_EQ(mkfifo((home + "/w-fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink(home + "/w-fifo.ini", home + "/w-fifo-link.ini");
    // A device node of the test's own (a null device), where the test may make one.
    const bool node = mknod((home + "/w-node.ini").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (node)
        std::filesystem::create_symlink(home + "/w-node.ini", home + "/w-node-link.ini");
    WriteBytes(Home() + u"/w-real.ini", "old");
    std::filesystem::create_symlink(home + "/w-real.ini", home + "/w-real-link.ini");

    struct Case {
        const char* name;
        const char* at;  // what the rename would have replaced
        bool written;
    };
    std::vector<Case> cases = {
        {"w-fifo.ini", "w-fifo.ini", false},
        {"w-fifo-link.ini", "w-fifo.ini", false},
        {"w-real-link.ini", "w-real.ini", true},
    };
    if (node) {
        cases.push_back({"w-node.ini", "w-node.ini", false});
        cases.push_back({"w-node-link.ini", "w-node.ini", false});
    }
    const uint8_t data[] = {'n', 'e', 'w'};
    for (const Case& c : cases) {
        errno = 0;
        EXPECT_EQ(WriteFileAtomically(Utf8ToUtf16(home + "/" + c.name), data, sizeof data),
                  c.written)
            << c.name;
        struct stat st;
        ASSERT_EQ(::stat((home + "/" + c.at).c_str(), &st), 0) << c.name;
        if (c.written) {
            EXPECT_TRUE(ReadBytes(Utf8ToUtf16(home + "/" + c.at)) == "new") << c.name;
        } else {
            EXPECT_EQ(errno, EINVAL) << c.name;
            EXPECT_FALSE(S_ISREG(st.st_mode)) << c.name << " was replaced";
        }
    }
    struct stat link;
    ASSERT_EQ(::lstat((home + "/w-fifo-link.ini").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
}

// Fails the step it names, once set; the steps before it succeed.
WriteStep g_failingStep;
int FailStep(WriteStep step) {
    return step == g_failingStep ? ENOSPC : 0;
}

TEST(Files, AFailedStepOfAWriteKeepsTheOldFile) {
    const std::u16string path = Home() + u"/keep.ini";
    const std::string old(9000, 'o');
    WriteBytes(path, old);
    const std::string fresh(12000, 'n');
    for (WriteStep step :
         {WriteStep::CreateTemporary, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
        g_failingStep = step;
        SetWriteFaultHookForTesting(FailStep);
        errno = 0;
        const bool written =
            WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size());
        const int error = errno;
        SetWriteFaultHookForTesting(nullptr);
        EXPECT_FALSE(written) << static_cast<int>(step);
        EXPECT_EQ(error, ENOSPC) << static_cast<int>(step);
        EXPECT_TRUE(ReadBytes(path) == old) << static_cast<int>(step);
        int entries = 0;
        for (auto& e : std::filesystem::directory_iterator(Utf16ToUtf8(Home())))
            entries += e.path().filename() != ".local" && e.path().filename() != ".config" &&
                       e.path().filename() != ".cache";
        EXPECT_EQ(entries, 1) << "a temporary is left after step " << static_cast<int>(step);
    }
    ASSERT_TRUE(
        WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size()));
    EXPECT_TRUE(ReadBytes(path) == fresh);
}

// The names in the home folder besides the XDG folders of the test environment.
std::vector<std::string> HomeEntries() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(Utf16ToUtf8(Home()))) {
        const std::string name = e.path().filename().string();
        if (name != ".local" && name != ".config" && name != ".cache")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

TEST(Files, AStagedWriteLeavesTheOldFileUntilItIsFinished) {
    const std::u16string path = Home() + u"/staged.ini";
    const std::string old(9000, 'o');
    const std::string fresh(300000, 'n');
    for (bool background : {true, false}) {
        SCOPED_TRACE(background);
        WriteBytes(path, old);
        StagedFileWrite write;
        ASSERT_TRUE(write.Start(path, Bytes(fresh), fresh.size(), background));
        EXPECT_TRUE(ReadBytes(path) == old);
        const std::vector<std::string> entries = HomeEntries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[1], "staged.ini");
        EXPECT_EQ(entries[0].rfind(".staged.ini.tmp.", 0), 0u) << entries[0];
        EXPECT_TRUE(ReadBytes(Home() + u"/" + Utf8ToUtf16(entries[0])) == fresh);
        ASSERT_TRUE(write.Finish());
        EXPECT_TRUE(ReadBytes(path) == fresh);
        EXPECT_EQ(HomeEntries(), std::vector<std::string>{"staged.ini"});
        EXPECT_FALSE(write.Finish()) << "a second Finish";
    }
}

TEST(Files, AStagedWriteDroppedOrStartedAgainLeavesNoTemporary) {
    const std::u16string path = Home() + u"/dropped.ini";
    WriteBytes(path, "old");
    {
        StagedFileWrite write;
        ASSERT_TRUE(write.Start(path, Bytes("first"), 5, true));
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(HomeEntries(), std::vector<std::string>{"dropped.ini"});
    StagedFileWrite write;
    ASSERT_TRUE(write.Start(path, Bytes("first"), 5, true));
    ASSERT_TRUE(write.Start(path, Bytes("second"), 6, true));
    ASSERT_TRUE(write.Finish());
    EXPECT_EQ(ReadBytes(path), "second");
    EXPECT_EQ(HomeEntries(), std::vector<std::string>{"dropped.ini"});
}

// A write that comes between the start and the finish is the later one: the file keeps it.
TEST(Files, AStagedWriteGivesWayToAWriteThatReplacedTheFileMeanwhile) {
    for (bool existed : {true, false}) {
        SCOPED_TRACE(existed);
        const std::u16string path = Home() + (existed ? u"/kept.ini" : u"/new.ini");
        if (existed)
            WriteBytes(path, "old");
        StagedFileWrite write;
        ASSERT_TRUE(write.Start(path, Bytes("staged"), 6, true));
        ASSERT_TRUE(WriteFileAtomically(path, Bytes("later"), 5));
        EXPECT_TRUE(write.Finish());
        EXPECT_EQ(ReadBytes(path), "later");
        std::filesystem::remove(Utf16ToUtf8(path));
        EXPECT_TRUE(HomeEntries().empty());
    }
}

TEST(Files, AFailedStepOfAStagedWriteKeepsTheOldFile) {
    const std::u16string path = Home() + u"/keep.ini";
    const std::string old(9000, 'o');
    WriteBytes(path, old);
    const std::string fresh(12000, 'n');
    struct Case {
        WriteStep step;
        bool started;  // what Start returns; Finish fails in every case
    };
    for (const Case& c : {Case{WriteStep::CreateTemporary, false}, Case{WriteStep::Write, false},
                          Case{WriteStep::Flush, true}, Case{WriteStep::Rename, true}}) {
        SCOPED_TRACE(static_cast<int>(c.step));
        g_failingStep = c.step;
        SetWriteFaultHookForTesting(FailStep);
        StagedFileWrite write;
        errno = 0;
        EXPECT_EQ(write.Start(path, Bytes(fresh), fresh.size(), true), c.started);
        if (!c.started)
            EXPECT_EQ(errno, ENOSPC);
        errno = 0;
        EXPECT_FALSE(write.Finish());
        EXPECT_EQ(errno, ENOSPC);
        SetWriteFaultHookForTesting(nullptr);
        EXPECT_TRUE(ReadBytes(path) == old);
        EXPECT_EQ(HomeEntries(), std::vector<std::string>{"keep.ini"});
    }
}

// A process id that no process has any more.
pid_t DeadProcess() {
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST(Files, AWriteRemovesOnlyStaleTemporariesOfItsFile) {
    const std::string home = Utf16ToUtf8(Home());
    const std::string dead = std::to_string(DeadProcess());
    const std::string self = std::to_string(getpid());
    const std::string parent = std::to_string(getppid());
    const std::string stale[] = {".profile.ini.tmp." + dead + ".0",
                                 ".profile.ini.tmp." + dead + ".17"};
    const std::string kept[] = {
        ".profile.ini.tmp." + self + ".900",     // this process's own
        ".profile.ini.tmp." + parent + ".3",     // a live writer's
        ".other.ini.tmp." + dead + ".0",         // another file's
        ".profile.ini.tmp." + dead,              // not a temporary's name
        ".profile.ini.tmp." + dead + ".1x",      // nor this
        "profile.ini.tmp." + dead + ".0",        // nor this
        ".profile.ini.tmp." + dead + ".5.lock",  // nor this
        ".profile.ini.tmp." + dead + ".8",       // locked: its writer lives elsewhere
    };
    for (const std::string& name : stale)
        WriteBytes(Utf8ToUtf16(home + "/" + name), "half");
    for (const std::string& name : kept)
        WriteBytes(Utf8ToUtf16(home + "/" + name), "half");
    const int held = open((home + "/" + kept[7]).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    const std::string data = "[S]\nk=1\n";
    ASSERT_TRUE(WriteFileAtomically(Home() + u"/profile.ini",
                                    reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    close(held);
    for (const std::string& name : stale)
        EXPECT_FALSE(std::filesystem::exists(home + "/" + name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(home + "/" + name)) << name;
    EXPECT_EQ(ReadBytes(Home() + u"/profile.ini"), data);
}

}  // namespace
