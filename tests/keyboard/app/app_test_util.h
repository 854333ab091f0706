#pragma once
// Helpers of the keyboard program's tests: the test's own named events (of tests/support/keyboard)
// and a program folder's skin of one picture.

#include "tests/support/keyboard/test_named_events.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

// Skins/ of program: Main.ini with one 320 x 160 picture, its all-black mask and a link.
inline void WriteOnePictureSkin(const QString& program) {
    QDir().mkpath(program + QStringLiteral("Skins"));
    QImage face(320, 160, QImage::Format_RGB32);
    face.fill(QColor(30, 30, 30));
    face.save(program + QStringLiteral("Skins/main.bmp"), "BMP");
    QImage mask(320, 160, QImage::Format_RGB32);
    mask.fill(Qt::black);
    mask.save(program + QStringLiteral("Skins/mask.bmp"), "BMP");
    QFile ini(program + QStringLiteral("Skins/Main.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[SCREEN]\nMain=main.bmp\nMask=mask.bmp\nLink=https://example.org/\n");
}
