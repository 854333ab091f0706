#include "mouse/device/mouse_settings.h"

MouseSettings LiveSettings;
MouseSettings DeviceSettings;

const std::array<QColor, kProfileCount> DefaultProfileColors = {
    QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 0, 255),
    QColor(255, 255, 0)};

const std::array<QColor, 7> DefaultSwatchColors = {
    QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(0, 0, 255),    QColor(0, 255, 255),
    QColor(255, 255, 0), QColor(255, 0, 255), QColor(255, 255, 255)};
