#include "mouse/widgets/program_folder.h"

#include <QCoreApplication>

namespace {

QString g_folder;

}  // namespace

void setApplicationFolderPath(const QString& folder) {
    g_folder = folder;
}

QString applicationFolderPath() {
    return g_folder.isNull() ? QCoreApplication::applicationDirPath() : g_folder;
}

QString skinPicturePath(const QString& name) {
    return applicationFolderPath() + QStringLiteral("/skin/") + name;
}
