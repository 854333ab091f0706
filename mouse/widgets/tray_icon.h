#pragma once

// The notification-area icon with its context menu. On Linux a QSystemTrayIcon, which appears
// when the desktop has a notification area (a tray host) and again when one starts later.

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

class QMenu;

class TrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& text) = 0;
    // The menu is not owned.
    virtual void setContextMenu(QMenu* menu) = 0;
    virtual void setVisible(bool visible) = 0;
    // True when a notification area exists to show the icon now.
    virtual bool isAvailable() const = 0;

signals:
    // A click or double click on the icon (the context menu opens by itself). GUI thread.
    void activated(QSystemTrayIcon::ActivationReason reason);
};

class QtTrayIcon : public TrayIcon {
    Q_OBJECT
public:
    explicit QtTrayIcon(QObject* parent = nullptr);
    void setIcon(const QIcon& icon) override;
    void setToolTip(const QString& text) override;
    void setContextMenu(QMenu* menu) override;
    void setVisible(bool visible) override;
    bool isAvailable() const override;

private:
    // Made at the first setVisible(true), with what was set before: its construction asks the
    // desktop's session bus for a tray service, which the window's first frame need not wait for.
    std::unique_ptr<QSystemTrayIcon> icon_;
    QIcon picture_;
    QString toolTip_;
    QPointer<QMenu> menu_;
};

std::unique_ptr<TrayIcon> createTrayIcon();
