#pragma once
// The drop-down list that an owner lays over a report-list cell while the cell is edited.
// When the user picks an item it posts the message that the owner stored in it (a Return
// key-down to the list, which ends the edit with commit); the parent sees neither the
// selection change nor the close-up. Every new window starts with no target: nothing is
// posted until the owner stores the members again. GUI thread only.

#include "keyboard/platform/window/combo_box.h"

class CComboBox4ListCtrl : public CComboBox {
public:
    CComboBox4ListCtrl();
    ~CComboBox4ListCtrl() override;

    // Written by the owner after it creates the window.
    HWND m_hTarget = nullptr;
    UINT m_message = 0;
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;

    BOOL OnChildNotify(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override;

protected:
    int OnCreate() override;
};

// The program's one instance; its window lives only while a cell is edited.
CComboBox4ListCtrl& ProgramListCellCombo();
