#include "mouse/device/pointer_speed.h"

#include "mouse/device/mouse_settings.h"
#include "mouse/platform/debug_log.h"
#include "mouse/platform/pointer_speed_setting.h"

#include <QDebug>

void ApplyPointerSpeed() {
    const int speed = DeviceSettings.profiles[currentProfileIndex(LiveSettings)].mousespeed;
    const int error = pointerSpeedSetting().set(speed);
    if (error != 0)
        qCDebug(murionLog, "Error in SystemParametersInfo :%d", error);
}

int GetPointerSpeed() {
    return pointerSpeedSetting().get();
}
