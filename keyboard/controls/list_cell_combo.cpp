#include "keyboard/controls/list_cell_combo.h"

#include "keyboard/platform/window/message.h"

CComboBox4ListCtrl::CComboBox4ListCtrl() = default;

CComboBox4ListCtrl::~CComboBox4ListCtrl() = default;

int CComboBox4ListCtrl::OnCreate() {
    if (CComboBox::OnCreate() == -1)
        return -1;
    m_hTarget = nullptr;
    return 0;
}

BOOL CComboBox4ListCtrl::OnChildNotify(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
    if (msg != WM_COMMAND || reinterpret_cast<HWND>(l) != m_hWnd)
        return FALSE;
    switch (HIWORD(w)) {
        case CBN_SELCHANGE:
            if (m_hTarget)
                ::PostMessage(m_hTarget, m_message, m_wParam, m_lParam);
            *result = 0;
            return TRUE;
        case CBN_CLOSEUP:
            *result = 0;
            return TRUE;
        default:
            return FALSE;
    }
}

CComboBox4ListCtrl& ProgramListCellCombo() {
    static CComboBox4ListCtrl combo;
    return combo;
}
