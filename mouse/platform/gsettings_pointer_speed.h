#pragma once

// GNOME's pointer speed: the key "speed" of org.gnome.desktop.peripherals.mouse (-1 to 1, 0 the
// default), read and written by running gsettings with an argument list, never through a shell.
// Speed s stands for the key value (s - 10) / 10: 1 is -0.9, 10 is 0, 20 is 1.

#include "mouse/platform/pointer_speed_setting.h"

#include <QString>
#include <QStringList>

#include <optional>

class GSettingsPointerSpeed : public PointerSpeedSetting {
public:
    // `program`: the gsettings program, looked up in PATH unless it is a path.
    explicit GSettingsPointerSpeed(QString program = QStringLiteral("gsettings"));

    // 0, EINVAL (outside 1..20), ENODEV (gsettings cannot be run), EIO (it refused the value).
    int set(int speed) override;
    // 0 when gsettings cannot be run, knows no such key or prints no number.
    int get() override;

    // The key value of a speed, and the speed of a key value (rounded, held to 1..20).
    static double keyValue(int speed);
    static int speedOf(double keyValue);

private:
    struct Run {
        bool started = false;
        int exitCode = -1;
        QString output;
    };
    Run run(const QStringList& arguments) const;

    QString program_;
};
