// Keys from a real X server (XTest) reach installed keyboard hooks with the platform's records,
// which the program turns into its key codes.
#include "keyboard/device/key_codes.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/keyboard_hook_recorder.h"
#include "tests/keyboard/platform/window/window_test_util.h"
#include "tests/support/x_screen.h"

#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 30000;

struct XKeyCase {
    const char* what;
    unsigned xKeycode;
    UINT vk;
    UINT sidedVk;
    uint32_t downFlags;
    KeyCode code;
};

TEST(XKeyboardHooks, KeysFromTheServerReachTheHooksWithTheirRecords) {
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd, Rect{100, 100, 500, 400}));
    wnd.ShowWindow(SW_SHOW);
    QWidget* widget = WidgetOf(wnd.GetSafeHwnd());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    widget->activateWindow();
    QCursor::setPos(widget->geometry().center());
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget, kWaitMs));
    KeyboardHookRecorder recorder;
    ASSERT_TRUE(recorder.Installed());

    const XKeyCase cases[] = {
        {"A", 38, 'A', 'A', 0x001E0001, 30},
        {"right Ctrl", 105, VK_CONTROL, VK_RCONTROL, 0x011D0001, 285},
        {"keypad Enter", 104, VK_RETURN, VK_RETURN, 0x011C0001, 284},
        {"left Win", 133, VK_LWIN, VK_LWIN, 0x015B0001, 347},
    };
    for (const XKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.thread.clear();
        recorder.lowLevel.clear();
        ASSERT_TRUE(xTestKey(c.xKeycode, true));
        ASSERT_TRUE(xTestKey(c.xKeycode, false));
        ASSERT_TRUE(PumpUntil(
            [&] { return recorder.thread.size() >= 2 && recorder.lowLevel.size() >= 2; }, kWaitMs));
        ASSERT_EQ(recorder.thread.size(), 2u);
        EXPECT_EQ(recorder.thread[0].vk, c.vk);
        EXPECT_EQ(recorder.thread[0].flags, c.downFlags);
        EXPECT_EQ(recorder.thread[1].flags, c.downFlags | 0xC0000000u);
        EXPECT_EQ(KeyCodeFromHookKey(recorder.thread[0].vk, recorder.thread[0].flags), c.code);
        EXPECT_EQ(KeyCodeFromHookKey(recorder.thread[1].vk, recorder.thread[1].flags), c.code);
        ASSERT_EQ(recorder.lowLevel.size(), 2u);
        EXPECT_EQ(recorder.lowLevel[0].message, WM_KEYDOWN);
        EXPECT_EQ(recorder.lowLevel[0].record.vkCode, c.sidedVk);
        EXPECT_EQ(recorder.lowLevel[1].message, WM_KEYUP);
        EXPECT_EQ(recorder.lowLevel[1].record.flags & LLKHF_UP, LLKHF_UP);
    }
}

}  // namespace
