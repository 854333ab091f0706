#pragma once

// The program folder, where the data folders "skin/" and "lang/" are. The main window records
// it at start (QCoreApplication::applicationDirPath); tests point it at the built program
// folder. GUI thread only.

#include <QString>

void setApplicationFolderPath(const QString& folder);
// The recorded folder; QCoreApplication::applicationDirPath() until one is recorded.
QString applicationFolderPath();
// applicationFolderPath() + "/skin/" + name.
QString skinPicturePath(const QString& name);
