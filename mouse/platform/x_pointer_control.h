#pragma once

// The X server's pointer control: speed s is an acceleration of s/10 for motion beyond one
// pixel (10: no acceleration). Each call opens a display connection of its own and closes it.

#include "mouse/platform/pointer_speed_setting.h"

#include <QByteArray>

class XPointerControlSpeed : public PointerSpeedSetting {
public:
    // `displayName`: the X display ("" for $DISPLAY).
    explicit XPointerControlSpeed(QByteArray displayName = {});

    // 0, EINVAL (outside 1..20) or ENODEV (no X display).
    int set(int speed) override;
    // round(10 x acceleration), held to 1..20; 0 without an X display.
    int get() override;

private:
    QByteArray displayName_;
};
