// The button panel's write side: a menu entry chosen for the selected button, the key window of
// its function, and the values the key windows report.
#include "mouse/device/config_ini.h"
#include "mouse/device/key_usage.h"
#include "mouse/device/macro_file.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/editors/vel_fire_key_window.h"
#include "mouse/editors/vel_macro_select.h"
#include "mouse/editors/vel_single_key_window.h"
#include "mouse/editors/vel_sniper_window.h"
#include "mouse/platform/debug_log.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"

#include <QDebug>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdint>

namespace {

// The fire-key `Res1` of a mouse button: 0x80 plus the button bit.
constexpr quint8 kFireRes1[] = {0x81, 0x82, 0x84};
constexpr quint8 kComboKeyLow = 5, kComboPress = 0x80, kComboRelease = 0x00;

bool isAdvanceEntry(int entry) {
    return entry == kEntrySingleKey || entry == kEntryComboKey || entry == kEntryFireKey ||
           entry == kEntrySniper;
}

int usageOf(int keyCode) {
    int usage = 0;
    scanCodeToUsage(keyCode, &usage);
    return usage;
}

// The number an edit of the fire-key window shows; 0 while it shows none.
int shownNumber(const QLineEdit* edit) {
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

void VelBtnWindow::onFunctionActionTriggered() {
    const QObject* action = sender();
    const auto found = std::find(m_FunctionActions.begin(), m_FunctionActions.end(), action);
    ButtonInfo* record = selectedRecord();
    if (!action || found == m_FunctionActions.end() || !record)
        return;
    const int entry = int(found - m_FunctionActions.begin());
    const VelAction* chosen = *found;
    const int id = kFunctionEntries[size_t(entry)].id;

    // At least one button of the profile keeps the Left function.
    if (record->Fun == kFunLeft && id != kFunLeft) {
        const int self = selectedRecordIndex();
        bool otherLeft = false;
        for (int r = 0; r < kPanelButtonCount && !otherLeft; ++r)
            otherLeft = r != self && m_pProfile->BUTTON_INFO[size_t(r)].Fun == kFunLeft;
        if (!otherLeft) {
            emit PopOneClickBox();
            return;
        }
    }

    if (id == kFunMacro || id == kFunGunFile) {
        pickMacro(id);
        return;
    }

    setCaption(selectedRecordIndex(), chosen->text());
    if (isAdvanceEntry(entry))
        m_bFunctionChanged = record->Fun != id;
    record->Fun = id;
    showKeyWindow();
}

void VelBtnWindow::pickMacro(int id) {
    const bool gunFile = id == kFunGunFile;
    if (gunFile && selectedRecordIndex() == 0) {
        VelMessageBox box(kMessageBoxNotice, QString(), QObject::tr("Warning"),
                          QObject::tr("Left Button Can not be Gun Function."), this, false);
        box.exec();
        return;
    }
    if (macroListCount() < 1) {
        emit GotoMacroTab(3);
        return;
    }
    const ButtonInfo* shown = selectedRecord();
    const bool holds = shown->Fun == id;
    VelMacroSelect picker(QString(),
                          gunFile ? QObject::tr("GUNFILE SELECT") : QObject::tr("MACRO SELECT"),
                          holds ? shown->macroname : QString(), holds ? shown->LoopNumber : 1,
                          holds ? shown->Res1 : 0, this, Qt::FramelessWindowHint);
    const bool accepted = picker.exec() == QDialog::Accepted;
    // The profile the panel edits now.
    ButtonInfo* record = selectedRecord();
    if (accepted && record) {
        record->Fun = id;
        record->LoopNumber = picker.LoopTimes();
        record->Res1 = quint8(picker.RunMode());
        record->macroname = picker.MacroName();
        setCaption(selectedRecordIndex(), record->macroname);
        const MacroFileContents file = readMacroFileContents(record->macroname);
        record->KeyNumber =
            std::int32_t(std::clamp<std::int64_t>(file.count, INT32_MIN, INT32_MAX));
        for (size_t j = 0; j < file.events.size() && j < record->KeyInfo.size(); ++j) {
            const MacroEvent& e = file.events[j];
            record->KeyInfo[j] = KeyInfo{e.Map, e.DataL, e.DataH};
        }
    }
    showKeyWindow();
}

void VelBtnWindow::showKeyWindow() {
    ButtonInfo* record = selectedRecord();
    if (!record) {
        m_pSingleKeyWindow->ShowEditor(false);
        m_pComboKeyWindow->ShowEditor(false);
        m_pFireKeyWindow->ShowEditor(false);
        m_pSniperWindow->ShowEditor(false);
        return;
    }
    const bool functionChanged = m_bFunctionChanged;
    if (functionChanged) {
        record->Res1 = 0;
        record->LoopNumber = 0;
        record->KeyNumber = 0;
    }
    m_bFunctionChanged = false;

    const int fun = record->Fun;
    m_pSingleKeyWindow->ShowEditor(false);
    m_pComboKeyWindow->ShowEditor(false);
    m_pFireKeyWindow->ShowEditor(false);
    m_pSniperWindow->ShowEditor(false);
    switch (fun) {
        case kFunSingleKey:
            m_pSingleKeyWindow->ShowEditor(true);
            m_pSingleKeyWindow->SetKeyCode(record->Res1);
            break;
        case kFunComboKey:
            m_pComboKeyWindow->ShowEditor(true);
            m_pComboKeyWindow->SetComboKey(record->KeyInfo.data());
            break;
        case kFunFireKey: {
            m_pFireKeyWindow->ShowEditor(true);
            // Loading writes nothing: a selection leaves the record as stored (a key without a
            // program key code included); only the user's edits change it.
            {
                const QSignalBlocker quiet(m_pFireKeyWindow);
                m_pFireKeyWindow->SetFireKey(*record);
            }
            // A record cleared for the newly chosen function holds the defaults on screen.
            if (functionChanged)
                OnFireBtnValue(m_pFireKeyWindow->m_iKeyCode, m_pFireKeyWindow->m_iType,
                               quint8(shownNumber(m_pFireKeyWindow->m_pEditTimes)),
                               quint8(shownNumber(m_pFireKeyWindow->m_pEditDelay)));
            break;
        }
        case kFunSniper:
            m_pSniperWindow->ShowEditor(true);
            m_pSniperWindow->SetValue(record->Res1);
            break;
        default:
            break;
    }
}

void VelBtnWindow::OnSingleBtnValue(quint8 iScan) {
    ButtonInfo* record = selectedRecord();
    if (!record)
        return;
    setCaption(selectedRecordIndex(), functionAction(kEntrySingleKey)->text());
    record->Res1 = iScan;
    qCDebug(murionLog, "%d", iScan);
}

void VelBtnWindow::OnSniperValue(quint8 iValue) {
    ButtonInfo* record = selectedRecord();
    if (!record)
        return;
    setCaption(selectedRecordIndex(), functionAction(kEntrySniper)->text());
    record->Res1 = iValue;
}

void VelBtnWindow::OnFireBtnValue(quint8 iScan, quint8 iType, quint8 iTimes, quint8 iDelay) {
    ButtonInfo* record = selectedRecord();
    if (!record)
        return;
    setCaption(selectedRecordIndex(), functionAction(kEntryFireKey)->text());
    record->Res1 = iType < std::size(kFireRes1) ? kFireRes1[iType] : quint8(usageOf(iScan));
    record->LoopNumber = iTimes;
    record->KeyNumber = iDelay;
}

void VelBtnWindow::OnComboBtnValue(quint8* iComboKey, HotKeyPair* iHotKeyCode) {
    ButtonInfo* record = selectedRecord();
    if (!record || !iComboKey || !iHotKeyCode)
        return;
    setCaption(selectedRecordIndex(), functionAction(kEntryComboKey)->text());
    record->KeyInfo.fill(KeyInfo{});
    int position = 0;
    for (int j = 0; j < kComboSlotCount; ++j) {
        if (iComboKey[j] != 0) {
            insertComboKeyEvents(position, iHotKeyCode[j][0]);
            ++position;
        }
    }
}

void VelBtnWindow::insertComboKeyEvents(int pos, quint8 keyCode) {
    ButtonInfo* record = selectedRecord();
    if (!record || pos < 0 || pos + 1 >= kKeyInfoCount)
        return;
    const auto usage = quint8(usageOf(keyCode));
    auto& keys = record->KeyInfo;
    // Entries from pos move up by two; the last two drop off.
    std::copy_backward(keys.begin() + pos, keys.end() - 2, keys.end());
    keys[size_t(pos)] = KeyInfo{usage, kComboKeyLow, kComboPress};
    keys[size_t(pos + 1)] = KeyInfo{usage, kComboKeyLow, kComboRelease};
}
