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

SettingsFile::SettingsFile(const QString& path, qsettings_text::ValueKindOf kindOf) : path_(path) {
    QByteArray data;
    const file_guard::ReadResult read = file_guard::readRegularFile(path, data);
    if (read == file_guard::ReadResult::NotRegularFile) {
        // Never opened: QSettings would block on a FIFO or a device node. Every key reads as
        // missing, and nothing is written there.
        qCDebug(murionLog).nospace() << "Could not read " << path << " (not a regular file)";
        notRegularFile_ = true;
        copy_ = std::make_unique<QTemporaryFile>();
        copy_->open();
        copy_->close();
        settings_ = std::make_unique<QSettings>(copy_->fileName(), QSettings::IniFormat);
        return;
    }
    const std::vector<qsettings_text::RefusedLine> refused =
        read == file_guard::ReadResult::Read ? qsettings_text::screenIniText(data, kindOf)
                                             : std::vector<qsettings_text::RefusedLine>();
    if (refused.empty()) {
        settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return;
    }
    for (const qsettings_text::RefusedLine& line : refused)
        qCDebug(murionLog).nospace()
            << "Refused the value of " << line.key << " in " << path << ": not what the key holds";
    // Beside the file (a link's target), so that a write can rename it over the file.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    copy_ = std::make_unique<QTemporaryFile>(target + QStringLiteral(".screened.XXXXXX"));
    if (!copy_->open() || copy_->write(qsettings_text::withoutLines(data, refused)) < 0 ||
        !copy_->flush()) {
        qCDebug(murionLog).nospace()
            << "Could not read " << path << " (no room for a screened copy)";
        copy_->remove();
        copy_ = std::make_unique<QTemporaryFile>();  // an empty file: every key missing
        copy_->open();
    }
    copy_->close();
    settings_ = std::make_unique<QSettings>(copy_->fileName(), QSettings::IniFormat);
}

SettingsFile::~SettingsFile() = default;

namespace {

// Before QSettings writes the file: takes the file's lock, held over the write, under which the
// lock files and temporaries a killed writer left go, so that Qt's lock inside the write meets
// none. Without the lock (no runtime folder) Qt's lock alone keeps the writers apart. False when
// no write may happen.
bool prepareWrite(const QString& path, FileLock& lock) {
    if (file_guard::isOtherThanRegularFile(path)) {
        qCDebug(murionLog).nospace() << "Could not write " << path << " (not a regular file)";
        return false;
    }
    if (lock.lock()) {
        file_guard::clearAbandonedLock(path);
        file_guard::removeLeftTemporaries(path);
    }
    return true;
}

}  // namespace

bool SettingsFile::flush() {
    if (notRegularFile_) {
        qCDebug(murionLog).nospace() << "Could not write " << path_ << " (not a regular file)";
        return false;
    }
    FileLock lock(path_);
    if (!copy_ && !prepareWrite(path_, lock))
        return false;
    settings_->sync();
    const QSettings::Status status = settings_->status();
    if (status != QSettings::NoError)
        qCDebug(murionLog).nospace() << "Could not write " << path_ << " (status " << status << ")";
    // A format error is the old text's: QSettings wrote the copy all the same.
    if (status == QSettings::AccessError)
        return false;
    if (!copy_)
        return true;
    // The copy holds the file with the refused lines gone and the new values: it replaces the
    // file under the file's lock.
    const QFileInfo info(path_);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (file_guard::isOtherThanRegularFile(target)) {
        qCDebug(murionLog).nospace() << "Could not write " << path_ << " (not a regular file)";
        return false;
    }
    if (!lock.lock()) {
        qCDebug(murionLog).nospace() << "Could not write " << path_ << " (locked)";
        return false;
    }
    file_guard::clearAbandonedLock(path_);
    file_guard::removeLeftTemporaries(path_);
    if (QFile::exists(target))
        QFile::setPermissions(copy_->fileName(), QFile::permissions(target));
    if (std::rename(QFile::encodeName(copy_->fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        qCDebug(murionLog).nospace()
            << "Could not write " << path_ << " (" << std::strerror(errno) << ")";
        return false;
    }
    copy_->setAutoRemove(false);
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
