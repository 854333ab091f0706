#pragma once

// Picture lists of the main window's buttons, as skin file paths under the program folder.

#include <QString>
#include <QVector>

#include <initializer_list>

// The skin pictures of the names (no folder, no ".png"), in the order given.
QVector<QString> skinPictures(std::initializer_list<const char*> names);

// The state pictures of the wheel markers in set 1 or set 2.
QVector<QString> wheelUpPictures(bool set2);
QVector<QString> wheelDownPictures(bool set2);
