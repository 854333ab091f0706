// The lighting panel's handlers: each control writes its field of the shown profile's lighting
// record to the keyboard at once, in a batch of its own; the factory lighting reset; the RGB
// number fields and the web buttons.
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/lighting_pictures.h"
#include "keyboard/device/command_report.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/user_light_mode_file.h"
#include "keyboard/platform/system/shell_open.h"
#include "keyboard/program/link_address.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

constexpr UINT kReportRateButtons[] = {IDC_REPORT_1, IDC_REPORT_2, IDC_REPORT_3, IDC_REPORT_4};
constexpr size_t kRgbFieldSize = 260;
constexpr int kRgbMax = 255;
constexpr int kFactoryBrightness = 5;
constexpr int kFactorySpeed = 3;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// One write of a batch: bytes at an offset within the shown record.
struct FieldWrite {
    size_t field;
    const uint8_t* data;
    int length;
};

// One batch: begin, the writes, end. Only the end's result counts.
int WriteBatch(int profile, std::initializer_list<FieldWrite> writes) {
    DeviceBeginConfig();
    for (const FieldWrite& w : writes)
        DeviceWriteData(w.data, w.length,
                        LightingRecordOffset(profile) + static_cast<int>(w.field));
    return DeviceEndConfig();
}

int WriteByte(int profile, size_t field, int value) {
    const uint8_t byte = static_cast<uint8_t>(value);
    return WriteBatch(profile, {{field, &byte, 1}});
}

int ClampSliderPos(LPARAM position) {
    return static_cast<int>(std::clamp<LPARAM>(position, 0, kSliderMax));
}

COLORREF ChosenColour(const CSkinColorBtn* button) {
    if (!button)
        return 0;
    return button->GetColor() == kNoColour ? button->GetAutomaticColor() : button->GetColor();
}

std::u16string DecimalText(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The decimal number that the text starts with (after blanks); false when it starts with none.
bool ParseDecimal(const std::u16string& text, int* value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    if (i >= text.size() || text[i] < u'0' || text[i] > u'9')
        return false;
    long long n = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        n = std::min<long long>(n * 10 + (text[i] - u'0'), 1000000);
    *value = static_cast<int>(negative ? -n : n);
    return true;
}

}  // namespace

LRESULT CKelvrinDlg::OnSliderPos(WPARAM id, LPARAM position) {
    // A stray message may carry any position: it is clamped before it picks a face.
    const int n = ClampSliderPos(position);
    const int p = m_lighting.profile;
    if (id == IDC_BRIGHTNESS_SLIDER) {
        if (m_brightnessSlider.IsWindow())
            m_brightnessSlider.ChangeBitmap(SliderFacePicture(n));
        if (n == m_lighting.brightness)
            return 0;
        m_lighting.brightness = n;
        WriteByte(p, LIGHT_BRIGHTNESS, n);
    } else if (id == IDC_SPEED_SLIDER) {
        if (m_speedSlider.IsWindow())
            m_speedSlider.ChangeBitmap(SliderFacePicture(kSpeedFaceFirst + n));
        const int speed = kSliderMax - n;
        if (speed == m_lighting.speed)
            return 0;
        m_lighting.speed = speed;
        WriteByte(p, LIGHT_SPEED, speed);
    }
    return 0;
}

int CKelvrinDlg::OnReportRate(int n) {
    if (n < 0 || n >= static_cast<int>(std::size(kReportRateButtons)))
        return 0;
    ShowReportRate(n);
    m_lighting.reportRate = n;
    return WriteByte(m_lighting.profile, LIGHT_REPORT_RATE, n);
}

int CKelvrinDlg::OnDirection(bool first) {
    const int effect = m_effectTable.GetEffectCodeAt(m_effectCombo.GetCurSel());
    const int direction = first ? 255 : 0;
    ShowDirectionPictures(effect, direction);
    m_lighting.direction = direction;
    return WriteByte(m_lighting.profile, LIGHT_DIRECTION, direction);
}

int CKelvrinDlg::OnEffectColor(UINT button) {
    const COLORREF colour = ChosenColour(ColorButton(button));
    m_lighting.multicolor = false;
    const uint8_t off = 0;
    const uint8_t rgb[3] = {static_cast<uint8_t>(GetRValue(colour)),
                            static_cast<uint8_t>(GetGValue(colour)),
                            static_cast<uint8_t>(GetBValue(colour))};
    const int result =
        WriteBatch(m_lighting.profile, {{LIGHT_MULTICOLOR, &off, 1}, {LIGHT_RED, rgb, 3}});
    m_lighting.effectColor = colour;
    for (UINT id : {IDC_EFFECT_COLOUR, IDC_OTHER_COLOUR})
        if (CSkinColorBtn* other = ColorButton(id); other && id != button)
            other->SetColor(colour);
    ShowMulticolor(false);
    return result;
}

int CKelvrinDlg::OnMulticolorToggle() {
    m_lighting.multicolor = !m_lighting.multicolor;
    ShowMulticolor(m_lighting.multicolor);
    return WriteByte(m_lighting.profile, LIGHT_MULTICOLOR, m_lighting.multicolor ? 1 : 0);
}

int CKelvrinDlg::OnColorChoice(int n) {
    if (n < 0 || n > 3)
        return 0;
    ShowColorChoice(n);
    m_lighting.colorChoice = n;
    return WriteByte(m_lighting.profile, LIGHT_COLOR_CHOICE, n);
}

int CKelvrinDlg::OnSelchangeEffect() {
    const int index = m_effectCombo.GetCurSel();
    ResetKeyColors();
    const int code = m_effectTable.GetEffectCodeAt(index);
    PlaceDirectionGroup(code);
    ShowDirectionPictures(code, m_lighting.direction);
    const int p = m_lighting.profile;
    const uint8_t codeByte = static_cast<uint8_t>(code);
    const uint8_t multicolour = m_lighting.multicolor ? 1 : 0;
    int result = 0;
    if (InEffectSet(kEffectsWithMulticolourByte, code))
        result = WriteBatch(p, {{LIGHT_EFFECT, &codeByte, 1}, {LIGHT_MULTICOLOR, &multicolour, 1}});
    else if (InEffectSet(kEffectsCodeOnly, code))
        result = WriteBatch(p, {{LIGHT_EFFECT, &codeByte, 1}});
    // The keys and controls follow the choice only while the panel shows them.
    if (code == kUserModeEffect && m_lighting.panelShown)
        ShowKeyColors();
    m_lighting.effect = code;
    m_previewReset = FALSE;
    ApplyVisibility(m_lighting.panelShown ? code : 0);
    return result;
}

void CKelvrinDlg::OnRgbEditChange(int field) {
    if (field < 0 || field >= static_cast<int>(m_colourEdits.size()))
        return;
    CEdit& edit = m_colourEdits[static_cast<size_t>(field)];
    if (!edit.IsWindow())
        return;
    std::u16string text = edit.GetWindowText();
    if (text.size() > kRgbFieldSize)
        text.resize(kRgbFieldSize);
    int value = 0;
    // A field that holds no number is left as it is.
    if (!ParseDecimal(text, &value))
        return;
    const std::u16string shown = DecimalText(std::clamp(value, 0, kRgbMax));
    if (shown != edit.GetWindowText())
        edit.SetWindowText(shown);
}

bool CKelvrinDlg::OnWebLink(int n) {
    if (n < 0 || n >= static_cast<int>(std::size(kWebButtonUrls)))
        return false;
    return OpenWebAddress(kWebButtonUrls[n]);
}

int CKelvrinDlg::ResetLightingToDefaults() {
    const int p = m_lighting.profile;
    m_effectCombo.SetCurSel(m_effectTable.FindEffectComboIndex(1));
    OnSelchangeEffect();
    ShowBrightness(kFactoryBrightness);
    m_lighting.brightness = kFactoryBrightness;
    ShowSpeed(kFactorySpeed);
    m_lighting.speed = kFactorySpeed;
    m_lighting.direction = 0;
    ShowDirectionPictures(m_lighting.effect, 0);
    m_lighting.effectColor = kWhite;
    for (UINT id : {IDC_EFFECT_COLOUR, IDC_OTHER_COLOUR})
        if (CSkinColorBtn* button = ColorButton(id))
            button->SetColor(kWhite);
    m_lighting.multicolor = true;
    ShowMulticolor(true);
    ShowReportRate(0);
    m_lighting.reportRate = 0;
    if (SupportsUserModes()) {
        // The template's modes; the lighting state just set stays as it is.
        ResetUserModeFile(p);
        FillUserModeNames(p);
        LoadUserModeAndUpload();
        SyncUserModeControls();
    }
    return WriteBatch(p, {{LIGHT_EFFECT, kFactoryLightingRecord.data(),
                           static_cast<int>(kFactoryLightingRecord.size())}});
}
