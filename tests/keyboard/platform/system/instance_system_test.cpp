// The pieces a single-instance start stands on: the user runtime folder, the named lock, the
// process list and the start of other programs.
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/named_mutex.h"
#include "keyboard/platform/system/process_list.h"
#include "keyboard/platform/system/shell_execute.h"
#include "keyboard/platform/system/user_runtime_folder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Home() {
    return std::getenv("HOME");
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    for (int waited = 0; !done(); waited += 10) {
        if (waited > ms)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A script that writes its folder and arguments, one per line, to a log; with sleepSeconds it
// then writes its process id to "<log>.pid" and becomes a sleep of that long.
std::string WriteRecorder(const std::string& folder, const std::string& name,
                          const std::string& log, int sleepSeconds = 0) {
    fs::create_directories(folder);
    const std::string path = folder + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } >> '"
                        << log << "'\n";
    if (sleepSeconds > 0) {
        std::ofstream(path, std::ios::app)
            << "echo $$ > '" << log << ".pid'\nexec sleep " << sleepSeconds << " >/dev/null 2>&1\n";
    }
    ::chmod(path.c_str(), 0755);
    return path;
}

pid_t StartCopyOfSleep(const std::string& path) {
    fs::copy_file("/bin/sleep", path, fs::copy_options::overwrite_existing);
    ::chmod(path.c_str(), 0755);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(path.c_str(), path.c_str(), "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

void Reap(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace

TEST(UserRuntimeFolder, TakesOnlyAPrivateXdgRuntimeDirElseOwnFolderUnderTheCache) {
    const std::string xdg = std::getenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(UserRuntimeFolder(), Utf8ToUtf16(xdg));

    const std::string own = std::string(std::getenv("XDG_CACHE_HOME")) + "/klavion-runtime";
    const std::string open = Home() + "/open";
    fs::create_directories(open);
    ::chmod(open.c_str(), 0755);
    const std::string link = Home() + "/link";
    fs::create_directory_symlink(xdg, link);
    struct Case {
        const char* what;
        std::string value;
    };
    const Case cases[] = {
        {"open to others", open},      {"a link", link}, {"relative", "runtime"},
        {"missing", Home() + "/none"}, {"unset", ""},
    };
    for (const Case& c : cases) {
        if (c.value.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", c.value.c_str(), 1);
        EXPECT_EQ(UserRuntimeFolder(), Utf8ToUtf16(own)) << c.what;
    }
    struct stat st;
    ASSERT_EQ(::lstat(own.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Opened to others, or a link in its place: not used.
    ::chmod(own.c_str(), 0755);
    EXPECT_EQ(UserRuntimeFolder(), u"");
    fs::remove(own);
    fs::create_directory_symlink(open, own);
    EXPECT_EQ(UserRuntimeFolder(), u"");
    fs::remove(own);
    setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);
}

TEST(NamedMutex, OneHolderAtATimeAndReleasedByCloseOrByTheHoldersEnd) {
    NamedMutex first;
    NamedMutex second;
    ASSERT_EQ(first.TryCreate(u"QT27M14B-1"), NamedMutexResult::Created);
    EXPECT_EQ(second.TryCreate(u"QT27M14B-1"), NamedMutexResult::Exists);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(second.TryCreate(u"other"), NamedMutexResult::Created) << "names are separate";
    first.Close();
    EXPECT_EQ(second.TryCreate(u"QT27M14B-1"), NamedMutexResult::Created);
    second.Close();

    // A holder killed outright leaves its lock file behind; the next start takes it over.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        NamedMutex held;
        const char ok = held.TryCreate(u"QT27M14B-1") == NamedMutexResult::Created ? 1 : 0;
        [[maybe_unused]] ssize_t n = ::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(first.TryCreate(u"QT27M14B-1"), NamedMutexResult::Exists);
    EXPECT_EQ(NamedMutex::HolderProcessId(u"QT27M14B-1"), static_cast<uint32_t>(child))
        << "the holder is told by its lock file";
    Reap(child);
    EXPECT_EQ(first.TryCreate(u"QT27M14B-1"), NamedMutexResult::Created);
    // The next holder's id replaces the longer or shorter one before it, whole.
    EXPECT_EQ(NamedMutex::HolderProcessId(u"QT27M14B-1"), static_cast<uint32_t>(::getpid()));
    EXPECT_EQ(NamedMutex::HolderProcessId(u"never-taken"), 0u);
    EXPECT_EQ(NamedMutex::HolderProcessId(u"../QT27M14B-1"), 0u);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(NamedMutex, ProgramsStartedByTheHolderDoNotKeepTheLock) {
    const std::string log = Home() + "/child.log";
    const std::string child = WriteRecorder(Home() + "/bin", "child", log, 20);
    NamedMutex held;
    ASSERT_EQ(held.TryCreate(u"QT27M14B-1"), NamedMutexResult::Created);
    ASSERT_TRUE(ShellExecute(u"open", Utf8ToUtf16(child), u"", u"", kShowHidden));
    ASSERT_TRUE(WaitFor([&] { return !ReadText(log + ".pid").empty(); }));
    const pid_t started = std::stoi(ReadText(log + ".pid"));
    held.Close();
    NamedMutex next;
    EXPECT_EQ(next.TryCreate(u"QT27M14B-1"), NamedMutexResult::Created)
        << "the started program inherited the lock";
    ::kill(started, SIGKILL);
}

TEST(NamedMutex, RefusesNamesThatLeaveTheFolderAndFolderlessUse) {
    NamedMutex m;
    EXPECT_EQ(m.TryCreate(u"../escape"), NamedMutexResult::Failed);
    EXPECT_EQ(m.TryCreate(u".hidden"), NamedMutexResult::Failed);
    EXPECT_EQ(m.TryCreate(u""), NamedMutexResult::Failed);
    EXPECT_EQ(m.TryCreate(u"x", Utf8ToUtf16(Home() + "/no/such/folder")), NamedMutexResult::Failed);
}

TEST(FindProcessByExeName, FindsAnotherProcessByNameInAnyCaseButNeverTheCaller) {
    // Every process of the user is searched: the name holds this test's id, so that a run
    // beside this one has a sleeper of another name.
    const std::string id = std::to_string(::getpid());
    const std::string name = "Kb-Sleeper-" + id + ".EXE";
    const std::u16string lower = Utf8ToUtf16("kb-sleeper-" + id + ".exe");
    const std::string folder = Home() + "/Some Folder";
    fs::create_directories(folder);
    const pid_t pid = StartCopyOfSleep(folder + "/" + name);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor([&] { return ProcessExeName(pid) == Utf8ToUtf16(name); }));
    EXPECT_EQ(FindProcessByExeName(lower), static_cast<uint32_t>(pid));
    EXPECT_EQ(FindProcessByExeName(Utf8ToUtf16("KB-SLEEPER-" + id + ".EXE")),
              static_cast<uint32_t>(pid));
    EXPECT_EQ(FindProcessByExeName(Utf8ToUtf16("kb-sleeper-" + id)), 0u) << "the whole name counts";
    EXPECT_EQ(FindProcessByExeName(u""), 0u);

    // The running copy's file removed (an update replaced it): the process is still found.
    fs::remove(folder + "/" + name);
    EXPECT_EQ(FindProcessByExeName(lower), static_cast<uint32_t>(pid));
    Reap(pid);
    EXPECT_EQ(FindProcessByExeName(lower), 0u);

    const std::u16string self = ProcessExeName(static_cast<uint32_t>(::getpid()));
    ASSERT_FALSE(self.empty());
    EXPECT_NE(FindProcessByExeName(self), static_cast<uint32_t>(::getpid()));
}

TEST(ShellExecute, SplitsParametersIntoArgumentsWithoutAShell) {
    struct Case {
        const char16_t* parameters;
        std::vector<std::u16string> arguments;
    };
    const Case cases[] = {
        {u"", {}},
        {u"Im Upgrade", {u"Im", u"Upgrade"}},
        {u"  a\t b  ", {u"a", u"b"}},
        {u"\"C:\\Program Files\\x\" y", {u"C:\\Program Files\\x", u"y"}},
        {u"\"\"", {u""}},
        {u"say \\\"hi\\\"", {u"say", u"\"hi\""}},
        {u"a;b $(c) `d` | e", {u"a;b", u"$(c)", u"`d`", u"|", u"e"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitParameters(c.parameters), c.arguments) << Utf16ToUtf8(c.parameters);
}

TEST(ShellExecute, StartsTheExecutableInTheFolderWithItsArgumentsAndNothingElse) {
    const std::string log = Home() + "/run.log";
    const std::string program = WriteRecorder(Home() + "/Prog é", "Sentrel.exe", log);
    const std::string folder = Home() + "/work dir";
    fs::create_directories(folder);
    const std::string marker = Home() + "/marker";
    ASSERT_TRUE(ShellExecute(u"open", Utf8ToUtf16(program),
                             Utf8ToUtf16("Im Upgrade ';touch " + marker + "'"), Utf8ToUtf16(folder),
                             kShowHidden));
    ASSERT_TRUE(WaitFor([&] { return ReadText(log).find("touch") != std::string::npos; }));
    EXPECT_EQ(ReadText(log), folder + "\n[Im]\n[Upgrade]\n[';touch]\n[" + marker + "']\n");
    EXPECT_FALSE(fs::exists(marker));

    // Nothing is started for what is not an executable file.
    const std::string plain = Home() + "/plain.txt";
    std::ofstream(plain) << "#!/bin/sh\ntouch " << marker << "\n";
    EXPECT_FALSE(ShellExecute(u"open", Utf8ToUtf16(plain), u"", u"", kShowHidden));
    EXPECT_FALSE(ShellExecute(u"open", Utf8ToUtf16(Home() + "/missing.exe"), u"", u"", 0));
    EXPECT_FALSE(ShellExecute(u"open", Utf8ToUtf16(Home()), u"", u"", 0)) << "a folder";
    EXPECT_FALSE(ShellExecute(u"print", Utf8ToUtf16(program), u"", u"", 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(marker));
}

TEST(ShellExecute, OnScreenKeyboardIsTheFirstOfItsProgramsOnPathStartedWithoutArguments) {
    const std::string bin = Home() + "/osk bin";
    const std::string log = Home() + "/osk.log";
    WriteRecorder(bin, "xvkbd", log + ".xvkbd");
    WriteRecorder(bin, "florence", log);
    const char* saved = std::getenv("PATH");
    const std::string oldPath = saved ? saved : "";
    ::setenv("PATH", bin.c_str(), 1);
    EXPECT_EQ(FindOnScreenKeyboard(), Utf8ToUtf16(bin + "/florence"));
    EXPECT_TRUE(ShellExecute(u"open", u"osk.exe", u"--evil; touch x", u"", kShowNormal));
    const bool ran = WaitFor([&] { return !ReadText(log).empty(); });
    // None of them: nothing is started, and no file of that name in the current folder either.
    ::setenv("PATH", (Home() + "/nothing here").c_str(), 1);
    EXPECT_EQ(FindOnScreenKeyboard(), u"");
    EXPECT_FALSE(ShellExecute(u"open", u"OSK.EXE", u"", u"", kShowNormal));
    ::setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ReadText(log).substr(ReadText(log).find('\n') + 1), "") << "no arguments";
    EXPECT_FALSE(fs::exists(log + ".xvkbd"));
}
