#pragma once

// The per-user folder for the session's lock files: $XDG_RUNTIME_DIR, or without it a folder of
// the user's own under the cache folder ("<cache>/murion-runtime", made mode 0700; a file, a link
// or someone else's folder in its place is refused). Empty when neither can be had. Any thread.

#include <QString>

QString userRuntimeFolder();
