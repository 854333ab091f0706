#pragma once

// The start of the mouse program once its application object exists: the single instance, the
// root Config.ini, the main window and the event loop.

#include "mouse/platform/single_instance.h"
#include "mouse/ui/mousecfg_services.h"

#include <QString>

// The name of the program's single-instance lock.
inline constexpr char kMurionInstanceName[] = "ZARVEX Gaming Mouse Mutex";

// Copies the root Config.ini template of the program folder to the settings root when the
// settings root has none (a first start); false when a copy was needed and failed.
bool installRootConfig(const QString& programFolder);

// Runs the program on the existing QApplication: 1 at once when `instance` is held by another
// process (no window, nothing said); otherwise makes the program folder the working folder,
// installs the root Config.ini, builds the main
// window, shows it when a supported mouse is connected, and returns what the event loop returns
// (0 after "&Quit", SIGTERM or SIGINT). GUI thread.
int runMurion(SingleInstanceGuard& instance, MousecfgServices services);
