#pragma once
// The combo box: a selection field with a list of texts that drops down; the field is an
// edit field with CBS_DROPDOWN (its text is the window text) and shows the chosen item with
// CBS_DROPDOWNLIST. Its notifications go to the parent as WM_COMMAND, which offers them
// to the control first (OnChildNotify): CBN_SELCHANGE only when the user chose an item
// (mouse or keys, not SetCurSel), CBN_EDITCHANGE when the user changed the edit field's
// text, CBN_DROPDOWN and CBN_CLOSEUP when the list opens and closes. Adding, inserting and
// deleting items never changes the edit field's text or moves its caret, also from inside
// CBN_EDITCHANGE. The window may be destroyed from
// inside any notification. The window's height beyond the selection field is the height of
// the dropped list. A template item bound by DDX_Control builds its parts as it is bound.
// GUI thread only.

#include "keyboard/platform/window/scroll_constants.h"
#include "keyboard/platform/window/window.h"

#include <string>

constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr int CB_ERR = -1;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;

struct ComboWidgets;

class CComboBox : public CWnd {
public:
    CComboBox();
    ~CComboBox() override;

    BOOL Create(DWORD style, const Rect& rect, CWnd* parent, UINT id);

    // Index of the new item, or CB_ERR without a window.
    int AddString(const std::u16string& text);
    // Inserts at index (-1: at the end); the new item's index, or CB_ERR for an index beyond
    // the items or without a window.
    int InsertString(int index, const std::u16string& text);
    // Deletes the item; the number of items left, or CB_ERR for no such item. Deleting the
    // selected item leaves no selection.
    int DeleteString(int index);
    void ResetContent();
    int GetCount();
    // The selected item, or CB_ERR for none.
    int GetCurSel();
    // Selects the item (CB_ERR: none) without a notification; CB_ERR when out of range.
    int SetCurSel(int index);
    std::u16string GetLBText(int index) const;
    // The first item after `after` (-1: from the first), wrapping round, whose text begins
    // with prefix, ignoring case; CB_ERR for none.
    int FindString(int after, const std::u16string& prefix);
    // The data word of an item (0 until set; it moves with the item as others are inserted
    // or deleted). SetItemData: CB_ERR for no such item; GetItemData: CB_ERR for none.
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index);
    // At most limit characters in the edit field (0: the most there can be); a longer text
    // set by the program or already there is cut. TRUE.
    BOOL LimitText(int limit);
    // Opens or closes the list.
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState();

    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    LRESULT DefWindowProc(UINT msg, WPARAM w, LPARAM l) override;

protected:
    // Builds the control's parts (default processing of WM_CREATE); -1 when that fails.
    int OnCreate() override;
    // A window made elsewhere (a dialog template's item) gets its parts here.
    void PreSubclassWindow() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void Notify(UINT code);
    // Makes the Qt combo inside the window unless it has one; false without a window.
    bool BuildParts();
    ComboWidgets* widgets_ = nullptr;
};
