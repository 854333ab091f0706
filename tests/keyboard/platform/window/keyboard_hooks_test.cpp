// The keyboard hooks: their chains, the records they get from the input filter, and the keys
// they swallow.
#include "keyboard/platform/window/help.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/keyboard_hook_recorder.h"
#include "tests/keyboard/platform/window/window_test_util.h"
#include "tests/support/keyboard/injected_keys.h"
#include "tests/support/keyboard/manual_tick_clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>

#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// X key codes (evdev code + 8).
constexpr unsigned kXA = 38;
constexpr unsigned kXF1 = 67;
constexpr unsigned kXRightShift = 62;
constexpr unsigned kXLeftAlt = 64;
constexpr unsigned kXKeypad7 = 79;
constexpr unsigned kXKeypadEnter = 104;
constexpr unsigned kXRightCtrl = 105;
constexpr unsigned kXPrintScreen = 107;
constexpr unsigned kXPause = 127;
constexpr unsigned kXLeftWin = 133;
constexpr unsigned kXUnknown = 255;

constexpr uint32_t kPrevious = 1u << 30;
constexpr uint32_t kReleased = 1u << 31;

// ---- The chains ------------------------------------------------------------------------

std::vector<std::string> g_calls;
bool g_swallowInB = false;
HHOOK g_hookA = nullptr;
bool g_unhookAInA = false;

LRESULT LowA(int code, WPARAM w, LPARAM l) {
    g_calls.push_back("LL-A");
    if (g_unhookAInA)
        UnhookWindowsHookEx(g_hookA);
    return CallNextHookEx(g_hookA, code, w, l);
}
LRESULT LowB(int code, WPARAM w, LPARAM l) {
    g_calls.push_back("LL-B");
    return g_swallowInB ? 1 : CallNextHookEx(nullptr, code, w, l);
}
LRESULT ThreadC(int code, WPARAM w, LPARAM l) {
    g_calls.push_back("KB-C");
    return CallNextHookEx(nullptr, code, w, l);
}
LRESULT ThreadD(int code, WPARAM w, LPARAM l) {
    g_calls.push_back("KB-D");
    return CallNextHookEx(nullptr, code, w, l);
}

TEST(KeyboardHookChains, LowLevelChainFirstNewestHookFirstEachPassingOn) {
    g_calls.clear();
    g_hookA = SetWindowsHookEx(WH_KEYBOARD_LL, &LowA, nullptr, 0);
    HHOOK b = SetWindowsHookEx(WH_KEYBOARD_LL, &LowB, nullptr, 0);
    HHOOK c = SetWindowsHookEx(WH_KEYBOARD, &ThreadC, nullptr, 1);
    HHOOK d = SetWindowsHookEx(WH_KEYBOARD, &ThreadD, nullptr, 1);
    ASSERT_TRUE(g_hookA && b && c && d);
    EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD_LL), 2);
    EXPECT_FALSE(InjectHookRecord(kXA, true));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"LL-B", "LL-A", "KB-D", "KB-C"}));

    g_calls.clear();
    g_swallowInB = true;  // a low-level hook that swallows ends both chains
    EXPECT_TRUE(InjectHookRecord(kXA, false));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"LL-B"}));
    g_swallowInB = false;

    g_calls.clear();
    g_unhookAInA = true;  // a hook that removes itself still passes the event on
    EXPECT_FALSE(InjectHookRecord(kXA, true));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"LL-B", "LL-A", "KB-D", "KB-C"}));
    g_unhookAInA = false;
    EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD_LL), 1);
    EXPECT_FALSE(UnhookWindowsHookEx(g_hookA));  // gone already

    EXPECT_EQ(CallNextHookEx(b, HC_ACTION, 0, 0), 0);  // outside any hook: nobody is next
    EXPECT_TRUE(UnhookWindowsHookEx(b));
    EXPECT_TRUE(UnhookWindowsHookEx(c));
    EXPECT_TRUE(UnhookWindowsHookEx(d));
    EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD), 0);
}

TEST(KeyboardHookChains, InstallRefusesWhatCannotWork) {
    EXPECT_EQ(SetWindowsHookEx(WH_KEYBOARD_LL, &LowB, nullptr, 7),
              nullptr);                                          // low-level: no thread
    EXPECT_EQ(SetWindowsHookEx(3, &LowB, nullptr, 0), nullptr);  // not a keyboard hook
    EXPECT_EQ(SetWindowsHookEx(WH_KEYBOARD, nullptr, nullptr, 0), nullptr);
    auto worker = std::async(std::launch::async,
                             [] { return SetWindowsHookEx(WH_KEYBOARD, &ThreadC, nullptr, 0); });
    EXPECT_EQ(worker.get(), nullptr);  // hooks run on the GUI thread only
    EXPECT_EQ(KeyboardHookCount(WH_KEYBOARD) + KeyboardHookCount(WH_KEYBOARD_LL), 0);
}

// ---- Records from the input filter -----------------------------------------------------

class KeyHookWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeTopLevel(wnd));
        wnd.ShowWindow(SW_SHOW);
        widget = WidgetOf(wnd.GetSafeHwnd());
        ASSERT_TRUE(recorder.Installed());
    }
    RecordingWnd wnd;
    QWidget* widget = nullptr;
    KeyboardHookRecorder recorder;
};

struct RecordCase {
    const char* what;
    unsigned xKeycode;
    bool down;
    bool numLock;
    bool alt;
    bool ctrl;
    UINT message;
    UINT vk;
    uint32_t flags;
    UINT sidedVk;
    DWORD llFlags;
};

TEST_F(KeyHookWindowTest, RecordsOfBothHooksAndTheKeyMessageCarryTheTables) {
    const RecordCase cases[] = {
        {"A down", kXA, true, true, false, false, WM_KEYDOWN, 'A', 0x001E0001, 'A', 0},
        {"A up", kXA, false, true, false, false, WM_KEYUP, 'A', 0xC01E0001, 'A', LLKHF_UP},
        {"right Ctrl", kXRightCtrl, true, true, false, false, WM_KEYDOWN, VK_CONTROL, 0x011D0001,
         VK_RCONTROL, LLKHF_EXTENDED},
        {"right Shift", kXRightShift, true, true, false, false, WM_KEYDOWN, VK_SHIFT, 0x00360001,
         VK_RSHIFT, 0},
        {"left Alt", kXLeftAlt, true, true, false, false, WM_SYSKEYDOWN, VK_MENU, 0x20380001,
         VK_LMENU, LLKHF_ALTDOWN},
        {"left Alt up", kXLeftAlt, false, true, true, false, WM_SYSKEYUP, VK_MENU, 0xE0380001,
         VK_LMENU, LLKHF_ALTDOWN | LLKHF_UP},
        {"A with Alt", kXA, true, true, true, false, WM_SYSKEYDOWN, 'A', 0x201E0001, 'A',
         LLKHF_ALTDOWN},
        {"keypad 7, Num Lock on", kXKeypad7, true, true, false, false, WM_KEYDOWN, 0x67, 0x00470001,
         0x67, 0},
        {"keypad 7, Num Lock off", kXKeypad7, true, false, false, false, WM_KEYDOWN, VK_HOME,
         0x00470001, VK_HOME, 0},
        {"keypad Enter", kXKeypadEnter, true, true, false, false, WM_KEYDOWN, VK_RETURN, 0x011C0001,
         VK_RETURN, LLKHF_EXTENDED},
        {"left Win", kXLeftWin, true, true, false, false, WM_KEYDOWN, VK_LWIN, 0x015B0001, VK_LWIN,
         LLKHF_EXTENDED},
        {"Ctrl+Pause is Break", kXPause, true, true, false, true, WM_KEYDOWN, VK_CANCEL, 0x01460001,
         VK_CANCEL, LLKHF_EXTENDED},
        {"a key the tables do not know", kXUnknown, true, true, false, false, WM_KEYDOWN, 0,
         0x00000001, 0, 0},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.thread.clear();
        recorder.lowLevel.clear();
        wnd.seen.clear();
        UINT seenMessage = 0;
        LPARAM seenFlags = 0;
        WPARAM seenVk = 0;
        wnd.handler = [&](UINT msg, WPARAM w, LPARAM l, LRESULT*) {
            if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST && msg != WM_CHAR) {
                seenMessage = msg;
                seenVk = w;
                seenFlags = l;
            }
            return false;
        };
        SendXKey(widget, c.xKeycode, c.down, false, c.numLock, c.alt, c.ctrl);
        ASSERT_EQ(recorder.thread.size(), 1u);
        EXPECT_EQ(recorder.thread[0].vk, c.vk);
        EXPECT_EQ(recorder.thread[0].flags, c.flags);
        ASSERT_EQ(recorder.lowLevel.size(), 1u);
        EXPECT_EQ(recorder.lowLevel[0].message, c.message);
        EXPECT_EQ(recorder.lowLevel[0].record.vkCode, c.sidedVk);
        EXPECT_EQ(recorder.lowLevel[0].record.scanCode, (c.flags >> 16) & 0xFF);
        EXPECT_EQ(recorder.lowLevel[0].record.flags, c.llFlags);
        EXPECT_EQ(seenMessage, c.message);  // the window's message carries the same
        EXPECT_EQ(seenVk, c.vk);
        EXPECT_EQ(static_cast<uint32_t>(seenFlags), c.flags);
    }
}

TEST_F(KeyHookWindowTest, AutoRepeatGivesFurtherDownsWithThePreviousStateAndOneUp) {
    SendXKey(widget, kXA, true);
    for (int i = 0; i < 2; ++i) {  // Qt's repeats come as release and press pairs
        SendXKey(widget, kXA, false, true);
        SendXKey(widget, kXA, true, true);
    }
    SendXKey(widget, kXA, false);
    std::vector<uint32_t> flags;
    for (const ThreadHookRecord& r : recorder.thread)
        flags.push_back(r.flags);
    EXPECT_EQ(flags, (std::vector<uint32_t>{0x001E0001, 0x401E0001, 0x401E0001, 0xC01E0001}));
    EXPECT_EQ(recorder.lowLevel.size(), 4u);
    EXPECT_EQ(wnd.Of(WM_KEYDOWN).size(), 3u);
    EXPECT_EQ(wnd.Of(WM_KEYUP).size(), 1u);
}

TEST_F(KeyHookWindowTest, PrintScreenAndSysRqGiveTheirReleaseOnly) {
    ManualTickClock clock(7000);
    TapXKey(widget, kXPrintScreen);
    SendXKey(widget, kXPrintScreen, true, false, true, /*alt=*/true);
    SendXKey(widget, kXPrintScreen, false, false, true, /*alt=*/true);
    ASSERT_EQ(recorder.thread.size(), 2u);
    EXPECT_EQ(recorder.thread[0].vk, VK_SNAPSHOT);
    EXPECT_EQ(recorder.thread[0].flags, 0xC1370001u);
    EXPECT_EQ(recorder.thread[1].vk, VK_SNAPSHOT);
    EXPECT_EQ(recorder.thread[1].flags, 0xE0540001u);  // SysRq: scan code 0x54, Alt
    ASSERT_EQ(recorder.lowLevel.size(), 2u);
    EXPECT_EQ(recorder.lowLevel[0].record.flags, LLKHF_EXTENDED | LLKHF_UP);
    EXPECT_EQ(recorder.lowLevel[0].record.time, 7000u);  // the records take the set clock
    EXPECT_TRUE(wnd.Of(WM_KEYDOWN).empty());
    EXPECT_EQ(wnd.Of(WM_KEYUP).size(), 1u);
}

// Qt tries shortcuts (a button's mnemonic among them) before it delivers the key press.
TEST(KeyHookShortcuts, WhileAHookIsInstalledKeysGoToItBeforeAnyShortcut) {
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd));
    wnd.ShowWindow(SW_SHOW);
    QWidget* widget = WidgetOf(wnd.GetSafeHwnd());
    QApplication::setActiveWindow(widget);
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == widget; }));
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+G")), widget);
    int activated = 0;
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++activated; });
    QTest::keyClick(widget, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(activated, 1);  // no hook: the shortcut works

    std::optional<KeyboardHookRecorder> recorder(std::in_place);
    recorder->swallowThread = [](const ThreadHookRecord&) { return true; };
    QTest::keyClick(widget, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(activated, 1);
    std::vector<ThreadHookRecord> g;
    for (const ThreadHookRecord& r : recorder->thread)
        if (r.vk == UINT('G'))
            g.push_back(r);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].flags, 0x20220001u);  // Alt, scan code 0x22
}

TEST_F(KeyHookWindowTest, SwallowedKeysReachNoWidgetPreTranslateNorHelp) {
    auto* edit = new QLineEdit(widget);
    edit->show();
    int preTranslated = 0;
    int helps = 0;
    wnd.preTranslate = [&](MSG* m) {
        preTranslated += m->message == WM_KEYDOWN ? 1 : 0;
        return FALSE;
    };
    wnd.handler = [&](UINT msg, WPARAM, LPARAM, LRESULT*) {
        helps += msg == WM_HELP ? 1 : 0;
        return false;
    };
    // Passed on, F1 reaches the pre-translate chain, the window and WM_HELP; A types into the
    // edit.
    SendXKey(widget, kXF1, true);
    SendXKey(edit, kXA, true, false, true, false, false, "a");
    EXPECT_EQ(preTranslated, 2);
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(wnd.Of(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(edit->text(), QStringLiteral("a"));

    recorder.swallowThread = [](const ThreadHookRecord&) { return true; };
    SendXKey(widget, kXF1, true);
    SendXKey(edit, kXA, true, false, true, false, false, "a");
    recorder.swallowThread = nullptr;
    recorder.swallowLowLevel = [](const LowLevelHookRecord&) { return true; };
    const size_t threadRecords = recorder.thread.size();
    SendXKey(widget, kXF1, true);
    SendXKey(edit, kXA, true, false, true, false, false, "a");
    EXPECT_EQ(recorder.thread.size(), threadRecords);  // the low-level hook ate them first
    EXPECT_EQ(preTranslated, 2);
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(wnd.Of(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
}

// A label ignores keys, so Qt hands them on to its parents with the same event object.
TEST_F(KeyHookWindowTest, EachKeyEventReachesTheHooksOnce) {
    auto* edit = new QLineEdit(widget);
    auto* inner = new QWidget(widget);
    auto* label = new QLabel(QStringLiteral("label"), inner);
    edit->show();
    inner->show();
    label->show();
    // Events sent straight to a child, one after another from the same place (the same
    // address each time).
    for (int i = 0; i < 3; ++i)
        SendXKey(edit, kXA, true, false, true, false, false, "a");
    EXPECT_EQ(recorder.thread.size(), 3u);
    EXPECT_EQ(edit->text(), QStringLiteral("aaa"));
    // Passed on from the label through its parents to the window: once, and the window gets
    // no message of it.
    recorder.thread.clear();
    SendXKey(label, kXA, true);
    SendXKey(label, kXA, false);
    EXPECT_EQ(recorder.thread.size(), 2u);
    EXPECT_TRUE(wnd.Of(WM_KEYDOWN).empty());
    // Handed to notify directly (QTest), to the same child again and again.
    recorder.thread.clear();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(edit, Qt::Key_B);
    EXPECT_EQ(recorder.thread.size(), 6u);
    EXPECT_EQ(edit->text(), QStringLiteral("aaabbb"));
}

TEST(TickCount, TestsSetTheClockAndTheRealOneComesBack) {
    {
        ManualTickClock clock(5000);
        EXPECT_EQ(GetTickCount(), 5000u);
        clock.Advance(30);
        EXPECT_EQ(GetTickCount(), 5030u);
    }
    const DWORD a = GetTickCount();
    EXPECT_TRUE(PumpUntil([&] { return GetTickCount() != a; }));  // it runs again
}

}  // namespace
