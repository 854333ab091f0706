#include "mouse/widgets/tray_icon.h"

QtTrayIcon::QtTrayIcon(QObject* parent) : TrayIcon(parent) {
    connect(&icon_, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
}

void QtTrayIcon::setIcon(const QIcon& icon) {
    icon_.setIcon(icon);
}

void QtTrayIcon::setToolTip(const QString& text) {
    icon_.setToolTip(text);
}

void QtTrayIcon::setContextMenu(QMenu* menu) {
    icon_.setContextMenu(menu);
}

void QtTrayIcon::setVisible(bool visible) {
    icon_.setVisible(visible);
}

bool QtTrayIcon::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

std::unique_ptr<TrayIcon> createTrayIcon() {
    return std::make_unique<QtTrayIcon>();
}
