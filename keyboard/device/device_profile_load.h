#pragma once

// Loading what the keyboard holds: its three key matrices and its macro area
// become a profile file, which then replaces the live profile g_profile.
// Program paths and texts are not kept by the keyboard, so a profile built from
// it has none. UI thread.

#include <string_view>

// What the windows do when a load has replaced g_profile: redraw the key
// buttons from it (called under g_csProfile), and clear the main window's
// unapplied-changes state. The main dialog installs them; a null handler is
// skipped.
struct ProfileLoadHandlers {
    void (*refreshKeyButtons)() = nullptr;
    void (*clearUnappliedChanges)() = nullptr;
};
// Installs the handlers and returns the previous ones. UI thread.
ProfileLoadHandlers SetProfileLoadHandlers(const ProfileLoadHandlers& handlers);
// The handlers installed now, for the windows' other replacements of g_profile. UI thread.
ProfileLoadHandlers GetProfileLoadHandlers();

// Reads the key matrices of profiles 0 to 2 and the macro area from the
// keyboard and writes them as a profile file at path (created or replaced):
// layers 0 to 2 decoded over the factory matrix, layer 3 blank, the macros of
// the device macro image (none when the area does not start with its magic).
// The image is read no further than the keyboard's macro space, whatever its
// size field says. Returns 1, or 0 when the keyboard's current profile cannot
// be read, a read fails or the file cannot be written.
int BuildProfileFromDevice(std::u16string_view path);

// Replaces g_profile by the keyboard's contents and writes them to the live
// profile file; the contents stay live when the file cannot be written. When the
// keyboard cannot be read, g_profile becomes a blank profile. Then redraws the key buttons and,
// unless keepUnappliedState, clears the unapplied-changes state.
void LoadCurrentProfile(bool keepUnappliedState);
