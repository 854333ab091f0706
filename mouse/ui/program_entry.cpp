#include "mouse/ui/program_entry.h"

#include "mouse/device/settings_files.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/debug_log.h"
#include "mouse/platform/quit_signals.h"
#include "mouse/ui/mousecfg_widget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QIcon>

bool installRootConfig(const QString& programFolder) {
    const QString target = rootConfigPath();
    if (fileExists(target))
        return true;
    const QString source = programFolder + QStringLiteral("/Config.ini");
    // Readable and writable by the user, whatever rights the template has.
    if (installSettingsFile(source, target) != FileOperation::Done) {
        qCDebug(murionLog) << "Cannot copy" << source << "to" << target;
        return false;
    }
    return true;
}

int runMurion(SingleInstanceGuard& instance, MousecfgServices services) {
    // No Qt high-DPI scaling: every size comes from the program's own scale factor. (Asking for
    // it once the application object exists would change nothing and only draw Qt's warning.)
    if (!instance.acquire())
        return 1;
    // The session's end and Ctrl+C leave as "&Quit" does: the loop returns and the window's
    // destructor stops the readers and closes the mouse. A signal during the start waits for the
    // loop.
    if (!routeQuitSignals([] { QCoreApplication::quit(); }))
        qWarning() << "SIGTERM and SIGINT end the program without closing the mouse";
    // Only "&Quit" ends the program; a hidden window keeps it in the notification area.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString folder = services.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                            : services.programFolder;
    // The pages' style sheets name their pictures "./skin/...": they are found from any folder
    // the program was started in.
    if (!QDir::setCurrent(folder))
        qWarning() << "Cannot work in the program folder" << folder;
    installRootConfig(folder);

    MousecfgWidget window(std::move(services), nullptr);
    if (window.connectedMiceCount != 0) {
        window.setWindowOpacity(1.0);
        window.show();
    }
    // Relative to the working directory, as the program always did; the constructor already
    // gave the window the program folder's icon.
    window.setWindowIcon(QIcon(QStringLiteral("./skin/icon.ico")));
    window.setWindowTitle(QStringLiteral("ZARVEX Gaming Mouse Config"));
    return QCoreApplication::exec();
}
