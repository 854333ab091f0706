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

enum class ReadResult { Read, Missing, NotRegularFile, TooLarge, Failed };

// The most bytes any read of a mouse file takes: far above any file the program writes (a
// profile file is about 250 KB).
inline constexpr qint64 kMaxFileBytes = 16 << 20;

// The whole of a regular file, read without ever blocking on it: a FIFO or a device node at the
// path is never opened for reading, and a file above kMaxFileBytes is not read (TooLarge).
// `data` is empty unless the result is Read.
ReadResult readRegularFile(const QString& path, QByteArray& data);

// Removes what Qt's lock of `path` leaves when its holder is killed: "<path>.lock", and the
// "<path>.lock.rmlock" of Qt's removal of a stale one, each when no process holds it, whatever it
// holds (empty, part of the holder's lines, a dead holder's lines). Qt keeps a lock file locked
// (flock) from right after creating it; with an unfinished lock, or a dead holder's beside an
// .rmlock, Qt would wait 30 seconds. Call while holding the file's FileLock, which every writer
// of the file here holds around Qt's lock. Waits at most 20 ms for each of the two.
void clearAbandonedLock(const QString& path);

// The path a write of `path` replaces: links followed to their last target (a dangling link's
// included), as QSaveFile follows them; `path` itself when it is no link.
QString writeTarget(const QString& path);

// A new name for a temporary of the file at `path` (a write target): "<path>.murion~" and six
// random letters and digits. No other program makes such names, and every save here names its
// temporaries so (and what Qt adds to them, ".lock" or a further suffix, keeps the beginning), so
// `removeLeftTemporaries` recognises them all. Nothing is created.
QString temporaryPath(const QString& path);
// The most bytes the name of a save's temporary adds to the name of its file: the mark and six
// characters, then QSettings' own temporary of that copy (a dot and six characters).
inline constexpr int kTemporaryNameBytes = 8 + 6 + 7;

// The file system's limit on the length of one name (NAME_MAX) in the folder, or in the nearest
// folder above it that exists; 255 when it cannot be had.
int nameLimit(const QString& folder);

// Writes `data` to a new temporary beside the write target of `path` and renames it over the
// target: the target's permissions are kept, a new file gets 0666 less the umask. False, with
// the reason in `why` and no file changed, on any failure. Call while holding the file's lock.
bool replaceFile(const QString& path, const QByteArray& data, QByteArray* why);

// Removes the temporaries that a killed save of `path` left beside the file it writes (links
// followed), each a regular file: every name `temporaryPath` makes, whatever follows it, and the
// "<name>.XXXXXX" (six letters and digits, not all lower-case) of saves by QSaveFile. Call only
// while holding the file's lock, which every writer of the file holds while its temporary
// exists.
void removeLeftTemporaries(const QString& path);

}  // namespace file_guard
