#pragma once

// An exclusive lock among the writers of one file that the kernel drops when its holder ends in
// any way, SIGKILL included: an open-file-description lock (fcntl F_OFD_SETLKW) on a lock file
// of its own, "<runtime folder>/murion-file-locks/<hash of the file's path>.lock"
// (runtime_folder.h). The lock file is never removed and is empty, so a killed holder leaves
// nothing that holds the next taker up, and nothing is made beside the file.
//
// The file's path names the lock: its folder with links resolved (when the folder exists) and
// its own name as given. Each object opens its own descriptor, so two objects exclude each other
// between threads of one process as between processes; one object is not recursive and is used
// by one thread at a time.
//
// The constructor works out the lock file's name; lock() and unlock() make system calls only.

#include <QByteArray>
#include <QString>

class FileLock {
public:
    explicit FileLock(const QString& path);
    ~FileLock();  // unlocks
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits for as long as another holder has the lock; true once this object holds it (taken
    // now or before). False when the lock file cannot be had (no runtime folder, no room, no
    // rights, something other than a regular file at its path): error() gives the errno value.
    bool lock();
    void unlock();
    bool isLocked() const { return fd_ >= 0; }
    int error() const { return error_; }
    // The lock file's path; empty without a runtime folder.
    QString lockFilePath() const;

private:
    QByteArray folder_;    // the lock files' folder
    QByteArray lockFile_;  // empty without a runtime folder
    int fd_ = -1;
    int error_ = 0;
};
