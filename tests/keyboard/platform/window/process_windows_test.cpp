// Windows published to other processes: who may reach them, what they take, and what is left
// of them after their window or their process ends.
#include "keyboard/platform/window/process_windows.h"

#include "tests/keyboard/platform/window/window_test_util.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr UINT WM_OPEN_TEST = 0x5350;
constexpr UINT WM_KILL_TEST = 0x4D4B;
constexpr LONG_PTR kTag = 0x4D41494E;

std::string Folder() {
    return std::string(std::getenv("XDG_RUNTIME_DIR")) + "/windows";
}

std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

std::string Record(uint32_t magic, uint32_t msg, uint64_t w, int64_t l) {
    std::string r(24, '\0');
    std::memcpy(&r[0], &magic, 4);
    std::memcpy(&r[4], &msg, 4);
    std::memcpy(&r[8], &w, 8);
    std::memcpy(&r[16], &l, 8);
    return r;
}

class ProcessWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SetProcessWindowFolder(Wide(Folder()), {WM_OPEN_TEST, WM_KILL_TEST}));
        ASSERT_TRUE(MakeTopLevel(window));
        window.handler = [this](UINT msg, WPARAM w, LPARAM, LRESULT* r) {
            if (msg == WM_OPEN_TEST || msg == WM_KILL_TEST || msg == WM_TIMECHANGE) {
                handled++;
                *r = static_cast<LRESULT>(w) + 1;
                return true;
            }
            return false;
        };
    }

    // The windows of this process as another process sees them.
    std::vector<ProcessWindow> Published() {
        std::vector<ProcessWindow> found;
        EnumProcessWindows(
            static_cast<uint32_t>(::getpid()),
            [](const ProcessWindow& w, LPARAM list) {
                reinterpret_cast<std::vector<ProcessWindow>*>(list)->push_back(w);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // Sends from another thread while this one runs the loop, as another process would.
    LRESULT SendAcross(const ProcessWindow& w, UINT msg, WPARAM wp) {
        auto result =
            std::async(std::launch::async, [&] { return SendProcessWindowMessage(w, msg, wp, 7); });
        EXPECT_TRUE(PumpUntil([&] {
            return result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
        }));
        return result.get();
    }

    // Writes raw bytes to the window's socket and returns what comes back before it closes.
    std::string Raw(const ProcessWindow& w, const std::string& bytes) {
        auto result = std::async(std::launch::async, [&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::strcpy(a.sun_path, w.endpoint.c_str());
            std::string answer;
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                [[maybe_unused]] ssize_t n = ::write(fd, bytes.data(), bytes.size());
                ::shutdown(fd, SHUT_WR);
                char buffer[64];
                ssize_t got;
                while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
                    answer.append(buffer, static_cast<size_t>(got));
            }
            ::close(fd);
            return answer;
        });
        EXPECT_TRUE(PumpUntil([&] {
            return result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
        }));
        return result.get();
    }

    RecordingWnd window;
    std::atomic<int> handled{0};
};

}  // namespace

TEST_F(ProcessWindows, ATaggedWindowIsFoundAndAnsweredAfterItsHandlerRan) {
    EXPECT_TRUE(Published().empty()) << "no user data, nothing published";
    EXPECT_EQ(SetWindowLongPtr(window, GWL_USERDATA, kTag), 0);
    EXPECT_EQ(GetWindowLongPtr(window, GWL_USERDATA), kTag);
    const std::vector<ProcessWindow> found = Published();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].userData, kTag);
    EXPECT_EQ(found[0].processId, static_cast<uint32_t>(::getpid()));
    struct stat st;
    ASSERT_EQ(::stat(found[0].endpoint.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_EQ(SendAcross(found[0], WM_OPEN_TEST, 41), 42);
    ASSERT_EQ(window.Of(WM_OPEN_TEST).size(), 1u);
    EXPECT_EQ(window.Of(WM_OPEN_TEST)[0].l, 7);
    EXPECT_EQ(SendAcross(found[0], WM_KILL_TEST, 1), 2);

    // A new tag is a new entry; 0 takes the window off.
    SetWindowLongPtr(window, GWL_USERDATA, 5);
    ASSERT_EQ(Published().size(), 1u);
    EXPECT_EQ(Published()[0].userData, 5);
    EXPECT_FALSE(fs::exists(found[0].endpoint));
    SetWindowLongPtr(window, GWL_USERDATA, 0);
    EXPECT_TRUE(Published().empty());
}

TEST_F(ProcessWindows, TakesOnlyWholeRecordsOfTheAcceptedMessages) {
    SetWindowLongPtr(window, GWL_USERDATA, kTag);
    const ProcessWindow w = Published().at(0);
    // A posted time change would run Apply: nothing from outside may deliver it.
    EXPECT_EQ(SendAcross(w, WM_TIMECHANGE, 0), 0);
    const uint32_t magic = 0x4B574D31;
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"short", Record(magic, WM_OPEN_TEST, 1, 0).substr(0, 23)},
        {"long", Record(magic, WM_OPEN_TEST, 1, 0) + "x"},
        {"wrong magic", Record(magic ^ 1, WM_OPEN_TEST, 1, 0)},
        {"empty", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Raw(w, c.bytes), "") << c.what;
    PumpFor(50);
    EXPECT_EQ(handled.load(), 0);
    // The window still answers a sound record afterwards.
    EXPECT_EQ(Raw(w, Record(magic, WM_OPEN_TEST, 9, 0)).size(), 8u);
    EXPECT_EQ(handled.load(), 1);
}

TEST_F(ProcessWindows, AnotherUsersConnectionIsClosedUnheard) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    SetWindowLongPtr(window, GWL_USERDATA, kTag);
    const ProcessWindow w = Published().at(0);
    // Open the way for the other user, so that only the peer check stands between.
    const fs::path runtime = std::getenv("XDG_RUNTIME_DIR");
    for (const fs::path& p : {runtime.parent_path(), runtime, fs::path(Folder())})
        ::chmod(p.c_str(), 0711);
    ::chmod(w.endpoint.c_str(), 0666);
    auto child = std::async(std::launch::async, [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            // 0: connected and sent, no answer; 1: answered; 2: could not connect at all.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::strcpy(a.sun_path, w.endpoint.c_str());
            if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
                ::_exit(2);
            const std::string r = Record(0x4B574D31, WM_OPEN_TEST, 1, 0);
            // The listener may have closed already: no SIGPIPE for that.
            [[maybe_unused]] ssize_t n = ::send(fd, r.data(), r.size(), MSG_NOSIGNAL);
            char answer[8];
            ::_exit(::read(fd, answer, sizeof answer) > 0 ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    });
    ASSERT_TRUE(PumpUntil(
        [&] { return child.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }));
    const int status = child.get();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    PumpFor(50);
    EXPECT_EQ(handled.load(), 0);
    for (const fs::path& p : {runtime.parent_path(), runtime, fs::path(Folder())})
        ::chmod(p.c_str(), 0700);
}

TEST_F(ProcessWindows, NothingIsLeftOfAnEndedWindowOrProcess) {
    SetWindowLongPtr(window, GWL_USERDATA, kTag);
    const ProcessWindow w = Published().at(0);
    window.DestroyWindow();
    EXPECT_TRUE(Published().empty());
    EXPECT_FALSE(fs::exists(w.endpoint));
    EXPECT_EQ(SendProcessWindowMessage(w, WM_OPEN_TEST, 1, 0), 0);

    // Sockets of a process that was killed are removed when the folder is named again; those of
    // running processes stay.
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string stale = Folder() + "/" + std::to_string(dead) + ".10004.4d41494e";
    const std::string live = Folder() + "/" + std::to_string(::getppid()) + ".10004.4d41494e";
    std::ofstream(stale).put('x');
    std::ofstream(live).put('x');
    ASSERT_TRUE(SetProcessWindowFolder(Wide(Folder()), {WM_OPEN_TEST}));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    fs::remove(live);
}

TEST_F(ProcessWindows, AHandlerThatDestroysItsWindowStillAnswers) {
    SetWindowLongPtr(window, GWL_USERDATA, kTag);
    const ProcessWindow w = Published().at(0);
    window.handler = [this](UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg != WM_KILL_TEST)
            return false;
        window.DestroyWindow();
        *r = 5;
        return true;
    };
    EXPECT_EQ(SendAcross(w, WM_KILL_TEST, 0), 5);
    EXPECT_FALSE(window.IsWindow());
}

TEST(ProcessWindowFolder, RefusesAFolderOthersCanEnter) {
    const std::string open = std::string(std::getenv("HOME")) + "/open";
    fs::create_directories(open);
    ::chmod(open.c_str(), 0755);
    EXPECT_FALSE(SetProcessWindowFolder(Wide(open), {1}));
    EXPECT_FALSE(SetProcessWindowFolder(u"relative", {1}));
}
