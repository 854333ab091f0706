// The PC functions: the exact key events and pauses of each, the mail program taken from the
// mail command, and nothing for other numbers.
#include "mouse/device/pc_functions.h"

#include "tests/mouse/device/debug_lines.h"
#include "tests/mouse/device/logging_pauser.h"
#include "tests/support/mouse/desktop_doubles.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

class PcFunctionTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = setProtocolPauser(&pauser); }
    void TearDown() override { setProtocolPauser(previous_); }

    testdesktop::Installed desktop;
    LoggingPauser pauser{desktop.log};
    std::unique_ptr<KeySynth> keys = makeKeySynth();

private:
    Pauser* previous_ = nullptr;
};

TEST_F(PcFunctionTest, EachFunctionGivesItsExactSequence) {
    desktop.links.setMailCommand("\"/usr/bin/mailer\" -mail \"%1\"");
    struct Row {
        std::uint8_t number;
        Texts events;
    };
    const Row rows[] = {
        {kOpenBrowserHome, {"browser home"}},
        {kPressBrowserBack, {"down BrowserBack", "pause 50", "up BrowserBack"}},
        {kPressBrowserForward, {"down BrowserForward", "pause 50", "up BrowserForward"}},
        {kPressBrowserStop, {"down BrowserStop", "pause 50", "up BrowserStop"}},
        {kPressBrowserRefresh, {"down BrowserRefresh", "pause 50", "up BrowserRefresh"}},
        {kPressBrowserSearch,
         {"down Control", "pause 50", "down F", "pause 50", "up F", "pause 50", "up Control"}},
        {kPressBrowserFavorites, {"down BrowserFavorites", "pause 50", "up BrowserFavorites"}},
        {kOpenMailClient, {"start /usr/bin/mailer"}},
        {0x00, {}},
        {0x1E, {}},
        {0x27, {}},
        {0xFF, {}},
    };
    for (const Row& row : rows) {
        desktop.log.clear();
        PerformPcFunction(row.number, *keys);
        EXPECT_EQ(desktop.log.texts(), row.events) << "function " << int(row.number);
    }
}

TEST_F(PcFunctionTest, TheGapsAreRealWithTheSleepingPauser) {
    setProtocolPauser(nullptr);
    PressBrowserSearch(*keys);
    const auto events = desktop.log.events();
    ASSERT_EQ(events.size(), 4u);
    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_GE(events[i].time - events[i - 1].time, std::chrono::milliseconds(50)) << i;
}

TEST(MailCommand, TheProgramIsTakenAsTheCommandGivesIt) {
    struct Row {
        const char* what;
        QString command;
        MailProgram mail;
    };
    const Row rows[] = {
        {"quoted path, arguments dropped",
         R"("/usr/bin/mailer" -compose "%1")",
         {"/usr/bin/mailer", {}}},
        {"quoted path with blanks", R"("/opt/My Mail/mail" %u)", {"/opt/My Mail/mail", {}}},
        {"quoted path alone", R"("/usr/bin/mailer")", {"/usr/bin/mailer", {}}},
        {"quoted path, text glued on", R"("/usr/bin/mail"er -x)", {"/usr/bin/mail", {}}},
        {"backslashes of a quoted path stay",
         R"("C:\Mail\mail.exe" /m)",
         {"C:\\Mail\\mail.exe", {}}},
        {"empty quotes", R"("" -x)", {}},
        {"unclosed quote", R"("/usr/bin/mailer -x)", {}},
        {"unquoted program", "thunderbird %u", {"thunderbird", {}}},
        {"unquoted with fixed arguments",
         "flatpak run org.example.Mail %U",
         {"flatpak", {"run", "org.example.Mail"}}},
        {"unquoted, quoted argument", R"(mail -s "a b" %u)", {"mail", {"-s", "a b"}}},
        {"leading blank, then quotes", R"( "/opt/x y/mail" -a)", {"/opt/x y/mail", {"-a"}}},
        {"shell text is not run", "mail;reboot $(id)", {"mail;reboot", {"$(id)"}}},
        {"no command", "", {}},
        {"blanks only", "  \t", {}},
        {"field code only", "%u", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(mailProgramOf(row.command), row.mail) << row.what;
}

TEST_F(PcFunctionTest, TheMailClientStartsWithTheDebugLineOfItsPath) {
    DebugLines debug;
    desktop.links.setMailCommand("flatpak run org.example.Mail %u");
    OpenMailClient();
    EXPECT_EQ(desktop.log.texts(), Texts{"start flatpak [run] [org.example.Mail]"});
    EXPECT_TRUE(debug.contains("flatpak"));

    desktop.log.clear();
    desktop.links.setMailCommand("");
    OpenMailClient();
    EXPECT_EQ(desktop.log.texts(), Texts{}) << "no mail program: nothing started";
}

}  // namespace
