#include "keyboard/platform/system/shell_open.h"

#include "keyboard/platform/system/format.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

// Puts a stand-in "xdg-open" first on PATH that writes its arguments, one per line after
// their count, to a log file.
class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = std::getenv("HOME");
        const char* path = std::getenv("PATH");
        savedPath_ = path ? std::optional<std::string>(path) : std::nullopt;
        const std::string bin = home_ + "/bin";
        std::filesystem::create_directories(bin);
        log_ = home_ + "/opener.log";
        const std::string script = bin + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \""
                              << log_ << ".part\"\nmv \"" << log_ << ".part\" \"" << log_ << "\"\n";
        chmod(script.c_str(), 0755);
        setenv("PATH", (bin + ":" + (savedPath_ ? *savedPath_ : "/usr/bin:/bin")).c_str(), 1);
    }

    void TearDown() override {
        if (savedPath_)
            setenv("PATH", savedPath_->c_str(), 1);
        else
            unsetenv("PATH");
    }

    // The opener's log, or "" when it did not run within a few seconds.
    std::string WaitForLog() {
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(log_);
            if (in)
                return std::string(std::istreambuf_iterator<char>(in), {});
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    bool OpenerRan() { return std::filesystem::exists(log_); }

    std::string home_;
    std::string log_;
    std::optional<std::string> savedPath_;
};

TEST_F(ShellOpenTest, WebAddressIsPassedAsOneArgument) {
    ASSERT_TRUE(OpenWebAddress(u"https://example.org/a?b=1&c=$(id);d'e'"));
    EXPECT_EQ(WaitForLog(), "1\nhttps://example.org/a?b=1&c=$(id);d'e'\n");
}

TEST_F(ShellOpenTest, OnlyHttpAndHttpsAddressesAreOpened) {
    const char16_t* refused[] = {
        u"file:///etc/passwd",
        u"/usr/bin/xterm",
        u"Sentrel.exe",
        u"javascript:alert(1)",
        u"ftp://example.org/",
        u"https://",
        u"http:///path",
        u"https://exa mple.org/",
        u"https://example.org/\nsecond line",
        u"",
        u"-e http://example.org",
    };
    for (const char16_t* address : refused)
        EXPECT_FALSE(OpenWebAddress(address)) << Utf16ToUtf8(address);
    EXPECT_TRUE(OpenWebAddress(u"HTTP://Example.org/Page"));
    EXPECT_EQ(WaitForLog(), "1\nhttp://example.org/Page\n");
}

TEST_F(ShellOpenTest, LocalDocumentIsOpenedAsFileAddress) {
    const std::string folder = home_ + "/Meu Programa/Help/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "index.html") << "<html></html>";
    EXPECT_FALSE(OpenDocument(Utf8ToUtf16(folder), u"missing.html"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(OpenerRan());
    ASSERT_TRUE(OpenDocument(Utf8ToUtf16(folder), u"index.html"));
    EXPECT_EQ(WaitForLog(), "1\nfile://" + home_ + "/Meu%20Programa/Help/index.html\n");
}

}  // namespace
