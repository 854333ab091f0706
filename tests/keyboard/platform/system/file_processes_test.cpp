// Writers in several processes: killed in the middle of a write, or writing at once. Forked
// children, no threads: not a ThreadSanitizer test.
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/ini_file.h"
#include "keyboard/platform/system/registry.h"
#include "tests/keyboard/platform/system/memory_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::u16string U(const std::string& s) {
    return Utf8ToUtf16(s);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

constexpr char16_t kKey[] = u"Software\\Q417RGB-2_Q417RGB-1_PX-6630";

// Temporary files beside `name` in the folder.
int TemporariesBeside(const std::string& folder, const std::string& name) {
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string entry = e.path().filename().string();
        count += entry != name && entry.find(name) != std::string::npos;
    }
    return count;
}

TEST(IniWriteString, KilledWritersLeaveAtMostOneTemporary) {
    const MemoryFolder folder;
    const std::string path = folder.path() + "/killed.ini";
    const std::u16string file = U(path);
    std::string seed = "[Keep]\nname=unchanged\n[S]\n";
    for (int i = 0; i < 100; ++i)
        seed += "key" + std::to_string(i) + "=" + std::string(30, 'v') + "\n";
    WriteBytes(path, seed);
    for (int round = 0; round < 200; ++round) {
        int starting[2];
        ASSERT_EQ(pipe(starting), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Writes without end, telling the parent before each write.
            close(starting[0]);
            for (int i = 0;; ++i) {
                const char next = 1;
                if (write(starting[1], &next, 1) != 1 ||
                    !IniWriteString(file, u"S", U("key" + std::to_string(i % 100)), u"new"))
                    _exit(1);
            }
        }
        close(starting[1]);
        // Every other round lets one write finish. The pause only spreads the kills over
        // the steps of a write; the checks hold wherever a kill lands.
        for (int started = 0; started < 1 + round % 2; ++started) {
            char next = 0;
            ASSERT_EQ(read(starting[0], &next, 1), 1) << "round " << round;
        }
        usleep(static_cast<useconds_t>(round % 10) * 100);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(starting[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        ASSERT_EQ(IniReadString(file, u"Keep", u"name", u"#", 260), u"unchanged");
        ASSERT_LE(TemporariesBeside(folder.path(), "killed.ini"), 1) << "round " << round;
    }
    EXPECT_EQ(IniReadString(file, u"S", u"key0", u"#", 260), u"new");
}

TEST(Registry, TwoProcessesWritingAtOnceLoseNothing) {
    const MemoryFolder folder;
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    RegKey key;
    ASSERT_EQ(key.Create(kKey), kRegOk);
    constexpr int kValues = 300;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            // Both start when the parent closes its end of the pipe.
            close(start[1]);
            char c;
            if (read(start[0], &c, 1) != 0)
                _exit(2);
            RegKey mine;
            if (mine.Open(kKey) != kRegOk)
                _exit(3);
            for (int i = 0; i < kValues; ++i) {
                const std::u16string name =
                    Utf8ToUtf16("p" + std::to_string(p) + "_" + std::to_string(i));
                if (mine.SetDWORDValue(name, static_cast<uint32_t>(i)) != kRegOk)
                    _exit(4);
            }
            _exit(0);
        }
    }
    close(start[0]);
    close(start[1]);
    for (pid_t child : children) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    int survived = 0;
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < kValues; ++i) {
            uint32_t v = 0;
            const std::u16string name =
                Utf8ToUtf16("p" + std::to_string(p) + "_" + std::to_string(i));
            survived += key.QueryDWORDValue(name, v) == kRegOk && v == static_cast<uint32_t>(i);
        }
    }
    EXPECT_EQ(survived, 2 * kValues);
}

}  // namespace
