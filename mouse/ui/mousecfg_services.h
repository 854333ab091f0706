#pragma once

// What the main window takes from the platform: where its data folders are, its
// notification-area icon and its device-interface notifications. The program uses the Linux
// ones; tests and the simulated build give their own.

#include "mouse/platform/hid_device_notifier.h"
#include "mouse/widgets/tray_icon.h"

#include <QString>

#include <functional>
#include <memory>

struct MousecfgServices {
    // The program folder (skin/, lang/); empty: QCoreApplication::applicationDirPath().
    QString programFolder;
    std::function<std::unique_ptr<TrayIcon>()> trayIcon;
    std::function<std::unique_ptr<HidDeviceNotifier>()> deviceNotifier;
};

// QSystemTrayIcon, and the udev monitor where a udev daemon runs, else the enumeration poller.
MousecfgServices linuxMousecfgServices();
