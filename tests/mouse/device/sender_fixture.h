// Shared set-up of the sender tests: a simulated mouse open as FeatureDeviceHandle, the current
// product in the root Config.ini, a pauser that records the pauses in the order of the reports,
// and the debug lines the code under test writes.
#pragma once

#include "mouse/device/config_ini.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/macro_slots.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/pauser.h"
#include "mouse/device/settings_paths.h"
#include "sim/mouse/sim_mouse.h"

#include <QDir>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A macro file in MacroDB with these events, as the macro editor writes it.
inline void writeMacroFile(const QString& name, const std::vector<KeyInfo>& events) {
    QDir().mkpath(settingsRootPath() + QStringLiteral("/MacroDB"));
    QSettings file(macroFilePath(name), QSettings::IniFormat);
    file.setValue(QStringLiteral("Setting/Count"), static_cast<int>(events.size()));
    for (size_t i = 0; i < events.size(); ++i) {
        file.setValue(QStringLiteral("Setting/Map_%1").arg(i), events[i].map);
        file.setValue(QStringLiteral("Setting/DataL_%1").arg(i), events[i].low);
        file.setValue(QStringLiteral("Setting/DataH_%1").arg(i), events[i].high);
    }
    file.sync();
}

// A report as the tests spell it: upper-case hex bytes, trailing zeros cut (never below the
// 8-byte header); " !" marks a report the mouse refused.
inline std::string reportText(const std::vector<uint8_t>& bytes, bool refused = false) {
    size_t end = bytes.size();
    while (end > 8 && bytes[end - 1] == 0)
        --end;
    std::string text;
    char hex[4];
    for (size_t i = 0; i < end; ++i) {
        std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", bytes[i]);
        text += hex;
    }
    return refused ? text + " !" : text;
}

// Records the pauses between the reports that reach the simulated device.
class RecordingPauser : public Pauser {
public:
    void watch(std::shared_ptr<simmouse::Device> device) { device_ = std::move(device); }
    void pause(int milliseconds) override {
        takeReports();
        events_.push_back("pause " + std::to_string(milliseconds));
        total_ += milliseconds;
    }
    // Reports and pauses, in order, since the last clear.
    std::vector<std::string> timeline() {
        takeReports();
        return events_;
    }
    int total() const { return total_; }
    void clear() {
        takeReports();
        events_.clear();
        total_ = 0;
    }

private:
    void takeReports() {
        if (!device_)
            return;
        const std::vector<simmouse::LoggedReport> log = device_->log();
        for (; seen_ < log.size(); ++seen_) {
            if (log[seen_].kind == simmouse::ReportKind::SetFeature)
                events_.push_back(reportText(log[seen_].bytes, log[seen_].result < 0));
        }
    }

    std::shared_ptr<simmouse::Device> device_;
    size_t seen_ = 0;
    std::vector<std::string> events_;
    int total_ = 0;
};

class SenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        simmouse::reset();
        previousPauser_ = setProtocolPauser(&pauser);
        debugLines().clear();
        previousHandler_ = qInstallMessageHandler(&SenderTest::captureDebug);
    }

    void TearDown() override {
        closeMouse();
        EXPECT_EQ(simmouse::describeViolations(), "");
        qInstallMessageHandler(previousHandler_);
        setProtocolPauser(previousPauser_);
        simmouse::reset();
        DeviceSettings = MouseSettings{};
        LiveSettings = MouseSettings{};
        MacroSlotMap.clear();
    }

    // Makes the product current and opens a freshly plugged mouse as FeatureDeviceHandle.
    void openMouse(const QString& product) {
        saveCurrentProductName(product);
        mouse = simmouse::plugMouse(0x1234, 0x5678, 0x0100);
        FeatureDeviceHandle = hid_open_path(mouse->path(2).c_str());
        ASSERT_NE(FeatureDeviceHandle, nullptr);
        pauser.watch(mouse);
    }

    // Starts over with a newly plugged mouse, for the next row of a table.
    void reopenMouse(const QString& product) {
        closeMouse();
        EXPECT_EQ(simmouse::describeViolations(), "");
        simmouse::reset();
        pauser = RecordingPauser{};
        debugLines().clear();
        openMouse(product);
    }

    // Closes the handle: from now on no device is open.
    void closeMouse() {
        if (FeatureDeviceHandle)
            hid_close(FeatureDeviceHandle);
        FeatureDeviceHandle = nullptr;
    }

    // The debug lines written since the test (or the row) began.
    static QStringList& debugLines() {
        static QStringList lines;
        return lines;
    }

    RecordingPauser pauser;
    std::shared_ptr<simmouse::Device> mouse;

private:
    static void captureDebug(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtDebugMsg)
            debugLines() << text;
    }

    Pauser* previousPauser_ = nullptr;
    QtMessageHandler previousHandler_ = nullptr;
};
