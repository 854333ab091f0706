// Shared set-up of the main-window tests: a fresh simulated mouse bus whose sysfs tree the device
// link reads, the root Config.ini installed from the built template, the built program folder,
// and fake tray and notifications that the test drives.
#pragma once

#include "mouse/device/device_table.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/sysfs_report_descriptor.h"
#include "mouse/ui/mousecfg_services.h"
#include "mouse/ui/mousecfg_widget.h"
#include "mouse/ui/program_entry.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/ui_scale.h"
#include "sim/mouse/murion_sim/table_row_mouse.h"
#include "sim/mouse/sim_mouse.h"
#include "tests/support/mouse/desktop_doubles.h"
#include "tests/support/mouse/window_doubles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QString>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

inline const QString kProgramFolder = QStringLiteral(MURION_DIR);

// The device-table row of the built template with that product name. The window's table (its
// paths and found flags) stays as it is.
inline MouseDeviceEntry templateRow(const std::string& name) {
    const auto kept = std::make_unique<DeviceTable>(MouseDeviceTable);
    LoadMouseList();
    MouseDeviceEntry found;
    bool listed = false;
    for (std::uint32_t i = 0; i < MouseDeviceTable.count && !listed; ++i) {
        listed = MouseDeviceTable.rows[i].PRODUCT_NAME == name;
        if (listed)
            found = MouseDeviceTable.rows[i];
    }
    MouseDeviceTable = *kept;
    if (!listed)
        ADD_FAILURE() << "no template row " << name;
    return found;
}

// A simulated mouse as the row describes it, with a release inside the row's window.
inline std::shared_ptr<simmouse::Device> plugProduct(const std::string& name,
                                                     std::uint16_t release = 0) {
    return plugTableRow(templateRow(name), release);
}

// The two collection records of the mouse's interface 2, as the notifications report them.
inline std::vector<HidCollectionRecord> mouseRecords(const simmouse::Device& mouse) {
    const simmouse::DeviceSetup& setup = mouse.setup();
    std::vector<HidCollectionRecord> records;
    for (const simmouse::CollectionSetup& c : setup.interfaces[2].collections) {
        records.push_back(
            {mouse.path(2), setup.vendorId, setup.productId, setup.release, c.usagePage, c.usage});
    }
    return records;
}

// The modal box on screen, if any.
inline VelMessageBox* openMessageBox();

// Runs the event loop until every step's condition has held in turn, each followed by its
// action; false when `timeoutMs` passed first (a box still open is then rejected, so that no
// nested loop is left running) or when the loop could not run at all or was ended from outside.
// Conditions are checked from a timer; actions run from timers of their own, so an action may
// run a nested loop (a modal box) while later steps go on.
struct Step {
    std::function<bool()> condition;
    std::function<void()> action;
};
inline bool runSteps(std::vector<Step> steps, int timeoutMs = 10000) {
    struct State {
        std::vector<Step> steps;
        size_t next = 0;      // the step whose condition is awaited
        size_t finished = 0;  // actions that have returned
        bool alive = true;    // false once runSteps has returned
        QEventLoop loop;
    };
    auto state = std::make_shared<State>();
    state->steps = std::move(steps);
    const auto doneIfFinished = [state] {
        if (state->next == state->steps.size() && state->finished == state->steps.size())
            state->loop.exit(0);
    };
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [state, doneIfFinished] {
        while (state->next < state->steps.size() && state->steps[state->next].condition()) {
            const std::function<void()> action = state->steps[state->next++].action;
            QTimer::singleShot(0, [state, action, doneIfFinished] {
                if (!state->alive)
                    return;
                if (action)
                    action();
                ++state->finished;
                doneIfFinished();
            });
        }
    });
    bool timedOut = false;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [&] {
        timedOut = true;
        watcher.stop();
        if (VelMessageBox* box = openMessageBox())
            box->reject();
        state->loop.exit(1);
    });
    timeout.start(timeoutMs);
    watcher.start();
    // An application told to quit outside its own loop makes every loop return -1 at once; one
    // told to quit inside this loop ends it with 0 before the steps have run.
    const int ended = state->loop.exec();
    state->alive = false;
    return ended == 0 && !timedOut && state->finished == state->steps.size();
}

inline VelMessageBox* openMessageBox() {
    return qobject_cast<VelMessageBox*>(QApplication::activeModalWidget());
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        simmouse::reset();
        sysfs::setRoot(simmouse::sysfsRoot());
        LiveSettings = MouseSettings{};
        // What the last send of everything left: nothing yet, as at a program start.
        DeviceSettings = MouseSettings{};
        NoMouseNoticeOpen = false;
        CurrentLanguageId = 0;
        SetScaleFactor(1.0);
        ASSERT_TRUE(installRootConfig(kProgramFolder));
    }
    void TearDown() override {
        window_.reset();
        EXPECT_TRUE(simmouse::violations().empty()) << simmouse::describeViolations();
        simmouse::reset();
        LiveSettings = MouseSettings{};
        DeviceSettings = MouseSettings{};
    }

    MousecfgServices services(bool trayAvailable = true) {
        MousecfgServices s;
        s.programFolder = kProgramFolder;
        s.trayIcon = [this, trayAvailable] {
            auto tray = std::make_unique<FakeTrayIcon>(trayAvailable);
            tray_ = tray.get();
            return tray;
        };
        s.deviceNotifier = [this] {
            auto notifier = std::make_unique<FakeHidNotifier>();
            notifier_ = notifier.get();
            return notifier;
        };
        return s;
    }
    MousecfgWidget& makeWindow(MousecfgServices s) {
        window_ = std::make_unique<MousecfgWidget>(std::move(s), nullptr);
        return *window_;
    }
    MousecfgWidget& makeWindow() { return makeWindow(services()); }

    // Pointer speed, key synth and desktop links that only record what they are asked.
    testdesktop::Installed desktop_;
    std::unique_ptr<MousecfgWidget> window_;
    FakeTrayIcon* tray_ = nullptr;
    FakeHidNotifier* notifier_ = nullptr;
};
