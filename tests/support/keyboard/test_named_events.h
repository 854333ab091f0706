#pragma once
// The keyboard program's named events of a test process: names of its own, kept apart from
// other runs' and from a klavion the user runs, and removed when a killed program left them.

#include "keyboard/program/program_state.h"

#include <QCoreApplication>
#include <QFile>
#include <QLatin1Char>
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
