#pragma once

// Guards around the mouse's settings files: what is at a path before it is opened, a whole read
// that never blocks, and the leftovers of a writer that was killed (Qt's lock files, its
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

// Removes what Qt's lock of `path` leaves when its holder is killed: "<path>.lock", and the
// "<path>.lock.rmlock" of Qt's removal of a stale one, each when no process holds it, whatever it
// holds (empty, part of the holder's lines, a dead holder's lines). Qt keeps a lock file locked
// (flock) from right after creating it; with an unfinished lock, or a dead holder's beside an
// .rmlock, Qt would wait 30 seconds. Call while holding the file's FileLock, which every writer
// of the file here holds around Qt's lock. Waits at most 20 ms for each of the two.
void clearAbandonedLock(const QString& path);

// Removes the temporaries that a killed save of `path` left beside the file it writes (links
// followed): "<name>.XXXXXX", six letters and digits, a regular file. Call only while holding the
// file's lock, which every writer of the file holds while its temporary exists.
void removeLeftTemporaries(const QString& path);

}  // namespace file_guard
