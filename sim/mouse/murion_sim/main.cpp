// murion-sim: the mouse program over the simulated mouse, for the GUI tests and for trying the
// program without the hardware. Test infrastructure, not part of murion.
//
// Usage: murion-sim [--plug <product name>]...
// Each --plug plugs in, at start, a simulated mouse of the device-table row with that product
// name (its ids, usage pairs and a release inside the row's window); commands on standard input
// plug and unplug mice while it runs (plug_commands.h). The device link reads the simulated
// nodes' report descriptors from the simulator's sysfs tree; hot-plug is seen by polling the
// enumeration, since udev knows nothing of simulated nodes.

#include "mouse/device/device_table.h"
#include "mouse/device/hid_collections.h"
#include "mouse/platform/font_configuration.h"
#include "mouse/platform/hid_device_notifier.h"
#include "mouse/platform/qt_environment.h"
#include "mouse/platform/single_instance.h"
#include "mouse/platform/sysfs_report_descriptor.h"
#include "mouse/ui/mousecfg_services.h"
#include "mouse/ui/program_entry.h"
#include "sim/mouse/murion_sim/plug_commands.h"
#include "sim/mouse/sim_mouse.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define MURION_SIM_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MURION_SIM_LSAN 1
#endif
#endif
#ifdef MURION_SIM_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The product names after each "--plug"; nullopt when an option is incomplete or unknown.
std::optional<QStringList> productsToPlug(const QStringList& arguments) {
    QStringList products;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] != QLatin1String("--plug") || i + 1 >= arguments.size())
            return std::nullopt;
        products << arguments[++i];
    }
    return products;
}

}  // namespace

int main(int argc, char** argv) {
    prepareQtPlatform();
    // Loaded while Qt starts, as murion does.
    const std::jthread fonts = startFontConfigurationLoad();
    std::optional<QApplication> app;
    {
#ifdef MURION_SIM_LSAN
        // Qt's platform plugin keeps its screens and connection until exit.
        __lsan::ScopedDisabler qtStartup;
#endif
        app.emplace(argc, argv);
    }
    const std::optional<QStringList> products = productsToPlug(QCoreApplication::arguments());
    if (!products) {
        std::fprintf(stderr, "usage: murion-sim [--plug <product name>]...\n");
        return 2;
    }
    sysfs::setRoot(simmouse::sysfsRoot());

    installRootConfig(QCoreApplication::applicationDirPath());
    LoadMouseList();
    // Never destroyed: the command thread may still read while the program ends.
    static PlugCommands* mice = new PlugCommands;
    for (const QString& name : *products) {
        if (!mice->plug(name)) {
            std::fprintf(stderr, "murion-sim: the device table has no product \"%s\"\n",
                         qPrintable(name));
            return 2;
        }
    }
    mice->watchStandardInput();

    MousecfgServices services = linuxMousecfgServices();
    services.deviceNotifier = [] {
        return std::make_unique<PollingHidNotifier>(enumerateHidCollections);
    };
    LockFileInstanceGuard instance(QString::fromLatin1(kMurionInstanceName));
    return runMurion(instance, std::move(services));
}
