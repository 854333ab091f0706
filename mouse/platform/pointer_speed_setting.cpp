#include "mouse/platform/pointer_speed_setting.h"

#include "mouse/platform/gsettings_pointer_speed.h"
#include "mouse/platform/x_pointer_control.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace {

std::atomic<PointerSpeedSetting*> installed{nullptr};

// GNOME, also as one of the names of a desktop that counts as several ("ubuntu:GNOME").
bool gnomeSession() {
    const QStringList names =
        QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'));
    for (const QString& name : names) {
        if (name.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

PointerSpeedSetting& desktopSetting() {
    static const std::unique_ptr<PointerSpeedSetting> setting =
        []() -> std::unique_ptr<PointerSpeedSetting> {
        if (gnomeSession())
            return std::make_unique<GSettingsPointerSpeed>();
        return std::make_unique<XPointerControlSpeed>();
    }();
    return *setting;
}

}  // namespace

PointerSpeedSetting& pointerSpeedSetting() {
    if (PointerSpeedSetting* setting = installed.load())
        return *setting;
    return desktopSetting();
}

PointerSpeedSetting* installPointerSpeedSetting(PointerSpeedSetting* setting) {
    return installed.exchange(setting);
}
