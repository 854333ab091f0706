#include "mouse/device/settings_ini.h"

#include "mouse/device/file_guard.h"
#include "mouse/platform/debug_log.h"
#include "mouse/platform/file_lock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace settings_ini {

namespace {

// Writes the whole of `data` to a new file at `path`; false, with nothing left there, on failure.
bool writeNewFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(data) != data.size() ||
        !file.flush()) {
        file.remove();
        return false;
    }
    return true;
}

// QSettings reads a file that begins with this mark as UTF-8 and writes its texts in UTF-8 then,
// but leaves the mark out: read again, the texts would be taken for Latin-1.
const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

// Puts the mark back in front of what QSettings wrote.
bool keepUtf8Mark(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray written = file.readAll();
    if (written.startsWith(kUtf8Mark))
        return true;
    const QByteArray marked = kUtf8Mark + written;
    return file.seek(0) && file.write(marked) == marked.size() && file.flush();
}

}  // namespace

void SettingsFile::readOnlyCopy(const QByteArray& data) {
    spare_ = std::make_unique<QTemporaryFile>();
    if (spare_->open())
        spare_->write(data);
    spare_->close();
    settings_ = std::make_unique<QSettings>(spare_->fileName(), QSettings::IniFormat);
}

SettingsFile::SettingsFile(const QString& path, qsettings_text::ValueKindOf kindOf, Access access)
    : path_(path) {
    if (access == Access::Write) {
        lock_ = std::make_unique<FileLock>(path);
        // Without the lock (no runtime folder) Qt's lock alone keeps the writers apart.
        if (lock_->lock()) {
            file_guard::clearAbandonedLock(path);
            file_guard::removeLeftTemporaries(path);
        }
    }
    QByteArray data;
    const file_guard::ReadResult read = file_guard::readRegularFile(path, data);
    if (read == file_guard::ReadResult::NotRegularFile ||
        read == file_guard::ReadResult::TooLarge) {
        // Never opened (QSettings would block on a FIFO or a device node) or never read whole.
        // Every key reads as missing, and nothing is written there.
        refusal_ = read == file_guard::ReadResult::TooLarge ? "too large" : "not a regular file";
        qCDebug(murionLog).nospace() << "Could not read " << path << " (" << refusal_ << ")";
        readOnlyCopy({});
        return;
    }
    const std::vector<qsettings_text::RefusedLine> refused =
        read == file_guard::ReadResult::Read ? qsettings_text::screenIniText(data, kindOf)
                                             : std::vector<qsettings_text::RefusedLine>();
    for (const qsettings_text::RefusedLine& line : refused)
        qCDebug(murionLog).nospace()
            << "Refused the value of " << line.key << " in " << path << ": not what the key holds";
    if (!refused.empty())
        data = qsettings_text::withoutLines(data, refused);
    // Read from a copy of the bytes read and screened here: QSettings keeps what it parsed of a
    // path and parses it again only when the file's size or its time in milliseconds changed, so
    // a file replaced within the same millisecond by one of the same size would read as before.
    if (access == Access::Read) {
        readOnlyCopy(data);
        return;
    }
    if (read == file_guard::ReadResult::Failed) {
        qCDebug(murionLog).nospace() << "Could not read " << path;
        readOnlyCopy({});
        return;
    }
    // Beside the file (a link's target), so that `flush` can rename it over the file. A missing
    // file has no copy until QSettings writes one.
    copyPath_ = file_guard::temporaryPath(file_guard::writeTarget(path));
    if (read == file_guard::ReadResult::Read && !writeNewFile(copyPath_, data)) {
        qCDebug(murionLog).nospace() << "Could not read " << path << " (no room for a copy)";
        copyPath_.clear();
        readOnlyCopy(data);
        return;
    }
    writable_ = true;
    utf8Marked_ = data.startsWith(kUtf8Mark);
    settings_ = std::make_unique<QSettings>(copyPath_, QSettings::IniFormat);
}

SettingsFile::~SettingsFile() {
    // QSettings keeps what it parsed of a file, by path, past its end, and the paths here are
    // temporaries that never come again: once the file is gone (what was set and not flushed
    // written first, as QSettings' end writes it), a second sync finds it empty, and QSettings
    // drops its parse instead of keeping it.
    settings_->sync();
    if (spare_)
        spare_->remove();
    if (!copyPath_.isEmpty()) {
        QFile::remove(copyPath_);
        QFile::remove(copyPath_ + QStringLiteral(".lock"));
    }
    settings_->sync();
    settings_.reset();
    lock_.reset();
}

bool SettingsFile::flush() {
    if (refusal_) {
        qCDebug(murionLog).nospace() << "Could not write " << path_ << " (" << refusal_ << ")";
        return false;
    }
    if (!writable_) {
        qCDebug(murionLog).nospace()
            << "Could not write " << path_ << (lock_ ? " (unreadable)" : " (opened for reading)");
        return false;
    }
    const QString target = file_guard::writeTarget(path_);
    const QFileInfo targetInfo(target);
    if (!QDir().mkpath(targetInfo.absolutePath())) {
        qCDebug(murionLog).nospace() << "Could not write " << path_ << " (no folder)";
        return false;
    }
    settings_->sync();
    const QSettings::Status status = settings_->status();
    if (status != QSettings::NoError)
        qCDebug(murionLog).nospace() << "Could not write " << path_ << " (status " << status << ")";
    // A format error is the old text's: QSettings wrote the copy all the same.
    if (status == QSettings::AccessError)
        return false;
    if (file_guard::isOtherThanRegularFile(target)) {
        qCDebug(murionLog).nospace() << "Could not write " << path_ << " (not a regular file)";
        return false;
    }
    if (utf8Marked_ && !keepUtf8Mark(copyPath_)) {
        qCDebug(murionLog).nospace() << "Could not write " << path_;
        return false;
    }
    // A new file keeps the rights QSettings gave the copy.
    if (targetInfo.exists())
        QFile::setPermissions(copyPath_, QFile::permissions(target));
    if (std::rename(QFile::encodeName(copyPath_).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        qCDebug(murionLog).nospace()
            << "Could not write " << path_ << " (" << std::strerror(errno) << ")";
        return false;
    }
    return true;
}

std::int64_t readInteger(const QSettings& file, const QString& key) {
    return toInteger(file.value(key));
}

std::int64_t toInteger(const QVariant& value) {
    if (!value.isValid())
        return 0;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    return ok ? number : 0;
}

std::uint32_t toBits32(const QVariant& value) {
    const std::int64_t number = toInteger(value);
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::int64_t(std::numeric_limits<std::uint32_t>::max()))
        return 0;
    return static_cast<std::uint32_t>(number);
}

QString readText(const QSettings& file, const QString& key) {
    return toText(file.value(key));
}

QString toText(const QVariant& value) {
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QColor toColour(const QVariant& value) {
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.userType() == QMetaType::QString)
        return QColor(value.toString());
    return QColor();
}

bool flush(SettingsFile& file) {
    return file.flush();
}

}  // namespace settings_ini
