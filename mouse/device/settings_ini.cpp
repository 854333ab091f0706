#include "mouse/device/settings_ini.h"

#include <QDebug>
#include <QStringList>

namespace settings_ini {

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

QColor readColour(const QSettings& file, const QString& key) {
    return toColour(file.value(key));
}

QColor toColour(const QVariant& value) {
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.userType() == QMetaType::QString)
        return QColor(value.toString());
    return QColor();
}

void flush(QSettings& file) {
    file.sync();
    if (file.status() != QSettings::NoError)
        qDebug().nospace() << "Could not write " << file.fileName() << " (status " << file.status()
                           << ")";
}

}  // namespace settings_ini
