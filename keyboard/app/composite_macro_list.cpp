// The key editor's macro list as it loads, shows and stores: combo 1126, whose items own
// copies of the live profile's macro records, and the event list 1019, whose rows own copies
// of the current macro's events.
#include "keyboard/app/composite_editor.h"
#include "keyboard/device/key_names.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/program/language_texts.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr char16_t kListKeyDown[] = u"↓";
constexpr char16_t kListKeyUp[] = u"  ↑";

const char16_t* ActionText(uint16_t action) {
    return action == 0 ? kListKeyDown : kListKeyUp;
}

std::u16string KeyName(KeyCode code) {
    char16_t name[260];
    GetKeyDisplayName(code, name, std::size(name));
    return name;
}

MacroKeyEvent* RowEvent(const CReportCtrl& list, int row) {
    return reinterpret_cast<MacroKeyEvent*>(list.GetRowData(row));
}

// Inserts the row with its copy of the event and the key name given.
int InsertRowNamed(CReportCtrl& list, const MacroKeyEvent& event, const std::u16string& name,
                   bool afterSelection, bool keepDelay) {
    const int n = list.GetItemCount();
    if (n >= kMacroEventCapacity)
        return -1;
    auto copy = std::make_unique<MacroKeyEvent>(event);
    if (copy->action >= 2)
        copy->action = 0;
    int at = n;
    if (afterSelection) {
        const int selected = list.FindNextItemByState(REPORT_ROW_SELECTED, -1);
        if (selected >= 0)
            at = selected + 1;
    }
    const int row = list.InsertRow(at, name.c_str());
    if (row < 0)
        return -1;
    list.SetCellText(row, 1, ActionText(copy->action));
    MacroKeyEvent* e = copy.release();
    list.SetRowData(row, reinterpret_cast<DWORD_PTR>(e));
    if (!keepDelay) {
        // A recorded event: the row before hands its delay (the time to this event) over.
        if (row == 0) {
            e->delay = 0;
        } else if (MacroKeyEvent* before = RowEvent(list, row - 1)) {
            const uint32_t handed = before->delay;
            before->delay = event.delay;
            list.SetCellText(row - 1, 2,
                             FormatText(u"%u", static_cast<int>(before->delay)).c_str());
            e->delay = handed;
        }
    }
    list.SetCellText(row, 2, FormatText(u"%u", static_cast<int>(e->delay)).c_str());
    return row;
}

// Appends a row for each event, with its copy of the event and its own delay, in one change of
// the list: the rows InsertRowNamed would append one by one keeping the delays. Events beyond
// the list's 4000 rows are left out. Each distinct key's name is looked up once.
void AppendEventRows(CReportCtrl& list, const MacroKeyEvent* events, int count) {
    const int at = list.GetItemCount();
    count = std::min(count, kMacroEventCapacity - at);
    if (count <= 0)
        return;
    std::unordered_map<KeyCode, std::u16string> names;
    std::vector<std::unique_ptr<MacroKeyEvent>> copies;
    std::vector<LVROW> rows;
    copies.reserve(static_cast<size_t>(count));
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto copy = std::make_unique<MacroKeyEvent>(events[i]);
        if (copy->action >= 2)
            copy->action = 0;
        auto found = names.find(copy->keyCode);
        if (found == names.end())
            found = names.emplace(copy->keyCode, KeyName(copy->keyCode)).first;
        rows.push_back(LVROW{{found->second, ActionText(copy->action),
                              FormatText(u"%u", static_cast<int>(copy->delay))},
                             reinterpret_cast<LPARAM>(copy.get())});
        copies.push_back(std::move(copy));
    }
    if (list.InsertRows(at, std::move(rows)) < 0)
        return;
    for (std::unique_ptr<MacroKeyEvent>& copy : copies)
        (void)copy.release();  // owned by its row now
}

}  // namespace

int InsertEventRowInto(CReportCtrl& list, const MacroKeyEvent& event, bool afterSelection,
                       bool keepDelay) {
    return InsertRowNamed(list, event, KeyName(event.keyCode), afterSelection, keepDelay);
}

MacroRecord* Kelvrin_DlgComposite::MacroAt(int index) {
    if (!m_macroList.IsWindow() || index < 0 || index >= m_macroList.GetCount())
        return nullptr;
    return reinterpret_cast<MacroRecord*>(m_macroList.GetItemData(index));
}

void Kelvrin_DlgComposite::LoadMacroList(BOOL keepList) {
    if (!keepList)
        FreeMacroList();
    {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        if (g_profile.image) {
            int item = m_macroList.GetCount();
            for (const MacroRecord& macro : g_profile.macros) {
                // A record that cannot be had leaves that macro out.
                auto* copy = new (std::nothrow) MacroRecord(macro);
                if (!copy)
                    continue;
                copy->changed = 0;
                copy->name[kMacroNameUnits - 1] = 0;
                m_bBusy = TRUE;
                const int at = m_macroList.InsertString(item, copy->name);
                m_bBusy = FALSE;
                if (at < 0) {
                    delete copy;
                    continue;
                }
                m_macroList.SetItemData(at, reinterpret_cast<DWORD_PTR>(copy));
                ++item;
            }
        }
    }
    ShowMacroEvents(keepList);
}

void Kelvrin_DlgComposite::FreeMacroList() {
    if (!m_macroList.IsWindow())
        return;
    m_bBusy = TRUE;
    for (int i = m_macroList.GetCount() - 1; i >= 0; --i) {
        delete MacroAt(i);
        m_macroList.SetItemData(i, 0);
        m_macroList.DeleteString(i);
    }
    m_bBusy = FALSE;
}

void Kelvrin_DlgComposite::SelectMacro(int index) {
    m_bBusy = TRUE;
    m_macroList.SetCurSel(index);
    m_bBusy = FALSE;
    m_currentMacro = index;
}

void Kelvrin_DlgComposite::ShowMacroEvents(BOOL keepList) {
    const bool current = m_macroList.GetCount() > 0 && m_currentMacro != -1;
    if (!keepList) {
        ClearEventRows();
        const MacroRecord* macro = current ? MacroAt(m_currentMacro) : nullptr;
        if (macro) {
            // The shown count is no edit of the user's.
            const BOOL busy = m_bBusy;
            m_bBusy = TRUE;
            m_loopEdit.SetWindowText(FormatText(u"%d", macro->loopCount));
            m_bBusy = busy;
            LanguageTextSnapshot texts;
            AppendEventRows(m_events, macro->events,
                            std::min<int>(macro->eventCount, kMacroEventCapacity));
            m_events.SetCellBkColor(-1, 0, GetSysColor(COLOR_GRAYTEXT), FALSE);
            m_events.SetCellBkColor(-1, 1, GetSysColor(COLOR_GRAYTEXT), TRUE);
        }
    }
    for (CPngButton* b : {&m_record, &m_deleteEvent, &m_clearEvents, &m_moveTop, &m_moveUp,
                          &m_moveDown, &m_moveBottom})
        b->EnableWindow(current ? TRUE : FALSE);
}

int Kelvrin_DlgComposite::ReadLoopCount() const {
    int count = 0;
    if (ScanIntList(m_loopEdit.GetWindowText(), &count, 1) != 1)
        return 1;
    return std::clamp(count, 1, 255);
}

void Kelvrin_DlgComposite::StoreMacroEvents(int index) {
    MacroRecord* macro = MacroAt(index);
    if (!macro)
        return;
    macro->loopCount = static_cast<uint8_t>(ReadLoopCount());
    const int rows = std::min(m_events.GetItemCount(), kMacroEventCapacity);
    int stored = 0;
    for (int r = 0; r < rows; ++r)
        if (const MacroKeyEvent* e = RowEvent(m_events, r))
            macro->events[stored++] = *e;
    macro->eventCount = static_cast<uint16_t>(stored);
}

void Kelvrin_DlgComposite::ClearEventRows() {
    if (!m_events.IsWindow())
        return;
    const int rows = m_events.GetItemCount();
    if (rows == 0)
        return;
    // The last row goes first, by itself, which ends an open cell edit as deleting the rows
    // from the last one on ends it; the others go together, in one change of the list.
    delete RowEvent(m_events, rows - 1);
    m_events.SetRowData(rows - 1, 0);
    m_events.DeleteRow(rows - 1, FALSE);
    for (int r = m_events.GetItemCount() - 1; r >= 0; --r) {
        delete RowEvent(m_events, r);
        m_events.SetRowData(r, 0);
    }
    m_events.DeleteRowsByState(REPORT_ROW_ANY);
}

void Kelvrin_DlgComposite::InsertEventRow(const MacroKeyEvent& event, BOOL highlight,
                                          BOOL markDirty, BOOL afterSelection, BOOL keepDelay) {
    const int row =
        InsertEventRowInto(m_events, event, afterSelection != FALSE, keepDelay != FALSE);
    if (row < 0)
        return;
    if (highlight) {
        m_events.SetCellBkColor(row, 0, GetSysColor(COLOR_GRAYTEXT), FALSE);
        m_events.SetCellBkColor(row, 1, GetSysColor(COLOR_GRAYTEXT), TRUE);
        m_events.EnsureVisible(row, FALSE);
        m_events.SetStateFlagsForItems(REPORT_ROW_SELECTED, REPORT_ROW_UNSELECTED);
        m_events.SetItemStateFlags(row, REPORT_ROW_SELECTED);
    }
    if (markDirty)
        SetDirty(TRUE);
}
