#include "mouse/widgets/tray_icon.h"

#include <QMenu>

QtTrayIcon::QtTrayIcon(QObject* parent) : TrayIcon(parent) {}

void QtTrayIcon::setIcon(const QIcon& icon) {
    picture_ = icon;
    if (icon_)
        icon_->setIcon(icon);
}

void QtTrayIcon::setToolTip(const QString& text) {
    toolTip_ = text;
    if (icon_)
        icon_->setToolTip(text);
}

void QtTrayIcon::setContextMenu(QMenu* menu) {
    menu_ = menu;
    if (icon_)
        icon_->setContextMenu(menu);
}

void QtTrayIcon::setVisible(bool visible) {
    if (!icon_) {
        if (!visible)
            return;
        icon_ = std::make_unique<QSystemTrayIcon>(picture_);
        icon_->setToolTip(toolTip_);
        if (menu_)
            icon_->setContextMenu(menu_);
        connect(icon_.get(), &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    }
    icon_->setVisible(visible);
}

bool QtTrayIcon::isAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

std::unique_ptr<TrayIcon> createTrayIcon() {
    return std::make_unique<QtTrayIcon>();
}
