#pragma once

// The main window on a simulated "X418" (its table row's ids and usages), in a fresh user folder,
// with the generated program folder: a fixture of the window benchmarks.
#include "mouse/device/device_table.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/platform/sysfs_report_descriptor.h"
#include "mouse/ui/mousecfg_widget.h"
#include "mouse/ui/program_entry.h"
#include "sim/mouse/murion_sim/table_row_mouse.h"
#include "sim/mouse/sim_mouse.h"
#include "tests/support/mouse/desktop_doubles.h"
#include "tests/support/mouse/window_doubles.h"
#include "tests/support/temp_environment.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <memory>

struct X418Window {
    // `shown`: the window is shown and its first events handled before the fixture returns.
    explicit X418Window(bool shown = false) {
        const QString programFolder = QStringLiteral(MURION_DIR);
        simmouse::reset();
        sysfs::setRoot(simmouse::sysfsRoot());
        installRootConfig(programFolder);
        LoadMouseList();
        for (std::uint32_t i = 0; i < MouseDeviceTable.count; ++i) {
            const MouseDeviceEntry& row = MouseDeviceTable.rows[i];
            if (row.PRODUCT_NAME == "X418")
                mouse = plugTableRow(row, 0x0100);
        }
        MousecfgServices services;
        services.programFolder = programFolder;
        services.trayIcon = [] { return std::make_unique<FakeTrayIcon>(true); };
        services.deviceNotifier = [] { return std::make_unique<FakeHidNotifier>(); };
        window = std::make_unique<MousecfgWidget>(std::move(services), nullptr);
        if (shown) {
            window->show();
            QCoreApplication::processEvents();
        }
    }
    ~X418Window() {
        window.reset();
        simmouse::reset();
        LiveSettings = MouseSettings{};
    }
    X418Window(const X418Window&) = delete;
    X418Window& operator=(const X418Window&) = delete;

    zarvex::test::TempEnvironment environment;
    testdesktop::Installed desktop;
    std::shared_ptr<simmouse::Device> mouse;
    std::unique_ptr<MousecfgWidget> window;
};
