#include "keyboard/program/program_state.h"

#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/named_event.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <unistd.h>

namespace {

TEST(MainMessages, NumbersAndTags) {
    EXPECT_EQ(WM_MAIN_INIT, 0x4D4Eu);
    EXPECT_EQ(WM_MAIN_OPEN, 0x5350u);
    EXPECT_EQ(WM_MAIN_KILL, 0x4D4Bu);
    EXPECT_EQ(WM_MAIN_LANG, 0x5041u);
    EXPECT_EQ(WM_MAIN_PROFILE, 0x5452u);
    EXPECT_EQ(WM_MAIN_CLOSEDLGS, 0x4753u);
    // Tags are the four letters read as a little-endian word; the kill tag is K, I, L, L
    // in memory order.
    auto word = [](const char* s) {
        return static_cast<uintptr_t>(
            static_cast<unsigned char>(s[0]) << 24 | static_cast<unsigned char>(s[1]) << 16 |
            static_cast<unsigned char>(s[2]) << 8 | static_cast<unsigned char>(s[3]));
    };
    EXPECT_EQ(MAIN_TAG_INIT, word("INIT"));
    EXPECT_EQ(MAIN_TAG_OPEN, word("OPEN"));
    EXPECT_EQ(MAIN_TAG_LANG, word("LANG"));
    EXPECT_EQ(MAIN_TAG_PROFILE, word("PROF"));
    const uint32_t kill = static_cast<uint32_t>(MAIN_TAG_KILL);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&kill), 4), "KILL");
}

TEST(MainMessages, WrongTagsAreRecognised) {
    const std::pair<unsigned, uintptr_t> good[] = {
        {WM_MAIN_INIT, MAIN_TAG_INIT},       {WM_MAIN_OPEN, MAIN_TAG_OPEN},
        {WM_MAIN_KILL, MAIN_TAG_KILL},       {WM_MAIN_LANG, MAIN_TAG_LANG},
        {WM_MAIN_PROFILE, MAIN_TAG_PROFILE}, {WM_MAIN_CLOSEDLGS, 0},
        {WM_MAIN_CLOSEDLGS, 12345},
    };
    for (auto [message, tag] : good)
        EXPECT_TRUE(MainMessageTagMatches(message, tag)) << message;
    const std::pair<unsigned, uintptr_t> bad[] = {
        {WM_MAIN_INIT, MAIN_TAG_OPEN},    {WM_MAIN_OPEN, 0},
        {WM_MAIN_KILL, 0x4B494C4C},       {WM_MAIN_LANG, MAIN_TAG_LANG + 1},
        {WM_MAIN_PROFILE, MAIN_TAG_LANG}, {0x1234, MAIN_TAG_OPEN},
    };
    for (auto [message, tag] : bad)
        EXPECT_FALSE(MainMessageTagMatches(message, tag)) << message;
}

TEST(NamedEvents, NamesAndLifetime) {
    EXPECT_EQ(NamedEventName(kNamedEventPrefix, 1), u"Kelvrin_Event_Main_01");
    EXPECT_EQ(NamedEventName(kNamedEventPrefix, 99), u"Kelvrin_Event_Main_99");
    EXPECT_EQ(NamedEventName(kNamedEventPrefix, 212), u"Kelvrin_Event_Main_212");
    EXPECT_EQ(g_namedEventPrefix, kNamedEventPrefix) << "the program's own names by default";

    // Made with the prefix set (the program's names belong to a klavion that may be running).
    const std::u16string prefix = Utf8ToUtf16("ZarvexTest" + std::to_string(getpid()) + "_");
    g_namedEventPrefix = prefix;
    ASSERT_EQ(CreateNamedEvents(), kNamedEventCount);
    for (int n : {1, 100, 212}) {
        EXPECT_TRUE(IsNamedEventOpen(n));
        // Another process opens them by name; they start not signalled.
        sem_t* s = sem_open(NamedEvent::SystemName(NamedEventName(prefix, n)).c_str(), 0);
        ASSERT_NE(s, SEM_FAILED) << n;
        EXPECT_EQ(sem_trywait(s), -1);
        sem_close(s);
    }
    EXPECT_FALSE(IsNamedEventOpen(0));
    EXPECT_FALSE(IsNamedEventOpen(213));
    CloseNamedEvents();
    for (int n : {1, 212}) {
        EXPECT_FALSE(IsNamedEventOpen(n));
        EXPECT_EQ(sem_open(NamedEvent::SystemName(NamedEventName(prefix, n)).c_str(), 0),
                  SEM_FAILED);
    }
    CloseNamedEvents();
    g_namedEventPrefix = kNamedEventPrefix;
}

}  // namespace
