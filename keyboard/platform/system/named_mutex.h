#pragma once

// A named lock held by one process at a time for the whole desktop session of a user: an
// flock on "<user runtime folder>/<name>.lock". Taking it is one atomic try, so two
// simultaneous starts never both get it. The kernel frees it when its holder ends in any way
// (a crash or SIGKILL included); the file such a holder leaves behind is simply locked again
// by the next taker. The descriptor is not passed on to programs the holder starts. The file
// holds its holder's process id, so that the holder can be found.

#include <cstdint>
#include <string>
#include <string_view>

enum class NamedMutexResult {
    Created,  // this object holds the lock now
    Exists,   // another process (or another object) holds it
    Failed,   // no runtime folder, or the lock file cannot be opened
};

class NamedMutex {
public:
    NamedMutex() = default;
    ~NamedMutex() { Close(); }
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Tries to take the lock of name in folder (the user runtime folder when empty). A name
    // holding '/' or starting with '.' fails. Any thread.
    NamedMutexResult TryCreate(std::u16string_view name, std::u16string_view folder = {});
    // Releases the lock (nothing happens when it is not held).
    void Close();
    bool IsHeld() const { return fd_ >= 0; }

    // The id of the process that took the lock of name in folder last (as TryCreate takes
    // them), read from its file: the holder while the lock is held, which the caller knows
    // from TryCreate; that process may have ended since. 0 when no id can be read. Any thread.
    static uint32_t HolderProcessId(std::u16string_view name, std::u16string_view folder = {});

private:
    int fd_ = -1;
};
