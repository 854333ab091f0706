// The main dialog's profile commands: the profile dialog and the restore of a backup.
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/profile_dialog.h"
#include "keyboard/app/program_resources.h"
#include "keyboard/device/apply_upload.h"
#include "keyboard/device/device_profile_load.h"
#include "keyboard/device/profile_file.h"
#include "keyboard/device/profile_folder.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/window/file_dialog.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"

#include <mutex>

BOOL CKelvrinDlg::OnProfileCommand(UINT id) {
    switch (id) {
        case IDC_PROFILE_MANAGER:
            OnProfileManager();
            return TRUE;
        case ID_MENU_RESTORE:
            OnRestore();
            return TRUE;
        default:
            return FALSE;
    }
}

void CKelvrinDlg::OnProfileManager() {
    m_dlgProfile.DoModal();
}

void CKelvrinDlg::MarkUnapplied(bool unapplied) {
    SetDirty(unapplied ? TRUE : FALSE);
}

bool CKelvrinDlg::HasUnapplied() const {
    return IsDirty() != FALSE;
}

void CKelvrinDlg::UpdateProfileButtonCaption(int profile) {
    CPngButton& button = ProfileManagerButton();
    if (!button.IsWindow())
        return;
    const int language = GetLanguageIndex();
    const std::u16string name = profile == -1 ? LoadLangText(u"DEFAULT_PROFILE_NAME", language)
                                              : ProfileNameOfPath(GetProfileFilePath());
    button.SetWindowText(name);
    button.SetTooltipText(LoadLangText(u"PROFILE_TIP", language) + name, TRUE);
}

bool CKelvrinDlg::ApplyPending() {
    // A message box's loop may have ended the window.
    if (!IsWindow())
        return false;
    CWnd* apply = GetDlgItem(IDC_APPLY);
    SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED),
                reinterpret_cast<LPARAM>(apply ? apply->GetSafeHwnd() : nullptr));
    return !IsDirty();
}

void CKelvrinDlg::OnRestore() {
    CFileDialog dialog(TRUE, u"kvx", u"*.kvx", OFN_HIDEREADONLY, kProfileFileFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    const std::u16string path = dialog.GetPathName();
    bool restored = false;
    if (CheckProfileFile(path) > 0) {
        std::lock_guard<std::recursive_mutex> lock(g_csProfile);
        // The file is read whole into a store of its own and replaces the live profile only
        // then: a file that fails half way leaves the previous profile as it was, and nothing
        // of it is saved or sent.
        restored = ReadProfileFile(path) == 1;
        if (restored) {
            SaveCurrentProfile(false);
            ApplyProfileToDevice(true);
            if (const ProfileLoadHandlers h = GetProfileLoadHandlers(); h.refreshKeyButtons)
                h.refreshKeyButtons();
        }
    }
    if (restored) {
        SetDirty(FALSE);
        return;
    }
    const std::u16string text = LoadLangText(u"MAIN_PROMPT_INPORT", GetLanguageIndex());
    MessageBox(m_hWnd, text.c_str(), kAppTitle, MB_OK);
}
