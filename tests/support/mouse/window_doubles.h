#pragma once

// Test doubles of the main window's platform layers: a notification-area icon that records what
// it is given and is clicked by the test, device-interface notifications that the test sends,
// and a single-instance lock that the test says is free or held elsewhere. GUI thread only.

#include "mouse/platform/hid_device_notifier.h"
#include "mouse/platform/single_instance.h"
#include "mouse/widgets/tray_icon.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>

class FakeTrayIcon : public TrayIcon {
    Q_OBJECT
public:
    explicit FakeTrayIcon(bool available = true) : available_(available) {}
    void setIcon(const QIcon& icon) override { icon_ = icon; }
    void setToolTip(const QString& text) override { toolTip_ = text; }
    void setContextMenu(QMenu* menu) override { menu_ = menu; }
    void setVisible(bool visible) override { visible_ = visible; }
    bool isAvailable() const override { return available_; }

    // A click (Trigger), double click or context click on the icon.
    void activate(QSystemTrayIcon::ActivationReason reason) { emit activated(reason); }
    void setAvailable(bool available) { available_ = available; }

    const QIcon& icon() const { return icon_; }
    const QString& toolTip() const { return toolTip_; }
    QMenu* contextMenu() const { return menu_; }
    // The texts of the context menu's entries, in order.
    QStringList menuTexts() const;
    bool visible() const { return visible_; }

private:
    bool available_;
    QIcon icon_;
    QString toolTip_;
    QPointer<QMenu> menu_;
    bool visible_ = false;
};

class FakeHidNotifier : public HidDeviceNotifier {
    Q_OBJECT
public:
    explicit FakeHidNotifier(bool starts = true) : starts_(starts) {}
    bool start() override {
        started_ = started_ || starts_;
        return starts_;
    }
    bool started() const { return started_; }
    // Delivers the event at once.
    void arrive(const HidCollectionRecord& record) { emit interfaceChanged({record, true}); }
    void remove(const HidCollectionRecord& record) { emit interfaceChanged({record, false}); }

private:
    bool starts_;
    bool started_ = false;
};

class FakeInstanceGuard : public SingleInstanceGuard {
public:
    explicit FakeInstanceGuard(bool heldElsewhere) : heldElsewhere_(heldElsewhere) {}
    bool acquire() override {
        ++calls_;
        return !heldElsewhere_;
    }
    int calls() const { return calls_; }

private:
    bool heldElsewhere_;
    int calls_ = 0;
};
