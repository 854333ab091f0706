// The desktop's notification area through QSystemTrayIcon, and the watch for a tray host
// that appears (Qt tells nobody).
#include "keyboard/platform/window/icon_qt.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/tray.h"
#include "keyboard/platform/window/tray_host_listener.h"
#include "keyboard/platform/window/window_qt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

#include <map>
#include <memory>
#include <utility>

namespace {

// Each look asks the X server for the tray selection's owner. While no host is there, a host
// that starts is heard announcing itself and looked for at once, so the timed look is only a
// safety net (or, where the announcements cannot be heard, the way a host is found). While one
// is, the look is rare, as Qt re-docks its icons in a host that replaces another and the look
// only has to notice the host going away.
constexpr int kHostAbsentPollMs = 500;
constexpr int kHostAbsentHeardPollMs = 60000;
constexpr int kHostPresentPollMs = 5000;

QIcon QtIcon(HICON icon) {
    const QImage picture = IconPicture(icon);
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

class QtTrayService : public TrayService {
public:
    BOOL Notify(DWORD message, const NOTIFYICONDATAW& data) override {
        if (OnGuiThread())
            return NotifyHere(message, data);
        return static_cast<BOOL>(
            RunOnGuiThread([this, message, data] { return LRESULT{NotifyHere(message, data)}; }));
    }

private:
    using Key = std::pair<HWND, UINT>;
    struct Entry {
        QSystemTrayIcon* icon = nullptr;
        UINT callback = 0;
    };

    BOOL NotifyHere(DWORD message, const NOTIFYICONDATAW& data) {
        if (!qApp)
            return FALSE;
        WatchForHost();
        const Key key{data.hWnd, data.uID};
        auto it = icons_.find(key);
        switch (message) {
            case NIM_ADD: {
                if (it != icons_.end() || !::IsWindow(data.hWnd) ||
                    !QSystemTrayIcon::isSystemTrayAvailable())
                    return FALSE;
                Entry entry;
                entry.icon = new QSystemTrayIcon(qApp);
                icons_[key] = entry;
                Apply(key, data);
                QObject::connect(entry.icon, &QSystemTrayIcon::activated, entry.icon,
                                 [this, key](QSystemTrayIcon::ActivationReason reason) {
                                     Activated(key, reason);
                                 });
                entry.icon->show();
                return TRUE;
            }
            case NIM_MODIFY:
                if (it == icons_.end())
                    return FALSE;
                Apply(key, data);
                return TRUE;
            case NIM_DELETE:
                if (it == icons_.end())
                    return FALSE;
                it->second.icon->hide();
                it->second.icon->deleteLater();
                icons_.erase(it);
                return TRUE;
            default:
                return FALSE;
        }
    }

    void Apply(const Key& key, const NOTIFYICONDATAW& data) {
        Entry& entry = icons_[key];
        if (data.uFlags & NIF_MESSAGE)
            entry.callback = data.uCallbackMessage;
        if (data.uFlags & NIF_ICON)
            entry.icon->setIcon(QtIcon(data.hIcon));
        if (data.uFlags & NIF_TIP)
            entry.icon->setToolTip(ToQString(TrayTipText(data)));
    }

    void Activated(const Key& key, QSystemTrayIcon::ActivationReason reason) {
        auto it = icons_.find(key);
        if (it == icons_.end() || it->second.callback == 0)
            return;
        UINT mouse = 0;
        switch (reason) {
            case QSystemTrayIcon::Context:
                mouse = WM_RBUTTONUP;
                break;
            case QSystemTrayIcon::DoubleClick:
                mouse = WM_LBUTTONDBLCLK;
                break;
            case QSystemTrayIcon::Trigger:
                mouse = WM_LBUTTONUP;
                break;
            default:
                return;
        }
        PostMessage(key.first, it->second.callback, key.second, static_cast<LPARAM>(mouse));
    }

    // A host that appears (or comes back) gets "TaskbarCreated" broadcast, as the shell
    // does when it starts; the icons of a host that went away are gone with it.
    void WatchForHost() {
        if (watch_)
            return;
        watch_ = new QTimer(qApp);
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            listener_ = TrayHostListener::Start([this](uint32_t) { LookForHost(); });
        hostPresent_ = QSystemTrayIcon::isSystemTrayAvailable();
        QObject::connect(watch_, &QTimer::timeout, watch_, [this] { LookForHost(); });
        watch_->start(LookPeriod());
    }

    void LookForHost() {
        const bool present = QSystemTrayIcon::isSystemTrayAvailable();
        const bool appeared = present && !hostPresent_;
        hostPresent_ = present;
        watch_->start(LookPeriod());
        if (appeared)
            BroadcastTaskbarCreated();
    }

    int LookPeriod() const {
        if (hostPresent_)
            return kHostPresentPollMs;
        return listener_ ? kHostAbsentHeardPollMs : kHostAbsentPollMs;
    }

    std::map<Key, Entry> icons_;
    QTimer* watch_ = nullptr;
    std::unique_ptr<TrayHostListener> listener_;
    bool hostPresent_ = false;
};

}  // namespace

TrayService* DesktopTrayService() {
    static QtTrayService service;
    return &service;
}
