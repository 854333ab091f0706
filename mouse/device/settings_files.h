#pragma once

// The file operations the windows ask for: copies, renames and removals of the mouse's settings
// files and of the files a user exports or imports. Each one refuses what is not a regular file
// (links followed, so a link to a FIFO or a device node is refused too; such a file is never
// opened), reads no more than kMaxSettingsFileBytes and writes through a temporary renamed over
// its target under the target's lock (file_lock.h). GUI thread.

#include "mouse/device/file_guard.h"

#include <QString>

#include <cstdint>

enum class FileOperation {
    Done,
    Missing,         // nothing at the source
    NotRegularFile,  // a folder, FIFO, device node or socket at the source or the target
    TooLarge,        // the source is above kMaxSettingsFileBytes
    Exists,          // the target is taken
    Failed,          // a system call failed (logged)
};

inline constexpr std::int64_t kMaxSettingsFileBytes = file_guard::kMaxFileBytes;

// Copies the file at `source` to `target` (a missing folder of the target is made with
// `makeFolder`, and fails the copy without). With `replace` false a
// target that exists is left alone (Exists); with it true it is replaced and keeps its
// permissions, and a target that is the source itself is left as it is (Done). A new target
// gets 0666 less the umask.
FileOperation copySettingsFile(const QString& source, const QString& target, bool replace,
                               bool makeFolder = false);

// As copySettingsFile without replacing, making the folder; the new file readable and writable
// by its owner only.
FileOperation installSettingsFile(const QString& source, const QString& target);

// Renames the file at `from` (a link: the link) to `to`, which must be free (Exists otherwise).
FileOperation renameSettingsFile(const QString& from, const QString& to);

// Removes the file at the path (a link to a regular file: the link). Missing when nothing is
// there.
FileOperation removeSettingsFile(const QString& path);
