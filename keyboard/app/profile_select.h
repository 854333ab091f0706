#pragma once

// The keyboard profile switch shared by every caller. It acts on the profile dialog and,
// through the dialog's port, on the main dialog. UI thread only.

class CKelvrin_DlgProfile;

// Switches the keyboard to profile (3 or more: 0). Refuses with "PROFILE_SEELCT_PROMPT2"
// while a key editor is open. With unapplied changes asks "PROFILE_SELECT_PROMPT": Yes
// applies them (the main window's Apply), No reloads the live profile file; called while that
// question is open, it switches without asking again. Returns 1, or 0 when refused.
int SelectProfile(CKelvrin_DlgProfile& dialog, int profile);

// Redraws the key buttons from the live profile, under g_csProfile. Returns 1.
int LoadProfileByIndex(int profile);
