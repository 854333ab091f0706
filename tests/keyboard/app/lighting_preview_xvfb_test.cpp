// On a real X server with the generated skins: the lighting preview moves the keys' frames on
// the screen while the panel is open, and leaves them as they are once it is closed.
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
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hwnd); }, kLongWaitMs))
            << "the attach opened it";
        ASSERT_TRUE(dlg.Lighting().panelShown);
        auto waitTicks = [&](int n) {
            const int target = dlg.PreviewTicks() + n;
            return PumpUntil([&] { return dlg.PreviewTicks() >= target; }, kLongWaitMs);
        };
        // The window on the screen shows the first frames of the wave.
        ASSERT_TRUE(waitTicks(1));
        ASSERT_TRUE(PumpUntil(
            [&] { return Near(KeyFrames(dlg)[0], dlg.KeyButton(0).BorderColour()); }, 20000));
        // A shot one tick later shows other frames.
        const std::vector<QRgb> first = KeyFrames(dlg);
        ASSERT_TRUE(waitTicks(1));
        EXPECT_TRUE(PumpUntil([&] { return KeyFrames(dlg) != first; }, kLongWaitMs))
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
            kLongWaitMs);
        EXPECT_TRUE(still) << "the keys keep their look while the timer ticks";
        const int ticks = dlg.PreviewTicks();
        EXPECT_TRUE(waitTicks(3));
        EXPECT_GE(dlg.PreviewTicks(), ticks + 3);
        EXPECT_EQ(KeyFrames(dlg), before);
    });
}

}  // namespace
