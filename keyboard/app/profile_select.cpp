#include "keyboard/app/profile_select.h"

#include "keyboard/app/editor_open_counts.h"
#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/app/main_dialog_template.h"
#include "keyboard/app/profile_dialog.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/device_profile_load.h"
#include "keyboard/device/profile_file.h"
#include "keyboard/device/profile_folder.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <mutex>

namespace {

// Set while "PROFILE_SELECT_PROMPT" is open: the box's loop runs timers that switch
// profiles too, and such a nested switch must neither ask again nor happen.
bool g_selectPromptShowing = false;

CKelvrinDlg* MainDialog() {
    CKelvrinDlg* dlg = AppGlobals::pMainDlg.load();
    return dlg && dlg->IsWindow() ? dlg : nullptr;
}

int ShowTextBox(const char16_t* key, UINT type) {
    const std::u16string text = LoadLangText(key, GetLanguageIndex());
    return MessageBox(AppGlobals::hMainWnd.load(), text.c_str(), kAppTitle, type);
}

// The live profile again as the live profile file holds it, dropping the edits; a file that
// cannot be read leaves the blank profile rather than none.
void ReloadLiveProfileFile() {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    FreeKeyTexts();
    FreeMacros();
    FreeProfileImage();
    if (ReadProfileFile(GetProfileFilePath()) != 1)
        CreateDefaultProfileFile(u"", 0, true);
}

}  // namespace

std::u16string ProfileNameOfPath(const std::u16string& path) {
    const size_t slash = path.find_last_of(u"/\\");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos && dot > 0)
        name.resize(dot);
    return name;
}

std::u16string ProfileFolderOfPath(const std::u16string& path) {
    const size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? u"" : path.substr(0, slash + 1);
}

int SelectProfile(int profile) {
    if (g_selectPromptShowing)
        return 0;
    if (profile >= GetProfileCount())
        profile = 0;
    if (EditorOpenCounts::AnyOpen()) {
        ShowTextBox(u"PROFILE_SEELCT_PROMPT2", MB_OK);
        return 0;
    }
    CKelvrinDlg* main = MainDialog();
    CKelvrin_DlgProfile* dialog = main ? &main->ProfileDialog() : nullptr;
    const bool dialogOpen = dialog && dialog->OpenCount() > 0;
    const bool unapplied =
        (dialogOpen && dialog->HasUnappliedChanges()) || (main && main->IsDirty());
    if (unapplied) {
        g_selectPromptShowing = true;
        const int answer = ShowTextBox(u"PROFILE_SELECT_PROMPT", MB_YESNO | MB_DEFBUTTON2);
        // The box's loop may have ended the main dialog.
        main = MainDialog();
        if (answer == IDYES) {
            if (main) {
                CWnd* apply = main->GetDlgItem(IDC_APPLY);
                SendMessage(main->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED),
                            reinterpret_cast<LPARAM>(apply ? apply->GetSafeHwnd() : nullptr));
            }
        } else {
            if (main)
                main->SetDirty(FALSE);
            if (GetDeviceProfileIndex() != -1)
                ReloadLiveProfileFile();
        }
        g_selectPromptShowing = false;
        SetDeviceProfileIndex(profile);
    } else {
        SetDeviceProfileIndex(profile);
        if (dialogOpen) {
            dialog->ProfileList().SetItemStateFlags(profile, REPORT_ROW_CHECKED);
            dialog->SetUnappliedChanges(FALSE);
        }
    }
    LoadProfileByIndex(profile);
    UpdateProfileButtonCaption();
    return 1;
}

void UpdateProfileButtonCaption() {
    CKelvrinDlg* main = MainDialog();
    if (!main)
        return;
    const int language = GetLanguageIndex();
    const std::u16string name = GetDeviceProfileIndex() == -1
                                    ? LoadLangText(u"DEFAULT_PROFILE_NAME", language)
                                    : ProfileNameOfPath(GetProfileFilePath());
    CPngButton& button = main->ProfileManagerButton();
    if (!button.IsWindow())
        return;
    button.SetWindowText(name);
    button.SetTooltipText(LoadLangText(u"PROFILE_TIP", language) + name, TRUE);
}

int LoadProfileByIndex(int) {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    // Every profile lives in the one live profile file, so the number picks nothing here.
    if (const ProfileLoadHandlers handlers = GetProfileLoadHandlers(); handlers.refreshKeyButtons)
        handlers.refreshKeyButtons();
    return 1;
}

void RefreshProfileList(CKelvrin_DlgProfile* dialog, bool keepRows) {
    if (!dialog)
        return;
    CReportCtrl& list = dialog->ProfileList();
    if (!keepRows)
        list.DeleteRowsByState(REPORT_ROW_ANY);
    const std::u16string path = GetProfileFilePath();
    const std::u16string name = ProfileNameOfPath(path);
    const std::u16string folder = ProfileFolderOfPath(path);
    for (int i = 0; i < GetProfileCount(); ++i) {
        const int row = list.InsertRow(i, u"");
        list.SetCellText(row, 1, name.c_str());
        list.SetCellText(row, 2, folder.c_str());
    }
    const int current = GetDeviceProfileIndex();
    if (current != -1)
        list.SetItemStateFlags(current, REPORT_ROW_CHECKED);
    dialog->SetUnappliedChanges(FALSE);
}

void SaveProfileListCount(int count) {
    AppProfileWriteString(kAppProfileSection, u"PROFILE00", FormatText(u"%d", count));
}
