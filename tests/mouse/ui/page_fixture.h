// Shared set-up of the page and apply tests: the current product in the root Config.ini, a
// simulated mouse open as FeatureDeviceHandle, protocol pauses recorded instead of waited for,
// the desktop doubles, and the program folder as skin folder and working directory (the style
// sheets name their pictures relative to it). Needs no built program folder: where the skin is
// missing (the thread-sanitizer flavour builds none) the pages only lack their pictures.
#pragma once

#include "mouse/device/config_ini.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/pauser.h"
#include "mouse/platform/sysfs_report_descriptor.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "sim/mouse/sim_mouse.h"
#include "tests/support/mouse/desktop_doubles.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Records each protocol pause and returns at once; `onPause`, when set, runs at each pause (on
// the GUI thread, where the senders pause).
class RecordedPauses : public Pauser {
public:
    void pause(int milliseconds) override {
        {
            std::lock_guard<std::mutex> lock(m_);
            pauses_.push_back(milliseconds);
        }
        if (onPause)
            onPause(milliseconds);
    }
    std::function<void(int)> onPause;
    std::vector<int> pauses() const {
        std::lock_guard<std::mutex> lock(m_);
        return pauses_;
    }

private:
    mutable std::mutex m_;
    std::vector<int> pauses_;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        simmouse::reset();
        sysfs::setRoot(simmouse::sysfsRoot());
        LiveSettings = MouseSettings{};
        DeviceSettings = MouseSettings{};
        CurrentLanguageId = 0;
        SetScaleFactor(1.0);
        previousPauser_ = setProtocolPauser(&pauses);
        setApplicationFolderPath(QStringLiteral(MURION_DIR));
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(QStringLiteral(MURION_DIR));
        debugLines().clear();
        previousHandler_ = qInstallMessageHandler(&PageTest::captureDebug);
    }
    void TearDown() override {
        if (FeatureDeviceHandle)
            hid_close(FeatureDeviceHandle);
        FeatureDeviceHandle = nullptr;
        EXPECT_EQ(simmouse::describeViolations(), "");
        simmouse::reset();
        qInstallMessageHandler(previousHandler_);
        QDir::setCurrent(previousFolder_);
        setProtocolPauser(previousPauser_);
        SetScaleFactor(1.0);
        LiveSettings = MouseSettings{};
        DeviceSettings = MouseSettings{};
    }

    // Makes the product current and opens a freshly plugged mouse as FeatureDeviceHandle.
    void openMouse(const QString& product) {
        saveCurrentProductName(product);
        mouse = simmouse::plugMouse(0x5A58, 0x1234, 0x0100);
        FeatureDeviceHandle = hid_open_path(mouse->path(2).c_str());
        ASSERT_NE(FeatureDeviceHandle, nullptr);
    }

    static QStringList& debugLines() {
        static QStringList lines;
        return lines;
    }

    RecordedPauses pauses;
    testdesktop::Installed desktop;
    std::shared_ptr<simmouse::Device> mouse;

private:
    static void captureDebug(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtDebugMsg)
            debugLines() << text;
    }

    Pauser* previousPauser_ = nullptr;
    QString previousFolder_;
    QtMessageHandler previousHandler_ = nullptr;
};
