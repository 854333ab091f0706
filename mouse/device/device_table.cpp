#include "mouse/device/device_table.h"

#include "mouse/device/root_config.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/debug_log.h"

#include <QDebug>

#include <algorithm>
#include <limits>
#include <vector>

DeviceTable MouseDeviceTable;

namespace {

// The keys of one row of the table in the root Config.ini.
struct DeviceRowKeys {
    QString VID, PID, USAGE_0, USAGEPAGE_0, USAGE_1, USAGEPAGE_1, VER_MIN, VER_MAX, PRODUCT_NAME;
};

// Every row's keys, made once: a read of the table looks up 1,800 of them.
const std::vector<DeviceRowKeys>& deviceRowKeys() {
    static const std::vector<DeviceRowKeys> table = [] {
        std::vector<DeviceRowKeys> rows(kMaxDeviceRows);
        for (std::uint32_t i = 0; i < kMaxDeviceRows; ++i) {
            auto key = [i](const char* name) {
                return QStringLiteral("Mouse_List/%1_%2").arg(QLatin1String(name)).arg(i);
            };
            rows[i] = {key("VID"),         key("PID"),     key("USAGE_0"),
                       key("USAGEPAGE_0"), key("USAGE_1"), key("USAGEPAGE_1"),
                       key("VER_MIN"),     key("VER_MAX"), key("PRODUCT_NAME")};
        }
        return rows;
    }();
    return table;
}

}  // namespace

void LoadMouseList() {
    MouseDeviceTable = DeviceTable{};
    const std::shared_ptr<const RootConfigValues> values =
        rootConfigValues(rootConfigPath(), rootConfigValueKind);
    const RootConfigValues& root = *values;
    const auto readUInt32 = [&root](const QString& key) {
        return settings_ini::toUInt32(root.value(key));
    };
    const std::int64_t stored =
        settings_ini::toInteger(root.value(QStringLiteral("Mouse_List/Count")));
    const bool outOfRange = stored < 0 || stored > std::numeric_limits<std::uint32_t>::max();
    if (outOfRange)
        qCDebug(murionLog).nospace()
            << "Mouse_List/Count " << stored << " is out of range; no rows are used";
    const std::uint32_t count = outOfRange ? 0 : std::uint32_t(stored);
    if (count > kMaxDeviceRows) {
        qCDebug(murionLog).nospace()
            << "Mouse_List/Count " << count << " is above " << kMaxDeviceRows << "; only "
            << kMaxDeviceRows << " rows are used";
    }
    MouseDeviceTable.count = std::min(count, kMaxDeviceRows);
    const std::vector<DeviceRowKeys>& keys = deviceRowKeys();
    for (std::uint32_t i = 0; i < kMaxDeviceRows; ++i) {
        MouseDeviceEntry& row = MouseDeviceTable.rows[i];
        const DeviceRowKeys& key = keys[i];
        row.VID = readUInt32(key.VID);
        row.PID = readUInt32(key.PID);
        row.USAGE_0 = readUInt32(key.USAGE_0);
        row.USAGEPAGE_0 = readUInt32(key.USAGEPAGE_0);
        row.USAGE_1 = readUInt32(key.USAGE_1);
        row.USAGEPAGE_1 = readUInt32(key.USAGEPAGE_1);
        row.VER_MIN = readUInt32(key.VER_MIN);
        row.VER_MAX = readUInt32(key.VER_MAX);
        row.PRODUCT_NAME =
            settings_ini::toText(root.value(key.PRODUCT_NAME)).toUtf8().toStdString();
    }
}
