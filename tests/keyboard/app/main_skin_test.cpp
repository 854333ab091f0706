// The main dialog's skin layout, Flip and the arrows, over the generated skin.
#include "keyboard/app/flip_setting.h"
#include "keyboard/app/key_table.h"
#include "keyboard/app/lighting_pictures.h"
#include "keyboard/app/main_frame_table.h"
#include "keyboard/app/main_skin_layout.h"
#include "keyboard/app/skin_pictures.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/program/language_texts.h"
#include "main_skin_fixture.h"

namespace {

std::u16string U16(const char* s) {
    return Utf8ToUtf16(s);
}

std::u16string KeyName(KeyCode code) {
    return U16(MainSkinKeyName(code).c_str());
}

void ExpectAt(CWnd& wnd, const SkinPlace& p, const std::string& what) {
    const Rect r = PlaceOf(wnd);
    EXPECT_EQ(r.left, p.x) << what;
    EXPECT_EQ(r.top, p.y) << what;
    EXPECT_EQ(r.Width(), p.w) << what;
    EXPECT_EQ(r.Height(), p.h) << what;
}

HBITMAP Picture(const char* name) {
    return LoadPictureFromFile(g_programDir + u"Skins/" + U16(name));
}

}  // namespace

TEST_F(MainSkinDialog, EveryControlSitsAtItsSkinPlaceWithItsFaces) {
    Run([&](CKelvrinDlg& dlg) {
        for (int i = 0; i < kKeyListCount; ++i) {
            const KeyCode code = g_keyButtons[i].code;
            ASSERT_EQ(code, g_keyList[i]) << "the key table follows g_keyList";
            ExpectAt(dlg.KeyButton(i), MainIniPlace(KeyName(code)), MainSkinKeyName(code));
            EXPECT_TRUE(dlg.KeyButton(i).IsWindowEnabled()) << MainSkinKeyName(code);
        }
        for (int n = 0; n < kGKeyCount; ++n)
            ExpectAt(dlg.GKeyButton(n),
                     MainIniPlace(u"FUNC_G" + U16(std::to_string(n + 1).c_str())),
                     "G" + std::to_string(n + 1));
        for (size_t i = 0; i < g_frameButtonRowCount; ++i) {
            const FrameButtonRow& row = g_frameButtonRows[i];
            ExpectAt(*dlg.GetDlgItem(row.controlId), MainIniPlace(U16(row.key)), row.key);
        }
        for (size_t i = 0; i < g_placedControlRowCount; ++i) {
            const PlacedControlRow& row = g_placedControlRows[i];
            CWnd* control = dlg.GetDlgItem(row.controlId);
            if (control == nullptr)
                continue;  // lighting controls that the panel's own work adds
            ExpectAt(*control, MainIniPlace(U16(row.key)), row.key);
        }
        // D1 to D6 have no skin key: the template's places, from the layout table.
        for (int n = 0; n < 6; ++n) {
            const SkinRect& r = FindMainSkinItemById(kExtraKeyFirstId + n)->rect;
            ExpectAt(dlg.ExtraKeyButton(n), SkinPlace{r.x, r.y, r.w, r.h}, "D" + std::to_string(n));
        }
        EXPECT_FALSE(dlg.FrameButton(IDC_VERSION).IsWindowEnabled());
        EXPECT_EQ(dlg.FrameButton(IDC_HELP_BUTTON).GetTooltipText(),
                  IniReadString(LanguageFilePath(0), u"TEXT", u"MAIN_HELP_PROMPT", u"", 260));
        EXPECT_EQ(dlg.FrameButton(IDC_LINK).GetTooltipText(), g_linkUrl);

        // A face is the state picture at (x - 1, y - 1) of the button's place: the normal one
        // shows the background under the key, the checked one comes from main_disable.jpg.
        HBITMAP disable = Picture("main_disable.jpg");
        HBITMAP normal = Picture("main_normal.jpg");
        CPngButton& a = dlg.KeyButton(0);
        const SkinPlace at = MainIniPlace(u"KEY_01E");
        a.Repaint();
        EXPECT_EQ(a.GetLastImage(), &g_skinDCs[DC_NORMAL]);
        EXPECT_EQ(FaceDifference(a, normal, at.x, at.y), 0);
        a.SetChecked(TRUE, TRUE);
        EXPECT_EQ(a.GetLastImage(), &g_skinDCs[DC_DISABLE]);
        EXPECT_EQ(FaceDifference(a, disable, at.x, at.y), 0);
        EXPECT_GT(FaceDifference(a, normal, at.x, at.y), 0) << "the checked face is marked";
        DeleteObject(disable);
        DeleteObject(normal);
    });
}

// A key that Main.ini lacks, or whose value holds fewer than four numbers, is parked at
// (1, 1) as a 1 x 1 button and disabled.
TEST_F(MainSkinDialog, MissingOrShortKeysParkTheirButtonsDisabled) {
    RemoveMainIniKey("KEY_01E");                              // A
    SetMainIniValue(u"BUTTONINFO", u"KEY_030", u"10,20,30");  // B
    SetMainIniValue(u"BUTTONINFO", u"FUNC_G2", u"40,50,60");  // G2
    Run([&](CKelvrinDlg& dlg) {
        struct Case {
            CPngButton* button;
            const char* what;
        } cases[] = {
            {&dlg.KeyButton(0), "A"}, {&dlg.KeyButton(1), "B"}, {&dlg.GKeyButton(1), "G2"}};
        for (const Case& c : cases) {
            ExpectAt(*c.button, SkinPlace{1, 1, 1, 1}, c.what);
            EXPECT_FALSE(c.button->IsWindowEnabled()) << c.what;
        }
        EXPECT_TRUE(dlg.KeyButton(2).IsWindowEnabled()) << "C keeps its place";
    });
}

TEST_F(MainSkinDialog, FlipTogglesTheLayoutsAndAnyOtherStoredValueCountsAsTheSecond) {
    auto firstLayout = [](CKelvrinDlg& dlg) {
        bool f = true, d = true;
        for (UINT id = kF1KeyId; id <= kF4KeyId; ++id)
            f = f && dlg.FindImageButton(id)->IsWindowEnabled();
        for (int n = 0; n < 6; ++n)
            d = d && !dlg.ExtraKeyButton(n).IsWindowEnabled();
        return f && d;
    };
    auto secondLayout = [](CKelvrinDlg& dlg) {
        bool f = true, d = true;
        for (UINT id = kF1KeyId; id <= kF4KeyId; ++id)
            f = f && !dlg.FindImageButton(id)->IsWindowEnabled();
        for (int n = 0; n < 6; ++n)
            d = d && dlg.ExtraKeyButton(n).IsWindowEnabled();
        return f && d;
    };
    auto click = [](CKelvrinDlg& dlg, UINT id) {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    };
    Run([&](CKelvrinDlg& dlg) {
        EXPECT_TRUE(firstLayout(dlg)) << "no stored value is layout 0";
        EXPECT_EQ(dlg.FrameButton(IDC_FLIP_0).GetLastImage(), &g_skinDCs[DC_NORMAL]);
        click(dlg, IDC_FLIP_1);
        EXPECT_EQ(AppProfileGetString(u"PROFILES", u"Flip", u""), u"1");
        EXPECT_TRUE(secondLayout(dlg));
        dlg.FrameButton(IDC_FLIP_0).Repaint();
        EXPECT_EQ(dlg.FrameButton(IDC_FLIP_0).GetLastImage(), &g_skinDCs[DC_FLIP_NORMAL]);
        click(dlg, IDC_FLIP_2);
        EXPECT_EQ(AppProfileGetString(u"PROFILES", u"Flip", u""), u"0");
        EXPECT_TRUE(firstLayout(dlg)) << "twice comes back";

        AppProfileWriteString(u"PROFILES", u"Flip", u"5");
        EXPECT_EQ(ReadFlipSetting(), 5);
        dlg.UpdateFlipEnabling();
        EXPECT_TRUE(secondLayout(dlg)) << "5 counts as not 0";
        click(dlg, IDC_FLIP_1);
        EXPECT_EQ(AppProfileGetString(u"PROFILES", u"Flip", u""), u"0");
        EXPECT_TRUE(firstLayout(dlg));
    });
    EXPECT_EQ(SaveProfileFlip(2), 0);
    EXPECT_EQ(AppProfileGetString(u"PROFILES", u"Flip", u""), u"0");
}

// FLIP_1 and FLIP_2 put the arrows' faces up after each normal paint: the "down" faces
// (F1 to F4 active) in layout 0, the "up" ones with Flip 1, always of variant 1.
TEST_F(MainSkinDialog, ArrowsTakeTheirFaceFromArrowJpgByTheFlipSetting) {
    Run([&](CKelvrinDlg& dlg) {
        HBITMAP arrows = Picture("Arrow.jpg");
        CPngButton& left = dlg.FrameButton(IDC_LEFT_ARROW);
        CPngButton& right = dlg.FrameButton(IDC_RIGHT_ARROW);
        struct Case {
            const char16_t* flip;
            const char16_t* leftFace;
            const char16_t* rightFace;
        } cases[] = {{u"0", u"DOWN_ARROW_LEFT1", u"DOWN_ARROW_RIGHT1"},
                     {u"1", u"UP_ARROW_LEFT1", u"UP_ARROW_RIGHT1"}};
        for (const Case& c : cases) {
            AppProfileWriteString(u"PROFILES", u"Flip", c.flip);
            dlg.FrameButton(IDC_FLIP_1).Repaint();
            dlg.FrameButton(IDC_FLIP_2).Repaint();
            EXPECT_TRUE(AppGlobals::bLeftArrowShown.load() && AppGlobals::bRightArrowShown.load());
            ExpectAt(left, MainIniPlace(u"LEFT_ARROW"), "left arrow");
            const SkinPlace lf = ReadSkinPlace(g_mainIniPath, u"BUTTONINFO2", c.leftFace);
            const SkinPlace rf = ReadSkinPlace(g_mainIniPath, u"BUTTONINFO2", c.rightFace);
            EXPECT_EQ(left.GetLastImage(), &g_skinDCs[DC_ARROW]);
            EXPECT_EQ(FaceDifference(left, arrows, lf.x, lf.y), 0) << (c.flip[0] == u'1');
            EXPECT_EQ(FaceDifference(right, arrows, rf.x, rf.y), 0) << (c.flip[0] == u'1');
        }
        DeleteObject(arrows);
    });
}

// The hover and pressed pictures wait for their first drawing: a key's hover face decodes
// main_over.jpg then, once, and shows it as a face read at start would.
TEST_F(MainSkinDialog, AFaceIsDecodedWhenFirstDrawnAndOnlyThen) {
    Run([&](CKelvrinDlg& dlg) {
        HBITMAP over = Picture("main_over.jpg");
        CPngButton& a = dlg.KeyButton(0);
        const SkinPlace at = MainIniPlace(u"KEY_01E");
        a.Repaint();
        const long before = GetGdiCounters().liveBitmaps;
        a.Repaint();
        EXPECT_EQ(GetGdiCounters().liveBitmaps, before) << "a normal face decodes nothing";
        a.SendMessage(WM_MOUSEHOVER, 0, 0);
        a.Repaint();
        ASSERT_EQ(a.GetLastImage(), &g_skinDCs[DC_OVER]);
        EXPECT_EQ(GetGdiCounters().liveBitmaps, before + 1) << "main_over.jpg, decoded now";
        EXPECT_EQ(FaceDifference(a, over, at.x, at.y), 0);
        dlg.KeyButton(1).SendMessage(WM_MOUSEHOVER, 0, 0);
        dlg.KeyButton(1).Repaint();
        EXPECT_EQ(dlg.KeyButton(1).GetLastImage(), &g_skinDCs[DC_OVER]);
        EXPECT_EQ(GetGdiCounters().liveBitmaps, before + 1) << "and only once";
        DeleteObject(over);
    });
}

// Hidden in the tray, the dialog holds no back buffer, background, mask or face of its own; its
// keys keep their buffers. Shown again, it shows every pixel it showed before, and a key
// painted again decodes its face again.
TEST_F(MainSkinDialog, HiddenTheDialogHoldsNoPictureOrBufferAndShowsTheSameAgain) {
    Run([&](CKelvrinDlg& dlg) {
        QWidget* widget = FindWindowRecord(dlg.GetSafeHwnd())->widget;
        dlg.ShowWindow(SW_SHOW);
        const QImage before = widget->grab().toImage();
        const long decoded = GetGdiCounters().liveBitmaps;
        ASSERT_NE(g_skinDCs[DC_NORMAL].GetCurrentBitmap(), nullptr) << "the keys' face, drawn";
        dlg.ShowWindow(SW_HIDE);
        EXPECT_TRUE(FindWindowRecord(dlg.GetSafeHwnd())->buffer.isNull());
        EXPECT_FALSE(FindWindowRecord(dlg.KeyButton(0).GetSafeHwnd())->buffer.isNull());
        EXPECT_LT(GetGdiCounters().liveBitmaps, decoded - 2);
        EXPECT_EQ(dlg.GetBackgroundBitmap(), nullptr);
        EXPECT_EQ(dlg.GetMaskBitmap(), nullptr) << "the shape made from it stays";
        dlg.ShowWindow(SW_SHOW);
        EXPECT_EQ(widget->grab().toImage(), before);
        EXPECT_NE(dlg.GetBackgroundBitmap(), nullptr);
        EXPECT_FALSE(FindWindowRecord(dlg.GetSafeHwnd())->buffer.isNull());
        const long shown = GetGdiCounters().liveBitmaps;
        CPngButton& key = dlg.KeyButton(0);
        HBITMAP normal = Picture("main_normal.jpg");
        key.Repaint();
        EXPECT_EQ(GetGdiCounters().liveBitmaps, shown + 2) << "main_normal.jpg, decoded again";
        const SkinPlace at = MainIniPlace(u"KEY_01E");
        EXPECT_EQ(FaceDifference(key, normal, at.x, at.y), 0);
        DeleteObject(normal);
    });
}

// An unreadable picture still gives an object; it renders as nothing.
TEST(SkinPictures, AMissingPictureRendersAnEmptyFaceAndOnlyAllocationFailureIsFatal) {
    InitProgramPaths(u"/nonexistent-folder/klavion");
    std::unique_ptr<SkinBitmap> missing = LoadSkinBitmap(u"Skins\\main_normal.jpg");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsOk());
    CDC target;
    CBitmap bitmap;
    bitmap.CreateBitmap32(4, 4);
    target.CreateCompatibleDC(nullptr);
    target.SelectObject(&bitmap);
    EXPECT_FALSE(missing->DrawTo(&target, 0, 0));
    target.SelectObject(static_cast<HBITMAP>(nullptr));
}

// The lighting panel's pictures are decoded one by one as they are asked for, once each; one
// whose file is missing stays null.
TEST(LightingPictures, EachIsDecodedAtItsFirstAskOnly) {
    const long base = GetGdiCounters().liveBitmaps;
    LoadLightingPictures(QStringLiteral(KLAVION_DIR "/Skins/").toStdU16String());
    EXPECT_EQ(GetGdiCounters().liveBitmaps, base) << "nothing decoded yet";
    const HBITMAP up = LightingPicture(u"dengup.bmp");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(GetGdiCounters().liveBitmaps, base + 1);
    EXPECT_EQ(LightingPicture(u"dengup.bmp"), up);
    EXPECT_NE(SliderFacePicture(0), nullptr);
    EXPECT_EQ(GetGdiCounters().liveBitmaps, base + 2);
    EXPECT_EQ(LightingPicture(u"not-a-lighting-picture.bmp"), nullptr);
    FreeLightingPictures();
    EXPECT_EQ(GetGdiCounters().liveBitmaps, base);

    LoadLightingPictures(u"/nonexistent-folder/Skins/");
    EXPECT_EQ(LightingPicture(u"dengup.bmp"), nullptr);
    EXPECT_EQ(LightingPicture(u"dengup.bmp"), nullptr);
    FreeLightingPictures();
}
