// On a real X server with the generated skins: the lighting panel open on the per-key effect
// shows each key's colour as the key's frame on the screen, and the preview animates the frames
// only while the panel is open.
#include "tests/keyboard/app/lighting_fixture.h"

#include "keyboard/app/key_table.h"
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
            20000);
        EXPECT_EQ(wrong, 0) << first;
    });
}

// The frame pixels of every key in a screenshot of the window.
std::vector<QRgb> KeyFrames(CKelvrinDlg& dlg) {
    Rect window;
    dlg.GetWindowRect(&window);
    const QImage shot = grabScreen(QRect(window.left, window.top, window.Width(), window.Height()));
    std::vector<QRgb> frames;
    for (int i = 0; i < kKeyListCount; ++i) {
        Rect r;
        dlg.KeyButton(i).GetWindowRect(&r);
        frames.push_back(shot.pixel(r.left - window.left + 1, r.top - window.top + 6));
    }
    return frames;
}

TEST_F(LightingTest, OnXThePreviewMovesTheFramesOnlyWhileThePanelIsOpen) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    SetEffects({3});
    SetRecord(0, {3, 5, 3, 255, 1, 0, 0, 0});
    SetPanelShown(true);
    Run(0, [&](CKelvrinDlg& dlg) {
        const HWND hwnd = dlg.GetSafeHwnd();
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hwnd); })) << "the attach opened it";
        ASSERT_TRUE(dlg.Lighting().panelShown);
        auto waitTicks = [&](int n) {
            const int target = dlg.PreviewTicks() + n;
            return PumpUntil([&] { return dlg.PreviewTicks() >= target; }, 20000);
        };
        // The window on the screen shows the first frames of the wave.
        ASSERT_TRUE(waitTicks(1));
        ASSERT_TRUE(PumpUntil(
            [&] { return Near(KeyFrames(dlg)[0], dlg.KeyButton(0).BorderColour()); }, 20000));
        // A shot one tick later shows other frames.
        const std::vector<QRgb> first = KeyFrames(dlg);
        ASSERT_TRUE(waitTicks(1));
        EXPECT_TRUE(PumpUntil([&] { return KeyFrames(dlg) != first; }, 20000))
            << "the frames move with the ticks";

        // Closed: once the cleared keys are on the screen, shots ticks apart stay alike.
        Click(dlg, IDC_PANEL_SWITCH);
        ASSERT_FALSE(dlg.Lighting().panelShown);
        std::vector<QRgb> before = KeyFrames(dlg);
        bool still = false;
        PumpUntil(
            [&] {
                if (!waitTicks(2))
                    return false;
                const std::vector<QRgb> after = KeyFrames(dlg);
                still = after == before;
                before = after;
                return still;
            },
            20000);
        EXPECT_TRUE(still) << "the keys keep their look while the timer ticks";
        const int ticks = dlg.PreviewTicks();
        EXPECT_TRUE(waitTicks(3));
        EXPECT_GE(dlg.PreviewTicks(), ticks + 3);
        EXPECT_EQ(KeyFrames(dlg), before);
    });
}

}  // namespace
