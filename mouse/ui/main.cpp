#include "mouse/platform/qt_environment.h"
#include "mouse/platform/single_instance.h"
#include "mouse/ui/mousecfg_services.h"
#include "mouse/ui/program_entry.h"

#include <QApplication>

int main(int argc, char** argv) {
    prepareQtPlatform();
    QApplication app(argc, argv);
    LockFileInstanceGuard instance(QString::fromLatin1(kMurionInstanceName));
    return runMurion(instance, linuxMousecfgServices());
}
