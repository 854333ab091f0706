#include "mouse/editors/vel_single_key_window.h"

#include "mouse/editors/key_capture.h"
#include "mouse/editors/key_window_parts.h"
#include "mouse/platform/debug_log.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"

#include <QDebug>

VelSingleKeyWindow* s_pSingleKeyWindow = nullptr;

namespace {

constexpr QRect kTitleRect(0, 0, 200, 20);
constexpr QRect kKeyRect(20, 40, 120, 20);
constexpr QRect kStopEditRect(283, 74, 76, 30);

}  // namespace

void SingleKeyHookProc(LowLevelKeyRecord* record) {
    VelSingleKeyWindow* window = s_pSingleKeyWindow;
    if (window && window->m_bCapturing)
        qCDebug(murionLog, "l->vkCode %x l->scanCode %x %x", record->vkCode, record->scanCode,
                record->flags);
    handCapturedKey(window, record, &VelSingleKeyWindow::OnHookKey);
}

VelSingleKeyWindow::VelSingleKeyWindow(QWidget* parent)
    : QWidget(parent), m_capture(this, s_pSingleKeyWindow, &SingleKeyHookProc) {
    buildUi();
}

void VelSingleKeyWindow::buildUi() {
    std::tie(m_pLblTitle, m_pBtnKey, m_pBtnStop, m_pBtnEdit) = makeKeyWindowControls(this);
    for (VelPushButton* button : {m_pBtnKey, m_pBtnStop, m_pBtnEdit})
        connect(button, &QPushButton::clicked, this, &VelSingleKeyWindow::OnEditButtonClicked);
    Retranslate();
}

void VelSingleKeyWindow::OnEditButtonClicked() {
    if (sender() == m_pBtnStop) {
        m_bCapturing = 0;
        m_pBtnStop->hide();
        m_pBtnEdit->show();
        emit SetSingleKeyValue(m_iKeyCode);
    } else if (sender() == m_pBtnEdit) {
        m_bCapturing = 1;
        m_pBtnStop->show();
        m_pBtnEdit->hide();
    }
}

void VelSingleKeyWindow::OnHookKey(int code, int flags) {
    if (!takeKeyEvent(m_iLastScanCode, m_iLastFlags, code, flags))
        return;
    setButtonText(m_pBtnKey, keyCodeName(code));
    m_iKeyCode = quint8(code);
}

void VelSingleKeyWindow::SetKeyCode(int code) {
    setButtonText(m_pBtnKey, keyCodeName(code));
    m_iKeyCode = quint8(code);
}

void VelSingleKeyWindow::ShowEditor(bool show) {
    showKeyWindowEditor(*this, show);
}

void VelSingleKeyWindow::SetScale(double scale) {
    m_dScale = scale;
    placeScaled(m_pLblTitle, scale, kTitleRect);
    placeScaled(m_pBtnKey, scale, kKeyRect);
    placeScaled(m_pBtnStop, scale, kStopEditRect);
    placeScaled(m_pBtnEdit, scale, kStopEditRect);
}

void VelSingleKeyWindow::Retranslate() {
    setLabelText(m_pLblTitle, QObject::tr("Single Key"));
    setButtonText(m_pBtnStop, QObject::tr("STOP"));
    setButtonText(m_pBtnEdit, QObject::tr("EDIT"));
    SetScale(m_dScale);
}
