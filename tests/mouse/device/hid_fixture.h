// Shared set-up of the HID tests: a fresh simulated bus whose fake sysfs tree the device layer
// reads, the device table written into the root Config.ini of the test's own settings root.
#pragma once

#include "mouse/device/device_table.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/sysfs_report_descriptor.h"
#include "sim/mouse/sim_mouse.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// The usage pairs of the simulated mouse's collections (simmouse::MouseLayout's defaults).
inline constexpr uint32_t kPcPage = 0xFF01, kPcUsage = 0x0001;
inline constexpr uint32_t kStatusPage = 0xFF02, kStatusUsage = 0x0002;

struct TableRow {
    uint32_t vid = 0x1234;
    uint32_t pid = 0x5678;
    uint32_t verMin = 0;
    uint32_t verMax = 0;
    uint32_t page0 = kPcPage, usage0 = kPcUsage;
    uint32_t page1 = kStatusPage, usage1 = kStatusUsage;
    std::string name = "KADRIX";
};

// Writes the rows as Mouse_List of the root Config.ini; count defaults to the number of rows.
inline void writeMouseList(const std::vector<TableRow>& rows,
                           std::optional<uint32_t> count = std::nullopt, size_t firstIndex = 0) {
    QDir().mkpath(QFileInfo(rootConfigPath()).path());
    QSettings root(rootConfigPath(), QSettings::IniFormat);
    root.setValue(QStringLiteral("Mouse_List/Count"),
                  count ? *count : static_cast<uint32_t>(firstIndex + rows.size()));
    for (size_t k = 0; k < rows.size(); ++k) {
        const TableRow& r = rows[k];
        const size_t i = firstIndex + k;
        auto key = [i](const char* name) {
            return QStringLiteral("Mouse_List/%1_%2").arg(QLatin1String(name)).arg(i);
        };
        root.setValue(key("VID"), r.vid);
        root.setValue(key("PID"), r.pid);
        root.setValue(key("VER_MIN"), r.verMin);
        root.setValue(key("VER_MAX"), r.verMax);
        root.setValue(key("USAGE_0"), r.usage0);
        root.setValue(key("USAGEPAGE_0"), r.page0);
        root.setValue(key("USAGE_1"), r.usage1);
        root.setValue(key("USAGEPAGE_1"), r.page1);
        root.setValue(key("PRODUCT_NAME"), QString::fromStdString(r.name));
    }
    root.sync();
}

class HidTest : public ::testing::Test {
protected:
    void SetUp() override {
        simmouse::reset();
        sysfs::setRoot(simmouse::sysfsRoot());
    }
    void TearDown() override {
        CloseDevice();
        EXPECT_EQ(simmouse::describeViolations(), "");
        EXPECT_EQ(simmouse::counters().openHandles, 0) << "handles left open";
        EXPECT_EQ(simmouse::counters().liveEnumerations, 0) << "enumerations not freed";
        simmouse::reset();
        MouseDeviceTable = DeviceTable{};
    }

    // Writes the rows, loads the table and enumerates.
    void loadAndEnumerate(const std::vector<TableRow>& rows,
                          std::optional<uint32_t> count = std::nullopt) {
        writeMouseList(rows, count);
        LoadMouseList();
        ASSERT_EQ(EnumDevices(), 0);
    }
};

inline std::vector<uint8_t> report(std::initializer_list<uint8_t> bytes) {
    return std::vector<uint8_t>(bytes);
}

// Reads one report of the handle's collection (8 bytes, time-out in ms); empty when none came.
inline std::vector<uint8_t> readCollection(hid_device* handle, int timeoutMs = 0) {
    unsigned char buf[8] = {};
    const int n = ReadCollectionReport(handle, buf, sizeof buf, timeoutMs);
    if (n <= 0) {
        return {};
    }
    return std::vector<uint8_t>(buf, buf + n);
}
