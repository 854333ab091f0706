// The program key codes of hook records, and the repeat rule the key windows share.
#include "mouse/editors/key_capture.h"

#include "mouse/editors/vel_combo_key_window.h"
#include "mouse/editors/vel_fire_key_window.h"
#include "mouse/editors/vel_single_key_window.h"
#include "tests/mouse/editors/key_window_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(HookScanCodeToKeyCode, SecondKeysOfSharedCodesMoveTo224Through239) {
    struct Case {
        const char* what;
        int scan, flags, code;
    };
    const Case cases[] = {
        {"right Ctrl down", 0x1D, 0x01, 238},
        {"right Ctrl up", 0x1D, 0x81, 238},
        {"left Ctrl", 0x1D, 0x00, 29},
        {"left Ctrl up", 0x1D, 0x80, 29},
        {"keypad 9, Num Lock off", 0x49, 0x00, 228},
        {"Page Up", 0x49, 0x01, 73},
        {"keypad 9 with Alt held", 0x49, 0x20, 73},
        {"Num Lock", 0x45, 0x01, 225},
        {"Pause", 0x45, 0x00, 69},
        {"right Alt down", 0x38, 0x21, 239},
        {"right Alt, no Alt flag", 0x38, 0x01, 239},
        {"right Alt up", 0x38, 0x81, 239},
        {"left Alt down", 0x38, 0x20, 56},
        {"left Alt up", 0x38, 0x80, 56},
        {"injected keypad Enter", 0x1C, 0x11, 28},
        {"keypad Enter", 0x1C, 0x01, 229},
        {"keypad Enter up", 0x1C, 0x81, 229},
        {"main Enter", 0x1C, 0x00, 28},
        {"keypad .", 0x53, 0x00, 224},
        {"Delete", 0x53, 0x01, 83},
        {"keypad /", 0x35, 0x01, 226},
        {"main /", 0x35, 0x00, 53},
        {"keypad *", 0x37, 0x00, 227},
        {"Print Screen", 0x37, 0x01, 55},
        {"keypad 1", 0x4F, 0x00, 230},
        {"keypad 2", 0x50, 0x00, 231},
        {"keypad 3", 0x51, 0x80, 232},
        {"keypad 4", 0x4B, 0x00, 233},
        {"keypad 6", 0x4D, 0x00, 234},
        {"keypad 7", 0x47, 0x00, 235},
        {"Home", 0x47, 0x01, 71},
        {"keypad 8", 0x48, 0x00, 236},
        {"keypad 0", 0x52, 0x00, 237},
        {"Insert", 0x52, 0x81, 82},
        {"keypad 5", 0x4C, 0x00, 76},
        {"keypad -", 0x4A, 0x00, 74},
        {"keypad +", 0x4E, 0x00, 78},
        {"left Win", 0x5B, 0x01, 91},
        {"right Win", 0x5C, 0x01, 92},
        {"A", 0x1E, 0x00, 30},
        {"lower-IL injected keypad 7", 0x47, 0x02, 71},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hookScanCodeToKeyCode(c.scan, c.flags), c.code) << c.what;
}

TEST(KeyRepeatRule, SameCodeAndFlagsAreARepeat) {
    int lastCode = 0, lastFlags = 0;
    EXPECT_FALSE(takeKeyEvent(lastCode, lastFlags, 0, 0));  // both start at 0
    EXPECT_TRUE(takeKeyEvent(lastCode, lastFlags, 30, 0));
    EXPECT_FALSE(takeKeyEvent(lastCode, lastFlags, 30, 0));
    EXPECT_TRUE(takeKeyEvent(lastCode, lastFlags, 30, 0x80));
    EXPECT_TRUE(takeKeyEvent(lastCode, lastFlags, 30, 0));
    EXPECT_EQ(lastCode, 30);
    EXPECT_EQ(lastFlags, 0);
}

// With no key window, the three hooks leave every record as it came and write nothing.
TEST_F(KeyWindowTest, WithoutAWindowTheHooksLeaveRecordsAlone) {
    ASSERT_EQ(s_pSingleKeyWindow, nullptr);
    ASSERT_EQ(s_pComboKeyWindow, nullptr);
    ASSERT_EQ(s_pFireKeyWindow, nullptr);
    for (KeyboardHookProc hook : {&SingleKeyHookProc, &ComboKeyHookProc, &FireKeyHookProc}) {
        LowLevelKeyRecord record{0x0D, 0x1C, 0x01, 7};
        hook(&record);
        EXPECT_EQ(record.vkCode, 0x0Du);
        EXPECT_EQ(record.scanCode, 0x1Cu);
        EXPECT_EQ(record.flags, 0x01u);
        EXPECT_EQ(record.time, 7u);
    }
    EXPECT_TRUE(debugLines().isEmpty());
}

}  // namespace
