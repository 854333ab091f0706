#pragma once

// The per-user folder for the program's locks and sockets. Callable from any thread.

#include <string>

// $XDG_RUNTIME_DIR when it is an absolute path to a folder owned by this user that nobody
// else can enter; otherwise "<cache folder>/klavion-runtime" ($XDG_CACHE_HOME or ~/.cache), made
// with mode 0700 when missing. "" when neither can be had: that folder is a link, not a
// folder, or open to others. No trailing '/'.
std::u16string UserRuntimeFolder();

// Whether path is a folder (not a link) owned by this user with no access for anyone else.
bool IsPrivateFolder(const std::string& path);
