#include "mouse/device/settings_ini.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace settings_ini {

SettingsFile::SettingsFile(const QString& path, qsettings_text::ValueKindOf kindOf) : path_(path) {
    QFile file(path);
    std::vector<qsettings_text::RefusedLine> refused;
    QByteArray data;
    if (file.open(QIODevice::ReadOnly)) {
        data = file.readAll();
        refused = qsettings_text::screenIniText(data, kindOf);
    }
    if (refused.empty()) {
        settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return;
    }
    for (const qsettings_text::RefusedLine& line : refused)
        qDebug().nospace() << "Refused the value of " << line.key << " in " << path
                           << ": not what the key holds";
    // Beside the file (a link's target), so that a write can rename it over the file.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    copy_ = std::make_unique<QTemporaryFile>(target + QStringLiteral(".screened.XXXXXX"));
    if (!copy_->open() || copy_->write(qsettings_text::withoutLines(data, refused)) < 0 ||
        !copy_->flush()) {
        qDebug().nospace() << "Could not read " << path << " (no room for a screened copy)";
        copy_->remove();
        copy_ = std::make_unique<QTemporaryFile>();  // an empty file: every key missing
        copy_->open();
    }
    copy_->close();
    settings_ = std::make_unique<QSettings>(copy_->fileName(), QSettings::IniFormat);
}

SettingsFile::~SettingsFile() = default;

void SettingsFile::flush() {
    settings_->sync();
    const QSettings::Status status = settings_->status();
    if (status != QSettings::NoError)
        qDebug().nospace() << "Could not write " << path_ << " (status " << status << ")";
    // A format error is the old text's: QSettings wrote the copy all the same.
    if (!copy_ || status == QSettings::AccessError)
        return;
    // The copy holds the file with the refused lines gone and the new values: it replaces the
    // file under the lock that QSettings takes for the file.
    const QFileInfo info(path_);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.lock()) {
        qDebug().nospace() << "Could not write " << path_ << " (locked)";
        return;
    }
    if (QFile::exists(target))
        QFile::setPermissions(copy_->fileName(), QFile::permissions(target));
    if (std::rename(QFile::encodeName(copy_->fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        qDebug().nospace() << "Could not write " << path_ << " (" << std::strerror(errno) << ")";
        return;
    }
    copy_->setAutoRemove(false);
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

void flush(SettingsFile& file) {
    file.flush();
}

void flush(QSettings& file) {
    file.sync();
    if (file.status() != QSettings::NoError)
        qDebug().nospace() << "Could not write " << file.fileName() << " (status " << file.status()
                           << ")";
}

}  // namespace settings_ini
