#include "mouse/ui/mousecfg_services.h"

#include "mouse/device/hid_collections.h"

MousecfgServices linuxMousecfgServices() {
    MousecfgServices services;
    services.trayIcon = [] { return createTrayIcon(); };
    services.deviceNotifier = [] { return createHidDeviceNotifier(enumerateHidCollections); };
    return services;
}
