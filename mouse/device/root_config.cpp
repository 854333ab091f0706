#include "mouse/device/root_config.h"

#include "mouse/device/settings_ini.h"

#include <QFile>
#include <QStringList>

#include <chrono>
#include <ctime>
#include <mutex>
#include <sys/stat.h>

namespace {

// What lay at the path when it was read. File times have the kernel's tick as their grain, so
// a file changed within a tick of its last change keeps its time: a file younger than this when
// it was read may have changed unseen since, and is read again at the next call.
constexpr std::int64_t kTimeGrainNs = 50'000'000;

struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::int64_t nanoseconds(const struct timespec& t) {
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileIdentity identityOf(const QString& path) {
    FileIdentity id;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modifiedNs = nanoseconds(st.st_mtim);
    id.changedNs = nanoseconds(st.st_ctim);
    return id;
}

std::int64_t nowNs() {
    struct timespec t;
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

struct Cache {
    std::mutex mutex;
    QString path;
    FileIdentity identity;
    bool trusted = false;  // read, and not younger than the time grain then
    // The next read follows the start or this program's own write: what it finds is kept even
    // when the file is young.
    bool nextReadIsOwn = true;
    std::shared_ptr<const RootConfigValues> values;
};

Cache& cache() {
    static Cache c;
    return c;
}

std::shared_ptr<const RootConfigValues> readValues(const QString& path,
                                                   qsettings_text::ValueKindOf kindOf) {
    const settings_ini::SettingsFile file(path, kindOf);
    QHash<QString, QVariant> values;
    const QStringList keys = file.settings().allKeys();
    for (const QString& key : keys)
        values.insert(key, file.settings().value(key));
    return std::make_shared<const RootConfigValues>(std::move(values));
}

}  // namespace

std::shared_ptr<const RootConfigValues> rootConfigValues(const QString& path,
                                                         qsettings_text::ValueKindOf kindOf) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    const FileIdentity before = identityOf(path);
    if (c.values && c.trusted && c.path == path && c.identity == before)
        return c.values;
    const std::int64_t readStart = nowNs();
    std::shared_ptr<const RootConfigValues> values = readValues(path, kindOf);
    const FileIdentity after = identityOf(path);
    c.path = path;
    c.identity = after;
    c.values = values;
    // Kept only when the file stood still over the read and was old enough for a later change
    // to show in its times, or when the read follows the start or the program's own write.
    const bool settled = !after.exists || (readStart - after.modifiedNs > kTimeGrainNs &&
                                           readStart - after.changedNs > kTimeGrainNs);
    c.trusted = before == after && (settled || c.nextReadIsOwn);
    c.nextReadIsOwn = false;
    return values;
}

void rootConfigWritten() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.values.reset();
    c.trusted = false;
    c.nextReadIsOwn = true;
}
