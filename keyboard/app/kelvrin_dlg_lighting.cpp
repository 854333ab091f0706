// The lighting editor of the main dialog: its state loaded from the keyboard, the effect list,
// the panel's controls and pictures, which of them each effect shows, and the panel switch.
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/lighting_pictures.h"
#include "keyboard/app/profile_select.h"
#include "keyboard/app/skin_placement.h"
#include "keyboard/device/command_report.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/ini_file.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

constexpr char16_t kKeyColorSection[] = u"KEYCOLOR";
constexpr char16_t kPanelKey[] = u"DengCheck";
constexpr char16_t kSkinSection[] = u"BUTTONINFO";
constexpr size_t kValueSize = 260;
constexpr UINT kReportRateIds[] = {IDC_REPORT_1, IDC_REPORT_2, IDC_REPORT_3, IDC_REPORT_4};
constexpr int kColourColumns = 10;

std::u16string Decimal(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

void WritePanelShown(bool shown) {
    if (!g_userIniPath.empty())
        IniWriteString(g_userIniPath, kKeyColorSection, kPanelKey, shown ? u"1" : u"0");
}

bool ReadPanelShown() {
    if (g_userIniPath.empty())
        return false;
    int value = 0;
    ScanIntList(IniReadString(g_userIniPath, kKeyColorSection, kPanelKey, u"0", kValueSize), &value,
                1);
    return value == 1;
}

}  // namespace

BOOL CKelvrinDlg::SetLightingProfile(int profile) {
    if (profile < 0 || profile >= kLightingProfileCount)
        return FALSE;
    m_lighting.profile = profile;
    return TRUE;
}

bool CKelvrinDlg::SupportsUserModes() const {
    return std::find(m_lighting.effects.begin(), m_lighting.effects.end(), kUserModeEffect) !=
           m_lighting.effects.end();
}

CSkinColorBtn* CKelvrinDlg::ColorButton(UINT id) {
    for (size_t i = 0; i < std::size(kLightingColorButtonIds); ++i)
        if (kLightingColorButtonIds[i] == id)
            return &m_colorButtons[i];
    return nullptr;
}

CStatic* CKelvrinDlg::PictureControl(UINT id) {
    for (size_t i = 0; i < std::size(kLightingPictureIds); ++i)
        if (kLightingPictureIds[i] == id)
            return &m_lightingPictures[i];
    return nullptr;
}

void CKelvrinDlg::SetPicture(UINT id, const char16_t* picture) {
    CStatic* control = PictureControl(id);
    if (control && control->IsWindow())
        control->SetBitmap(LightingPicture(picture));
}

// ---- Loading ------------------------------------------------------------------------------

void CKelvrinDlg::ReadLightingRecords() {
    for (int p = 0; p < kLightingProfileCount; ++p) {
        uint8_t buffer[56] = {};
        DeviceReadData(buffer, sizeof buffer, LightingRecordOffset(p));
        std::copy(buffer, buffer + kLightingRecordBytes,
                  m_lightingRecords.begin() + static_cast<ptrdiff_t>(p * kLightingRecordBytes));
    }
}

void CKelvrinDlg::DecodeShownRecord() {
    DecodeLightingRecord(m_lightingRecords.data() + m_lighting.profile * kLightingRecordBytes,
                         m_lighting);
    m_lighting.panelShown = ReadPanelShown();
}

int CKelvrinDlg::ReadLightingState(bool withUserModes) {
    m_effectCombo.ResetContent();
    m_lighting.effects.fill(0);
    std::array<uint8_t, SETTINGS_BLOCK_SIZE> settings{};
    if (DeviceReadSettings(settings.data()) != 1)
        return -1;
    m_settings = settings;
    std::copy_n(m_settings.begin() + SETTINGS_EFFECTS, kEffectSlotCount,
                m_lighting.effects.begin());
    DeviceBeginConfig();
    if (withUserModes && SupportsUserModes()) {
        FillUserModeNames(m_lighting.profile);
        LoadUserModeAndUpload();
    }
    ReadLightingRecords();
    DeviceEndConfig();
    DecodeShownRecord();
    return 0;
}

int CKelvrinDlg::LoadLightingFromDevice() {
    return ReadLightingState(false);
}

// ---- Showing ------------------------------------------------------------------------------

void CKelvrinDlg::ShowReportRate(int rate) {
    for (int i = 0; i < static_cast<int>(std::size(kReportRateIds)); ++i)
        FrameButton(kReportRateIds[i]).SetChecked(i == rate, TRUE);
}

void CKelvrinDlg::ShowBrightness(int brightness) {
    if (!m_brightnessSlider.IsWindow())
        return;
    m_brightnessSlider.SetPos(brightness);
    m_brightnessSlider.ChangeBitmap(SliderFacePicture(BrightnessFace(brightness)));
}

void CKelvrinDlg::ShowSpeed(int speed) {
    if (!m_speedSlider.IsWindow())
        return;
    m_speedSlider.SetPos(kSliderMax - speed);
    m_speedSlider.ChangeBitmap(SliderFacePicture(SpeedFace(speed)));
}

void CKelvrinDlg::ShowMulticolor(bool on) {
    for (UINT id : {IDC_OTHER_MULTICOLOUR, IDC_EFFECT_MULTICOLOUR})
        SetPicture(id, on ? u"sjsdown.bmp" : u"sjsup.bmp");
}

void CKelvrinDlg::ShowColorChoice(int choice) {
    for (int n = 0; n < 4; ++n)
        SetPicture(
            IDC_COLOUR_CHOICE_FIRST + static_cast<UINT>(n),
            n == choice ? kColourChoicePictures[n].selected : kColourChoicePictures[n].unselected);
}

void CKelvrinDlg::ShowDirectionPictures(int effect, int direction) {
    const DirectionGroup& g = DirectionPicturesOf(effect);
    const bool first = direction == 255;
    SetPicture(IDC_DIRECTION_FIRST, first ? g.first255 : g.first0);
    SetPicture(IDC_DIRECTION_SECOND, first ? g.second255 : g.second0);
}

void CKelvrinDlg::PlaceDirectionGroup(int effect) {
    const DirectionGroup& g = DirectionPlacesOf(effect);
    LoadSkinPos(GetDlgItem(IDC_DIRECTION_LABEL), g_mainIniPath, kSkinSection, g.labelKey);
    LoadSkinPos(GetDlgItem(IDC_DIRECTION_FIRST), g_mainIniPath, kSkinSection, g.firstKey);
    LoadSkinPos(GetDlgItem(IDC_DIRECTION_SECOND), g_mainIniPath, kSkinSection, g.secondKey);
}

void CKelvrinDlg::ApplyVisibility(int effect) {
    for (size_t r = 0; r < kLightingVisibilityRowCount; ++r) {
        const LightingVisibilityRow& row = kLightingVisibility[r];
        const int show = InEffectSet(row.effects, effect) ? SW_SHOW : SW_HIDE;
        for (size_t i = 0; i < row.idCount; ++i)
            if (CWnd* control = GetDlgItem(row.ids[i]))
                control->ShowWindow(show);
    }
}

void CKelvrinDlg::ApplyLanguage() {
    const int language = GetLanguageIndex();
    // The combo is filled from empty, so a second refresh adds no second list.
    m_effectCombo.ResetContent();
    m_effectTable.Clear();
    for (uint8_t code : m_lighting.effects) {
        if (code == 0)
            continue;
        m_effectCombo.AddString(LoadModeText(Decimal(code), language));
        m_effectTable.Add(code);
    }
    ShowReportRate(m_lighting.reportRate);
    ShowBrightness(m_lighting.brightness);
    ShowSpeed(m_lighting.speed);
    for (UINT id : {IDC_EFFECT_COLOUR, IDC_OTHER_COLOUR})
        if (CSkinColorBtn* button = ColorButton(id))
            button->SetColor(m_lighting.effectColor);
    ShowMulticolor(m_lighting.multicolor);
    SyncUserModeControls();
    if (m_lighting.colorChoice < 0 || m_lighting.colorChoice > 3)
        m_lighting.colorChoice = 0;
    ShowColorChoice(m_lighting.colorChoice);
    const int effect = m_lighting.effect;
    ShowDirectionPictures(effect, m_lighting.direction);
    m_effectCombo.SetCurSel(m_effectTable.FindEffectComboIndex(effect));
    if (m_lighting.panelShown && effect == kUserModeEffect)
        ShowKeyColors();
    SetPicture(IDC_PANEL_SWITCH, m_lighting.panelShown ? u"dengdown.bmp" : u"dengup.bmp");
    ApplyVisibility(m_lighting.panelShown ? effect : 0);
    PlaceDirectionGroup(effect);
}

// ---- The panel switch ---------------------------------------------------------------------

void CKelvrinDlg::OnLightOnOff() {
    if (m_lighting.panelShown) {
        m_lighting.panelShown = false;
        HideLightingPanel();
        return;
    }
    if (!SelectProfile(m_dlgProfile, GetDeviceProfileIndex()))
        return;
    m_lighting.panelShown = true;
    WritePanelShown(true);
    SetPicture(IDC_PANEL_SWITCH, u"dengdown.bmp");
    ResetKeyColors();
    const int effect = m_effectTable.GetEffectCodeAt(m_effectCombo.GetCurSel());
    m_effectCombo.ShowWindow(SW_SHOW);
    ApplyVisibility(effect);
    if (effect == kUserModeEffect)
        ShowKeyColors();
    if (CSkinColorBtn* base = ColorButton(IDC_BASE_COLOUR))
        base->SetColor(m_loadedBaseColor);
}

void CKelvrinDlg::HideLightingPanel() {
    WritePanelShown(false);
    SetPicture(IDC_PANEL_SWITCH, u"dengup.bmp");
    ResetKeyColors();
    RefreshKeyButtons();
    ApplyVisibility(0);
}

// ---- Set-up -------------------------------------------------------------------------------

void CKelvrinDlg::LoadControlBitmaps() {
    LoadLightingPictures(g_mainSkinFolder);
}

void CKelvrinDlg::InitLightingControls() {
    for (CBitmapSlider* slider : {&m_brightnessSlider, &m_speedSlider}) {
        if (!slider->IsWindow())
            continue;
        // Without its picture the slider keeps its skin size, blank.
        if (HBITMAP face = SliderFacePicture(slider == &m_brightnessSlider ? 0 : kSpeedFaceFirst))
            slider->SetBitmap(face);
        slider->SetRange(0, kSliderMax);
        slider->SetPageSize(10);
    }
    for (CSkinColorBtn& button : m_colorButtons) {
        button.EnableOtherButton(u"other", TRUE, TRUE);
        button.SetColumnsNumber(kColourColumns);
    }
    if (m_progress.IsWindow()) {
        m_progress.SetBitmap(LightingPicture(u"jdt1.bmp"));
        m_progress.ShowWindow(SW_HIDE);
    }
}
