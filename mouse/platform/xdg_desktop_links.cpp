#include "mouse/platform/xdg_desktop_links.h"

#include "mouse/platform/command_line.h"
#include "mouse/platform/debug_log.h"
#include "mouse/platform/xdg_default_apps.h"

#include <QDebug>
#include <QProcess>

namespace {

// The Exec line of the default application of the type; empty when there is none.
QString execOfDefault(const QString& mimeType) {
    const QString id = xdg::defaultApplication(mimeType);
    if (id.isEmpty())
        return {};
    return xdg::desktopEntryValue(xdg::desktopEntryFile(id), QStringLiteral("Exec"));
}

}  // namespace

QString XdgDesktopLinks::mailCommand() {
    return execOfDefault(QStringLiteral("x-scheme-handler/mailto"));
}

bool XdgDesktopLinks::openBrowserHome() {
    for (const char* type : {"x-scheme-handler/http", "x-scheme-handler/https"}) {
        const QStringList command = splitCommandLine(execOfDefault(QLatin1String(type)));
        if (!command.isEmpty() && !command.front().isEmpty())
            return startDetached(command.front(), command.mid(1));
    }
    qCDebug(murionLog, "No default web browser.\n");
    return false;
}

bool XdgDesktopLinks::startDetached(const QString& program, const QStringList& arguments) {
    if (program.isEmpty())
        return false;
    if (!QProcess::startDetached(program, arguments)) {
        qCDebug(murionLog).noquote() << "Cannot start" << program;
        return false;
    }
    return true;
}
