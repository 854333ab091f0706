#include "keyboard/platform/system/desktop_opener.h"

#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/shell_open.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(DesktopOpener, WebAddressesAreAbsoluteHttpWithAHostAndNoBlanks) {
    const char16_t* accepted[] = {
        u"https://example.org",
        u"http://example.org/a?b=1&c=$(id);d'e'",
        u"HTTPS://Example.org:8443/x#y",
    };
    for (const char16_t* a : accepted)
        EXPECT_TRUE(IsWebAddress(a)) << Utf16ToUtf8(a);
    const char16_t* refused[] = {
        u"",
        u" https://example.org",
        u"https://example.org ",
        u"https://example.org/a b",
        u"https://example.org/\ttab",
        u"https://example.org/\u00a0",
        u"https://example.org/\nx",
        u"file:///etc/passwd",
        u"javascript:x",
        u"mailto:someone@example.org",
        u"Help/index.html",
        u"//example.org/",
        u"https://",
        u"http:///path",
    };
    for (const char16_t* r : refused)
        EXPECT_FALSE(IsWebAddress(r)) << Utf16ToUtf8(r);
}

class Recording : public DesktopOpener {
public:
    bool Start(const std::u16string& argument) override {
        arguments.push_back(argument);
        return result;
    }
    std::vector<std::u16string> arguments;
    bool result = true;
};

TEST(DesktopOpener, OpenersGoThroughTheOneInPlace) {
    Recording recording;
    DesktopOpener* real = SetDesktopOpener(&recording);
    EXPECT_EQ(GetDesktopOpener(), &recording);

    EXPECT_TRUE(OpenWebAddress(u"https://example.org/page"));
    EXPECT_FALSE(OpenWebAddress(u"file:///etc/passwd"));
    const std::string folder = std::string(std::getenv("HOME")) + "/Help/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "index.html") << "<html></html>";
    EXPECT_TRUE(OpenDocument(Utf8ToUtf16(folder), u"index.html"));
    recording.result = false;
    EXPECT_FALSE(OpenWebAddress(u"https://example.org/again")) << "the opener did not start";
    EXPECT_EQ(recording.arguments,
              (std::vector<std::u16string>{u"https://example.org/page",
                                           Utf8ToUtf16("file://" + folder + "index.html"),
                                           u"https://example.org/again"}));

    SetDesktopOpener(nullptr);
    EXPECT_EQ(GetDesktopOpener(), real);
}

}  // namespace
