#pragma once
// The list view in report view: rows of cells under a column header, with per-item data,
// item states (selected, focused, a state image of 1 unchecked or 2 checked), check boxes,
// grid lines, a small image list and per-sub-item custom draw.
//
// Default processing does what a native list view does, explicitly and on the press: a
// left or right press on a row selects it alone (Ctrl toggles it into the selection, Shift
// selects the range from the focused row; neither with LVS_SINGLESEL) and focuses it; a press on
// nothing clears the selection. A left press or double click on a row's check box toggles its
// check; a double click elsewhere on the row toggles nothing. Space toggles the focused row's
// check, the arrow, page, Home and End keys move the focus and the selection. Every vertical
// scroll, from the scroll bar or the wheel, reaches the window procedure as WM_VSCROLL; the default
// processing scrolls, so a control that handles it without Default() drops it.
//
// Cells are addressed by column position: inserting or deleting a column shifts the cells
// of every row with it. GUI thread only.

#include "keyboard/platform/window/image_list.h"
#include "keyboard/platform/window/scroll_constants.h"
#include "keyboard/platform/window/window.h"

#include <memory>
#include <string>
#include <vector>

// List view styles.
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;

// Extended list view styles.
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x0002;
constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

// Item states and the state image index in bits 12 to 15.
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) {
    return i << 12;
}

// Item and column fields.
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;

// Image lists, hit tests and cell rectangles.
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;

// Header styles and item fields.
constexpr DWORD HDS_BUTTONS = 0x0002;
constexpr UINT HDI_WIDTH = 0x0001;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_JUSTIFYMASK = 0x0003;

// Custom draw stages and results.
constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_SUBITEM = 0x00020000;
constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
constexpr LRESULT CDRF_NEWFONT = 0x00000002;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x00000020;
// Custom-draw colours that leave the list's own colour.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    std::u16string text;
    int iImage = -1;
    LPARAM lParam = 0;
};

// One row of InsertItems: its cells' texts in column order and its item data.
struct LVROW {
    std::vector<std::u16string> texts;
    LPARAM lParam = 0;
};

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    std::u16string text;
    int iSubItem = 0;
};

struct LVHITTESTINFO {
    Point pt;  // list client coordinates
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = -1;
};

struct HDITEM {
    UINT mask = 0;
    int cxy = 0;
    std::u16string text;
    int fmt = HDF_LEFT;
};

struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage = 0;
    Rect rc;
    DWORD_PTR dwItemSpec = 0;  // the row
    UINT uItemState = 0;
    LPARAM lItemlParam = 0;
};

// Starts with NMCUSTOMDRAW, so the notification's NMHDR* converts to it.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = CLR_DEFAULT;
    COLORREF clrTextBk = CLR_DEFAULT;
    int iSubItem = 0;
};

class CListCtrl;
struct ListViewState;

// The column header of a list: exists while the list's window does.
class CHeaderCtrl {
public:
    int GetItemCount() const;
    // HDI_FORMAT, HDI_WIDTH and HDI_TEXT of a column; FALSE outside the columns.
    BOOL GetItem(int index, HDITEM* item) const;
    DWORD GetStyle() const;
    // Only HDS_BUTTONS changes anything: the sections answer clicks or not.
    BOOL ModifyStyle(DWORD remove, DWORD add);
    // Paints the header now.
    void RedrawWindow();

private:
    friend class CListCtrl;
    explicit CHeaderCtrl(CListCtrl* list) : list_(list) {}
    CListCtrl* list_;
};

class CListCtrl : public CWnd {
public:
    CListCtrl();
    ~CListCtrl() override;

    // A child list of the given styles (LVS_REPORT is the only view).
    BOOL Create(DWORD style, const Rect& rect, CWnd* parent, UINT id);

    DWORD GetExtendedStyle() const;
    // Returns the previous extended style. Turning LVS_EX_CHECKBOXES on gives every row
    // without a state image state image 1; turning it off clears the state images.
    DWORD SetExtendedStyle(DWORD exStyle);
    // The list does not own the image list. Returns the previous one.
    CImageList* SetImageList(CImageList* list, int which);
    CImageList* GetImageList(int which) const;
    // The header while the window lives, else null.
    CHeaderCtrl* GetHeaderCtrl() const;

    // Columns. InsertColumn returns the new index or -1; a column beyond the end is added at
    // the end. A negative width takes a width from the heading.
    int InsertColumn(int column, const char16_t* heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1);
    BOOL DeleteColumn(int column);
    BOOL GetColumn(int column, LVCOLUMN* col) const;
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);

    // Rows. InsertItem returns the new index or -1; an index beyond the end appends.
    int GetItemCount() const;
    int InsertItem(int item, const char16_t* text);
    int InsertItem(const LVITEM* item);
    // The rows inserted at item as InsertItem and SetItemText would insert them one by one, in
    // one change of the list; texts beyond the columns are left out. The first new row's index,
    // or -1 (nothing inserted).
    int InsertItems(int item, std::vector<LVROW> rows);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    BOOL SetItem(const LVITEM* item);
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItemText(int item, int subItem, const char16_t* text);
    std::u16string GetItemText(int item, int subItem) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    // Setting LVIS_FOCUSED on a row takes it from any other row.
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    BOOL GetCheck(int item) const;
    BOOL SetCheck(int item, BOOL check = TRUE);

    // The row under the point (list client coordinates), or -1; the column is -1 off the
    // columns.
    int SubItemHitTest(LVHITTESTINFO* info) const;
    // LVIR_LABEL of column 0 leaves out the check box and the image; of other columns it is
    // the whole cell, as LVIR_BOUNDS is. LVIR_BOUNDS of column 0 is the whole row.
    BOOL GetSubItemRect(int item, int subItem, int area, Rect& rect) const;
    BOOL EnsureVisible(int item, BOOL partialOk);
    int GetTopIndex() const;
    int GetCountPerPage() const;

    // Marks the list for a paint and paints it now, the rows and the header.
    void RedrawWindow();

    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    LRESULT DefWindowProc(UINT msg, WPARAM w, LPARAM l) override;

protected:
    // NM_CUSTOMDRAW reflected to the control: *result starts as CDRF_DODEFAULT.
    virtual void OnCustomDraw(NMHDR* nmhdr, LRESULT* result) { (void)nmhdr, (void)result; }

private:
    friend class CHeaderCtrl;
    friend struct ListViewState;
    // The Qt side of this window, made when first needed; null without a window.
    ListViewState* View() const;
    void DefaultMouseButton(UINT msg, WPARAM w, LPARAM l);
    void DefaultKeyDown(UINT vk);
    void DefaultVScroll(UINT code, int thumb);
    void SelectOnly(int item);

    mutable std::unique_ptr<ListViewState> view_;
    CHeaderCtrl header_{this};
    CImageList* smallImages_ = nullptr;
    int wheelRemainder_ = 0;
    bool scrolled_ = false;  // the last WM_VSCROLL reached the default processing
};
