#pragma once
// The report list of the keyboard program's editors: a list always in report view with
// full-row selection that keeps a record per row (the caller's data word, a text and a back
// colour per cell), computes row states as bit sets, keeps optional check boxes with at
// most one checked row, moves rows, and edits cells in place with owner callbacks.
// GUI thread only; the callbacks and parent messages run synchronously inside the
// operations that cause them.

#include "keyboard/platform/window/edit.h"
#include "keyboard/platform/window/list_ctrl.h"

#include <unordered_set>
#include <vector>

class CReportCtrl;

// Sent to the parent when a click changed a row's check in mode 2: wParam the row, lParam
// the mouse message.
constexpr UINT WM_REPORT_CHECK = WM_APP + 10000;
// Sent to the parent when the in-place editor changed a cell: wParam row, lParam column.
constexpr UINT WM_REPORT_EDITED = WM_APP + 10002;

// May rewrite the editor's text; FALSE keeps the cell's old text.
using ReportEditValidateFn = BOOL (*)(HWND editor, CReportCtrl* list);
// *extraStyle (0 on entry) is added to the edit box's style when the box is made. FALSE: no
// edit box; the cell stays recorded for the owner's own editor.
using ReportEditBeginFn = BOOL (*)(HWND list, CReportCtrl* ctrl, int* extraStyle);
// *result (0 on entry) is what EndCellEdit returns when this returns FALSE, which means the
// owner has ended the edit itself.
using ReportEditEndFn = BOOL (*)(HWND list, CReportCtrl* ctrl, BOOL commit, int* result);
using ReportCheckFn = void (*)(int row, CReportCtrl* ctrl);

// The record of one row, kept as the row's item data and owned by the list. Both colour
// arrays hold one entry per column.
struct ReportRowData {
    DWORD_PTR data = 0;
    std::vector<COLORREF> textColors;
    std::vector<COLORREF> backColors;
};

// Row states, also used as masks (a row matches when it has every bit; 1 matches every row)
// and as commands (each bit sets what it names).
enum ReportRowState : int {
    REPORT_ROW_ANY = 1,
    REPORT_ROW_SELECTED = 2,
    REPORT_ROW_UNSELECTED = 4,
    REPORT_ROW_CHECKED = 8,
    REPORT_ROW_UNCHECKED = 16,
    REPORT_ROW_FOCUSED = 32,
    REPORT_ROW_UNFOCUSED = 64,
};

class CReportCtrl : public CListCtrl {
public:
    // The window styles every report list has, and those it never has.
    static constexpr DWORD kForcedStyle =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LVS_REPORT;
    static constexpr DWORD kRefusedStyle = LVS_SMALLICON | LVS_EDITLABELS | LVS_NOSCROLL;

    CReportCtrl();
    ~CReportCtrl() override;

    // Creates the list with the forced style in rect, or in the parent's client rectangle
    // when rect is null. FALSE without a parent window or when the list exists.
    virtual BOOL Create(CWnd* parent, UINT id, const Rect* rect, DWORD style);

    // The extended style is always exStyle plus full-row selection and sub-item images.
    DWORD SetExtendedStyle(DWORD exStyle);
    void SetGridLines(BOOL on);
    // FALSE when the list has no header (LVS_NOCOLUMNHEADER).
    BOOL SetHeaderButtons(BOOL on);
    // 0 no check boxes, 2 check boxes with at most one checked row (this clears every
    // check); 1, the value at construction, shows none and takes no part in check handling.
    void SetCheckboxMode(int mode);
    int GetCheckboxMode() const { return m_checkboxMode; }
    void EnableCellEdit(BOOL on);
    void SetEditValidator(ReportEditValidateFn fn) { m_validator = fn; }
    void SetEditCallbacks(ReportEditBeginFn begin, ReportEditEndFn end) {
        m_beginEdit = begin;
        m_endEdit = end;
    }
    void SetCheckCallback(ReportCheckFn fn) { m_checkCallback = fn; }
    void SetOwnerDialog(CWnd* dialog) { m_pOwnerDialog = dialog; }
    CWnd* GetOwnerDialog() const { return m_pOwnerDialog; }

    // Columns, rows and cells. Each first ends an open cell edit with commit (DeleteRow of
    // the edit row without). Rows and columns out of range give -1 or FALSE without effect.
    int InsertReportColumn(int column, const char16_t* heading, int format, int width, int subItem);
    int InsertRow(int row, const char16_t* firstColumnText);
    // The rows inserted at row as InsertRow, SetCellText and SetRowData would insert them one by
    // one (each row's lParam is its data word), in one change of the list. The first new row's
    // index, or -1 (nothing inserted).
    int InsertRows(int row, std::vector<LVROW> rows);
    // With selectNeighbour the next row, or the one before when the last row goes, is
    // selected too (other selections stay).
    BOOL DeleteRow(int row, BOOL selectNeighbour);
    // Mask 1 deletes every row; otherwise the rows that match. Returns the number deleted.
    int DeleteRowsByState(int mask);
    BOOL SetCellText(int row, int column, const char16_t* text);
    // Rows without a record are left alone (and read 0).
    void SetRowData(int row, DWORD_PTR data);
    DWORD_PTR GetRowData(int row) const;
    // colour (COLORREF)-1 is the system window colour; a row or column out of range means
    // all rows or all columns. redraw paints the list at once.
    void SetCellBkColor(int row, int column, COLORREF colour, BOOL redraw);

    // Row states (ReportRowState bits). GetItemStateFlags gives 0 for a row out of range.
    int GetItemStateFlags(int row) const;
    int CountItemsByState(int mask) const;
    // The first matching row after `after` (below -1 starts at row 0), or -1.
    int FindNextItemByState(int mask, int after) const;
    BOOL SetItemStateFlags(int row, int commands);
    // Runs the commands on every matching row in row order; the number of rows treated.
    int SetStateFlagsForItems(int mask, int commands);
    // In mode 2 unchecks every checked row but keepRow, without the check callback.
    void UncheckOthers(int keepRow);

    // Editing. The recorded cell, -1 when none.
    int GetEditRow() const { return m_editRow; }
    int GetEditColumn() const { return m_editColumn; }
    BOOL EndCellEdit(BOOL commit);
    // Opens the in-place editor on a cell (or lets the begin-edit callback open the owner's).
    BOOL BeginCellEdit(int row, int column);
    CEdit* GetEditor() const { return m_pEditor; }

    // Moving rows: the new index, or -1 for a row outside the list. The target is clamped.
    int MoveRow(int row, int to);
    int MoveRowUp(int row, int count) { return MoveRow(row, row - count); }
    int MoveRowDown(int row, int count) { return MoveRow(row, row + count); }
    int MoveRowToTop(int row) { return MoveRow(row, -1); }
    int MoveRowToBottom(int row) { return MoveRow(row, 0x7FFFFFFF); }

    // The check rule after a click: TRUE when the click changed a check in mode 2.
    BOOL OnCheckClick(int row, BOOL wasChecked, BOOL nowChecked, UINT message);

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

protected:
    void PreSubclassWindow() override;
    void OnCustomDraw(NMHDR* nmhdr, LRESULT* result) override;
    void HandleMouseButton(UINT message, Point point, BOOL editMayStart);

private:
    void ForceStyle();
    bool ValidRow(int row) const { return row >= 0 && row < GetItemCount(); }
    bool ValidColumn(int column) const;
    // The edit cell is recorded and names a cell of the list while editing is allowed.
    bool HasValidEditCell() const;
    // Ends a recorded edit; nothing when no cell is recorded.
    void EndRecordedEdit(BOOL commit);
    // Whether a row in range has every state of the mask.
    bool Matches(int row, int mask) const;
    ReportRowData* RowRecord(int row) const;
    void CreateRowRecord(int row);
    void FreeRowRecord(int row);

    CEdit* m_pEditor;
    BOOL m_bAllowEdit = FALSE;
    int m_editRow = -1;
    int m_editColumn = -1;
    int m_checkboxMode = 1;
    int m_editorAlign = 0;
    CWnd* m_pOwnerDialog = nullptr;
    ReportEditValidateFn m_validator = nullptr;
    ReportEditBeginFn m_beginEdit = nullptr;
    ReportEditEndFn m_endEdit = nullptr;
    ReportCheckFn m_checkCallback = nullptr;
    // The records this list made; item data that is not one of them is not a record.
    std::unordered_set<ReportRowData*> m_records;
};
