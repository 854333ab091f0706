// The main dialog's tray icon, its two popup menus and the commands they give.
#include "keyboard/app/about_dialog.h"
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/program_resources.h"
#include "keyboard/platform/window/menu.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_state.h"

namespace {

constexpr int kTrayModeNormal = 0;
constexpr int kTrayModeStatus = 1;

}  // namespace

void CKelvrinDlg::SetTrayIcon(UINT iconId) {
    if (iconId == m_nTrayIconId)
        return;
    m_trayIcon.SetTrayIconResource(iconId);
    m_nTrayIconId = iconId;
}

void CKelvrinDlg::UpdateTrayIcon(int mode, UINT iconId) {
    if (mode == kTrayModeNormal) {
        if (iconId != 0)
            m_nNormalTrayIconId = iconId;
        SetTrayIcon(m_nNormalTrayIconId);
    } else if (mode == kTrayModeStatus) {
        SetTrayIcon(IDI_KEYBOARD_STATUS);
    }
}

void CKelvrinDlg::OnShowWindowCommand() {
    if (!AppGlobals::bKeyboardAttached.load()) {
        MessageBox(nullptr, LoadLangText(u"MAIN_NO_DEVICE_PROMPT", GetLanguageIndex()).c_str(), u"",
                   MB_OK);
        return;
    }
    // Shown, the window has a taskbar entry.
    ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
    ShowWindow(SW_SHOWNORMAL);
    SetForegroundWindow();
}

void CKelvrinDlg::OnAboutCommand() {
    // An open box stays as it is: the box refuses a second window.
    ProgramAboutBox().Create(IDD_ABOUTBOX);
}

void CKelvrinDlg::OnExitCommand() {
    RunExitPath();
}

void CKelvrinDlg::OnButtonMenu() {
    const HMENU menu = LoadMenu(IDR_BUTTON_MENU);
    const HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    if (popup) {
        const int language = GetLanguageIndex();
        ModifyMenu(popup, ID_MENU_RESTORE, MF_BYCOMMAND | MF_STRING, ID_MENU_RESTORE,
                   LoadLangText(u"MENU_1", language).c_str());
        ModifyMenu(popup, ID_MENU_BACKUP, MF_BYCOMMAND | MF_STRING, ID_MENU_BACKUP,
                   LoadLangText(u"MENU_2", language).c_str());
        const Point at = GetCursorPos();
        TrackPopupMenu(popup, TPM_LEFTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
    }
    if (menu)
        DestroyMenu(menu);
}
