// The drawn keys of the main dialog: the key click, Switch mode, key colours and the
// profile buttons' check marks.
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/key_layer.h"
#include "keyboard/app/skin_pictures.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_state.h"

#include <mutex>

namespace {

constexpr char16_t kKeyCaptionFace[] = u"Arial Unicode MS";
constexpr UINT kProfileButtonFirst = 1135;
constexpr unsigned kKeyBorderLevel = 50;

COLORREF ColourAt(const std::array<uint8_t, 3 * 512>& table, int profile, int led) {
    const size_t at = static_cast<size_t>(profile) * 512 + static_cast<size_t>(led) * 3;
    if (profile < 0 || profile > 2 || led < 0 || at + 2 >= table.size())
        return 0;
    return RGB(table[at], table[at + 1], table[at + 2]);
}

}  // namespace

CPngButton* CKelvrinDlg::FindImageButton(UINT id) {
    const int position = KeyPositionOfId(id);
    if (position >= 0)
        return &KeyButton(position);
    const int g = GKeyNumberOfId(id);
    if (g >= 0)
        return &GKeyButton(g);
    if (id >= kExtraKeyFirstId && id <= kExtraKeyLastId)
        return &ExtraKeyButton(static_cast<int>(id - kExtraKeyFirstId));
    for (int i = 0; i < kFrameButtonCount; ++i)
        if (kFrameButtonIds[i] == id)
            return &m_frameButtons[static_cast<size_t>(i)];
    return nullptr;
}

void CKelvrinDlg::RestoreKeyFaces(CPngButton& button) {
    button.SetStateImages(&g_skinDCs[DC_NORMAL], &g_skinDCs[DC_OVER], &g_skinDCs[DC_DOWN],
                          &g_skinDCs[DC_NORMAL], &g_skinDCs[DC_DISABLE], 1);
}

int CKelvrinDlg::OnKeyButton(UINT id) {
    const int g = GKeyNumberOfId(id);
    const int position = g < 0 ? KeyPositionOfId(id) : -1;
    if (g < 0 && position < 0)
        return -1;
    CPngButton& button = g >= 0 ? GKeyButton(g) : KeyButton(position);
    if (!AppGlobals::bSwitchMode.load()) {
        // The editor edits the key's record in layer 0 of the keyboard's current profile: row
        // 256 + n of G key n, the row of its key code for a key.
        const uint16_t keyIndex = static_cast<uint16_t>(
            g >= 0 ? GKeyRecordIndex(g) : KeyCodeToIndex(g_keyButtons[position].code));
        m_dlgComposite.SetTarget(0, keyIndex, id);
        if (m_dlgComposite.RecordNumber() < 0)
            return 0;  // no keyboard profile known: no record to edit
        // The key looks selected while its editor is open; closing the editor gives it its
        // normal faces back.
        button.SetStateImages(&g_skinDCs[DC_OVER], &g_skinDCs[DC_OVER], &g_skinDCs[DC_DOWN],
                              &g_skinDCs[DC_NORMAL], &g_skinDCs[DC_OVER], 1);
        m_dlgComposite.DoModal();
        return 0;
    }
    // The G keys keep their marks in their own rows, apart from the keys at positions 0 to 8.
    const int record = g >= 0 ? GKeyRecordIndex(g) : position;
    BOOL on = FALSE;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        KeyAssignment* layer = CurrentLayerRecords(GetDeviceProfileIndex());
        if (!layer)
            return 0;  // no keyboard profile known: no layer to mark
        layer[record].switchFlag = layer[record].switchFlag ? 0 : 1;
        on = layer[record].switchFlag ? TRUE : FALSE;
    }
    button.SetToggleImages(&g_skinDCs[DC_SWITCH_OFF], &g_skinDCs[DC_SWITCH_ON], TRUE, on, 1);
    SetDirty(TRUE);
    return 0;
}

// ---- The key editor's port ----

void CKelvrinDlg::MarkMainDirty() {
    SetDirty(TRUE);
}

bool CKelvrinDlg::KeyScreenRect(UINT controlId, Rect* rect) {
    CPngButton* button = FindImageButton(controlId);
    if (!button || !button->IsWindow() || !rect)
        return false;
    button->GetWindowRect(rect);
    return true;
}

void CKelvrinDlg::RestoreKeyFacesOf(UINT controlId) {
    const int g = GKeyNumberOfId(controlId);
    const int position = g < 0 ? KeyPositionOfId(controlId) : -1;
    if (g >= 0)
        RestoreKeyFaces(GKeyButton(g));
    else if (position >= 0)
        RestoreKeyFaces(KeyButton(position));
}

void CKelvrinDlg::SetKeyChecked(UINT controlId, bool checked) {
    if (CPngButton* button = FindImageButton(controlId))
        button->SetChecked(checked ? TRUE : FALSE, TRUE);
}

void CKelvrinDlg::ShowKeyUnassigned(int layerRecord) {
    ResetKeyTooltip(layerRecord);
}

void CKelvrinDlg::RefreshKeyMarks() {
    RefreshKeyTooltips();
}

void CKelvrinDlg::OnSwitch() {
    AppGlobals::bSwitchMode.store(AppGlobals::bSwitchMode.load() ? 0 : 1);
    SetSwitchText();
    ShowSwitchStates();
}

void CKelvrinDlg::InitSwitchButton() {
    FrameButton(IDC_SWITCH)
        .SetCaptionStyle(TRUE, 10, kKeyCaptionFace, 0xFFFFFF, 0x0082FF, 0x049BFF, 0x7F7F7F,
                         0xFFFFFF, DT_VCENTER | DT_SINGLELINE);
    SetSwitchText();
}

void CKelvrinDlg::SetSwitchText() {
    CPngButton& button = FrameButton(IDC_SWITCH);
    const char16_t* key =
        AppGlobals::bSwitchMode.load() ? u"MAIN_SWITCH_COLOR_TEXT" : u"MAIN_SWITCH_FUNCTION_TEXT";
    button.SetWindowText(LoadLangText(key, GetLanguageIndex()));
    button.Invalidate(TRUE);
}

void CKelvrinDlg::ShowSwitchStates() {
    const BOOL mode = AppGlobals::bSwitchMode.load() ? TRUE : FALSE;
    CDC* off = &g_skinDCs[DC_SWITCH_OFF];
    CDC* on = &g_skinDCs[DC_SWITCH_ON];
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    const KeyAssignment* layer = CurrentLayerRecords(GetDeviceProfileIndex());
    auto state = [&](int record) { return layer && layer[record].switchFlag ? TRUE : FALSE; };
    for (int n = 0; n < kGKeyCount; ++n)
        GKeyButton(n).SetToggleImages(off, on, mode, state(GKeyRecordIndex(n)), 1);
    for (int i = 0; i < kKeyListCount; ++i)
        KeyButton(i).SetToggleImages(off, on, mode, state(i), 1);
}

void CKelvrinDlg::ShowKeyColors() {
    const int p = m_lighting.profile;
    for (int i = 0; i < kKeyListCount; ++i)
        KeyButton(i).SetBorder(ColourAt(m_perKeyColors, p, g_keyButtons[i].led), kKeyBorderLevel,
                               TRUE);
    for (int n = 0; n < kGKeyCount; ++n)
        GKeyButton(n).SetBorder(ColourAt(m_perKeyColors, p, kGKeyLed), kKeyBorderLevel, TRUE);
    FrameButton(IDC_FN_KEY)
        .SetBorder(ColourAt(m_perKeyColors, p, kFnKeyLed), kKeyBorderLevel, TRUE);
}

void CKelvrinDlg::MarkKeysWithPaintColour() {
    for (int p = 0; p < 3; ++p) {
        auto mark = [&](CPngButton& button, int led) {
            button.m_keyMarks[p] = ColourAt(m_perKeyColors, p, led) == m_loadedBaseColor ? 1 : 0;
        };
        for (int i = 0; i < kKeyListCount; ++i)
            mark(KeyButton(i), g_keyButtons[i].led);
        for (int n = 0; n < kGKeyCount; ++n)
            mark(GKeyButton(n), kGKeyLed);
        mark(FrameButton(IDC_FN_KEY), kFnKeyLed);
    }
}

void CKelvrinDlg::ShowDeviceProfile() {
    const int p = GetDeviceProfileIndex();
    if (p < 0 || p > 2)
        return;
    for (int i = 0; i < 3; ++i)
        FrameButton(kProfileButtonFirst + static_cast<UINT>(i)).SetChecked(i == p, TRUE);
    SetLightingProfile(p);
}
