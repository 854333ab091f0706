// The lighting panel of the main dialog over the simulated keyboard: the effect list, the
// state read from the keyboard on the controls, which controls each effect shows, and the
// panel switch.
#include "keyboard/app/skin_placement.h"
#include "keyboard/platform/window/colour_button.h"
#include "tests/keyboard/app/lighting_fixture.h"

#include <set>

namespace {

std::u16string ModeName(int code) {
    const std::string digits = std::to_string(code);
    return LoadModeText(std::u16string(digits.begin(), digits.end()), 0);
}

// How many pixels of the slider's face differ from the picture.
int SliderDifference(CBitmapSlider& slider, HBITMAP picture) {
    HBITMAP shown = slider.CopyBackBuffer();
    BITMAP a, b;
    int differ = GetBitmapInfo(shown, &a) && GetBitmapInfo(picture, &b) ? 0 : -1;
    for (int y = 0; differ >= 0 && y < b.bmHeight; ++y)
        for (int x = 0; x < b.bmWidth; ++x)
            if (GetBitmapPixel(shown, x, y) != GetBitmapPixel(picture, x, y))
                ++differ;
    DeleteObject(shown);
    return differ;
}

TEST_F(LightingTest, TheEffectListFillsTheComboAndEachEffectShowsItsControls) {
    SetEffects({1, 2, 0, 20});
    SetRecord(0, {20, 3, 2, 0, 0, 9, 9, 9});
    SetPanelShown(true);
    Run(0, [&](CKelvrinDlg& dlg) {
        CComboBox& combo = dlg.EffectCombo();
        ASSERT_EQ(combo.GetCount(), 3);
        EXPECT_EQ(combo.GetLBText(0), ModeName(1));
        EXPECT_EQ(combo.GetLBText(2), ModeName(20));
        EXPECT_EQ(dlg.EffectTable().GetEffectCodeAt(2), 20);
        EXPECT_EQ(dlg.EffectTable().FindEffectComboIndex(20), 2);
        EXPECT_EQ(dlg.EffectTable().FindEffectComboIndex(3), -1);
        EXPECT_EQ(combo.GetCurSel(), 2) << "the record's effect";
        EXPECT_TRUE(dlg.SupportsUserModes());
        EXPECT_TRUE(dlg.Lighting().panelShown);
        EXPECT_EQ(dlg.PictureControl(IDC_PANEL_SWITCH)->GetBitmap(),
                  LightingPicture(u"dengdown.bmp"));

        // Every code 0 to 21 shows the controls of its set and hides the others.
        std::set<UINT> panel;
        for (size_t r = 0; r < kLightingVisibilityRowCount; ++r)
            for (size_t i = 0; i < kLightingVisibility[r].idCount; ++i)
                panel.insert(kLightingVisibility[r].ids[i]);
        for (int effect = 0; effect <= 21; ++effect) {
            dlg.Lighting().effect = effect;
            dlg.ApplyLanguage();
            for (size_t r = 0; r < kLightingVisibilityRowCount; ++r)
                for (size_t i = 0; i < kLightingVisibility[r].idCount; ++i) {
                    const UINT id = kLightingVisibility[r].ids[i];
                    ASSERT_EQ(Shown(dlg, id), InEffectSet(kLightingVisibility[r].effects, effect))
                        << "effect " << effect << " control " << id;
                }
            EXPECT_EQ(Shown(dlg, IDC_EFFECT_COMBO), effect != 0 && effect != 19 && effect != 21)
                << effect;
        }
        for (UINT id : {UINT(IDC_REPORT_1), UINT(IDC_REPORT_4), UINT(IDC_PANEL_SWITCH)})
            EXPECT_TRUE(Shown(dlg, id)) << id << " stays";

        // "DengCheck" = "0": after a refresh every panel control is hidden, whatever the effect.
        SetPanelShown(false);
        ASSERT_EQ(dlg.LoadLightingFromDevice(), 0);
        dlg.ApplyLanguage();
        EXPECT_FALSE(dlg.Lighting().panelShown);
        EXPECT_EQ(dlg.Lighting().effect, 20);
        for (UINT id : panel)
            ASSERT_FALSE(Shown(dlg, id)) << id;
        EXPECT_EQ(dlg.PictureControl(IDC_PANEL_SWITCH)->GetBitmap(),
                  LightingPicture(u"dengup.bmp"));
        EXPECT_EQ(combo.GetCount(), 3) << "one list, not two";
    });
}

TEST_F(LightingTest, TheRecordShowsOnTheReportRateSlidersPicturesAndColourButtons) {
    SetRecord(1, {12, 2, 0, 255, 1, 10, 20, 30}, 7, 2);
    SetPanelShown(true);
    // The up/down group's own place for its pictures.
    Run(1, [&](CKelvrinDlg& dlg) {
        EXPECT_EQ(dlg.LightingProfile(), 1);
        // Report rate byte 7: the fourth button alone.
        EXPECT_EQ(dlg.Lighting().reportRate, 3);
        EXPECT_FALSE(dlg.FrameButton(IDC_REPORT_1).IsChecked());
        EXPECT_FALSE(dlg.FrameButton(IDC_REPORT_2).IsChecked());
        EXPECT_FALSE(dlg.FrameButton(IDC_REPORT_3).IsChecked());
        EXPECT_TRUE(dlg.FrameButton(IDC_REPORT_4).IsChecked());
        // Speed 0: position 5 with "11.bmp"; brightness 2 with "2.bmp".
        EXPECT_EQ(dlg.SpeedSlider().GetPos(), 5);
        EXPECT_EQ(SliderDifference(dlg.SpeedSlider(), LightingPicture(u"11.bmp")), 0);
        EXPECT_EQ(dlg.BrightnessSlider().GetPos(), 2);
        EXPECT_EQ(SliderDifference(dlg.BrightnessSlider(), LightingPicture(u"2.bmp")), 0);
        // Effect 12, direction 255: the up/down pictures at the up/down places.
        EXPECT_EQ(dlg.PictureControl(IDC_DIRECTION_FIRST)->GetBitmap(),
                  LightingPicture(u"updown.bmp"));
        EXPECT_EQ(dlg.PictureControl(IDC_DIRECTION_SECOND)->GetBitmap(),
                  LightingPicture(u"downdown.bmp"));
        EXPECT_TRUE(Shown(dlg, IDC_DIRECTION_FIRST));
        // Colour and multicolour, and the colour choice.
        EXPECT_EQ(dlg.ColorButton(IDC_EFFECT_COLOUR)->GetColor(), RGB(10, 20, 30));
        EXPECT_EQ(dlg.ColorButton(IDC_OTHER_COLOUR)->GetColor(), RGB(10, 20, 30));
        EXPECT_EQ(dlg.PictureControl(IDC_OTHER_MULTICOLOUR)->GetBitmap(),
                  LightingPicture(u"sjsdown.bmp"));
        EXPECT_EQ(dlg.PictureControl(1196)->GetBitmap(), LightingPicture(u"lvok.bmp"));
        EXPECT_EQ(dlg.PictureControl(1194)->GetBitmap(), LightingPicture(u"hong.bmp"));

        // Speed 5: position 0 with "6.bmp"; brightness and speed beyond 5 show the end faces.
        SetRecord(1, {18, 9, 5, 0, 0, 0, 0, 0}, 1, 9);
        ASSERT_EQ(dlg.LoadLightingFromDevice(), 0);
        dlg.ApplyLanguage();
        EXPECT_EQ(dlg.SpeedSlider().GetPos(), 0);
        EXPECT_EQ(SliderDifference(dlg.SpeedSlider(), LightingPicture(u"6.bmp")), 0);
        EXPECT_EQ(dlg.BrightnessSlider().GetPos(), 5);
        EXPECT_EQ(SliderDifference(dlg.BrightnessSlider(), LightingPicture(u"5.bmp")), 0);
        EXPECT_EQ(dlg.Lighting().colorChoice, 0) << "a choice beyond 3 becomes 0";
        EXPECT_EQ(dlg.PictureControl(1194)->GetBitmap(), LightingPicture(u"hongok.bmp"));
        EXPECT_EQ(dlg.PictureControl(IDC_DIRECTION_FIRST)->GetBitmap(),
                  LightingPicture(u"kuosan.bmp"));
        EXPECT_EQ(dlg.PictureControl(IDC_DIRECTION_SECOND)->GetBitmap(),
                  LightingPicture(u"julongdown.bmp"));
        EXPECT_TRUE(dlg.FrameButton(IDC_REPORT_2).IsChecked());
        SetRecord(1, {4, 100, 100, 0, 0, 0, 0, 0});
        ASSERT_EQ(dlg.LoadLightingFromDevice(), 0);
        dlg.ApplyLanguage();
        EXPECT_EQ(SliderDifference(dlg.SpeedSlider(), LightingPicture(u"6.bmp")), 0);
        EXPECT_EQ(SliderDifference(dlg.BrightnessSlider(), LightingPicture(u"5.bmp")), 0);
    });
}

TEST_F(LightingTest, EachDirectionGroupSitsAtItsOwnSkinPlaces) {
    // Three places of their own (the generated skin puts the groups in one place).
    const std::pair<const char16_t*, const char16_t*> places[] = {
        {u"CONTROL_BLFXLStaPic2", u"1104,150,40,22"},
        {u"CONTROL_BLFXLStaPic3", u"1104,170,40,22"},
        {u"CONTROL_BLFXLStaPic", u"1104,190,40,22"},
    };
    for (const auto& [key, value] : places)
        ASSERT_TRUE(IniWriteString(g_mainIniPath, u"BUTTONINFO", key, value));
    SetPanelShown(true);
    Run(0, [&](CKelvrinDlg& dlg) {
        const struct {
            int effect, y;
        } cases[] = {{1, 150}, {3, 150}, {12, 170}, {18, 190}, {7, 190}};
        for (const auto& c : cases) {
            SetRecord(0, {static_cast<uint8_t>(c.effect), 1, 1, 0, 0, 0, 0, 0});
            ASSERT_EQ(dlg.LoadLightingFromDevice(), 0);
            dlg.ApplyLanguage();
            CWnd* first = dlg.GetDlgItem(IDC_DIRECTION_FIRST);
            Rect r;
            first->GetWindowRect(&r);
            dlg.ScreenToClient(&r);
            EXPECT_EQ(r.top, c.y) << "effect " << c.effect;
            EXPECT_EQ(r.left, 1104);
        }
    });
}

TEST_F(LightingTest, AFailedSettingsReadReturnsMinusOneWithAnEmptyCombo) {
    Run(0, [&](CKelvrinDlg& dlg) {
        ASSERT_GT(dlg.EffectCombo().GetCount(), 0);
        Firmware().AnswerStatusFor(sim::FW_READ_SETTINGS, sim::kStatusError, 4);
        const uint64_t mark = Mark();
        EXPECT_EQ(dlg.LoadLightingFromDevice(), -1);
        EXPECT_EQ(dlg.EffectCombo().GetCount(), 0);
        for (uint8_t code : dlg.Lighting().effects)
            ASSERT_EQ(code, 0);
        EXPECT_FALSE(dlg.SupportsUserModes());
        for (const sim::ExchangeRecord& e : Since(mark))
            EXPECT_EQ(e.command, sim::FW_READ_SETTINGS) << "no lighting read after the failure";
        Firmware().ClearFaults();
        dlg.ApplyLanguage();
        EXPECT_EQ(dlg.EffectCombo().GetCurSel(), CB_ERR) << "no effect selected";
        EXPECT_TRUE(boxes.Calls().empty()) << "nothing is shown";
    });
}

TEST_F(LightingTest, TheSwitchOpensOnlyWhenSelectProfileAgreesAndClosesAgain) {
    SetRecord(0, {20, 3, 2, 0, 0, 0, 0, 0});
    SetPanelShown(false);
    Run(0, [&](CKelvrinDlg& dlg) {
        ASSERT_FALSE(dlg.Lighting().panelShown);
        CPngButton& a = dlg.KeyButton(0);
        a.SetBorder(RGB(1, 200, 3), 50, TRUE);
        a.SetChecked(TRUE, TRUE);
        // An open key editor makes SelectProfile refuse: nothing changes.
        EditorOpenCounts::keyEditor = 1;
        Click(dlg, IDC_PANEL_SWITCH);
        EditorOpenCounts::keyEditor = 0;
        ASSERT_EQ(boxes.Calls().size(), 1u) << "SelectProfile said why";
        EXPECT_FALSE(dlg.Lighting().panelShown);
        EXPECT_EQ(dlg.PictureControl(IDC_PANEL_SWITCH)->GetBitmap(),
                  LightingPicture(u"dengup.bmp"));
        EXPECT_EQ(PanelValue(), u"0");
        EXPECT_EQ(FrameColour(a), RGB(1, 200, 3)) << "the keys as they were";
        EXPECT_TRUE(a.IsChecked());
        EXPECT_FALSE(Shown(dlg, IDC_EFFECT_COMBO));

        // Opening: remembered, the keys' frames cleared, then effect 20's colours shown.
        dlg.LoadedBaseColor() = RGB(5, 6, 7);
        dlg.PerKeyColors()[64 * 3] = 77;
        Click(dlg, IDC_PANEL_SWITCH);
        EXPECT_TRUE(dlg.Lighting().panelShown);
        EXPECT_EQ(PanelValue(), u"1");
        EXPECT_EQ(dlg.PictureControl(IDC_PANEL_SWITCH)->GetBitmap(),
                  LightingPicture(u"dengdown.bmp"));
        EXPECT_FALSE(a.IsChecked());
        EXPECT_EQ(FrameColour(a),
                  RGB(77, dlg.PerKeyColors()[64 * 3 + 1], dlg.PerKeyColors()[64 * 3 + 2]));
        EXPECT_TRUE(Shown(dlg, IDC_EFFECT_COMBO));
        EXPECT_TRUE(Shown(dlg, IDC_USER_MODE_COMBO));
        EXPECT_FALSE(Shown(dlg, IDC_SPEED_SLIDER));
        EXPECT_EQ(dlg.ColorButton(IDC_BASE_COLOUR)->GetColor(), RGB(5, 6, 7));

        // Closing: remembered, every panel control hidden, the keys without frames.
        Click(dlg, IDC_PANEL_SWITCH);
        EXPECT_FALSE(dlg.Lighting().panelShown);
        EXPECT_EQ(PanelValue(), u"0");
        EXPECT_FALSE(Shown(dlg, IDC_EFFECT_COMBO));
        EXPECT_FALSE(Shown(dlg, IDC_USER_MODE_COMBO));
        EXPECT_EQ(dlg.PictureControl(IDC_PANEL_SWITCH)->GetBitmap(),
                  LightingPicture(u"dengup.bmp"));
        EXPECT_NE(FrameColour(a),
                  RGB(77, dlg.PerKeyColors()[64 * 3 + 1], dlg.PerKeyColors()[64 * 3 + 2]));
    });
}

TEST_F(LightingTest, InitialisationSetsUpTheSlidersColourButtonsAndProgressPicture) {
    Run(0, [&](CKelvrinDlg& dlg) {
        EXPECT_EQ(dlg.BrightnessSlider().GetRangeMax(), 5);
        EXPECT_EQ(dlg.SpeedSlider().GetRangeMin(), 0);
        EXPECT_EQ(dlg.SpeedSlider().GetPageSize(), 10);
        BITMAP face;
        ASSERT_TRUE(GetBitmapInfo(LightingPicture(u"0.bmp"), &face));
        Rect r;
        dlg.BrightnessSlider().GetClientRect(&r);
        EXPECT_EQ(r.Width(), face.bmWidth) << "sized to its picture";
        for (UINT id : kLightingColorButtonIds)
            EXPECT_EQ(dlg.ColorButton(id)->GetColumnsNumber(), 10) << id;
        CWnd* progress = dlg.GetDlgItem(IDC_PROGRESS);
        EXPECT_FALSE(progress->GetStyle() & WS_VISIBLE);
        EXPECT_EQ(static_cast<CStatic*>(progress)->GetBitmap(), LightingPicture(u"jdt1.bmp"));
        // White labels with the texts of the language file.
        CWnd* label = dlg.GetDlgItem(1172);
        EXPECT_EQ(static_cast<ColorStatic*>(label)->GetTextColor(), RGB(255, 255, 255));
        EXPECT_EQ(label->GetWindowText(), LoadLightText(u"Light", 0));
    });
}

TEST_F(LightingTest, AMissingPictureLeavesItsControlBlankAndPlaced) {
    for (const char* name : {"0.bmp", "3.bmp", "6.bmp", "dengup.bmp"})
        ASSERT_TRUE(QFile::remove(program + QStringLiteral("Skins/") + name)) << name;
    SetRecord(0, {1, 3, 0, 0, 0, 0, 0, 0});
    SetPanelShown(false);
    Run(0, [&](CKelvrinDlg& dlg) {
        EXPECT_EQ(LightingPicture(u"dengup.bmp"), nullptr);
        EXPECT_EQ(dlg.PictureControl(IDC_PANEL_SWITCH)->GetBitmap(), nullptr);
        const SkinPlace place = ReadSkinPlace(g_mainIniPath, u"BUTTONINFO", u"CONTROL_LightSlider");
        Rect r;
        dlg.BrightnessSlider().GetClientRect(&r);
        EXPECT_EQ(r.Width(), place.w) << "the slider keeps its skin size";
        EXPECT_EQ(r.Height(), place.h);
        Click(dlg, IDC_PANEL_SWITCH);
        ASSERT_TRUE(dlg.Lighting().panelShown);
        EXPECT_EQ(dlg.PictureControl(IDC_PANEL_SWITCH)->GetBitmap(),
                  LightingPicture(u"dengdown.bmp"));
        EXPECT_TRUE(Shown(dlg, IDC_BRIGHTNESS_SLIDER));
        EXPECT_EQ(dlg.BrightnessSlider().GetPos(), 3);
        EXPECT_TRUE(boxes.Calls().empty());
    });
}

}  // namespace
