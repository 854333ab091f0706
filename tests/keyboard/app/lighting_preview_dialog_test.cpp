// The lighting preview on the main dialog's keys over the simulated keyboard: timer 1052 steps
// it while the panel is open, an effect choice restarts it, and its colours are the keys'
// painted frames.
#include "keyboard/app/key_table.h"
#include "tests/keyboard/app/lighting_fixture.h"

namespace {

class LightingPreviewDialogTest : public LightingTest {
protected:
    // Waits for the preview timer to tick n more times.
    static bool WaitTicks(CKelvrinDlg& dlg, int n) {
        const int target = dlg.PreviewTicks() + n;
        return PumpUntil([&] { return dlg.PreviewTicks() >= target; }, 20000);
    }
    static std::vector<std::pair<bool, COLORREF>> Borders(CKelvrinDlg& dlg) {
        std::vector<std::pair<bool, COLORREF>> borders;
        for (int i = 0; i < kKeyListCount; ++i)
            borders.emplace_back(dlg.KeyButton(i).HasBorder(), dlg.KeyButton(i).BorderColour());
        return borders;
    }
    static void SelectEffect(CKelvrinDlg& dlg, int code) {
        dlg.EffectCombo().SetCurSel(dlg.EffectTable().FindEffectComboIndex(code));
        Notify(dlg, IDC_EFFECT_COMBO, CBN_SELCHANGE);
    }
};

TEST_F(LightingPreviewDialogTest, TheTimerStepsThePreviewOnlyWhileThePanelIsOpen) {
    SetEffects({3, 7, 8, 9, 17, 20});
    SetRecord(0, {3, 5, 3, 255, 1, 0, 0, 0});
    SetPanelShown(true);
    Run(0, [&](CKelvrinDlg& dlg) {
        ASSERT_TRUE(dlg.Lighting().panelShown);
        ASSERT_TRUE(WaitTicks(dlg, 1));
        EXPECT_TRUE(dlg.PreviewRestarted());
        // The path wave frames every path key; the frame is painted.
        CPngButton& key = *dlg.FindImageButton(PreviewKeyPath[0]);
        ASSERT_TRUE(key.HasBorder());
        EXPECT_EQ(FrameColour(key), key.BorderColour());
        EXPECT_FALSE(dlg.FindImageButton(1087)->HasBorder()) << "the right Windows key";
        const int phase = dlg.Preview().State().phase[3];
        const COLORREF before = key.BorderColour();
        ASSERT_TRUE(WaitTicks(dlg, 1));
        EXPECT_NE(dlg.Preview().State().phase[3], phase);
        EXPECT_NE(key.BorderColour(), before);
        EXPECT_EQ(FrameColour(key), key.BorderColour());

        // An effect choice marks the preview for a restart; its next tick restarts it.
        SelectEffect(dlg, 7);
        EXPECT_FALSE(dlg.PreviewRestarted());
        ASSERT_TRUE(WaitTicks(dlg, 1));
        EXPECT_TRUE(dlg.PreviewRestarted());
        for (const auto& border : Borders(dlg))
            ASSERT_FALSE(border.first) << "effect 7 clears every frame";
        for (int effect : {8, 9, 17}) {
            SelectEffect(dlg, 3);
            ASSERT_TRUE(WaitTicks(dlg, 1));
            ASSERT_TRUE(key.HasBorder());
            SelectEffect(dlg, effect);
            ASSERT_TRUE(WaitTicks(dlg, 1));
            for (const auto& border : Borders(dlg))
                ASSERT_FALSE(border.first) << "effect " << effect;
        }

        // Effect 20 keeps the per-key colours it shows.
        SelectEffect(dlg, 20);
        const auto perKey = Borders(dlg);
        ASSERT_TRUE(perKey[0].first);
        ASSERT_TRUE(WaitTicks(dlg, 3));
        EXPECT_EQ(Borders(dlg), perKey);

        // Closed: the keys stay as they are while the timer ticks.
        SelectEffect(dlg, 3);
        ASSERT_TRUE(WaitTicks(dlg, 1));
        Click(dlg, IDC_PANEL_SWITCH);
        ASSERT_FALSE(dlg.Lighting().panelShown);
        const auto closed = Borders(dlg);
        const int phaseClosed = dlg.Preview().State().phase[3];
        ASSERT_TRUE(WaitTicks(dlg, 3));
        EXPECT_EQ(Borders(dlg), closed);
        EXPECT_EQ(dlg.Preview().State().phase[3], phaseClosed);
        for (const auto& border : closed)
            ASSERT_FALSE(border.first);
    });
}

}  // namespace
