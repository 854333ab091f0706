#pragma once
// Helpers of the keyboard program's tests: the test's own named events and klavion-sim copy, and
// a program folder's skin of one picture.

#include "keyboard/program/program_state.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QString>

#include <unistd.h>

// The prefix of this test process's named events. Its process id keeps them apart from the
// events of runs beside it and of a klavion the user runs (which has the program's own names).
inline QString TestEventPrefix() {
    return QStringLiteral("Kelvrin_Test%1_").arg(QCoreApplication::applicationPid());
}

// The file of this test process's named event number (1 to 212): "<prefix>Main_<nn>.u<uid>".
inline QString SemaphorePath(int number) {
    return QStringLiteral("/dev/shm/sem.%1Main_%2.u%3")
        .arg(TestEventPrefix())
        .arg(number, 2, 10, QLatin1Char('0'))
        .arg(::geteuid());
}

// Removes this test process's events that a killed program left behind: they would be opened,
// not made, and so never removed. No other run's events are touched.
inline void RemoveLeftoverEvents() {
    for (int i = 1; i <= kNamedEventCount; ++i)
        QFile::remove(SemaphorePath(i));
}

// Has the main dialog of this process make its events with the test's prefix, none left over.
inline void UseTestEvents() {
    g_namedEventPrefix = TestEventPrefix().toStdU16String();
    RemoveLeftoverEvents();
}

// A copy of the built klavion-sim in folder under a file name of this test process's own
// ("klavion-sim-<pid>"): "/Kill" and a second start find the running instance by its
// executable name among all the user's processes, so they find no klavion-sim of another run
// and no klavion of the user. The copy's path; empty when it could not be made.
inline QString CopyKlavionSim(const QString& built, const QString& folder) {
    const QString copy =
        folder + QStringLiteral("klavion-sim-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(copy);
    if (!QFile::copy(built, copy))
        return QString();
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    return copy;
}

// The built program folder's pictures and texts (Skins/, Icons/, Lang0416.ini) copied to folder
// (ending in '/'), with a copy of klavion-sim of this process's own (CopyKlavionSim, so that
// no other instance is found). The copy's path; empty when it could not be made.
inline QString CopyKlavionProgramFolder(const QString& built, const QString& folder) {
    for (const char* sub : {"Skins", "Icons"}) {
        QDir().mkpath(folder + QLatin1String(sub));
        const QString from = built + QLatin1String(sub) + QLatin1Char('/');
        for (const QString& name : QDir(from).entryList(QDir::Files))
            QFile::copy(from + name, folder + QLatin1String(sub) + QLatin1Char('/') + name);
    }
    QFile::copy(built + QStringLiteral("Lang0416.ini"), folder + QStringLiteral("Lang0416.ini"));
    return CopyKlavionSim(built + QStringLiteral("klavion-sim"), folder);
}

// The environment of a test's klavion-sim: the test's own, with the test's event prefix.
inline QProcessEnvironment KlavionSimEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KLAVION_SIM_EVENT_PREFIX"), TestEventPrefix());
    return env;
}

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
