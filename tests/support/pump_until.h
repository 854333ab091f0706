#pragma once
// Waiting in tests for a condition the test controls: the calling thread's event loop runs
// while it waits, so windows, timers and queued signals of that thread go on working.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <functional>

// How long a test waits for what another process does: a sanitizer build of a program started
// on a busy machine may take this long to show its window (over 60 s was seen at load 20 on
// eight cores). Waits end as soon as their condition holds.
inline constexpr int kLongWaitMs = 120000;

// Handles events until done holds (true) or ms have passed (false).
inline bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// The same with a default long enough for other processes to start and end.
inline bool WaitUntil(const std::function<bool()>& done, int ms = kLongWaitMs) {
    return PumpUntil(done, ms);
}

// Handles events for ms milliseconds.
inline void PumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}
