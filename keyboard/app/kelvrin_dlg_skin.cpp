// The main dialog's skin layout: state pictures, key and frame-button placement, Flip, the
// arrows and the paint callbacks.
#include "keyboard/app/flip_setting.h"
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/main_frame_table.h"
#include "keyboard/app/skin_pictures.h"
#include "keyboard/app/skin_placement.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/window/picture.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr char16_t kSection[] = u"BUTTONINFO";
constexpr char16_t kArrowSection[] = u"BUTTONINFO2";
constexpr char16_t kCaptionFace[] = u"Arial Unicode MS";
constexpr char16_t kVersionFace[] = u"Verdana Unicode MS";
constexpr int kProfileCaptionEscapement = 268;
constexpr UINT kEnterKeyId = 1070;
constexpr UINT kRightBracketKeyId = 1055;

std::u16string Key(const char* key) {
    return Utf8ToUtf16(key);
}

CDC* SkinDc(size_t index) {
    return &g_skinDCs[index];
}

// The paint callback of the frame buttons and the Enter key.
void FramePaintCallback(HWND button, BOOL normalImageDrawn) {
    if (CKelvrinDlg* dlg = AppGlobals::pMainDlg.load())
        dlg->OnFramePaint(button, normalImageDrawn);
}

}  // namespace

void CKelvrinDlg::LoadMainSkinPictures() {
    // Each picture is decoded when a window first draws it: a start decodes those its first
    // frame shows, and the hover and pressed faces wait for the pointer. A file named twice in
    // the table (DCs 4 to 7 repeat 0 to 3) is decoded once and its DCs share the pixels.
    for (size_t i = 0; i < kMainSkinDcCount; ++i) {
        size_t first = i;
        for (size_t j = 0; j < i && first == i; ++j)
            if (std::u16string_view(g_mainSkinPictureNames[j]) == g_mainSkinPictureNames[i])
                first = j;
        if (first != i)
            CopySkinDC(SkinDc(i), SkinDc(first));
        else
            BitmapToMemDCOnFirstUse(SkinDc(i), g_mainSkinPictureNames[i], this);
    }
}

void CKelvrinDlg::PrefetchFirstFramePictures() {
    PrefetchSkin();
    for (size_t dc : {DC_NORMAL, DC_DISABLE, DC_ARROW})
        PrefetchSkinBitmap(g_mainSkinPictureNames[dc]);
}

void CKelvrinDlg::PlaceKeyButtons() {
    const std::u16string& ini = g_mainIniPath;
    CDC* normal = SkinDc(DC_NORMAL);
    CDC* over = SkinDc(DC_OVER);
    CDC* down = SkinDc(DC_DOWN);
    CDC* disable = SkinDc(DC_DISABLE);
    char key[16];
    for (int n = 0; n < kGKeyCount; ++n) {
        std::snprintf(key, sizeof key, "FUNC_G%d", n + 1);
        LoadSkinRectAndImages(&GKeyButton(n), ini, kSection, Key(key), normal, over, down, normal,
                              disable);
    }
    for (int i = 0; i < kKeyListCount; ++i) {
        std::snprintf(key, sizeof key, "KEY_%03X",
                      static_cast<unsigned>(KeyCodeToIndex(g_keyButtons[i].code)));
        LoadSkinRectAndImages(&KeyButton(i), ini, kSection, Key(key), normal, over, down, normal,
                              disable);
    }
    // D1 to D6 keep their template places; their faces are cut there.
    for (int n = 0; n < static_cast<int>(m_extraKeyButtons.size()); ++n) {
        CPngButton& button = ExtraKeyButton(n);
        if (!button.IsWindow())
            continue;
        Rect r;
        button.GetWindowRect(&r);
        ScreenToClient(&r);
        button.SetStateImagesAt(r.left, r.top, normal, over, down, normal, disable, 1);
    }
}

void CKelvrinDlg::PlaceFrameButtons() {
    const std::u16string& ini = g_mainIniPath;
    const int language = GetLanguageIndex();
    for (size_t i = 0; i < g_frameButtonRowCount; ++i) {
        const FrameButtonRow& row = g_frameButtonRows[i];
        if (row.extra == FrameExtra::PlaceOnly) {
            LoadSkinRect(GetDlgItem(row.controlId), ini, kSection, Key(row.key));
            continue;
        }
        CPngButton& button = FrameButton(row.controlId);
        LoadSkinRectAndImages(&button, ini, kSection, Key(row.key), SkinDc(row.faces[0]),
                              SkinDc(row.faces[1]), SkinDc(row.faces[2]), SkinDc(row.faces[3]),
                              SkinDc(row.faces[4]));
        switch (row.extra) {
            case FrameExtra::LinkTooltip:
                button.SetTooltipText(g_linkUrl, TRUE);
                break;
            case FrameExtra::TextTooltip:
                button.SetTooltipText(LoadLangText(row.tooltipKey, language), TRUE);
                break;
            case FrameExtra::RotatedCaption:
                button.SetCaptionStyle(TRUE, 10, kCaptionFace, 0xFFFFFF, 0x0082FF, 0x049BFF,
                                       0x7F7F7F, 0xFFFFFF, DT_BOTTOM | DT_SINGLELINE);
                button.SetCaptionRotation(kProfileCaptionEscapement, TRUE);
                break;
            case FrameExtra::PaintCallback:
                button.SetPaintCallback(FramePaintCallback);
                break;
            case FrameExtra::FlipButton:
                button.SetPaintCallback(FramePaintCallback);
                UpdateFlipEnabling();
                break;
            case FrameExtra::VersionCaption:
                button.SetWindowText(u"");
                button.SetCaptionStyle(TRUE, 8, kVersionFace, 0xFFFFFF, 0x0082FF, 0x049BFF,
                                       0x7F7F7F, 0xFFFFFF, DT_VCENTER | DT_SINGLELINE);
                button.EnableWindow(FALSE);
                break;
            case FrameExtra::None:
            case FrameExtra::PlaceOnly:
                break;
        }
    }
    if (CPngButton* enter = FindImageButton(kEnterKeyId))
        enter->SetPaintCallback(FramePaintCallback);
}

void CKelvrinDlg::PlaceControls() {
    for (size_t i = 0; i < g_placedControlRowCount; ++i)
        LoadSkinRect(GetDlgItem(g_placedControlRows[i].controlId), g_mainIniPath, kSection,
                     Key(g_placedControlRows[i].key));
}

void CKelvrinDlg::OnFlipButton() {
    SaveProfileFlip(ReadFlipSetting() == 0 ? 1 : 0);
    UpdateFlipEnabling();
}

void CKelvrinDlg::UpdateFlipEnabling() {
    const bool second = ReadFlipSetting() != 0;
    for (UINT id = kF1KeyId; id <= kF4KeyId; ++id)
        if (CPngButton* key = FindImageButton(id))
            key->EnableWindow(second ? FALSE : TRUE);
    for (int n = 0; n < static_cast<int>(m_extraKeyButtons.size()); ++n)
        if (ExtraKeyButton(n).IsWindow())
            ExtraKeyButton(n).EnableWindow(second ? TRUE : FALSE);
    CDC* face = SkinDc(second ? DC_FLIP_NORMAL : DC_NORMAL);
    FrameButton(IDC_FLIP_0).SetStateImages(face, face, face, face, SkinDc(DC_DISABLE), 1);
}

namespace {

// Shared by both arrows: the remembered state, the shown flag and the face.
void SetArrowSkin(CPngButton& arrow, int& remembered, std::atomic<BOOL>& shown,
                  const char16_t* buttonKey, const char* upKey, const char* downKey, int state,
                  BOOL set, BOOL value) {
    if (state < 2)
        remembered = state;
    if (set)
        shown.store(value);
    if (!shown.load())
        return;
    char imageKey[32];
    std::snprintf(imageKey, sizeof imageKey, "%s%d", ReadFlipSetting() == 1 ? upKey : downKey,
                  remembered + 1);
    LoadSkinRectAndImageAt(&arrow, g_mainIniPath, kSection, buttonKey, kArrowSection, Key(imageKey),
                           SkinDc(DC_ARROW));
}

}  // namespace

void CKelvrinDlg::SetLeftArrowSkin(int state, BOOL set, BOOL value) {
    SetArrowSkin(FrameButton(IDC_LEFT_ARROW), m_leftArrowState, AppGlobals::bLeftArrowShown,
                 u"LEFT_ARROW", "UP_ARROW_LEFT", "DOWN_ARROW_LEFT", state, set, value);
}

void CKelvrinDlg::SetRightArrowSkin(int state, BOOL set, BOOL value) {
    SetArrowSkin(FrameButton(IDC_RIGHT_ARROW), m_rightArrowState, AppGlobals::bRightArrowShown,
                 u"RIGHT_ARROW", "UP_ARROW_RIGHT", "DOWN_ARROW_RIGHT", state, set, value);
}

void CKelvrinDlg::OnFramePaint(HWND button, BOOL normalImageDrawn) {
    CWnd* wnd = CWnd::FromHandle(button);
    if (!wnd || wnd->GetParent() != this)
        return;
    switch (wnd->GetDlgCtrlID()) {
        case IDC_LOCK_AB:
            for (int n = 0; n < kGKeyCount; ++n)
                if (GKeyButton(n).IsWindow())
                    GKeyButton(n).Invalidate(TRUE);
            break;
        case kEnterKeyId:
            if (CPngButton* bracket = FindImageButton(kRightBracketKeyId))
                bracket->Repaint();
            break;
        case IDC_FLIP_0: {
            if (ReadFlipSetting() == 0) {
                for (UINT id = kF1KeyId; id <= kF4KeyId; ++id)
                    if (CPngButton* key = FindImageButton(id))
                        key->Repaint();
            } else {
                for (int n = 0; n < static_cast<int>(m_extraKeyButtons.size()); ++n)
                    ExtraKeyButton(n).Repaint();
            }
            if (CPngButton* f5 = FindImageButton(kF5KeyId))
                f5->Repaint();
            FrameButton(IDC_FLIP_1).Repaint();
            FrameButton(IDC_FLIP_2).Repaint();
            break;
        }
        case IDC_FLIP_1:
            SetLeftArrowSkin(2, TRUE, normalImageDrawn);
            break;
        case IDC_FLIP_2:
            SetRightArrowSkin(2, TRUE, normalImageDrawn);
            break;
        default:
            break;
    }
}
