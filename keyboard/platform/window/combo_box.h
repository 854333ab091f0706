#pragma once
// The drop-down list combo box (CBS_DROPDOWNLIST): a selection field with a list of texts
// that drops down. Its notifications go to the parent as WM_COMMAND, which offers them
// to the control first (OnChildNotify): CBN_SELCHANGE only when the user chose an item
// (mouse or keys, not SetCurSel), CBN_DROPDOWN and CBN_CLOSEUP when the list opens and
// closes. The window may be destroyed from inside any notification. The window's height
// beyond the selection field is the height of the dropped list. GUI thread only.

#include "keyboard/platform/window/scroll_constants.h"
#include "keyboard/platform/window/window.h"

#include <string>

constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr int CB_ERR = -1;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;

struct ComboWidgets;

class CComboBox : public CWnd {
public:
    CComboBox();
    ~CComboBox() override;

    BOOL Create(DWORD style, const Rect& rect, CWnd* parent, UINT id);

    // Index of the new item, or CB_ERR without a window.
    int AddString(const std::u16string& text);
    void ResetContent();
    int GetCount();
    // The selected item, or CB_ERR for none.
    int GetCurSel();
    // Selects the item (CB_ERR: none) without a notification; CB_ERR when out of range.
    int SetCurSel(int index);
    std::u16string GetLBText(int index) const;
    // Opens or closes the list.
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState();

    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    LRESULT DefWindowProc(UINT msg, WPARAM w, LPARAM l) override;

protected:
    // Builds the control's parts (default processing of WM_CREATE); -1 when that fails.
    int OnCreate() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void Notify(UINT code);
    ComboWidgets* widgets_ = nullptr;
};
