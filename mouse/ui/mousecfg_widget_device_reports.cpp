// The main window's live link with the mouse: the Mode menu's on-board profile switch, the two
// input-report readers, and the window following what the mouse reports of itself.
#include "mouse/device/hid_read_threads.h"
#include "mouse/device/lighting_reports.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/pointer_speed.h"
#include "mouse/device/product_capabilities.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/senders.h"
#include "mouse/platform/debug_log.h"
#include "mouse/ui/mousecfg_widget.h"
#include "mouse/ui/vel_color_window.h"
#include "mouse/ui/vel_dpi_window.h"
#include "mouse/ui/vel_lift_off_distance.h"
#include "mouse/ui/vel_report_rate.h"
#include "mouse/widgets/vel_action.h"

#include <QDebug>
#include <QLineEdit>

#include <algorithm>

namespace {

// The report interval codes of 125, 250, 500 and 1000 Hz.
bool isPollRateCode(quint8 code) {
    return code == 8 || code == 4 || code == 2 || code == 1;
}

// Lift-off distance indices: 0 "3 mm", 1 "2 mm", 2 "1 mm".
constexpr int kLiftOffCount = 3;

}  // namespace

void MousecfgWidget::onProfileActionTriggered() {
    const QObject* action = sender();
    const auto entry = std::find_if(m_pModeActions.begin(), m_pModeActions.end(),
                                    [action](const VelAction* mode) { return mode == action; });
    if (!action || entry == m_pModeActions.end())
        return;
    const int index = int(entry - m_pModeActions.begin());
    selectProfile(index, false);
    rebuildProfileFileMenu();
    SendCurrentProfile(index);
    SendButtonRefesh();
    ApplyPointerSpeed();
    m_pEditProfileName->setText(LiveSettings.profileNames[windowProfileIndex()]);
}

void MousecfgWidget::startHidReadThreads() {
    stopHidReadThreads();
    m_pReadThread = new VelHidReadThread;
    m_pReadThread2 = new VelHidReadThread2;
    // Emitted on the reader's thread, so delivered queued on the GUI thread; connected before
    // the start so that no report read at once is lost.
    connect(m_pReadThread2, &VelHidReadThread2::RefreshProfile, this,
            &MousecfgWidget::slotRefreshProfile);
    connect(m_pReadThread2, &VelHidReadThread2::RefreshDPIStage, this,
            &MousecfgWidget::slotRefreshDPIStage);
    connect(m_pReadThread2, &VelHidReadThread2::RefreshPollRate, this,
            &MousecfgWidget::slotRefreshRate);
    connect(m_pReadThread2, &VelHidReadThread2::RefreshLightModeSignal, this,
            &MousecfgWidget::slotRefreshLightMode);
    m_pReadThread->start(QThread::InheritPriority);
    m_pReadThread2->start(QThread::InheritPriority);
}

void MousecfgWidget::stopHidReadThreads() {
    if (m_pReadThread) {
        m_pReadThread->Stop();
        m_pReadThread->wait();
        delete m_pReadThread;
        m_pReadThread = nullptr;
    }
    if (m_pReadThread2) {
        m_pReadThread2->Stop();
        m_pReadThread2->wait();
        delete m_pReadThread2;
        m_pReadThread2 = nullptr;
    }
}

void MousecfgWidget::slotRefreshProfile(quint8 iProfile) {
    if (iProfile >= modeEntryCount()) {
        qCDebug(murionLog, "slotRefreshProfile: the product has no on-board profile %d", iProfile);
        return;
    }
    selectProfile(iProfile, false);
    rebuildProfileFileMenu();
    ApplyPointerSpeed();
}

void MousecfgWidget::slotRefreshDPIStage(quint8 iDPI) {
    if (iDPI >= kStageCount) {
        qCDebug(murionLog, "slotRefreshDPIStage: no DPI stage %d", iDPI);
        return;
    }
    const int profile = windowProfileIndex();
    LiveSettings.profiles[profile].dpi = iDPI;
    m_pDpiWindow->setCurrentStage(iDPI);
    saveProfileDpiStage(LiveSettings.profileNames[profile], iDPI);
}

void MousecfgWidget::slotRefreshRate(quint8 iRate) {
    if (!isPollRateCode(iRate)) {
        qCDebug(murionLog, "slotRefreshRate: no report rate of code %d", iRate);
        return;
    }
    MouseProfile& profile = LiveSettings.profiles[windowProfileIndex()];
    profile.pollrate = iRate;
    // The readers start before the pages are built.
    if (m_pReportRate)
        m_pReportRate->setProfile(&profile);
}

void MousecfgWidget::slotRefreshLightMode(quint8 iBuff1, quint8 iBuff2) {
    // The readers start before the pages are built: until then there is no page to show it on.
    if (!m_pColorWindow)
        return;
    m_pColorWindow->showDeviceEffect(LightModeFromDevice(lightClassOfModel(), iBuff1, iBuff2));
}

void MousecfgWidget::slotRefreshLift(quint8 iLift) {
    if (iLift >= kLiftOffCount) {
        qCDebug(murionLog, "slotRefreshLift: no lift-off distance %d", iLift);
        return;
    }
    LiveSettings.LiftHigh = iLift;
    if (m_pLiftOff)
        m_pLiftOff->SetValue(iLift);
}
