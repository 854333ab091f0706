#include "mouse/device/device_table.h"

#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>
#include <QSettings>

#include <algorithm>

DeviceTable MouseDeviceTable;

void LoadMouseList() {
    MouseDeviceTable = DeviceTable{};
    const settings_ini::SettingsFile screened(rootConfigPath(), rootConfigValueKind);
    const QSettings& root = screened.settings();
    using settings_ini::readUInt32;
    const std::uint32_t count = readUInt32(root, QStringLiteral("Mouse_List/Count"));
    if (count > kMaxDeviceRows) {
        qCDebug(murionLog).nospace()
            << "Mouse_List/Count " << count << " is above " << kMaxDeviceRows << "; only "
            << kMaxDeviceRows << " rows are used";
    }
    MouseDeviceTable.count = std::min(count, kMaxDeviceRows);
    for (std::uint32_t i = 0; i < kMaxDeviceRows; ++i) {
        MouseDeviceEntry& row = MouseDeviceTable.rows[i];
        auto key = [i](const char* name) {
            return QStringLiteral("Mouse_List/%1_%2").arg(QLatin1String(name)).arg(i);
        };
        row.VID = readUInt32(root, key("VID"));
        row.PID = readUInt32(root, key("PID"));
        row.USAGE_0 = readUInt32(root, key("USAGE_0"));
        row.USAGEPAGE_0 = readUInt32(root, key("USAGEPAGE_0"));
        row.USAGE_1 = readUInt32(root, key("USAGE_1"));
        row.USAGEPAGE_1 = readUInt32(root, key("USAGEPAGE_1"));
        row.VER_MIN = readUInt32(root, key("VER_MIN"));
        row.VER_MAX = readUInt32(root, key("VER_MAX"));
        row.PRODUCT_NAME = settings_ini::readText(root, key("PRODUCT_NAME")).toUtf8().toStdString();
    }
}
