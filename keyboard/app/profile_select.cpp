#include "keyboard/app/profile_select.h"

#include "keyboard/app/editor_open_counts.h"
#include "keyboard/app/profile_dialog.h"
#include "keyboard/device/device_commands.h"
#include "keyboard/device/device_profile_load.h"
#include "keyboard/device/profile_file.h"
#include "keyboard/device/profile_folder.h"
#include "keyboard/device/profile_store.h"
#include "keyboard/platform/window/message_box.h"
#include "keyboard/platform/window/window_constants.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <mutex>

namespace {

// Set while "PROFILE_SELECT_PROMPT" is open: the box's loop runs timers that switch
// profiles too (the keyboard's profile events), and such a nested switch happens without
// asking again; the open question still settles the edits.
bool g_selectPromptShowing = false;

int ShowTextBox(const char16_t* key, UINT type) {
    const std::u16string text = LoadLangText(key, GetLanguageIndex());
    return MessageBox(AppGlobals::hMainWnd.load(), text.c_str(), kAppTitle, type);
}

// The live profile again as the live profile file holds it, dropping the edits; a file that
// cannot be read leaves the blank profile rather than none.
void ReloadLiveProfileFile() {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    ClearLiveProfile();
    if (ReadProfileFile(GetProfileFilePath()) != 1)
        CreateDefaultProfileFile(u"", 0, true);
}

}  // namespace

int SelectProfile(CKelvrin_DlgProfile& dialog, int profile) {
    if (profile >= GetProfileCount())
        profile = 0;
    if (EditorOpenCounts::AnyOpen()) {
        ShowTextBox(u"PROFILE_SEELCT_PROMPT2", MB_OK);
        return 0;
    }
    ProfileDialogPort& owner = dialog.Owner();
    const bool dialogOpen = dialog.OpenCount() > 0;
    const bool unapplied = (dialogOpen && dialog.HasUnappliedChanges()) || owner.HasUnapplied();
    if (unapplied && g_selectPromptShowing) {
        SetDeviceProfileIndex(profile);
    } else if (unapplied) {
        g_selectPromptShowing = true;
        const int answer = ShowTextBox(u"PROFILE_SELECT_PROMPT", MB_YESNO | MB_DEFBUTTON2);
        if (answer != IDYES && answer != IDNO) {
            // The box ended unanswered (the program is ending): nothing is switched.
            g_selectPromptShowing = false;
            return 0;
        }
        if (answer == IDYES) {
            // The switch goes ahead whether or not Apply succeeded.
            owner.ApplyPending();
        } else {
            owner.MarkUnapplied(false);
            if (GetDeviceProfileIndex() != -1)
                ReloadLiveProfileFile();
        }
        g_selectPromptShowing = false;
        SetDeviceProfileIndex(profile);
    } else {
        SetDeviceProfileIndex(profile);
        if (dialogOpen) {
            dialog.ProfileList().SetItemStateFlags(profile, REPORT_ROW_CHECKED);
            dialog.SetUnappliedChanges(FALSE);
        }
    }
    LoadProfileByIndex(profile);
    owner.UpdateProfileButtonCaption(GetDeviceProfileIndex());
    return 1;
}

int LoadProfileByIndex(int) {
    std::lock_guard<std::recursive_mutex> lock(g_csProfile);
    // Every profile lives in the one live profile file, so the number picks nothing here.
    if (const ProfileLoadHandlers handlers = GetProfileLoadHandlers(); handlers.refreshKeyButtons)
        handlers.refreshKeyButtons();
    return 1;
}
