// The report list's reactions to the user: mouse buttons with the check rule, the start of
// a cell edit, the keys that end it, and scrolling that cancels it.
#include "keyboard/controls/report_ctrl.h"
#include "keyboard/platform/window/message.h"

namespace {
constexpr int kImageIndent = 16;
constexpr UINT kEditorLimit = 100;
}  // namespace

LRESULT CReportCtrl::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    const Point p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    switch (msg) {
        case WM_CREATE:
            ForceStyle();
            if (CListCtrl::WindowProc(msg, w, l) == -1)
                return -1;
            SetExtendedStyle(GetExtendedStyle());
            return 0;
        case WM_DESTROY:
            DeleteRowsByState(REPORT_ROW_ANY);
            if (m_pEditor->IsWindow())
                m_pEditor->DestroyWindow();
            return CListCtrl::WindowProc(msg, w, l);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            HandleMouseButton(msg, p, TRUE);
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            HandleMouseButton(msg, p, FALSE);
            return 0;
        case WM_VSCROLL:
            if (m_editRow != -1) {
                // The edit ends without commit and the request is dropped.
                EndCellEdit(FALSE);
                return 0;
            }
            return CListCtrl::WindowProc(msg, w, l);
        default:
            return CListCtrl::WindowProc(msg, w, l);
    }
}

void CReportCtrl::HandleMouseButton(UINT message, Point point, BOOL editMayStart) {
    LVHITTESTINFO hit;
    hit.pt = point;
    const int row = SubItemHitTest(&hit);
    const int column = hit.iSubItem;
    const BOOL wasChecked = (GetItemStateFlags(row) & REPORT_ROW_CHECKED) ? TRUE : FALSE;
    const bool hadEdit = m_editRow != -1 && HasValidEditCell();
    EndCellEdit(TRUE);
    const int selectedFocused = REPORT_ROW_SELECTED | REPORT_ROW_FOCUSED;
    const bool wasSelectedFocused = editMayStart && ValidRow(row) &&
                                    (GetItemStateFlags(row) & selectedFocused) == selectedFocused;
    const HWND self = GetSafeHwnd();
    Default();
    if (!::IsWindow(self))
        return;
    const BOOL nowChecked = (GetItemStateFlags(row) & REPORT_ROW_CHECKED) ? TRUE : FALSE;
    const BOOL handled = OnCheckClick(row, wasChecked, nowChecked, message);
    if (editMayStart && m_bAllowEdit && !handled && !hadEdit && wasSelectedFocused)
        BeginCellEdit(row, column);
}

BOOL CReportCtrl::OnCheckClick(int row, BOOL wasChecked, BOOL nowChecked, UINT message) {
    if (!ValidRow(row) || m_checkboxMode == 0 || wasChecked == nowChecked)
        return FALSE;
    if (m_checkboxMode == 2) {
        if (!nowChecked) {
            SetItemStateFlags(row, REPORT_ROW_UNCHECKED);
        } else {
            SetStateFlagsForItems(REPORT_ROW_CHECKED, REPORT_ROW_UNCHECKED);
            SetItemStateFlags(row, REPORT_ROW_CHECKED);
        }
    }
    SetStateFlagsForItems(REPORT_ROW_SELECTED, REPORT_ROW_UNSELECTED);
    SetItemStateFlags(row, REPORT_ROW_SELECTED | REPORT_ROW_FOCUSED);
    if (CWnd* parent = GetParent())
        ::SendMessage(parent->GetSafeHwnd(), WM_REPORT_CHECK, static_cast<WPARAM>(row), message);
    return TRUE;
}

BOOL CReportCtrl::BeginCellEdit(int row, int column) {
    if (!m_bAllowEdit || !ValidRow(row) || !ValidColumn(column))
        return FALSE;
    if (row == m_editRow && column == m_editColumn)
        return TRUE;
    EndCellEdit(TRUE);
    m_editRow = row;
    m_editColumn = column;
    SetStateFlagsForItems(REPORT_ROW_SELECTED, REPORT_ROW_UNSELECTED);
    SetItemStateFlags(row, REPORT_ROW_SELECTED | REPORT_ROW_FOCUSED);
    int extra = 0;
    if (m_beginEdit && !m_beginEdit(GetSafeHwnd(), this, &extra))
        return TRUE;

    HDITEM format;
    format.mask = HDI_FORMAT;
    int align = 0;
    if (GetHeaderCtrl()->GetItem(column, &format)) {
        const int justify = format.fmt & HDF_JUSTIFYMASK;
        align = justify == HDF_CENTER  ? static_cast<int>(ES_CENTER)
                : justify == HDF_RIGHT ? static_cast<int>(ES_RIGHT)
                                       : 0;
    }
    if (align != m_editorAlign) {
        m_editorAlign = align;
        if (m_pEditor->IsWindow())
            m_pEditor->DestroyWindow();
    }
    if (!m_pEditor->IsWindow()) {
        const DWORD style = WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL |
                            static_cast<DWORD>(align) | static_cast<DWORD>(extra);
        if (!m_pEditor->Create(style, Rect{0, 0, 1, 1}, this, 0))
            return FALSE;
    }
    m_pEditor->SetFont(GetFontHandle(), TRUE);

    Rect cell;
    GetSubItemRect(row, column, LVIR_LABEL, cell);
    LVITEM image;
    image.mask = LVIF_IMAGE;
    image.iItem = row;
    image.iSubItem = column;
    if (column != 0 && GetImageList(LVSIL_SMALL) && GetItem(&image) && image.iImage >= 0)
        cell.left += kImageIndent;
    m_pEditor->MoveWindow(cell, TRUE);

    m_pEditor->SetWindowText(GetItemText(row, column));
    m_pEditor->ShowWindow(SW_SHOW);
    m_pEditor->SendMessage(EM_SETSEL, 0, -1);
    m_pEditor->SendMessage(EM_SCROLLCARET, 0, 0);
    m_pEditor->SetFocus();
    m_pEditor->SendMessage(EM_LIMITTEXT, kEditorLimit, 0);
    return TRUE;
}

BOOL CReportCtrl::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        if (HasValidEditCell()) {
            switch (msg->wParam) {
                case VK_TAB:
                    return TRUE;
                case VK_RETURN:
                    EndCellEdit(TRUE);
                    return TRUE;
                case VK_ESCAPE:
                    EndCellEdit(FALSE);
                    return TRUE;
                default:
                    break;
            }
        } else if (msg->wParam == VK_SPACE) {
            // The space bar never toggles a check box.
            return TRUE;
        }
        return CListCtrl::PreTranslateMessage(msg);
    }
    if (msg->message == WM_MOUSEWHEEL)
        return FALSE;
    return CListCtrl::PreTranslateMessage(msg);
}
