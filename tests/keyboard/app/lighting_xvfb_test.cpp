// On a real X server with the generated skins: the lighting panel open on the per-key effect
// shows each key's colour as the key's frame on the screen.
#include "keyboard/app/key_table.h"
#include "tests/keyboard/app/lighting_fixture.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QGuiApplication>

namespace {

bool Near(QRgb a, COLORREF b) {
    return std::abs(qRed(a) - GetRValue(b)) <= 8 && std::abs(qGreen(a) - GetGValue(b)) <= 8 &&
           std::abs(qBlue(a) - GetBValue(b)) <= 8;
}

// A colour of its own for every LED.
COLORREF LedColour(int led) {
    return RGB((led * 37) % 200 + 40, (led * 91) % 200 + 40, (led * 53) % 200 + 40);
}

TEST_F(LightingTest, OnXThePanelOnEffect20FramesEveryKeyInItsColour) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const KeyButtonRow& key : g_keyButtons) {
        const COLORREF c = LedColour(key.led);
        const std::string value = std::to_string(GetRValue(c)) + "," +
                                  std::to_string(GetGValue(c)) + "," +
                                  std::to_string(GetBValue(c)) + ",0";
        ASSERT_TRUE(IniWriteString(UserModeFilePath(0), u"Mode0",
                                   Utf8ToUtf16(std::to_string(key.led)), Utf8ToUtf16(value)));
    }
    SetRecord(0, {20, 3, 2, 0, 0, 0, 0, 0});
    SetPanelShown(true);
    Run(0, [&](CKelvrinDlg& dlg) {
        const HWND hwnd = dlg.GetSafeHwnd();
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hwnd); })) << "the attach opened it";
        ASSERT_TRUE(dlg.Lighting().panelShown);
        Rect window;
        dlg.GetWindowRect(&window);
        int wrong = 0;
        std::string first;
        // The server shows the window a moment after it is mapped.
        PumpUntil(
            [&] {
                const QImage shot =
                    grabScreen(QRect(window.left, window.top, window.Width(), window.Height()));
                wrong = 0;
                first.clear();
                for (int i = 0; i < kKeyListCount; ++i) {
                    Rect r;
                    dlg.KeyButton(i).GetWindowRect(&r);
                    const int x = r.left - window.left + 1, y = r.top - window.top + 6;
                    const COLORREF want = LedColour(g_keyButtons[i].led);
                    if (!Near(shot.pixel(x, y), want)) {
                        ++wrong;
                        if (first.empty())
                            first = "key " + std::to_string(g_keyButtons[i].controlId);
                    }
                }
                return wrong == 0;
            },
            kLongWaitMs);
        EXPECT_EQ(wrong, 0) << first;
    });
}

}  // namespace
