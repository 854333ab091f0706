#pragma once

// One running instance per user session: a named lock that the first process takes and holds
// for its whole life. The Linux lock is an flock on a file in the per-user runtime folder, so
// the kernel frees it when its holder ends in any way, a crash or SIGKILL included.

#include <QString>

class SingleInstanceGuard {
public:
    virtual ~SingleInstanceGuard() = default;
    // True when this process holds the lock now (taken by this call or an earlier one); false
    // when another process holds it or it cannot be taken. GUI thread.
    virtual bool acquire() = 0;
};

// The lock file "<runtime folder>/<name>.lock": $XDG_RUNTIME_DIR, or without it a folder of the
// user's own under the cache folder ("<cache>/murion-runtime", mode 0700).
// The lock is held until the object is destroyed or the process ends.
class LockFileInstanceGuard : public SingleInstanceGuard {
public:
    explicit LockFileInstanceGuard(const QString& name);
    ~LockFileInstanceGuard() override;
    LockFileInstanceGuard(const LockFileInstanceGuard&) = delete;
    LockFileInstanceGuard& operator=(const LockFileInstanceGuard&) = delete;

    bool acquire() override;
    // The lock file's path; empty when there is no runtime folder.
    QString path() const { return path_; }

private:
    QString path_;
    int fd_ = -1;
};
