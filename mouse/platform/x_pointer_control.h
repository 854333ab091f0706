#pragma once

// The X server's pointer control: speed s is an acceleration of s/5 for motion beyond the
// threshold, so that 10 is the X server's default of 2/1 (speed 10 restores the server's own
// default, threshold included) and 5 is no acceleration. Setting the speed that the control
// in effect reads as changes nothing, so a speed read and written back leaves the control
// exactly as it was. Each call opens a display connection of its own and closes it.

#include "mouse/platform/pointer_speed_setting.h"

#include <QByteArray>

class XPointerControlSpeed : public PointerSpeedSetting {
public:
    // `displayName`: the X display ("" for $DISPLAY).
    explicit XPointerControlSpeed(QByteArray displayName = {});

    // 0, EINVAL (outside 1..20) or ENODEV (no X display).
    int set(int speed) override;
    // round(5 x acceleration), held to 1..20; 0 without an X display.
    int get() override;

private:
    QByteArray displayName_;
};
