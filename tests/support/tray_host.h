#pragma once

// trayer as the tray host of a program that measures another one on the X server of DISPLAY.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// Starts trayer with `arguments` in `host` (its output joins the caller's) and waits until it
// owns the default screen's tray selection, for at most `leftMs()` milliseconds at each step.
// trayer has been seen to end at once on a loaded machine: it is then started again, `attempts`
// times in all, each end said on standard error. Empty once it owns the selection, else what
// was waited for in vain.
QString startTrayHost(QProcess& host, const QStringList& arguments,
                      const std::function<int()>& leftMs, int attempts = 3);
