#include "mouse/editors/vel_combo_key_window.h"

#include "mouse/device/key_usage.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/editors/key_capture.h"
#include "mouse/editors/key_window_parts.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

VelComboKeyWindow* s_pComboKeyWindow = nullptr;

namespace {

constexpr QRect kTitleRect(0, 0, 200, 20);
constexpr QRect kKeyRect(20, 40, 260, 20);
constexpr QRect kStopEditRect(283, 74, 76, 30);

// The left and right key codes of the four modifier slots.
constexpr quint8 kModifierCodes[kComboOrdinary][2] = {{42, 54}, {29, 238}, {91, 92}, {56, 239}};

constexpr int kStoredKeyEntries = 10;
constexpr int kAltDownFlag = 0x20;

// The modifier slot of a key code and the state it stands for (1 left, 2 right); false for any
// other key.
bool modifierOf(int code, int* slot, quint8* side) {
    for (int i = 0; i < kComboOrdinary; ++i) {
        for (int s = 0; s < 2; ++s) {
            if (kModifierCodes[i][s] == code) {
                *slot = i;
                *side = quint8(s + 1);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void ComboKeyHookProc(LowLevelKeyRecord* record) {
    handCapturedKey(s_pComboKeyWindow, record, &VelComboKeyWindow::OnKeyEvent);
}

VelComboKeyWindow::VelComboKeyWindow(QWidget* parent)
    : QWidget(parent), m_capture(this, s_pComboKeyWindow, &ComboKeyHookProc) {
    buildUi();
    for (int i = 0; i < kComboOrdinary; ++i) {
        iHotKeyCode[i][0] = kModifierCodes[i][0];
        iHotKeyCode[i][1] = kModifierCodes[i][1];
    }
    iHotKeyCode[kComboOrdinary][0] = 0;
    iHotKeyCode[kComboOrdinary][1] = 0;
    std::fill(std::begin(iComboKey), std::end(iComboKey), 0);
    std::fill(std::begin(m_iHeldKey), std::end(m_iHeldKey), 0);
    m_iKeyCount = -1;
}

void VelComboKeyWindow::buildUi() {
    std::tie(m_pLblTitle, m_pBtnKey, m_pBtnStop, m_pBtnEdit) = makeKeyWindowControls(this);
    connect(m_pBtnStop, &QPushButton::clicked, this, &VelComboKeyWindow::OnEditButtonClicked);
    connect(m_pBtnEdit, &QPushButton::clicked, this, &VelComboKeyWindow::OnEditButtonClicked);
    Retranslate();
}

void VelComboKeyWindow::OnEditButtonClicked() {
    if (sender() == m_pBtnStop) {
        if (m_iKeyCount == -1)
            return;
        m_bCapturing = 0;
        m_pBtnStop->hide();
        m_pBtnEdit->show();
        emit SetComboKeyValue(iComboKey, iHotKeyCode);
    } else if (sender() == m_pBtnEdit) {
        m_bCapturing = 1;
        m_pBtnStop->show();
        m_pBtnEdit->hide();
        m_iKeyCount = -1;
    }
}

void VelComboKeyWindow::OnKeyEvent(int code, int flags) {
    if (!takeKeyEvent(m_iLastScanCode, m_iLastFlags, code, flags))
        return;
    if (m_iKeyCount == -1) {
        std::fill(std::begin(iComboKey), std::end(iComboKey), 0);
        std::fill(std::begin(m_iHeldKey), std::end(m_iHeldKey), 0);
    }
    m_iKeyCount = 0;

    const int withoutAlt = flags & ~kAltDownFlag;
    const bool press = withoutAlt == 0 || withoutAlt == 1;
    int slot = kComboOrdinary;
    quint8 side = 1;
    const bool modifier = modifierOf(code, &slot, &side);
    if (press) {
        if (!modifier)
            iHotKeyCode[kComboOrdinary][0] = quint8(code);
        m_iHeldKey[slot] = side;
        showHeldKeys();
    } else if (modifier) {
        // A modifier released without its press in this capture stays at none.
        m_iHeldKey[slot] = m_iHeldKey[slot] >= side ? quint8(m_iHeldKey[slot] - side) : 0;
    } else {
        m_iHeldKey[kComboOrdinary] = 0;
    }
}

void VelComboKeyWindow::SetComboKey(const KeyInfo* keys) {
    std::fill(std::begin(m_iHeldKey), std::end(m_iHeldKey), 0);
    for (int i = 0; i < kStoredKeyEntries; ++i) {
        if (keys[i].map == 0)
            continue;
        int code = 0;
        usageToScanCode(keys[i].map, &code);
        int slot = kComboOrdinary;
        quint8 side = 1;
        if (modifierOf(code, &slot, &side)) {
            m_iHeldKey[slot] = quint8(m_iHeldKey[slot] + side);
        } else {
            iHotKeyCode[kComboOrdinary][0] = quint8(code);
            m_iHeldKey[kComboOrdinary] = 1;
        }
    }
    // Each key is stored with its press and its release.
    for (int i = 0; i < kComboOrdinary; ++i)
        m_iHeldKey[i] = quint8(m_iHeldKey[i] / 2);
    showHeldKeys();
}

void VelComboKeyWindow::showHeldKeys() {
    QStringList names;
    for (int i = 0; i < kComboSlotCount; ++i) {
        if (m_iHeldKey[i] == 0)
            continue;
        const int code =
            (i == kComboOrdinary || m_iHeldKey[i] == 1) ? iHotKeyCode[i][0] : iHotKeyCode[i][1];
        names << keyCodeName(code);
    }
    setButtonText(m_pBtnKey, names.join(QStringLiteral(" + ")));
    std::copy(std::begin(m_iHeldKey), std::end(m_iHeldKey), std::begin(iComboKey));
}

void VelComboKeyWindow::ShowEditor(bool show) {
    showKeyWindowEditor(*this, show);
    if (show)
        m_iKeyCount = -1;
}

void VelComboKeyWindow::SetScale(double scale) {
    m_dScale = scale;
    placeScaled(m_pLblTitle, scale, kTitleRect);
    placeScaled(m_pBtnKey, scale, kKeyRect);
    placeScaled(m_pBtnStop, scale, kStopEditRect);
    placeScaled(m_pBtnEdit, scale, kStopEditRect);
}

void VelComboKeyWindow::Retranslate() {
    setLabelText(m_pLblTitle, QObject::tr("Combo Key"));
    setButtonText(m_pBtnStop, QObject::tr("STOP"));
    setButtonText(m_pBtnEdit, QObject::tr("EDIT"));
}
