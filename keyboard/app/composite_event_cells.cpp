// Editing the cells of the key editor's event list in place: the key and the action are
// picked from the program's list-cell combo laid over the cell, the delay is typed.
#include "keyboard/app/composite_editor.h"
#include "keyboard/controls/list_cell_combo.h"
#include "keyboard/device/key_codes.h"
#include "keyboard/device/key_names.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_fonts.h"
#include "keyboard/program/language_texts.h"

#include <string>

namespace {

constexpr int kKeyColumn = 0;
constexpr int kActionColumn = 1;
constexpr int kDelayColumn = 2;
constexpr int kPickerEntries = 106;
constexpr uint32_t kMaxDelayMs = 40000;
constexpr uint32_t kDelayStepMs = 10;
// A Return key-down: repeat count 1, the previous-key-state bit, scan code 0x1C.
constexpr LPARAM kReturnKeyDown = (LPARAM{0x1C} << 16) | 0x40000001;

constexpr char16_t kKeyDown[] = u"↓";
constexpr char16_t kKeyUp[] = u"  ↑";

Kelvrin_DlgComposite* EditorOf(CReportCtrl* list) {
    return list ? dynamic_cast<Kelvrin_DlgComposite*>(list->GetOwnerDialog()) : nullptr;
}

MacroKeyEvent* SelectedEvent(CReportCtrl* list, int* row) {
    *row = list->FindNextItemByState(REPORT_ROW_SELECTED, -1);
    return *row < 0 ? nullptr : reinterpret_cast<MacroKeyEvent*>(list->GetRowData(*row));
}

}  // namespace

BOOL Kelvrin_DlgComposite::EventEditBegin(HWND list, CReportCtrl* ctrl, int* extraStyle) {
    Kelvrin_DlgComposite* editor = EditorOf(ctrl);
    if (!editor)
        return FALSE;
    const int column = ctrl->GetEditColumn();
    if (column == kDelayColumn) {
        *extraStyle = static_cast<int>(ES_NUMBER);
        if (editor->m_bRecording)
            editor->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MACRO_RECORD, BN_CLICKED), 0);
        return TRUE;
    }
    if (column != kKeyColumn && column != kActionColumn) {
        editor->ShowBox(LoadLangText(u"MACRO_ACTION_ERR_MODIFY", GetLanguageIndex()), MB_OK);
        return FALSE;
    }
    const bool keys = column == kKeyColumn;
    CComboBox4ListCtrl& combo = ProgramListCellCombo();
    if (combo.IsWindow())
        combo.DestroyWindow();
    Rect cell;
    ctrl->GetSubItemRect(ctrl->GetEditRow(), column, LVIR_LABEL, cell);
    cell.bottom = cell.top + cell.Height() * (keys ? 20 : 6);
    const DWORD style = keys ? CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL : CBS_DROPDOWNLIST;
    if (!combo.Create(style, cell, ctrl, 0))
        return FALSE;
    combo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(ctrl->GetFontHandle()), TRUE);
    combo.ShowWindow(SW_SHOW);
    combo.SetFocus();
    if (keys) {
        for (int i = 0; i < kPickerEntries; ++i)
            combo.AddString(GetKeyNameByPickerIndex(static_cast<uint16_t>(i)));
    } else {
        combo.AddString(kKeyDown);
        combo.AddString(kKeyUp);
    }
    int row = -1;
    if (const MacroKeyEvent* event = SelectedEvent(ctrl, &row))
        combo.SetCurSel(keys ? KeyCodeToPickerIndex(event->keyCode) : event->action);
    combo.ShowDropDown(TRUE);
    if (!combo.IsWindow())
        return FALSE;
    combo.m_hTarget = list;
    combo.m_message = WM_KEYDOWN;
    combo.m_wParam = VK_RETURN;
    combo.m_lParam = kReturnKeyDown;
    return FALSE;
}

BOOL Kelvrin_DlgComposite::EventEditEnd(HWND, CReportCtrl* ctrl, BOOL commit, int* result) {
    const int column = ctrl->GetEditColumn();
    if (column == kDelayColumn)
        return TRUE;
    *result = 0;
    if (column != kKeyColumn && column != kActionColumn)
        return FALSE;
    CComboBox4ListCtrl& combo = ProgramListCellCombo();
    const int choice = combo.IsWindow() ? combo.GetCurSel() : CB_ERR;
    int row = -1;
    MacroKeyEvent* event = SelectedEvent(ctrl, &row);
    Kelvrin_DlgComposite* editor = EditorOf(ctrl);
    bool changed = false;
    if (commit && event && column == kKeyColumn && choice >= 0 && choice < kPickerEntries &&
        choice != KeyCodeToPickerIndex(event->keyCode)) {
        const auto index = static_cast<uint16_t>(choice);
        event->keyCode = PickerIndexToKeyCode(index);
        ctrl->SetCellText(row, kKeyColumn, GetKeyNameByPickerIndex(index).c_str());
        changed = true;
    } else if (commit && event && column == kActionColumn && (choice == 0 || choice == 1) &&
               choice != event->action) {
        event->action = static_cast<uint16_t>(choice);
        ctrl->SetCellText(row, kActionColumn, choice == 0 ? kKeyDown : kKeyUp);
        changed = true;
    }
    if (changed) {
        if (CWnd* parent = ctrl->GetParent())
            ::SendMessage(parent->GetSafeHwnd(), WM_REPORT_EDITED, static_cast<WPARAM>(row),
                          column);
        if (editor)
            editor->SetDirty(TRUE);
    }
    if (combo.IsWindow())
        combo.DestroyWindow();
    return FALSE;
}

BOOL Kelvrin_DlgComposite::DelayEditValidator(HWND box, CReportCtrl* list) {
    if (list->GetEditColumn() != kDelayColumn)
        return FALSE;
    CWnd* edit = CWnd::FromHandle(box);
    if (!edit)
        return FALSE;
    std::u16string text = edit->GetWindowText();
    text = text.substr(0, text.find_first_of(u"\r\n"));
    if (text.empty())
        return FALSE;
    // The leading digits, saturated above the limit.
    uint32_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value > kMaxDelayMs ? value : value * 10 + static_cast<uint32_t>(c - u'0');
    }
    Kelvrin_DlgComposite* editor = EditorOf(list);
    if (value > kMaxDelayMs) {
        if (editor) {
            const std::u16string format =
                LoadLangText(u"MACRO_ACTION_ERR_DELAY_MAX", GetLanguageIndex());
            editor->ShowBox(FormatText(format, static_cast<int>(kMaxDelayMs)), MB_OK);
        }
        value = kMaxDelayMs;
    }
    value -= value % kDelayStepMs;
    edit->SetWindowText(FormatText(u"%u", static_cast<int>(value)));
    const int row = list->GetEditRow();
    if (auto* event = reinterpret_cast<MacroKeyEvent*>(list->GetRowData(row)))
        event->delay = value;
    if (editor)
        editor->SetDirty(TRUE);
    return TRUE;
}
