#pragma once

// The mouse program's only top-level window: frameless, translucent, drawn from the skin's
// background on a 999 x 640 base layout times the UI scale factor, with the notification-area
// icon and its menu. Its constructor runs the program's whole start-up (device table, detection,
// translation, settings, readers), its destructor the shutdown. GUI thread only.

#include "mouse/platform/hid_device_notifier.h"
#include "mouse/platform/tray_icon.h"
#include "mouse/ui/mousecfg_services.h"
#include "mouse/widgets/vel_message_box.h"

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QWidget>

#include <array>
#include <memory>

class QMenu;
class QTranslator;
class VelAction;
class VelHidReadThread;
class VelHidReadThread2;
class VelPushButton;

// True while the no-mouse notice is pending or shown.
extern bool NoMouseNoticeOpen;

class MousecfgWidget : public QWidget, public DeviceConnectionSource {
    Q_OBJECT
public:
    // With the Linux services.
    explicit MousecfgWidget(QWidget* parent = nullptr);
    MousecfgWidget(MousecfgServices services, QWidget* parent);
    ~MousecfgWidget() override;

    // Shows the window; with no mouse connected it also runs the modal no-mouse notice, which
    // waits for a mouse (accepted: the window is hidden again when still no mouse is there).
    void showFromTray();
    // Recounts the connected mice: rows with both collections present.
    void countConnectedMice();
    // Rebuilds the detected-mouse menu and chooses the current product (saved to the root
    // Config.ini): the stored one when connected, else the first connected in table order, else
    // none (the empty name).
    void RefreshMouseList();

    // The background of each scale step; a slot is filled on first use and kept.
    const QPixmap& backgroundOfStep(int step);

    bool isDeviceConnected() const override { return deviceConnected != 0; }

    // 1 once a mouse that arrived while none was connected has been opened; 0 at start and after
    // the last mouse was removed.
    int deviceConnected = 0;
    // The connected supported mice and their product names in device-table order.
    int connectedMiceCount = 0;
    QStringList m_DetectedMice;

    // Scale state: the current step's factor and index, the index seen by the previous resize
    // event, the size given at construction, the backgrounds per step.
    double m_dScale = 1.0;
    int m_iDpiVal = 0;
    int m_iLastDpiVal = 0;
    QSize m_InitialSize;
    std::array<QPixmap, 17> m_BackPixmaps;

    // Dragging the frameless window with the left button.
    bool m_bDragging = false;
    QPoint m_DragStartPos;
    QPoint m_DragStartFramePos;

    TrayIcon* m_pTrayIcon = nullptr;
    QMenu* m_pTrayMenu = nullptr;
    VelAction* m_pActLoadConfig = nullptr;
    VelAction* m_pActQuit = nullptr;
    QTranslator* m_pTranslator = nullptr;
    int m_iLanguage = 0;

    VelPushButton* m_pBtnMouseSelect = nullptr;
    QMenu* m_pMouseSelectMenu = nullptr;

    // The settings pages, each an empty frame at its place until its page is built.
    QWidget* m_pBtnWindow = nullptr;
    QWidget* m_pDpiWindow = nullptr;
    QWidget* m_pPointSpeed = nullptr;
    QWidget* m_pReportRate = nullptr;
    QWidget* m_pLiftOff = nullptr;
    QWidget* m_pMacroDialog = nullptr;
    QWidget* m_pColorWindow = nullptr;

    // Marker selection: index per button group (front, side, wheel), selected group, the group
    // the Front view returns to, front or side view.
    std::array<int, 3> m_iSelIndex{};
    int m_iSelGroup = 0;
    int m_iFrontGroup = 0;
    bool m_bFrontView = true;

    HidDeviceNotifier* m_pDeviceNotifier = nullptr;
    // The two input-report readers of the open mouse; null while stopped.
    VelHidReadThread* m_pReadThread = nullptr;
    VelHidReadThread2* m_pReadThread2 = nullptr;

public slots:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    // Re-opens everything 200 ms after the first mouse arrived.
    void slotWarnClose();
    // The window, or with no mouse the window and the no-mouse notice.
    void slotWarning();
    // One collection arrived or was removed.
    void onHidDeviceChange(const HidInterfaceEvent& event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void loadBackgrounds();
    void applyWindowMask();
    void registerHidNotification();
    void createTrayActions();
    void createTrayIcon();
    void installTranslation();
    void createPages();
    void layoutForScale();
    void openCurrentProduct();
    // Stops what runs, then starts both readers (they end at once on a null handle).
    void startHidReadThreads();
    // Stops each reader and waits until it has ended, first one then the other.
    void stopHidReadThreads();
    void resetMarkerSelection();
    // Hides the window into the notification area; where there is none, minimises it.
    void hideToTray();

    MousecfgServices m_Services;
    VelMessageBox* m_pNoMouseNotice = nullptr;
};
