// The report list: styles, row records and colours, row states, moves and the end of a cell
// edit.
#include "keyboard/controls/report_ctrl.h"

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/update_lock.h"

#include <algorithm>

namespace {
constexpr COLORREF kSystemWindowColour = static_cast<COLORREF>(-1);
constexpr UINT kStateMask = LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK;
}  // namespace

CReportCtrl::CReportCtrl() : m_pEditor(new CEdit) {}

CReportCtrl::~CReportCtrl() {
    // The window's end frees the records; records of a window that Qt ended go here.
    DestroyWindow();
    for (ReportRowData* r : m_records)
        delete r;
    delete m_pEditor;
}

void CReportCtrl::ForceStyle() {
    ModifyStyle(kRefusedStyle, kForcedStyle);
}

BOOL CReportCtrl::Create(CWnd* parent, UINT id, const Rect* rect, DWORD style) {
    if (!parent || !parent->IsWindow())
        return FALSE;
    Rect r;
    if (rect)
        r = *rect;
    else
        parent->GetClientRect(&r);
    return CListCtrl::Create((style & ~kRefusedStyle) | kForcedStyle, r, parent, id);
}

void CReportCtrl::PreSubclassWindow() {
    ForceStyle();
    SetExtendedStyle(0);
}

DWORD CReportCtrl::SetExtendedStyle(DWORD exStyle) {
    return CListCtrl::SetExtendedStyle(exStyle | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
}

void CReportCtrl::SetGridLines(BOOL on) {
    const DWORD ex = GetExtendedStyle() & ~LVS_EX_GRIDLINES;
    SetExtendedStyle(on ? ex | LVS_EX_GRIDLINES : ex);
}

BOOL CReportCtrl::SetHeaderButtons(BOOL on) {
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header || (GetStyle() & LVS_NOCOLUMNHEADER))
        return FALSE;
    header->ModifyStyle(on ? 0 : HDS_BUTTONS, on ? HDS_BUTTONS : 0);
    header->RedrawWindow();
    return TRUE;
}

void CReportCtrl::SetCheckboxMode(int mode) {
    m_checkboxMode = mode;
    EndRecordedEdit(TRUE);
    if (mode != 0) {
        UncheckOthers(-1);
        SetExtendedStyle(GetExtendedStyle() | LVS_EX_CHECKBOXES);
    } else {
        SetExtendedStyle(GetExtendedStyle() & ~LVS_EX_CHECKBOXES);
    }
}

void CReportCtrl::EnableCellEdit(BOOL on) {
    if (!on)
        EndRecordedEdit(TRUE);
    m_bAllowEdit = on;
}

bool CReportCtrl::ValidColumn(int column) const {
    const CHeaderCtrl* header = GetHeaderCtrl();
    return header && column >= 0 && column < header->GetItemCount();
}

bool CReportCtrl::HasValidEditCell() const {
    return m_bAllowEdit && ValidRow(m_editRow) && ValidColumn(m_editColumn);
}

void CReportCtrl::EndRecordedEdit(BOOL commit) {
    if (m_editRow != -1)
        EndCellEdit(commit);
}

// ---- Records ---------------------------------------------------------------------------

ReportRowData* CReportCtrl::RowRecord(int row) const {
    if (!ValidRow(row))
        return nullptr;
    auto* r = reinterpret_cast<ReportRowData*>(GetItemData(row));
    return r && m_records.count(r) ? r : nullptr;
}

void CReportCtrl::CreateRowRecord(int row) {
    auto* r = new ReportRowData;
    r->data = GetItemData(row);
    const int columns = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
    r->textColors.assign(static_cast<size_t>(columns), GetSysColor(COLOR_WINDOWTEXT));
    r->backColors.assign(static_cast<size_t>(columns), GetSysColor(COLOR_WINDOW));
    m_records.insert(r);
    SetItemData(row, reinterpret_cast<DWORD_PTR>(r));
}

void CReportCtrl::FreeRowRecord(int row) {
    ReportRowData* r = RowRecord(row);
    SetItemData(row, 0);
    if (r) {
        m_records.erase(r);
        delete r;
    }
}

// ---- Columns, rows, cells --------------------------------------------------------------

int CReportCtrl::InsertReportColumn(int column, const char16_t* heading, int format, int width,
                                    int subItem) {
    EndRecordedEdit(TRUE);
    const int at = InsertColumn(column, heading, format, width, subItem);
    if (at < 0)
        return -1;
    for (int row = 0; row < GetItemCount(); ++row) {
        if (ReportRowData* r = RowRecord(row)) {
            const size_t i = std::min(static_cast<size_t>(at), r->textColors.size());
            r->textColors.insert(r->textColors.begin() + static_cast<long>(i),
                                 GetSysColor(COLOR_WINDOWTEXT));
            r->backColors.insert(r->backColors.begin() + static_cast<long>(i),
                                 GetSysColor(COLOR_WINDOW));
        }
    }
    return at;
}

int CReportCtrl::InsertRow(int row, const char16_t* firstColumnText) {
    EndRecordedEdit(TRUE);
    const int at = InsertItem(row, firstColumnText);
    if (at >= 0)
        CreateRowRecord(at);
    return at;
}

int CReportCtrl::InsertRows(int row, std::vector<LVROW> rows) {
    EndRecordedEdit(TRUE);
    if (row < 0 || rows.empty())
        return -1;
    const int columns = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
    std::vector<ReportRowData*> records;
    records.reserve(rows.size());
    for (LVROW& r : rows) {
        auto* record = new ReportRowData;
        record->data = static_cast<DWORD_PTR>(r.lParam);
        record->textColors.assign(static_cast<size_t>(columns), GetSysColor(COLOR_WINDOWTEXT));
        record->backColors.assign(static_cast<size_t>(columns), GetSysColor(COLOR_WINDOW));
        records.push_back(record);
        r.lParam = reinterpret_cast<LPARAM>(record);
    }
    const int at = InsertItems(row, std::move(rows));
    for (ReportRowData* record : records) {
        if (at >= 0)
            m_records.insert(record);
        else
            delete record;
    }
    return at;
}

BOOL CReportCtrl::DeleteRow(int row, BOOL selectNeighbour) {
    if (!ValidRow(row))
        return FALSE;
    EndRecordedEdit(row == m_editRow ? FALSE : TRUE);
    if (!ValidRow(row))
        return FALSE;
    if (selectNeighbour) {
        const int count = GetItemCount();
        const int neighbour = row + 1 < count ? row + 1 : row - 1;
        if (neighbour >= 0)
            SetItemState(neighbour, LVIS_SELECTED, LVIS_SELECTED);
    }
    FreeRowRecord(row);
    return DeleteItem(row);
}

int CReportCtrl::DeleteRowsByState(int mask) {
    EndRecordedEdit(FALSE);
    const HWND self = GetSafeHwnd();
    const BOOL locked = LockWindowUpdate(self);
    int deleted = 0;
    if (mask & REPORT_ROW_ANY) {
        deleted = GetItemCount();
        for (int row = 0; row < deleted; ++row)
            FreeRowRecord(row);
        DeleteAllItems();
    } else if (mask != 0) {
        for (int row = GetItemCount() - 1; row >= 0; --row) {
            if (Matches(row, mask)) {
                FreeRowRecord(row);
                DeleteItem(row);
                ++deleted;
            }
        }
    }
    if (locked)
        LockWindowUpdate(nullptr);
    return deleted;
}

BOOL CReportCtrl::SetCellText(int row, int column, const char16_t* text) {
    EndRecordedEdit(TRUE);
    if (!ValidRow(row) || !ValidColumn(column))
        return FALSE;
    return SetItemText(row, column, text);
}

void CReportCtrl::SetRowData(int row, DWORD_PTR data) {
    if (ReportRowData* r = RowRecord(row))
        r->data = data;
}

DWORD_PTR CReportCtrl::GetRowData(int row) const {
    const ReportRowData* r = RowRecord(row);
    return r ? r->data : 0;
}

void CReportCtrl::SetCellBkColor(int row, int column, COLORREF colour, BOOL redraw) {
    if (colour == kSystemWindowColour)
        colour = GetSysColor(COLOR_WINDOW);
    const bool allColumns = !ValidColumn(column);
    const auto paint = [&](ReportRowData* rec) {
        if (allColumns)
            std::fill(rec->backColors.begin(), rec->backColors.end(), colour);
        else if (static_cast<size_t>(column) < rec->backColors.size())
            rec->backColors[static_cast<size_t>(column)] = colour;
    };
    if (ValidRow(row)) {
        if (ReportRowData* rec = RowRecord(row))
            paint(rec);
    } else {
        // Every row's record: the records this list made are those of its rows.
        for (ReportRowData* rec : m_records)
            paint(rec);
    }
    if (redraw)
        RedrawWindow();
}

void CReportCtrl::OnCustomDraw(NMHDR* nmhdr, LRESULT* result) {
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(nmhdr);
    switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
        case CDDS_ITEMPREPAINT:
            *result = CDRF_NOTIFYSUBITEMDRAW;
            return;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
            // A row without a record, or a cell without a colour, keeps the list's colours.
            const ReportRowData* r = RowRecord(static_cast<int>(cd->nmcd.dwItemSpec));
            const size_t sub = static_cast<size_t>(cd->iSubItem);
            if (r && cd->iSubItem >= 0 && sub < r->textColors.size() &&
                sub < r->backColors.size()) {
                cd->clrText = r->textColors[sub];
                cd->clrTextBk = r->backColors[sub];
            }
            *result = CDRF_DODEFAULT;
            return;
        }
        default:
            return;
    }
}

// ---- Row states ------------------------------------------------------------------------

namespace {

int FlagsOfState(UINT state) {
    const bool checked = static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12) - 1 > 0;
    const bool selected = state & LVIS_SELECTED;
    const bool focused = state & LVIS_FOCUSED;
    return (checked ? REPORT_ROW_CHECKED : REPORT_ROW_UNCHECKED) |
           (selected ? REPORT_ROW_SELECTED : REPORT_ROW_UNSELECTED) |
           (focused ? REPORT_ROW_FOCUSED : REPORT_ROW_UNFOCUSED);
}

}  // namespace

int CReportCtrl::GetItemStateFlags(int row) const {
    if (!ValidRow(row))
        return 0;
    return FlagsOfState(GetItemState(row, kStateMask));
}

// Each look at the list finds its window first: the loops over the rows take the count once and
// each row's state in one look.
bool CReportCtrl::Matches(int row, int mask) const {
    if (mask == 0)
        return false;
    return (mask & REPORT_ROW_ANY) || (FlagsOfState(GetItemState(row, kStateMask)) & mask) == mask;
}

int CReportCtrl::CountItemsByState(int mask) const {
    if (mask & REPORT_ROW_ANY)
        return GetItemCount();
    int n = 0;
    if (mask == 0)
        return 0;
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row)
        n += Matches(row, mask) ? 1 : 0;
    return n;
}

int CReportCtrl::FindNextItemByState(int mask, int after) const {
    const int count = GetItemCount();
    for (int row = std::max(after + 1, 0); row < count; ++row) {
        if (Matches(row, mask))
            return row;
    }
    return -1;
}

BOOL CReportCtrl::SetItemStateFlags(int row, int commands) {
    if (commands == 0 || !ValidRow(row))
        return FALSE;
    bool ok = true;
    if (commands & REPORT_ROW_SELECTED)
        ok &= SetItemState(row, LVIS_SELECTED, LVIS_SELECTED) != FALSE;
    if (commands & REPORT_ROW_UNSELECTED)
        ok &= SetItemState(row, 0, LVIS_SELECTED) != FALSE;
    if (commands & REPORT_ROW_CHECKED) {
        ok &= SetItemState(row, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK) != FALSE;
        if (m_checkCallback)
            m_checkCallback(row, this);
    }
    if (commands & REPORT_ROW_UNCHECKED) {
        ok &= SetItemState(row, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK) != FALSE;
        if (m_checkCallback)
            m_checkCallback(row, this);
    }
    if (commands & REPORT_ROW_FOCUSED)
        ok &= SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED) != FALSE;
    if (commands & REPORT_ROW_UNFOCUSED)
        ok &= SetItemState(row, 0, LVIS_FOCUSED) != FALSE;
    if (commands & REPORT_ROW_CHECKED)
        UncheckOthers(row);
    return ok ? TRUE : FALSE;
}

int CReportCtrl::SetStateFlagsForItems(int mask, int commands) {
    if (mask == 0 || commands == 0)
        return 0;
    int treated = 0;
    int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (Matches(row, mask)) {
            SetItemStateFlags(row, commands);
            ++treated;
            count = GetItemCount();  // a check callback may change the rows
        }
    }
    return treated;
}

void CReportCtrl::UncheckOthers(int keepRow) {
    if (m_checkboxMode != 2)
        return;
    for (int row = 0; row < GetItemCount(); ++row) {
        if (row != keepRow && (GetItemStateFlags(row) & REPORT_ROW_CHECKED))
            SetItemState(row, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
    }
}

// ---- The end of a cell edit ------------------------------------------------------------

BOOL CReportCtrl::EndCellEdit(BOOL commit) {
    if (m_endEdit) {
        int result = 0;
        if (!m_endEdit(GetSafeHwnd(), this, commit, &result)) {
            m_editRow = m_editColumn = -1;
            return result;
        }
    }
    if (!HasValidEditCell())
        return FALSE;
    // An edit box that is not showing holds no text of this edit (the begin-edit callback
    // declined it), so there is nothing to store.
    const bool showing = m_pEditor->IsWindow() && (m_pEditor->GetStyle() & WS_VISIBLE);
    std::u16string text = showing ? m_pEditor->GetWindowText() : std::u16string();
    const BOOL changed =
        commit && showing && text != GetItemText(m_editRow, m_editColumn) ? TRUE : FALSE;
    if (changed) {
        const bool valid = !m_validator || m_validator(m_pEditor->GetSafeHwnd(), this);
        if (valid) {
            text = m_pEditor->GetWindowText();
            const int row = m_editRow, column = m_editColumn;
            SetItemText(row, column, text.c_str());
            if (CWnd* parent = GetParent())
                ::SendMessage(parent->GetSafeHwnd(), WM_REPORT_EDITED, static_cast<WPARAM>(row),
                              column);
        }
    }
    if (m_pEditor->IsWindow())
        m_pEditor->ShowWindow(SW_HIDE);
    m_editRow = m_editColumn = -1;
    return changed;
}

// ---- Moving rows -----------------------------------------------------------------------

int CReportCtrl::MoveRow(int row, int to) {
    if (!ValidRow(row))
        return -1;
    EndRecordedEdit(TRUE);
    if (!ValidRow(row))
        return -1;
    to = std::clamp(to, 0, GetItemCount() - 1);
    if (to == row)
        return row;
    const int state = GetItemStateFlags(row);
    const DWORD_PTR record = GetItemData(row);
    const int columns = std::max(GetHeaderCtrl()->GetItemCount(), 1);
    std::vector<LVITEM> cells(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        LVITEM& cell = cells[static_cast<size_t>(c)];
        cell.mask = LVIF_TEXT | LVIF_IMAGE;
        cell.iItem = row;
        cell.iSubItem = c;
        GetItem(&cell);
    }
    DeleteItem(row);
    InsertItem(to, u"");
    for (LVITEM& cell : cells) {
        cell.iItem = to;
        SetItem(&cell);
    }
    SetItemData(to, record);
    SetItemStateFlags(to, state);
    return to;
}
