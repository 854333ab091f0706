#pragma once
// What the start-up tests share: a running-instance double started as a process, and a
// recording companion program.

#include "keyboard/platform/system/format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <memory>
#include <string>

// The executable name of this test process's double ("kb-instance-double-<pid>"): no other
// process has it, so neither another test's double nor another run's is found.
inline QString DoubleExeName() {
    return QStringLiteral("kb-instance-double-%1").arg(QCoreApplication::applicationPid());
}

// A copy of the built double under DoubleExeName() in the test's home; its path, empty when
// it could not be made.
inline QString CopyInstanceDouble(const QString& built) {
    const QString copy = QDir::homePath() + QLatin1Char('/') + DoubleExeName();
    QFile::remove(copy);
    if (!QFile::copy(built, copy))
        return QString();
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    return copy;
}

// Starts the double (the executable at program); nullptr when it did not get ready.
inline std::unique_ptr<QProcess> StartInstanceDouble(const QString& program, const QString& tag,
                                                     const QString& log, bool holdLock) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setReadChannel(QProcess::StandardOutput);
    QStringList arguments{tag, log};
    if (holdLock)
        arguments << QStringLiteral("--lock");
    process->start(program, arguments);
    if (!process->waitForStarted(10000))
        return nullptr;
    while (!process->canReadLine()) {
        if (!process->waitForReadyRead(10000))
            return nullptr;
    }
    if (process->readLine().trimmed() != "ready")
        return nullptr;
    return process;
}

inline QString ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A companion program that appends one line to its log at every start.
struct RecordingCompanion {
    QString folder = QDir::homePath() + QStringLiteral("/Program é/");
    QString log = QDir::homePath() + QStringLiteral("/companion.log");
    QString path = folder + QStringLiteral("Sentrel.exe");

    RecordingCompanion() {
        QDir().mkpath(folder);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\necho \"started $*\" >> '%1'\n").arg(log).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    int Starts() const { return ReadAll(log).count(QStringLiteral("started")); }
    bool WaitForStarts(int n) const {
        for (int i = 0; i < 500 && Starts() < n; ++i)
            QThread::msleep(10);
        return Starts() == n;
    }
};
