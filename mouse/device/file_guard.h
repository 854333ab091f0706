#pragma once

// Guards around the mouse's settings files: what is at a path before it is opened, a whole read
// that never blocks, and the leftovers of a writer that was killed (its lock file, its
// temporaries). Any thread; the functions keep no state.

#include <QByteArray>
#include <QString>

namespace file_guard {

// True when something other than a regular file is at the path, links followed: a folder, a
// FIFO, a device node, a socket. False for a regular file, and for nothing at the path (a
// dangling link included).
bool isOtherThanRegularFile(const QString& path);

enum class ReadResult { Read, Missing, NotRegularFile, Failed };

// The whole of a regular file, read without ever blocking on it: a FIFO or a device node at the
// path is never opened for reading. `data` is empty unless the result is Read.
ReadResult readRegularFile(const QString& path, QByteArray& data);

// Removes the lock file that Qt's writers of `path` take ("<path>.lock") when no writer holds it
// and it was left unfinished by one that was killed (empty, or without the holder's lines), which
// Qt would otherwise take for live for 30 seconds. Waits at most 20 ms.
void clearAbandonedLock(const QString& path);

// Removes the temporaries that a killed save of `path` left beside the file it writes (links
// followed): "<name>.XXXXXX", six letters and digits, a regular file. Call only while holding the
// file's lock, which every writer of the file holds while its temporary exists.
void removeLeftTemporaries(const QString& path);

}  // namespace file_guard
