#include "mouse/platform/runtime_folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "<cache folder>/murion-runtime", made a folder of this user's own that only the user may
// enter; empty when that cannot be had.
QString ownRuntimeFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return {};
    const QString folder = cache + QStringLiteral("/murion-runtime");
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st;
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return folder;
}

}  // namespace

QString userRuntimeFolder() {
    // Without a runtime folder of the session, not Qt's fallback under /tmp, where another
    // user may take a name first.
    return qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
               ? ownRuntimeFolder()
               : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}
