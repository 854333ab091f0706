// The main window's mouse detection and hot-plug: the device table follows the notified
// collections, the detected-mouse menu lists the connected mice, and the three switches load
// everything for a product (the first mouse arriving, a pick in the menu, the current mouse going
// while others remain). Every switch ends the readers before a handle closes.
#include "mouse/device/config_ini.h"
#include "mouse/device/device_presence.h"
#include "mouse/device/device_table.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/pauser.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/platform/debug_log.h"
#include "mouse/ui/mousecfg_widget.h"
#include "mouse/ui/start_settings.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/menu_style_sheet.h"
#include "mouse/widgets/vel_push_button.h"

#include <QAction>
#include <QDebug>
#include <QMenu>
#include <QTimer>

namespace {

// The wait after each step of the menu switch that touches the device.
constexpr int kMenuSwitchPauseMs = 50;
// From a first mouse complete to its opening, and from the last mouse gone to the notice.
constexpr int kNoticeDelayMs = 200;
// The detected-mouse menu's width, not scaled.
constexpr int kMouseMenuWidth = 150;

}  // namespace

void MousecfgWidget::onHidDeviceChange(const HidInterfaceEvent& event) {
    const HidCollectionRecord& r = event.record;
    qCDebug(murionLog, "vid = %d, pid = %d\n", r.vendorId, r.productId);
    applyHidInterfaceEvent(
        MouseDeviceTable, event, [this](std::uint32_t row, MousePresenceChange change) {
            endMacroRecording();
            if (change == MousePresenceChange::Complete) {
                const bool first = connectedMiceCount == 0;
                RefreshMouseList();
                if (first)
                    QTimer::singleShot(kNoticeDelayMs, this, &MousecfgWidget::slotWarnClose);
                return;
            }
            countConnectedMice();
            if (connectedMiceCount != 0) {
                const QString current = currentProductName();
                const QString removed =
                    QString::fromStdString(MouseDeviceTable.rows[row].PRODUCT_NAME);
                RefreshMouseList();
                if (removed == current)
                    switchAfterRemoval();
                return;
            }
            stopHidReadThreads();
            CloseDevice();
            NoMouseNoticeOpen = true;
            deviceConnected = 0;
            QTimer::singleShot(kNoticeDelayMs, this, &MousecfgWidget::slotWarning);
        });
}

void MousecfgWidget::countConnectedMice() {
    connectedMiceCount = static_cast<int>(countPresentMice(MouseDeviceTable));
}

void MousecfgWidget::RefreshMouseList() {
    m_DetectedMice.clear();
    if (MouseDeviceTable.count <= 1)
        m_pBtnMouseSelect->hide();
    connectedMiceCount = 0;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("m_pMouseSelectMenu"));
    const std::vector<std::string> present = presentProductNames(MouseDeviceTable);
    for (const std::string& product : present) {
        const QString name = QString::fromStdString(product);
        m_DetectedMice.append(name);
        menu->addAction(name);
        ++connectedMiceCount;
    }
    // The root Config.ini is written only when the current product changes: most events (a mouse
    // that is not the current one) leave it as it is.
    const QString stored = currentProductName();
    const auto makeCurrent = [&stored](const QString& name) {
        if (name != stored)
            saveCurrentProductName(name);
    };
    if (connectedMiceCount >= 2) {
        m_pBtnMouseSelect->show();
        const QString chosen =
            QString::fromStdString(chooseCurrentProduct(present, stored.toStdString()));
        makeCurrent(chosen);
        m_pBtnMouseSelect->m_strCaption = chosen;
        m_pBtnMouseSelect->update();
        connect(menu, &QMenu::triggered, this, &MousecfgWidget::slot_show_mousename);
        menu->setFixedWidth(kMouseMenuWidth);
        menu->setStyleSheet(MenuStyleSheet);
        const ConfiguredFontInfo font = configuredFont();
        menu->setFont(fontWithPixelSize(font.family, int(font.pixelSize)));
        m_pBtnMouseSelect->setMenu(menu);
    } else if (connectedMiceCount == 1) {
        m_pBtnMouseSelect->hide();
        qCDebug(murionLog) << "RefreshMouseList " << m_DetectedMice.first();
        makeCurrent(m_DetectedMice.first());
    } else {
        m_pBtnMouseSelect->hide();
        makeCurrent(QString());
    }
    // The menu shown last may still be on its way out of its exec.
    if (m_pMouseSelectMenu)
        m_pMouseSelectMenu->deleteLater();
    m_pMouseSelectMenu = menu;
}

void MousecfgWidget::slot_show_mousename(QAction* action) {
    if (!action)
        return;
    const QString product = action->text();
    endMacroRecording();
    stopHidReadThreads();
    protocolPause(kMenuSwitchPauseMs);
    CloseDevice();
    protocolPause(kMenuSwitchPauseMs);
    resetMarkerSelection();
    m_pBtnMouseSelect->m_strCaption = product;
    m_pBtnMouseSelect->update();
    saveCurrentProductName(product);
    rebuildModeMenu();
    openCurrentProduct();
    protocolPause(kMenuSwitchPauseMs);
    showOpenedProduct();
    applyWheelButtonSkins();
    refreshSubWindows();
    startHidReadThreads();
}

void MousecfgWidget::endMacroRecording() {
    if (m_pMacroDialog)
        m_pMacroDialog->endRecording();
}

void MousecfgWidget::showOpenedProduct() {
    loadMouseImages();
    layoutForScale();
    loadStartSettings(&LiveSettings);
    showCurrentProfile();
    loadProfileFileList();
    rebuildProfileFileMenu();
    writeDefaultProfileFile();
    switchTab(0);
}

void MousecfgWidget::slotWarnClose() {
    // Handles still open from before are closed by the opening: no reader may be left on one.
    stopHidReadThreads();
    openCurrentProduct();
    startHidReadThreads();
    resetMarkerSelection();
    showOpenedProduct();
    selectButtonMarker(0, 0);
    applyWheelButtonSkins();
    refreshSubWindows();
    // Only a mouse that is really open closes the notice: one gone within the 200 ms leaves it.
    if (InputDeviceHandle && FeatureDeviceHandle)
        deviceConnected = 1;
    else
        qCDebug(murionLog) << "The arrived mouse" << currentProductName() << "could not be opened";
    rebuildModeMenu();
}

void MousecfgWidget::switchAfterRemoval() {
    stopHidReadThreads();
    CloseDevice();
    openCurrentProduct();
    startHidReadThreads();
    resetMarkerSelection();
    showOpenedProduct();
    applyWheelButtonSkins();
    refreshSubWindows();
    rebuildModeMenu();
}
