#include "tests/support/tray_host.h"

#include "tests/support/x_driver.h"

#include <QStandardPaths>

#include <cstdio>

QString startTrayHost(QProcess& host, const QStringList& arguments,
                      const std::function<int()>& leftMs, int attempts) {
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (trayer.isEmpty())
        return QStringLiteral("trayer (an XEmbed tray host), which is not installed");
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        host.setProcessChannelMode(QProcess::ForwardedChannels);
        host.start(trayer, arguments);
        if (!host.waitForStarted(leftMs()))
            return QStringLiteral("trayer to start");
        while (!xSystemTrayOwned()) {
            // Asleep for a while on trayer's end, which also tells it apart from a slow start.
            if (host.waitForFinished(20)) {
                std::fprintf(stderr, "trayer ended (exit status %d) before it owned the tray%s\n",
                             host.exitCode(), attempt < attempts ? "; starting it again" : "");
                break;
            }
            if (leftMs() == 0)
                return QStringLiteral("trayer to own the tray selection _NET_SYSTEM_TRAY_S0");
        }
        if (host.state() != QProcess::NotRunning)
            return {};
    }
    return QStringLiteral("trayer to stay running until it owned the tray selection");
}
