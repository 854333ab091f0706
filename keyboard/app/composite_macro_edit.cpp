// The key editor's macro page handlers: adding, deleting and choosing macros, the loop count,
// and deleting, clearing and moving event rows.
#include "keyboard/app/composite_editor.h"
#include "keyboard/device/apply_upload.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/sleeper.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <string>

namespace {

constexpr unsigned kNameRetryMs = 16;

std::u16string Decimal(int value) {
    return FormatText(u"%d", value);
}

// The text cut to what a record's name holds, terminator included.
void CopyName(const std::u16string& text, MacroRecord* macro) {
    const size_t n = std::min<size_t>(text.size(), kMacroNameUnits - 1);
    std::fill(std::begin(macro->name), std::end(macro->name), u'\0');
    text.copy(macro->name, n);
}

}  // namespace

int Kelvrin_DlgComposite::ShowBox(const std::u16string& text, UINT type) {
    return MessageBox(GetSafeHwnd(), text.c_str(), kAppTitle, type);
}

std::u16string Kelvrin_DlgComposite::NextMacroName() {
    const std::u16string prefix = LoadLangText(u"MACRO_NEW_PREFIX", GetLanguageIndex());
    ++m_nameCounter;
    return prefix + Decimal(m_nameCounter);
}

void Kelvrin_DlgComposite::OnAddMacro() {
    std::u16string name;
    for (;;) {
        const int n = m_macroList.GetCount();
        if (n >= kMaxMacroCount) {
            // The language text is a format with one number; any other conversion is copied.
            ShowBox(FormatText(LoadLangText(u"MACRO_ERR_MAX", GetLanguageIndex()), kMaxMacroCount),
                    MB_OK);
            return;
        }
        if (n == 0)
            m_nameCounter = 0;
        name = NextMacroName();
        if (m_macroList.FindString(-1, name) == CB_ERR)
            break;
        GetSystemSleeper().Sleep(kNameRetryMs, nullptr);
    }
    auto* macro = new (std::nothrow) MacroRecord{};
    if (!macro)
        return;
    CopyName(name, macro);
    macro->loopCount = 1;
    macro->changed = 1;
    macro->eventCount = 0;
    // The smallest id no item uses.
    for (uint16_t id = 1; id <= kMaxMacroCount && macro->id == 0; ++id) {
        bool used = false;
        for (int i = 0; i < m_macroList.GetCount() && !used; ++i)
            used = MacroAt(i) && MacroAt(i)->id == id;
        if (!used)
            macro->id = id;
    }
    StoreMacroEvents(m_currentMacro);
    m_bBusy = TRUE;
    const int at = m_macroList.InsertString(-1, macro->name);
    if (at < 0) {
        m_bBusy = FALSE;
        delete macro;
        return;
    }
    m_macroList.SetItemData(at, reinterpret_cast<DWORD_PTR>(macro));
    m_macroList.SetCurSel(at);
    m_bBusy = FALSE;
    m_currentMacro = at;
    ShowMacroEvents(FALSE);
    SetDirty(TRUE);
}

BOOL Kelvrin_DlgComposite::ConfirmMacroDelete(const MacroRecord& macro) {
    if (macro.changed == 1)
        return TRUE;
    bool played = false;
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        if (g_profile.image)
            for (const KeyAssignment& r : g_profile.image->records)
                if (r.kind == ASSIGN_MACRO && r.value == macro.id) {
                    played = true;
                    break;
                }
    }
    if (!played)
        return TRUE;
    // The keys that play it change in every profile at the next Apply, whatever the answer.
    g_bApplyAllProfiles.store(true);
    const std::u16string text = LoadLangText(u"MACRO_DELETE_CONFIRM_OF_KEYS", GetLanguageIndex());
    return ShowBox(text, MB_YESNO | MB_DEFBUTTON2) == IDYES ? TRUE : FALSE;
}

void Kelvrin_DlgComposite::OnDeleteMacro() {
    MacroRecord* macro = m_macroList.GetCount() > 0 ? MacroAt(m_currentMacro) : nullptr;
    if (!macro || !ConfirmMacroDelete(*macro))
        return;
    // The box may have run while the editor closed.
    if (OpenCount() == 0 || MacroAt(m_currentMacro) != macro)
        return;
    delete macro;
    m_bBusy = TRUE;
    m_macroList.SetItemData(m_currentMacro, 0);
    m_macroList.DeleteString(m_currentMacro);
    m_currentMacro = std::max(m_currentMacro - 1, 0);
    m_macroList.SetCurSel(m_macroList.GetCount() > 0 ? m_currentMacro : -1);
    m_bBusy = FALSE;
    ShowMacroEvents(FALSE);
    SetDirty(TRUE);
}

void Kelvrin_DlgComposite::OnMacroSelChange() {
    if (m_macroList.GetCount() > 0 && m_currentMacro != -1)
        StoreMacroEvents(m_currentMacro);
    m_currentMacro = m_macroList.GetCurSel();
    if (!m_bBusy)
        ShowMacroEvents(FALSE);
}

void Kelvrin_DlgComposite::OnMacroNameEdit() {
    std::u16string text;
    // The edit text, cut to what a name holds; empty or the start of another item's name
    // gives the generated name.
    auto nameFromField = [&] {
        text = m_macroList.GetWindowText();
        if (text.size() >= static_cast<size_t>(kMacroNameUnits))
            text.resize(static_cast<size_t>(kMacroNameUnits) - 1);
        if (text.empty() || m_macroList.FindString(-1, text) != CB_ERR)
            text = NextMacroName();
    };
    if (m_macroList.GetCount() > 0) {
        MacroRecord* macro = MacroAt(m_currentMacro);
        if (!macro)
            return;
        const int at = m_currentMacro;
        m_bBusy = TRUE;
        m_macroList.DeleteString(at);
        nameFromField();
        m_macroList.InsertString(at, text);
        m_macroList.SetItemData(at, reinterpret_cast<DWORD_PTR>(macro));
        m_bBusy = FALSE;
        CopyName(text, macro);
    } else {
        m_currentMacro = 0;
        nameFromField();
        auto* macro = new (std::nothrow) MacroRecord{};
        if (!macro)
            return;
        CopyName(text, macro);
        macro->loopCount = 1;
        macro->changed = 1;
        macro->id = 1;
        macro->eventCount = 0;
        m_bBusy = TRUE;
        const int at = m_macroList.InsertString(0, macro->name);
        if (at >= 0)
            m_macroList.SetItemData(at, reinterpret_cast<DWORD_PTR>(macro));
        m_bBusy = FALSE;
        if (at < 0) {
            delete macro;
            return;
        }
        ShowMacroEvents(FALSE);
    }
    SetDirty(TRUE);
}

void Kelvrin_DlgComposite::OnLoopCountChange() {
    // The count the editor shows for a macro is no change.
    if (m_bBusy)
        return;
    const std::u16string text = m_loopEdit.GetWindowText();
    const std::u16string clamped = Decimal(ReadLoopCount());
    if (text != clamped)
        m_loopEdit.SetWindowText(clamped);
    SetDirty(TRUE);
}

int Kelvrin_DlgComposite::SelectedEventRow() const {
    return m_events.FindNextItemByState(REPORT_ROW_SELECTED, -1);
}

void Kelvrin_DlgComposite::OnDeleteEvent() {
    const int row = SelectedEventRow();
    if (row < 0)
        return;
    delete reinterpret_cast<MacroKeyEvent*>(m_events.GetRowData(row));
    m_events.SetRowData(row, 0);
    m_events.DeleteRow(row, TRUE);
    SetDirty(TRUE);
}

void Kelvrin_DlgComposite::OnClearEvents() {
    if (m_events.GetItemCount() == 0)
        return;
    const std::u16string text = LoadLangText(u"MACRO_ACTION_CLEAR_CONFIRM", GetLanguageIndex());
    if (ShowBox(text, MB_YESNO | MB_DEFBUTTON2) != IDYES || OpenCount() == 0)
        return;
    ClearEventRows();
    SetDirty(TRUE);
}

void Kelvrin_DlgComposite::MoveEvent(UINT button) {
    const int row = SelectedEventRow();
    if (row < 0)
        return;
    int to = -1;
    switch (button) {
        case IDC_EVENT_TOP:
            to = m_events.MoveRowToTop(row);
            break;
        case IDC_EVENT_UP:
            to = m_events.MoveRowUp(row, 1);
            break;
        case IDC_EVENT_DOWN:
            to = m_events.MoveRowDown(row, 1);
            break;
        default:
            to = m_events.MoveRowToBottom(row);
            break;
    }
    if (to >= 0)
        m_events.EnsureVisible(to, FALSE);
    m_events.SetFocus();
    SetDirty(TRUE);
}

void Kelvrin_DlgComposite::OnMoveEventTop() {
    MoveEvent(IDC_EVENT_TOP);
}

void Kelvrin_DlgComposite::OnMoveEventUp() {
    MoveEvent(IDC_EVENT_UP);
}

void Kelvrin_DlgComposite::OnMoveEventDown() {
    MoveEvent(IDC_EVENT_DOWN);
}

void Kelvrin_DlgComposite::OnMoveEventBottom() {
    MoveEvent(IDC_EVENT_BOTTOM);
}
