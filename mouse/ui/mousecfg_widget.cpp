#include "mouse/ui/mousecfg_widget.h"

#include "mouse/device/config_ini.h"
#include "mouse/device/device_table.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/hid_read_threads.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/pointer_speed.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/platform/debug_log.h"
#include "mouse/ui/start_settings.h"
#include "mouse/ui/vel_color_window.h"
#include "mouse/ui/vel_dpi_window.h"
#include "mouse/ui/vel_lift_off_distance.h"
#include "mouse/ui/vel_point_speed.h"
#include "mouse/ui/vel_report_rate.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/menu_style_sheet.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_push_button.h"
#include "mouse/widgets/window_shape.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

bool NoMouseNoticeOpen = false;

namespace {

constexpr int kBaseWidth = 999;
constexpr int kBaseHeight = 640;
// Snapping targets of the resize rule: the base width at steps 0 to 3.
constexpr std::array<int, 4> kSnapWidths = {999, 1248, 1498, 1748};
constexpr int kSnapTolerance = 9;
constexpr int kDragThreshold = 5;
// Longest product name the device table holds, in UTF-8 bytes.
constexpr int kMaxProductNameBytes = 255;

QScreen* screenAtOrPrimary(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    return screen ? screen : QGuiApplication::primaryScreen();
}

int stepOfScreen(const QScreen* screen) {
    return screen ? uiScaleStepForDpi(screen->logicalDotsPerInch()) : 0;
}

}  // namespace

MousecfgWidget::MousecfgWidget(QWidget* parent) : MousecfgWidget(linuxMousecfgServices(), parent) {}

MousecfgWidget::MousecfgWidget(MousecfgServices services, QWidget* parent)
    : QWidget(parent), m_Services(std::move(services)) {
    // 1. What the generated form of the window set; the real title comes from main.
    setObjectName(QStringLiteral("MousecfgWidget"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("MousecfgWidget"));

    // 24. No focus outlines. Set before the first control exists, each control takes the sheet
    // as it is made; set once they exist, it would polish every control once more.
    setStyleSheet(QStringLiteral("*{outline:0px;}"));

    // 2. The program folder, start of every skin and lang path.
    setApplicationFolderPath(m_Services.programFolder.isEmpty()
                                 ? QCoreApplication::applicationDirPath()
                                 : m_Services.programFolder);

    // The settings (15) need the profile files' key tables; their build overlaps the steps
    // before. Without a thread, step 15 builds them.
    try {
        m_ProfileKeysPreparation = std::jthread(prepareProfileFileKeys);
    } catch (const std::system_error&) {
    }

    // 3. Scale, size, position and shape. The shown step's background is decoded on a thread
    // while the window builds its parts; the shape is set from it once they are built.
    loadBackgrounds();
    m_iDpiVal = stepOfScreen(QGuiApplication::primaryScreen());
    prefetchBackgroundOfStep(m_iDpiVal);
    m_dScale = uiScaleFactorOfStep(m_iDpiVal);
    SetScaleFactor(m_dScale);
    m_iLastDpiVal = 0;
    setBaseSize(kBaseWidth, kBaseHeight);
    setMinimumSize(kBaseWidth, kBaseHeight);
    resize(scaledLength(kBaseWidth, m_dScale), scaledLength(kBaseHeight, m_dScale));
    m_InitialSize = size();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }

    // 4, 5. Hot-plug notifications.
    deviceConnected = 0;
    registerHidNotification();

    // 6. No frame and a see-through background: the mask and the skin draw the window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    // 7. The detected-mouse button; it only opens its menu.
    m_pBtnMouseSelect = new VelPushButton({applicationFolderPath() + "/skin/tabbutton-1.png",
                                           applicationFolderPath() + "/skin/tabbutton-3.png",
                                           applicationFolderPath() + "/skin/tabbutton-2.png"},
                                          this);
    m_pBtnMouseSelect->setObjectName(QStringLiteral("m_pBtnMouseSelect"));
    SetScaledGeometry(m_pBtnMouseSelect, m_dScale, 670, 33, 100, 20);
    m_PlacedControls.append({m_pBtnMouseSelect, QRect(670, 33, 100, 20)});

    // 8. Device table, present devices, current product.
    connectedMiceCount = 0;
    LoadMouseList();
    EnumDevices();
    RefreshMouseList();
    // Its pictures, shown by the controls (11), are decoded meanwhile.
    prefetchProductPictures();

    // 9. Notification-area icon.
    const QIcon icon(applicationFolderPath() + QStringLiteral("/skin/icon.ico"));
    createTrayActions();
    createTrayIcon();
    connect(m_pTrayIcon, &TrayIcon::activated, this, &MousecfgWidget::iconActivated);
    setWindowIcon(icon);
    m_pTrayIcon->setIcon(icon);
    m_pTrayIcon->setToolTip(QStringLiteral("ZARVEX Gaming Mouse"));
    // The icon's making and docking wait on the session bus, the X server and the tray host,
    // which the first frame does not need: a shown window docks it after its first paint, a
    // hidden one at the first turn of the event loop, the start-up timer's call at the latest.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            showTrayIcon();
    });

    // 10. Translation of the stored language.
    installTranslation();

    // 11. The window's own controls.
    buildUi();
    connectCommandButtons();

    // 12. The saved-profile list of the product Config.ini.
    loadProfileFileList();

    // 13, 14. The current product's collections, and their readers.
    openCurrentProduct();
    startHidReadThreads();

    // 15, 16. Settings and profiles; the desktop's pointer speed in the current profile.
    if (m_ProfileKeysPreparation.joinable())
        m_ProfileKeysPreparation.join();
    loadStartSettings(&LiveSettings);
    adoptDesktopPointerSpeed(LiveSettings.profiles[windowProfileIndex()], GetPointerSpeed());

    // 17. The list again: a first start or a repaired name (15) may have written it.
    loadProfileFileList();
    rebuildProfileFileMenu();

    // 18. No drag under way; the marker view starts at the front.
    m_bDragging = false;
    m_bFrontView = true;

    // 19. The pages.
    createPages();

    // 20. The first marker of the front view selected.
    resetMarkerSelection();

    // 21. The LIGHTING tab, the pages filled from the profile, the texts in the language.
    switchTab(0);
    refreshSubWindows();
    retranslateUi();

    // 22. The Mode caption and the name edit of the window's profile.
    showCurrentProfile();

    // 23. The current product's factory profile 1 as its DefaultProfile.prof.
    writeDefaultProfileFile();

    // The window's shape (3), from the background decoded meanwhile.
    applyWindowMask();

    // 25. 200 ms on, the window (with no mouse, the no-mouse notice too).
    QTimer::singleShot(200, this, &MousecfgWidget::slotWarning);
}

MousecfgWidget::~MousecfgWidget() {
    stopHidReadThreads();
    CloseDevice();
    ExitHid();
    delete m_pTranslator;
    delete m_pQtTranslator;
    delete m_pActLoadConfig;
    delete m_pActQuit;
    for (VelAction* action : m_pLanguageActions)
        delete action;
    for (VelAction* action : m_pModeActions)
        delete action;
    for (VelAction* action : m_pProfileFileActions)
        delete action;
}

const QPixmap& MousecfgWidget::backgroundOfStep(int step) {
    step = std::clamp(step, 0, kUiScaleStepCount - 1);
    QPixmap& slot = m_BackPixmaps[step];
    // Steps with a picture of their own read it at their first use; only the step shown is
    // decoded at the start.
    if (slot.isNull() && step < int(m_BackPicturePaths.size()) &&
        !m_BackPicturePaths[size_t(step)].isEmpty()) {
        const QString path = std::exchange(m_BackPicturePaths[size_t(step)], QString());
        if (m_BackgroundPrefetch && m_BackgroundPrefetch->path() == path)
            slot = m_BackgroundPrefetch->take();
        else
            slot = QPixmap(path);
        m_BackgroundPrefetch.reset();
        if (slot.isNull() && step == 0)
            qCDebug(murionLog) << "Cannot read the window background" << path;
    }
    if (slot.isNull() && step != 0 && !backgroundOfStep(0).isNull()) {
        const double factor = uiScaleFactorOfStep(step);
        slot = m_BackPixmaps[0].scaled(scaledLength(kBaseWidth, factor),
                                       scaledLength(kBaseHeight, factor), Qt::IgnoreAspectRatio,
                                       Qt::FastTransformation);
    }
    return slot;
}

void MousecfgWidget::loadBackgrounds() {
    const QString skin = applicationFolderPath() + QStringLiteral("/skin/");
    m_BackPicturePaths = {skin + QStringLiteral("cfgMainback.png"),
                          skin + QStringLiteral("cfgMainback_2.png"),
                          skin + QStringLiteral("cfgMainback_3.png")};
}

void MousecfgWidget::prefetchBackgroundOfStep(int step) {
    // Steps without a picture of their own are scaled from step 0's.
    step = std::clamp(step, 0, kUiScaleStepCount - 1);
    if (step >= int(m_BackPicturePaths.size()) || m_BackPicturePaths[size_t(step)].isEmpty())
        step = 0;
    const QString& path = m_BackPicturePaths[size_t(step)];
    if (m_BackPixmaps[size_t(step)].isNull() && !path.isEmpty())
        m_BackgroundPrefetch.emplace(path);
}

void MousecfgWidget::applyWindowMask() {
    const QPixmap& background = backgroundOfStep(m_iDpiVal);
    // Without a background picture the window keeps its whole rectangle (painted plain).
    if (background.isNull() || !background.hasAlpha())
        clearMask();
    else
        setMask(opaqueRegion(background.toImage()));
}

void MousecfgWidget::registerHidNotification() {
    std::unique_ptr<HidDeviceNotifier> notifier;
    if (m_Services.deviceNotifier)
        notifier = m_Services.deviceNotifier();
    if (!notifier || !notifier->start()) {
        qCDebug(murionLog, "注册失败");
        return;
    }
    m_pDeviceNotifier = notifier.release();
    m_pDeviceNotifier->setParent(this);
    connect(m_pDeviceNotifier, &HidDeviceNotifier::interfaceChanged, this,
            &MousecfgWidget::onHidDeviceChange);
}

void MousecfgWidget::createTrayActions() {
    m_pActLoadConfig = new VelAction(tr("&Load Config"), this);
    connect(m_pActLoadConfig, &QAction::triggered, this, &MousecfgWidget::showFromTray);
    m_pActQuit = new VelAction(tr("&Quit"), this);
    connect(m_pActQuit, &QAction::triggered, qApp, &QCoreApplication::quit);
}

void MousecfgWidget::createTrayIcon() {
    m_pTrayMenu = new QMenu(this);
    m_pTrayMenu->addAction(m_pActLoadConfig);
    m_pTrayMenu->addAction(m_pActQuit);
    std::unique_ptr<TrayIcon> tray;
    if (m_Services.trayIcon)
        tray = m_Services.trayIcon();
    if (!tray)
        tray = ::createTrayIcon();
    m_pTrayIcon = tray.release();
    m_pTrayIcon->setParent(this);
    m_pTrayIcon->setContextMenu(m_pTrayMenu);
}

namespace {

struct PageFrame {
    QWidget* (*page)(const MousecfgWidget& window);
    int x, y, w, h;
};

// The base rectangles of the button panel and the DPI, lighting and macro pages.
const QRect kButtonPanel(285, 342, 664, 199);
const QRect kDpiPage(286, 75, 456, 386);
const QRect kLightingPage(285, 342, 664, 199);
const QRect kMacroPage(285, 74, 664, 466);

// The pages and their base rectangles. The lift-off page gets its place from the per-product
// layout, which puts it on screen for three products only.
const PageFrame kPageFrames[] = {
    {[](const MousecfgWidget& w) -> QWidget* { return w.m_pPointSpeed; }, 286, 463, 456, 77},
    {[](const MousecfgWidget& w) -> QWidget* { return w.m_pReportRate; }, 746, 75, 199, 466},
    {[](const MousecfgWidget& w) -> QWidget* { return w.m_pLiftOff; }, 0, 0, 0, 0},
};

}  // namespace

void MousecfgWidget::createPages() {
    // Built at its own scale 1.0; the layout pass gives it the window's.
    m_pBtnWindow = new VelBtnWindow(&LiveSettings.profiles[windowProfileIndex()], this, 1.0);
    m_pBtnWindow->setObjectName(QStringLiteral("VelBtnWindow"));
    SetScaledGeometry(m_pBtnWindow, m_dScale, kButtonPanel.x(), kButtonPanel.y(),
                      kButtonPanel.width(), kButtonPanel.height());
    connect(m_pBtnWindow, SIGNAL(SelBtnControl(quint8, quint8)), this,
            SLOT(SelBtnChanged(quint8, quint8)));
    connect(m_pBtnWindow, SIGNAL(GotoMacroTab(quint8)), this, SLOT(slotGotoMacro(quint8)));
    connect(m_pBtnWindow, SIGNAL(PopOneClickBox()), this, SLOT(slotPopOneClickBox()));
    m_pDpiWindow = new VelDPIWindow(&LiveSettings.profiles[windowProfileIndex()], this);
    m_pDpiWindow->setObjectName(QStringLiteral("VelDPIWindow"));
    SetScaledGeometry(m_pDpiWindow, m_dScale, kDpiPage.x(), kDpiPage.y(), kDpiPage.width(),
                      kDpiPage.height());
    m_pPointSpeed = new VelPointSpeed(&LiveSettings.profiles[windowProfileIndex()], this);
    m_pPointSpeed->setObjectName(QStringLiteral("VelPointSpeed"));
    m_pReportRate = new VelReportRate(&LiveSettings.profiles[windowProfileIndex()], this);
    m_pReportRate->setObjectName(QStringLiteral("VelReportRate"));
    m_pLiftOff = new VelLiftOffDistance(&LiveSettings.LiftHigh, this);
    m_pLiftOff->setObjectName(QStringLiteral("VelLiftOffDistance"));
    for (const PageFrame& page : kPageFrames)
        SetScaledGeometry(page.page(*this), m_dScale, page.x, page.y, page.w, page.h);
    m_pMacroDialog = new MacroDialog(this);
    m_pMacroDialog->setObjectName(QStringLiteral("MacroDialog"));
    SetScaledGeometry(m_pMacroDialog, m_dScale, kMacroPage.x(), kMacroPage.y(), kMacroPage.width(),
                      kMacroPage.height());
    connect(m_pMacroDialog, &MacroDialog::EnableButtonsSignal, this,
            &MousecfgWidget::slotEnableButtons);
    m_pColorWindow = new VelColorWindow(this, m_dScale);
    m_pColorWindow->setObjectName(QStringLiteral("VelColorWindow"));
    SetScaledGeometry(m_pColorWindow, m_dScale, kLightingPage.x(), kLightingPage.y(),
                      kLightingPage.width(), kLightingPage.height());
}

void MousecfgWidget::placePages() {
    if (m_pBtnWindow) {
        SetScaledGeometry(m_pBtnWindow, m_dScale, kButtonPanel.x(), kButtonPanel.y(),
                          kButtonPanel.width(), kButtonPanel.height());
        m_pBtnWindow->layoutForScale(m_dScale);
    }
    for (const PageFrame& page : kPageFrames) {
        if (QWidget* widget = page.page(*this))
            SetScaledGeometry(widget, m_dScale, page.x, page.y, page.w, page.h);
    }
    if (m_pColorWindow) {
        SetScaledGeometry(m_pColorWindow, m_dScale, kLightingPage.x(), kLightingPage.y(),
                          kLightingPage.width(), kLightingPage.height());
        m_pColorWindow->layoutForScale(m_dScale);
    }
    if (m_pDpiWindow) {
        SetScaledGeometry(m_pDpiWindow, m_dScale, kDpiPage.x(), kDpiPage.y(), kDpiPage.width(),
                          kDpiPage.height());
        m_pDpiWindow->layoutForScale(m_dScale);
    }
    // Its resize runs its layout pass.
    if (m_pMacroDialog) {
        SetScaledGeometry(m_pMacroDialog, m_dScale, kMacroPage.x(), kMacroPage.y(),
                          kMacroPage.width(), kMacroPage.height());
    }
}

void MousecfgWidget::openCurrentProduct() {
    const QByteArray name = currentProductName().toUtf8();
    if (name.size() <= kMaxProductNameBytes)
        OpenDevice(name.constData());
}

void MousecfgWidget::resetMarkerSelection() {
    m_iSelIndex = {0, 0, 0};
    m_iSelGroup = 0;
    m_iFrontGroup = 0;
    m_bFrontView = true;
}

void MousecfgWidget::hideToTray() {
    if (m_pTrayIcon->isAvailable()) {
        hide();
        return;
    }
    qCDebug(murionLog) << "No notification area: the window is minimised instead of hidden";
    showMinimized();
}

void MousecfgWidget::iconActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Trigger)
        return;
    if (!isVisible())
        showFromTray();
    else if (!NoMouseNoticeOpen)
        hide();
}

void MousecfgWidget::showFromTray() {
    show();
    if (connectedMiceCount != 0) {
        activateWindow();
        return;
    }
    if (m_pNoMouseNotice) {
        m_pNoMouseNotice->activateWindow();
        return;
    }
    NoMouseNoticeOpen = true;
    VelMessageBox notice(kMessageBoxNotice, QString(), QObject::tr("Warning"),
                         QObject::tr("NO MOUSE DETECTED!"), this, true, Qt::FramelessWindowHint);
    m_pNoMouseNotice = &notice;
    const int result = notice.exec();
    m_pNoMouseNotice = nullptr;
    if (result == QDialog::Accepted && connectedMiceCount == 0)
        hideToTray();
    // Every close clears the flag, Escape included, so that tray clicks hide the window again.
    NoMouseNoticeOpen = false;
}

void MousecfgWidget::showTrayIcon() {
    if (m_bTrayIconShown)
        return;
    m_bTrayIconShown = true;
    m_pTrayIcon->setVisible(true);
}

void MousecfgWidget::slotWarning() {
    showTrayIcon();
    showFromTray();
}

void MousecfgWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_bDragging = true;
    m_DragStartPos = event->screenPos().toPoint();
    m_DragStartFramePos = frameGeometry().topLeft();
}

void MousecfgWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bDragging)
        return;
    const QPoint delta = event->screenPos().toPoint() - m_DragStartPos;
    if (std::abs(delta.x()) + std::abs(delta.y()) < kDragThreshold)
        return;
    move(m_DragStartFramePos + delta);
}

void MousecfgWidget::mouseReleaseEvent(QMouseEvent*) {
    m_bDragging = false;
}

void MousecfgWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap& background = backgroundOfStep(m_iDpiVal);
    if (background.isNull())
        painter.fillRect(rect(), QColor(20, 21, 22));
    else
        painter.drawPixmap(0, 0, background);
    if (!m_bTrayIconShown && !m_bTrayIconQueued) {
        // After this frame has gone to the screen.
        m_bTrayIconQueued = true;
        QTimer::singleShot(0, this, &MousecfgWidget::showTrayIcon);
    }
}

void MousecfgWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRect g = geometry();
    const QPoint centre((g.left() + g.right()) / 2, (g.top() + g.bottom()) / 2);
    m_iDpiVal = stepOfScreen(screenAtOrPrimary(centre));
    m_dScale = uiScaleFactorOfStep(m_iDpiVal);
    backgroundOfStep(m_iDpiVal);
    if (m_iDpiVal != m_iLastDpiVal) {
        SetScaleFactor(m_dScale);
        applyWindowMask();
        layoutForScale();
    } else if (size() == m_InitialSize) {
        qCDebug(murionLog, "singleShot\n");
        for (int j = 0; j < int(kSnapWidths.size()); ++j) {
            if (std::abs(width() - kSnapWidths[j]) <= kSnapTolerance) {
                m_iDpiVal = j;
                m_dScale = uiScaleFactorOfStep(j);
                break;
            }
        }
        SetScaleFactor(m_dScale);
        backgroundOfStep(m_iDpiVal);
        applyWindowMask();
        layoutForScale();
    }
    m_iLastDpiVal = m_iDpiVal;
    qCDebug(murionLog, "width = %d, height = %d m_iDpiVal = %d\n", width(), height(), m_iDpiVal);
}

void MousecfgWidget::closeEvent(QCloseEvent* event) {
    // Closing the window leaves the program in the notification area; without one, where the
    // window could not be reached again, closing it ends the program.
    if (m_pTrayIcon->isAvailable()) {
        event->ignore();
        hide();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}
