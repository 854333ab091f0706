#pragma once

// Names of saved profile files.

#include <QString>

// True for "Profile 1" .. "Profile 5", the files that can be neither deleted nor renamed.
bool isDefaultProfileName(const QString& name);

// The saved-profile name of an imported file: its file name (no folder) without a final
// ".prof" (any case); the file name itself when it has none.
QString importedProfileName(const QString& path);
