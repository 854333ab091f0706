#include "mouse/platform/font_configuration.h"
#include "mouse/platform/qt_environment.h"
#include "mouse/platform/single_instance.h"
#include "mouse/ui/mousecfg_services.h"
#include "mouse/ui/program_entry.h"

#include <QApplication>

int main(int argc, char** argv) {
    prepareQtPlatform();
    // Loaded while Qt starts: the window's first texts need it.
    const std::jthread fonts = startFontConfigurationLoad();
    QApplication app(argc, argv);
    LockFileInstanceGuard instance(QString::fromLatin1(kMurionInstanceName));
    return runMurion(instance, linuxMousecfgServices());
}
