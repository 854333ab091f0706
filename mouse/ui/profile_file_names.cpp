#include "mouse/ui/profile_file_names.h"

#include "mouse/device/mouse_settings.h"

#include <QFileInfo>

bool isDefaultProfileName(const QString& name) {
    for (int n = 1; n <= kProfileCount; ++n) {
        if (name == QStringLiteral("Profile %1").arg(n))
            return true;
    }
    return false;
}

QString importedProfileName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(QLatin1String(".prof"), Qt::CaseInsensitive))
        name.chop(5);
    return name;
}
