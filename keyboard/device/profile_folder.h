#pragma once

// The per-user folder of the keyboard program and the live profile file in it. UI thread.

#include <string>

// The per-user folder ("Q417RGB-2_Q417RGB-1_PX-6630" in the local application-data folder,
// without a trailing '/'); "" when there is no application-data folder.
std::u16string ProfileFolderPath();

// Makes the per-user folder when it is missing and, only then, copies the template user
// lighting-mode file over the three per-profile files. True when the folder exists afterwards.
bool EnsureProfileFolder();

// EnsureProfileFolder, then the live profile file: the per-user folder and "$Profile0". Every
// keyboard profile lives in this one file. "" when there is no per-user folder.
std::u16string GetProfileFilePath();
