// The macro page's key recorder: START and STOP, the hook's key events as rows, and the lock of
// the page and its window while keys are recorded.
#include "mouse/device/key_usage.h"
#include "mouse/editors/key_capture.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/macro_event_codes.h"
#include "mouse/platform/debug_log.h"
#include "mouse/platform/recording_clock.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"

#include <QDebug>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <limits>

namespace {

// A key event is refused once the list holds more rows than this (with delays, without).
constexpr int kMaxRowsBeforeEvent = 61;
constexpr int kMaxRowsBeforeEventWithoutDelays = 39;

}  // namespace

void MacroRecordHookProc(LowLevelKeyRecord* record) {
    qCDebug(murionLog, "l->vkCode %x l->scanCode %x %x", record->vkCode, record->scanCode,
            record->flags);
    // A press with Alt held counts as a plain, not extended, key down.
    if (!(record->flags & kKeyFlagUp) && (record->flags & kKeyFlagAltDown))
        record->flags = 0;
    int code = hookScanCodeToKeyCode(int(record->scanCode), int(record->flags));
    if (int(record->scanCode) == kRightAltScanCode)
        code = record->vkCode == kVkRightMenu ? kRightAltKeyCode : kRightAltScanCode;
    record->scanCode = std::uint32_t(code);
    if (g_pMacroDialog)
        g_pMacroDialog->appendMacroEvent(code, record->flags);
}

void MacroDialog::startRecording() {
    m_lLastEventClock = 0;
    m_pBtnStart->hide();
    m_pBtnStop->show();
    clearEvents();
    if (m_pMacroList->count() == 0)
        return;
    enableControls(false);
    if (!m_hHook)
        m_hHook = installDisplayKeyboardHook(&MacroRecordHookProc);
}

void MacroDialog::stopRecording(bool warnUnreleased) {
    m_lLastEventClock = 0;
    m_pBtnStart->show();
    m_pBtnStop->hide();
    enableControls(true);
    if (m_hHook)
        removeKeyboardHook(m_hHook);
    m_hHook = nullptr;
    if (warnUnreleased && !allKeysReleased())
        showWarning(QObject::tr("Warning"), QObject::tr("ONE OR MORE KEYS HAS NOT BEEN RELEASED."));
    saveCurrentMacro();
}

bool MacroDialog::isRecording() const {
    return !m_pBtnStop->isHidden();
}

void MacroDialog::endRecording() {
    if (isRecording())
        stopRecording(false);
}

void MacroDialog::appendMacroEvent(int code, unsigned int flags) {
    if (code == m_iLastKeyCode && flags == m_iLastKeyFlags)
        return;
    const int n = m_pEventList->count();
    if (n > kMaxRowsBeforeEvent || (DelayType == 0 && n > kMaxRowsBeforeEventWithoutDelays))
        return;
    m_iLastKeyCode = code;
    m_iLastKeyFlags = flags;
    m_pFocusSink->setFocus(Qt::OtherFocusReason);

    // The delay row goes in without becoming current: the key row after it does, and the list
    // is laid out for the pair once.
    if (m_lLastEventClock != 0) {
        // A pause longer than the two delay bytes hold is stored as the longest delay.
        constexpr std::int64_t kLongestMs =
            std::int64_t(std::numeric_limits<std::uint16_t>::max()) * 10;
        const std::int64_t elapsed =
            std::clamp<std::int64_t>(recordingClock().nowMs() - m_lLastEventClock, 0, kLongestMs);
        int ms = int(elapsed / 10) * 10;
        int count = ms / 10;
        if (ms <= 9) {
            ms = 10;
            count = 1;
        }
        if (DelayType == 1) {
            const MacroEvent delay{MacroEvent::kDelayMap, std::uint8_t(count % 256),
                                   std::uint8_t(count / 256)};
            insertEventRow(m_pEventList->count(), delay, QString::asprintf("%d ms", ms), false,
                           false);
        } else if (DelayType == 2) {
            const QString text = m_pEditDefaultDelay->text();
            insertEventRow(m_pEventList->count(), macroDelayEvent(text.toInt()),
                           text + QStringLiteral(" ms"), false, false);
        }
    } else {
        m_lLastEventClock = recordingClock().nowMs();
    }

    int usage = 0;
    if (!scanCodeToUsage(code, &usage))
        usage = 0;
    const bool down = flags <= 1;
    insertEventRow(m_pEventList->count(),
                   MacroEvent{down ? kKeyDownMap : kKeyUpMap, std::uint8_t(usage), 0},
                   keyDisplayName(code, 0));
    m_pEventList->setCurrentRow(m_pEventList->count() - 1);
    m_lLastEventClock = recordingClock().nowMs();
}

void MacroDialog::enableControls(bool enable) {
    for (VelPushButton* button :
         {m_pBtnNew,         m_pBtnDeleteMacro, m_pChkRecordDelays, m_pChkDefaultDelay,
          m_pChkLoops[0],    m_pChkLoops[1],    m_pChkLoops[2],     m_pBtnDeleteEvent,
          m_pBtnMoveUp,      m_pBtnMoveDown,    m_pBtnMouseAction,  m_pBtnSave,
          m_pBtnCancel,      m_pBtnTop,         m_pBtnBottom,       m_pBtnClear,
          m_pBtnChangeName,  m_pBtnImport,      m_pBtnExport,       m_pChkBatch,
          m_pBtnInsertDelay, m_pBtnGunSet})
        button->setButtonEnabled(enable);
    for (QWidget* widget :
         {static_cast<QWidget*>(m_pEditDefaultDelay), static_cast<QWidget*>(m_pEditLoopTime),
          static_cast<QWidget*>(m_pEditName), static_cast<QWidget*>(m_pMacroList)})
        widget->setEnabled(enable);
    emit EnableButtonsSignal(enable);
}

bool MacroDialog::allKeysReleased() const {
    if (m_pEventList->count() == 0)
        return true;
    QVector<std::uint8_t> pressed, released;
    for (const MacroEvent& event : events()) {
        const int kind = event.Map & 0x7F;
        if (kind < 1 || kind > 4)
            continue;
        (event.Map & 0x80 ? pressed : released).append(event.DataL);
    }
    if (released.size() < pressed.size())
        return false;
    if (pressed.isEmpty())
        return true;
    for (std::uint8_t key : released)
        pressed.removeAll(key);
    return pressed.isEmpty();
}
