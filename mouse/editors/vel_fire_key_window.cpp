#include "mouse/editors/vel_fire_key_window.h"

#include "mouse/device/key_usage.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/editors/key_capture.h"
#include "mouse/editors/key_window_parts.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QIntValidator>
#include <QLineEdit>

VelFireKeyWindow* s_pFireKeyWindow = nullptr;

namespace {

constexpr QRect kTitleRect(0, 0, 200, 20);
constexpr std::array<QRect, kFireKeyTypeCount> kTypeRects = {
    QRect(20, 25, 68, 20), QRect(90, 25, 68, 20), QRect(160, 25, 68, 20), QRect(20, 50, 128, 20)};
constexpr QRect kTimesLabelRect(260, 25, 100, 20);
constexpr QRect kDelayLabelRect(260, 50, 100, 20);
constexpr QRect kTimesEditRect(365, 25, 40, 20);
constexpr QRect kDelayEditRect(365, 50, 40, 20);
constexpr QRect kKeyRect(20, 75, 120, 20);
constexpr QRect kStopEditRect(160, 75, 76, 25);

const char kTypeBoxStyle[] =
    "QCheckBox::indicator:enabled:unchecked { image: url(./skin/checkbox1-1.png)}"
    "QCheckBox::indicator:enabled:checked { image: url(./skin/checkbox1-2.png)}";
const char kEditStyle[] = "background-color:rgb(30,30,30)";

// The stored `Res1` of the three mouse-button types (0 also means Left: never set).
constexpr quint8 kRes1Left = 129, kRes1Right = 130, kRes1Middle = 132;
constexpr int kDefaultTimes = 3;
constexpr int kDefaultDelay = 10;

// An edit's text as a decimal number; 0 when empty or not a number.
int editNumber(const QLineEdit* edit) {
    return edit->text().toInt();
}

}  // namespace

void FireKeyHookProc(LowLevelKeyRecord* record) {
    VelFireKeyWindow* window = s_pFireKeyWindow;
    if (window && window->m_iType != kFireKeyboardKey)
        return;
    // Keys typed into the window's own edits are the edits' text, not the fire key.
    const QWidget* focus = QApplication::focusWidget();
    if (window && focus && (focus == window->m_pEditTimes || focus == window->m_pEditDelay))
        return;
    handCapturedKey(window, record, &VelFireKeyWindow::OnHookKey);
}

VelFireKeyWindow::VelFireKeyWindow(QWidget* parent)
    : QWidget(parent), m_capture(this, s_pFireKeyWindow, &FireKeyHookProc) {
    buildUi();
}

void VelFireKeyWindow::buildUi() {
    setStyleSheet(QStringLiteral("color:white;"));
    std::tie(m_pLblTitle, m_pBtnKey, m_pBtnStop, m_pBtnEdit) = makeKeyWindowControls(this);
    for (VelPushButton* button : {m_pBtnKey, m_pBtnStop, m_pBtnEdit})
        connect(button, &QPushButton::clicked, this, &VelFireKeyWindow::OnEditButtonClicked);
    m_pLblTimes = makeWhiteLabel(this);
    m_pLblDelay = makeWhiteLabel(this);
    for (VelLabel* label : {m_pLblTimes, m_pLblDelay})
        label->m_iAlignment = Qt::AlignRight | Qt::AlignVCenter;

    for (QCheckBox*& box : m_pChkType) {
        box = new QCheckBox(this);
        setWhiteText(box);
        box->setFocusPolicy(Qt::NoFocus);
        box->setStyleSheet(QLatin1String(kTypeBoxStyle));
        connect(box, &QCheckBox::clicked, this, &VelFireKeyWindow::checkbtn_clicked);
    }
    for (QLineEdit** edit : {&m_pEditTimes, &m_pEditDelay}) {
        *edit = new QLineEdit(this);
        (*edit)->setMaxLength(3);
        (*edit)->setValidator(new QIntValidator(1, 255, *edit));
        (*edit)->setStyleSheet(QLatin1String(kEditStyle));
        connect(*edit, &QLineEdit::textChanged, this, &VelFireKeyWindow::OnEditDataChanged);
    }
    Retranslate();
}

void VelFireKeyWindow::SetScale(double scale) {
    m_dScale = scale;
    placeScaled(m_pLblTitle, scale, kTitleRect);
    for (int i = 0; i < kFireKeyTypeCount; ++i)
        placeScaled(m_pChkType[i], scale, kTypeRects[i]);
    placeScaled(m_pLblTimes, scale, kTimesLabelRect);
    placeScaled(m_pLblDelay, scale, kDelayLabelRect);
    placeScaled(m_pEditTimes, scale, kTimesEditRect);
    placeScaled(m_pEditDelay, scale, kDelayEditRect);
    placeScaled(m_pBtnKey, scale, kKeyRect);
    placeScaled(m_pBtnStop, scale, kStopEditRect);
    placeScaled(m_pBtnEdit, scale, kStopEditRect);

    const ConfiguredFontInfo configured = configuredFont();
    const QFont font =
        fontWithPixelSize(configured.family, scaledLength(int(configured.pixelSize), scale));
    for (QCheckBox* box : m_pChkType)
        box->setFont(font);
    m_pEditTimes->setFont(font);
    m_pEditDelay->setFont(font);
}

void VelFireKeyWindow::Retranslate() {
    setLabelText(m_pLblTitle, QObject::tr("FireKey Setting"));
    setButtonText(m_pBtnStop, QObject::tr("STOP"));
    setButtonText(m_pBtnEdit, QObject::tr("EDIT"));
    m_pChkType[kFireLeft]->setText(QObject::tr("Left"));
    m_pChkType[kFireRight]->setText(QObject::tr("Right"));
    m_pChkType[kFireMiddle]->setText(QObject::tr("Middle"));
    m_pChkType[kFireKeyboardKey]->setText(QObject::tr("Keyboard Key"));
    setLabelText(m_pLblTimes, QObject::tr("Times:"));
    setLabelText(m_pLblDelay, QObject::tr("Delay:"));
    SetScale(m_dScale);
}

void VelFireKeyWindow::applyType() {
    for (int i = 0; i < kFireKeyTypeCount; ++i)
        m_pChkType[i]->setChecked(i == m_iType);
    if (m_iType == kFireKeyboardKey) {
        m_bCapturing = 1;
        m_pBtnStop->show();
        m_pBtnEdit->hide();
    } else {
        m_bCapturing = 0;
        m_pBtnStop->hide();
        m_pBtnEdit->show();
        m_iKeyCode = 0;
        setButtonText(m_pBtnKey, QString());
    }
}

void VelFireKeyWindow::emitValue() {
    emit SetFireKeyValue(m_iKeyCode, m_iType, quint8(editNumber(m_pEditTimes)),
                         quint8(editNumber(m_pEditDelay)));
}

void VelFireKeyWindow::checkbtn_clicked() {
    for (int i = 0; i < kFireKeyTypeCount; ++i) {
        if (sender() == m_pChkType[i])
            m_iType = quint8(i);
    }
    applyType();
    if (m_iType == kFireKeyboardKey)
        m_pLblTitle->setFocus(Qt::OtherFocusReason);
    emitValue();
}

void VelFireKeyWindow::OnEditDataChanged(const QString&) {
    emitValue();
}

void VelFireKeyWindow::OnEditButtonClicked() {
    if (sender() == m_pBtnStop) {
        m_bCapturing = 0;
        m_pBtnStop->hide();
        m_pBtnEdit->show();
        emitValue();
    } else if (sender() == m_pBtnEdit) {
        m_bCapturing = 1;
        m_pBtnStop->show();
        m_pBtnEdit->hide();
    } else {
        return;
    }
    m_pLblTitle->setFocus(Qt::OtherFocusReason);
}

void VelFireKeyWindow::OnHookKey(int code, int flags) {
    if (!takeKeyEvent(m_iLastScanCode, m_iLastFlags, code, flags))
        return;
    setButtonText(m_pBtnKey, keyCodeName(code));
    m_iKeyCode = quint8(code);
}

void VelFireKeyWindow::SetFireKey(const ButtonInfo& button) {
    switch (button.Res1) {
        case 0:
        case kRes1Left:
            m_iType = kFireLeft;
            break;
        case kRes1Right:
            m_iType = kFireRight;
            break;
        case kRes1Middle:
            m_iType = kFireMiddle;
            break;
        default: {
            // Any other value is the HID usage of a keyboard key.
            m_iType = kFireKeyboardKey;
            int code = 0;
            usageToScanCode(button.Res1, &code);
            setButtonText(m_pBtnKey, keyCodeName(code));
            m_bCapturing = 1;
            m_iKeyCode = quint8(code);
            break;
        }
    }
    applyType();
    m_pEditDelay->setText(button.KeyNumber != 0 ? QString::number(button.KeyNumber)
                                                : QString::number(kDefaultDelay));
    m_pEditTimes->setText(button.LoopNumber != 0 ? QString::number(button.LoopNumber)
                                                 : QString::number(kDefaultTimes));
}

void VelFireKeyWindow::ShowEditor(bool show) {
    showKeyWindowEditor(*this, show);
}
