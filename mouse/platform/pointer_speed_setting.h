#pragma once

// The desktop's pointer speed on the mouse program's scale of 1 to 20 (10: the desktop's own
// default). On Linux: GNOME's pointer-speed key where GNOME is the desktop, else the X server's
// pointer control. Tests install a double.

inline constexpr int kMinPointerSpeed = 1;
inline constexpr int kMaxPointerSpeed = 20;

class PointerSpeedSetting {
public:
    virtual ~PointerSpeedSetting() = default;
    // Sets the speed. Returns 0, or an errno code: EINVAL for a speed outside 1..20 (nothing
    // changes), ENODEV when there is no pointer setting to change, EIO when the desktop did not
    // take the value.
    virtual int set(int speed) = 0;
    // The speed in effect, 1..20; 0 when it cannot be read.
    virtual int get() = 0;
};

// The installed setting, else the desktop's own (chosen at the first call from the session's
// environment: XDG_CURRENT_DESKTOP, DISPLAY). GUI thread.
PointerSpeedSetting& pointerSpeedSetting();

// Makes pointerSpeedSetting() return `setting` (not owned; it must outlive its use); nullptr
// gives the desktop's own back. Returns the setting installed before, nullptr for none.
PointerSpeedSetting* installPointerSpeedSetting(PointerSpeedSetting* setting);
