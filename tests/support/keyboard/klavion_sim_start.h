#pragma once
// klavion-sim as a test's own process: a program folder with a copy of the built klavion-sim
// under a name of this test process's own, and the environment it starts in. The test starts
// the copy with its own arguments and output channels, and calls RemoveLeftoverEvents once the
// copy has ended.

#include "tests/support/keyboard/test_named_events.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLatin1Char>
#include <QLatin1String>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

// A program folder of this process's own in folder: the pictures and texts of the built program
// folder built (Skins/, Icons/, Lang0416.ini) copied over any there, and a copy of klavion-sim
// (CopyKlavionSim). Both folders end in '/'. The copy's path; empty when a file could not be
// copied.
inline QString CopyKlavionProgramFolder(const QString& built, const QString& folder) {
    QStringList files{QStringLiteral("Lang0416.ini")};
    for (const char* sub : {"Skins", "Icons"}) {
        const QString name = QLatin1String(sub) + QLatin1Char('/');
        if (!QDir().mkpath(folder + name))
            return QString();
        for (const QString& file : QDir(built + name).entryList(QDir::Files))
            files.append(name + file);
    }
    for (const QString& file : files) {
        QFile::remove(folder + file);
        if (!QFile::copy(built + file, folder + file))
            return QString();
    }
    return CopyKlavionSim(built + QStringLiteral("klavion-sim"), folder);
}

// The environment of a test's klavion-sim: the test's own, with the test's event prefix, the
// simulated keyboard ("5004", "5000" or "none") and the X server of DISPLAY as its platform,
// whatever platform the test process itself was given.
inline QProcessEnvironment KlavionSimEnvironment(const QString& keyboard = QStringLiteral("5004")) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KLAVION_SIM_EVENT_PREFIX"), TestEventPrefix());
    env.insert(QStringLiteral("KLAVION_SIM_KEYBOARD"), keyboard);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}
