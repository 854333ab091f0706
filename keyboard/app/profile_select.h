#pragma once

// The keyboard profile switch shared by every caller, the main window's profile-dialog button,
// and the profile list kept in the application profile. They act on the main dialog
// (AppGlobals::pMainDlg); without one they touch no window. UI thread only.

#include <string>

class CKelvrin_DlgProfile;

// Switches the keyboard to profile (3 or more: 0). Refuses with "PROFILE_SEELCT_PROMPT2"
// while a key editor is open. With unapplied changes asks "PROFILE_SELECT_PROMPT": Yes
// applies them (the main window's Apply click), No reloads the live profile file. Returns 1,
// or 0 when refused; also 0, switching nothing, when called while that question is open.
int SelectProfile(int profile);

// Button 1005 of the main dialog: the live profile's name ("DEFAULT_PROFILE_NAME" while the
// keyboard's profile is unknown) as caption, "PROFILE_TIP" and the name as tooltip.
void UpdateProfileButtonCaption();

// Redraws the key buttons from the live profile, under g_csProfile. Returns 1.
int LoadProfileByIndex(int profile);

// Fills the dialog's list with the three keyboard profiles' file (deleting the rows first
// unless keepRows), checks the keyboard's current one and clears the unapplied flag.
void RefreshProfileList(CKelvrin_DlgProfile* dialog, bool keepRows);

// "PROFILE00" of section "PROFILES": the number of rows.
void SaveProfileListCount(int count);

// The name and the folder (ending in '/') of a path: what the profile list shows.
std::u16string ProfileNameOfPath(const std::u16string& path);
std::u16string ProfileFolderOfPath(const std::u16string& path);
