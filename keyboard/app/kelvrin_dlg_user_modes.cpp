// Per-key colours of the lighting editor: the program's copy of the keyboard's colour table,
// the keys painted with the paint or the base tool, the ten user lighting modes per profile and
// their upload.
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/device/command_report.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/user_light_mode_file.h"

#include <algorithm>

namespace {

constexpr unsigned kModeBorderLevel = 50;
constexpr int kUploadChunk = 54;
constexpr int kUploadChunkLeds = kUploadChunk / 3;
constexpr int kUploadChunkCount = 8;  // LEDs 0 to 143
constexpr size_t kModeNameSize = 260;

struct ColourBytes {
    explicit ColourBytes(COLORREF c)
        : rgb{static_cast<uint8_t>(GetRValue(c)), static_cast<uint8_t>(GetGValue(c)),
              static_cast<uint8_t>(GetBValue(c))} {}
    uint8_t rgb[3];
};

}  // namespace

CPngButton* CKelvrinDlg::KeyColorButton(UINT id) {
    if (id == IDC_FN_KEY)
        return &FrameButton(IDC_FN_KEY);
    const int position = KeyPositionOfId(id);
    if (position >= 0)
        return &KeyButton(position);
    const int g = GKeyNumberOfId(id);
    return g >= 0 ? &GKeyButton(g) : nullptr;
}

void CKelvrinDlg::ResetKeyColors() {
    auto reset = [](CPngButton& button) {
        // The preview clears the keys at every tick: a key already clear is not painted.
        if (!button.HasBorder() && !button.IsChecked())
            return;
        button.SetBorder(0, kModeBorderLevel, FALSE);
        button.SetChecked(FALSE, TRUE);
    };
    for (int i = 0; i < kKeyListCount; ++i)
        reset(KeyButton(i));
    for (int n = 0; n < kGKeyCount; ++n)
        reset(GKeyButton(n));
    reset(FrameButton(IDC_FN_KEY));
}

void CKelvrinDlg::OnKeyColorClick(UINT id) {
    if (m_effectTable.GetEffectCodeAt(m_effectCombo.GetCurSel()) != kUserModeEffect)
        return;
    // Only the keys of the key table and Fn have an LED: the D keys and the hidden key paint
    // nothing (they would otherwise paint LED 0, Esc).
    const bool fn = id == IDC_FN_KEY;
    if (!fn && KeyPositionOfId(id) < 0)
        return;
    const int led = fn ? kFnKeyLed : GetKeyIndexByCtrlId(id);
    int flag = 0;
    COLORREF colour = 0;
    if (m_userTool == 0) {
        colour = m_paintColor;
    } else if (m_userTool == 1) {
        colour = m_baseColor;
        flag = 1;
    } else {
        return;
    }
    CPngButton* button = KeyColorButton(id);
    const int p = m_lighting.profile;
    button->SetBorder(colour, kModeBorderLevel, TRUE);
    const ColourBytes bytes(colour);
    const uint8_t* rgb = bytes.rgb;
    DeviceBeginConfig();
    DeviceWriteColors(rgb, 3, led, p);
    DeviceEndConfig();
    std::copy(rgb, rgb + 3, m_perKeyColors.begin() + PerKeyColorOffset(led, p));
    button->m_keyMarks[p] = flag;
    WriteModeKeyColor(p, m_userMode, led, colour, flag);
}

void CKelvrinDlg::LoadUserMode() {
    const int p = m_lighting.profile;
    const UserModeDocument file(p);
    m_userMode = file.ReadPresentMode();
    COLORREF base = 0, paint = 0;
    file.ReadModeColors(m_userMode, &m_userTool, &base, &paint);
    m_baseColor = m_loadedBaseColor = base;
    m_paintColor = m_loadedPaintColor = paint;
    auto load = [&](CPngButton& button, int led) {
        COLORREF colour = 0;
        int flag = 0;
        file.ReadModeKeyColor(m_userMode, led, &colour, &flag);
        const ColourBytes bytes(colour);
        std::copy(bytes.rgb, bytes.rgb + 3, m_perKeyColors.begin() + PerKeyColorOffset(led, p));
        button.m_keyMarks[p] = flag;
    };
    for (int i = 0; i < kKeyListCount; ++i)
        load(KeyButton(i), g_keyButtons[i].led);
    load(FrameButton(IDC_FN_KEY), kFnKeyLed);
}

void CKelvrinDlg::UploadKeyColors() {
    const int p = m_lighting.profile;
    const uint8_t* block = m_perKeyColors.data() + PerKeyColorOffset(0, p);
    DeviceBeginConfig();
    for (int k = 0; k < kUploadChunkCount; ++k)
        DeviceWriteColors(block + kUploadChunk * k, kUploadChunk, kUploadChunkLeds * k, p);
    DeviceEndConfig();
}

void CKelvrinDlg::LoadUserModeAndUpload() {
    LoadUserMode();
    UploadKeyColors();
}

void CKelvrinDlg::ColorMarkedKeys(COLORREF colour) {
    const int p = m_lighting.profile;
    const ColourBytes bytes(colour);
    const uint8_t* rgb = bytes.rgb;
    // Every recoloured key in one write of the file.
    UserModeDocument file(p);
    bool changed = false;
    auto recolour = [&](CPngButton& button, int led) {
        if (!button.m_keyMarks[p])
            return;
        std::copy(rgb, rgb + 3, m_perKeyColors.begin() + PerKeyColorOffset(led, p));
        button.SetBorder(colour, kModeBorderLevel, TRUE);
        file.WriteModeKeyColor(m_userMode, led, colour, 1);
        changed = true;
    };
    for (int i = 0; i < kKeyListCount; ++i)
        recolour(KeyButton(i), g_keyButtons[i].led);
    for (int n = 0; n < kGKeyCount; ++n)
        recolour(GKeyButton(n), kGKeyLed);
    recolour(FrameButton(IDC_FN_KEY), kFnKeyLed);
    if (changed)
        file.Save();
    UploadKeyColors();
}

void CKelvrinDlg::SyncUserModeControls() {
    if (m_userModeCombo.IsWindow())
        m_userModeCombo.SetCurSel(m_userMode);
    m_baseColor = m_loadedBaseColor;
    m_paintColor = m_loadedPaintColor;
    if (CSkinColorBtn* base = ColorButton(IDC_BASE_COLOUR))
        base->SetColor(m_loadedBaseColor);
    if (CSkinColorBtn* paint = ColorButton(IDC_PAINT_COLOUR))
        paint->SetColor(m_loadedPaintColor);
    const bool baseTool = m_userTool == 1;
    SetPicture(IDC_PAINT_TOOL, baseTool ? u"user1up.bmp" : u"user1down.bmp");
    SetPicture(IDC_BASE_TOOL, baseTool ? u"user2down.bmp" : u"user2up.bmp");
}

namespace {

COLORREF ChosenColour(const CSkinColorBtn* button) {
    if (!button)
        return 0;
    return button->GetColor() == kNoColour ? button->GetAutomaticColor() : button->GetColor();
}

}  // namespace

void CKelvrinDlg::OnPaintColor() {
    m_paintColor = ChosenColour(ColorButton(IDC_PAINT_COLOUR));
    WriteModeColors(m_lighting.profile, m_userMode, m_userTool, m_baseColor, m_paintColor);
}

void CKelvrinDlg::OnBaseColor() {
    const COLORREF colour = ChosenColour(ColorButton(IDC_BASE_COLOUR));
    if (colour == m_baseColor)
        return;
    m_baseColor = colour;
    WriteModeColors(m_lighting.profile, m_userMode, m_userTool, m_baseColor, m_paintColor);
    ColorMarkedKeys(colour);
}

void CKelvrinDlg::OnToolPick(UINT picture) {
    if (picture == IDC_PAINT_TOOL) {
        SetPicture(IDC_PAINT_TOOL, u"user1down.bmp");
        SetPicture(IDC_BASE_TOOL, u"user2up.bmp");
        m_userTool = 0;
    } else if (picture == IDC_BASE_TOOL) {
        SetPicture(IDC_PAINT_TOOL, u"user1up.bmp");
        SetPicture(IDC_BASE_TOOL, u"user2down.bmp");
        m_userTool = 1;
    } else {
        return;
    }
    WriteModeColors(m_lighting.profile, m_userMode, m_userTool, m_baseColor, m_paintColor);
}

int CKelvrinDlg::ReloadUserModes() {
    return ReadLightingState(true);
}

void CKelvrinDlg::FillUserModeNames(int profile) {
    if (!m_userModeCombo.IsWindow())
        return;
    m_userModeCombo.ResetContent();
    // The ten names from one reading of the file.
    const UserModeDocument file(profile);
    for (int mode = 0; mode < kUserModeCount; ++mode)
        m_userModeCombo.InsertString(mode, file.ReadModeName(mode));
}

void CKelvrinDlg::OnUserModeSelect() {
    m_userMode = m_userModeCombo.GetCurSel();
    WritePresentMode(m_lighting.profile, m_userMode);
    LoadUserModeAndUpload();
    SyncUserModeControls();
    ShowKeyColors();
}

void CKelvrinDlg::OnUserModeRename() {
    const int index = m_userMode;
    m_userModeCombo.DeleteString(index);
    std::u16string name = m_userModeCombo.GetWindowText();
    if (name.size() > kModeNameSize - 1)
        name.resize(kModeNameSize - 1);
    m_userModeCombo.InsertString(index, name);
    WriteModeName(m_lighting.profile, index, name);
}
