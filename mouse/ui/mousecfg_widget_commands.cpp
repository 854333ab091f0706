// The main window's commands: its buttons, tabs, views, marker selection, the current on-board
// profile, pushing the profile into the pages and collecting it back, Apply, OK, Cancel, Reset
// and Reset All, and the pages' requests.
#include "mouse/device/config_ini.h"
#include "mouse/device/default_settings.h"
#include "mouse/device/mouse_settings.h"
#include "mouse/device/product_capabilities.h"
#include "mouse/device/profile_file.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/platform/debug_log.h"
#include "mouse/ui/marker_tables.h"
#include "mouse/ui/mousecfg_widget.h"
#include "mouse/ui/run_apply_all.h"
#include "mouse/ui/vel_color_window.h"
#include "mouse/ui/vel_dpi_window.h"
#include "mouse/ui/vel_lift_off_distance.h"
#include "mouse/ui/vel_point_speed.h"
#include "mouse/ui/vel_report_rate.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int kTabCount = 4;
constexpr int kWheelMarkerCount = 2;

bool askYesNo(QWidget* parent, const QString& question) {
    VelMessageBox box(kMessageBoxQuestion, QString(), QObject::tr("Warning"), question, parent,
                      false);
    return box.exec() == 1;
}

}  // namespace

void MousecfgWidget::connectCommandButtons() {
    connect(m_pBtnMouseSelect, &QPushButton::clicked, this, &MousecfgWidget::onButtonClicked);
    for (VelPushButton* button : m_TableButtons)
        connect(button, &QPushButton::clicked, this, &MousecfgWidget::onButtonClicked);
}

void MousecfgWidget::onButtonClicked() {
    const auto* button = qobject_cast<VelPushButton*>(sender());
    if (!button)
        return;
    if (button == m_pBtnClose) {
        hideToTray();
    } else if (button == m_pBtnMin) {
        showMinimized();
    } else if (button == m_pBtnProfileAdd) {
        addProfileCommand();
    } else if (button == m_pBtnProfileDelete) {
        deleteProfileCommand();
    } else if (button == m_pBtnProfileCopy) {
        copyProfileCommand();
    } else if (button == m_pBtnProfileSave) {
        exportProfileCommand();
    } else if (button == m_pBtnProfileLoad) {
        importProfileCommand();
    } else if (button == m_pBtnProfileReset) {
        resetCurrentProfile();
    } else if (button == m_pBtnResetAll) {
        resetAllProfiles();
    } else if (button == m_pBtnOk) {
        // What LiveSettings holds now; edits still only in the pages' copies stay there.
        runApplyAll();
        hideToTray();
    } else if (button == m_pBtnCancel) {
        hideToTray();
        selectProfile(windowProfileIndex(), true);
    } else if (button == m_pBtnApply) {
        collectProfileFromWindows();
        runApplyAll();
    } else if (button == m_pBtnFront) {
        // From the side view only: a second click on the shown view keeps its selection.
        if (!m_bFrontView)
            m_iSelGroup = m_iFrontGroup;
        m_bFrontView = true;
        showFrontView(true);
    } else if (button == m_pBtnSide) {
        if (m_bFrontView)
            m_iFrontGroup = m_iSelGroup;
        m_bFrontView = false;
        m_iSelGroup = 1;
        showFrontView(false);
    } else if (const int tab = int(std::find(m_pBtnTabs.begin(), m_pBtnTabs.end(), button) -
                                   m_pBtnTabs.begin());
               tab < kTabCount) {
        switchTab(tab);
    } else if (const int front =
                   int(std::find(m_pFrontMarkers.begin(), m_pFrontMarkers.end(), button) -
                       m_pFrontMarkers.begin());
               front < kFrontMarkerCount) {
        selectButtonMarker(front, 0);
        m_pBtnWindow->selectButton(quint8(front), 0);
    } else if (const int side =
                   int(std::find(m_pSideMarkers.begin(), m_pSideMarkers.end(), button) -
                       m_pSideMarkers.begin());
               side < kSideMarkerCount) {
        // Like a front marker: the side marker's button becomes the selected one.
        selectButtonMarker(side, 1);
        m_pBtnWindow->selectButton(quint8(side), 1);
    } else if (button == m_pWheelUpMarker || button == m_pWheelDownMarker) {
        const int wheel = button == m_pWheelUpMarker ? 0 : 1;
        selectButtonMarker(wheel, 2);
        m_pBtnWindow->selectButton(quint8(wheel), 2);
    }
    // Any other sender carries a menu that opens on press.
}

void MousecfgWidget::switchTab(int tab) {
    if (tab < 0 || tab >= kTabCount)
        return;
    for (VelPushButton* button : m_pBtnTabs)
        button->setSelected(false);
    m_pBtnTabs[tab]->setSelected(true);

    const bool lighting = tab == 0, customize = tab == 1, dpi = tab == 2, macro = tab == 3;
    m_pLblFrontPicture->setVisible(lighting || customize);
    m_pLblSidePicture->setVisible(customize);
    m_pBtnFront->setVisible(customize);
    m_pBtnSide->setVisible(customize);
    for (VelPushButton* marker : m_pFrontMarkers)
        marker->setVisible(customize);
    for (VelPushButton* marker : m_pSideMarkers)
        marker->setVisible(customize);
    m_pWheelUpMarker->setVisible(customize);
    m_pWheelDownMarker->setVisible(customize);
    m_pBtnWindow->setVisible(customize);
    for (QWidget* page : {static_cast<QWidget*>(m_pDpiWindow), static_cast<QWidget*>(m_pPointSpeed),
                          static_cast<QWidget*>(m_pReportRate), static_cast<QWidget*>(m_pLiftOff)})
        page->setVisible(dpi);
    m_pColorWindow->setVisible(lighting);
    m_pMacroDialog->setVisible(macro);
    if (customize)
        showFrontView(m_bFrontView);
}

void MousecfgWidget::showFrontView(bool front) {
    m_pLblFrontPicture->setVisible(front);
    m_pLblSidePicture->setVisible(!front);
    m_pBtnFront->setSelected(front);
    m_pBtnSide->setSelected(!front);
    for (VelPushButton* marker : m_pFrontMarkers)
        marker->setVisible(front);
    m_pWheelUpMarker->setVisible(front);
    m_pWheelDownMarker->setVisible(front);
    for (VelPushButton* marker : m_pSideMarkers)
        marker->setVisible(!front);
    m_pBtnWindow->showFrontView(front, quint8(m_iSelIndex[size_t(m_iSelGroup)]),
                                quint8(m_iSelGroup));
}

void MousecfgWidget::selectButtonMarker(int index, int group) {
    // The pair comes from the button panel's signal too: one outside the markers selects none.
    const int count = group == 0   ? kFrontMarkerCount
                      : group == 1 ? kSideMarkerCount
                      : group == 2 ? kWheelMarkerCount
                                   : 0;
    if (index < 0 || index >= count) {
        qCDebug(murionLog, "selectButtonMarker: no marker %d in group %d", index, group);
        return;
    }
    m_iSelGroup = group;
    m_iSelIndex[group] = index;
    for (VelPushButton* marker : m_pFrontMarkers)
        marker->setSelected(true);
    for (VelPushButton* marker : m_pSideMarkers)
        marker->setSelected(true);
    m_pWheelUpMarker->setSelected(true);
    m_pWheelDownMarker->setSelected(true);
    VelPushButton* chosen = group == 0   ? m_pFrontMarkers[index]
                            : group == 1 ? m_pSideMarkers[index]
                            : index == 0 ? m_pWheelUpMarker
                                         : m_pWheelDownMarker;
    chosen->setSelected(false);
    // The button panel's own clicks come here too: it is not called back.
}

void MousecfgWidget::selectProfile(int index, bool loadFile) {
    // Only a profile with a Mode entry can be chosen (three on the three-profile product).
    if (index < 0 || index >= modeEntryCount() || !m_pModeActions[index]) {
        qCDebug(murionLog, "selectProfile: no on-board profile %d", index);
        return;
    }
    m_pBtnMode->m_strCaption = m_pModeActions[index]->text();
    m_pBtnMode->repaint();
    LiveSettings.ProfileID = static_cast<std::uint8_t>(index);
    MouseProfile& profile = LiveSettings.profiles[index];
    const QString name = LiveSettings.profileNames[index];
    if (loadFile) {
        loadProfileFile(&profile, name);
        profile.ProfileName = name;
    }
    m_pEditProfileName->setText(name);
    refreshSubWindows();
    saveCurrentProfileId(index);
}

void MousecfgWidget::refreshSubWindows() {
    MouseProfile& profile = LiveSettings.profiles[windowProfileIndex()];
    // The lighting page edits the lighting profile, which is not always the window's.
    m_pColorWindow->setProfile(&LiveSettings.profiles[size_t(lightingProfileIndex())]);
    m_pBtnWindow->layoutButtonMarkers();
    m_pBtnWindow->setButtonData(&profile);
    m_pPointSpeed->setProfile(&profile);
    m_pReportRate->setProfile(&profile);
    m_pLiftOff->SetValue(LiveSettings.LiftHigh);
    m_pDpiWindow->loadProfileData(&profile, sensorOfModel());
}

void MousecfgWidget::collectProfileFromWindows() {
    MouseProfile& profile = LiveSettings.profiles[windowProfileIndex()];
    profile.dpi = m_pDpiWindow->m_ProfileData.dpi;
    profile.DPI_INFO = m_pDpiWindow->m_ProfileData.DPI_INFO;
    if (const MouseProfile* speeds = m_pPointSpeed->m_pProfile) {
        profile.mousespeed = speeds->mousespeed;
        profile.scrollspeed = speeds->scrollspeed;
    }
    profile.pollrate = m_pReportRate->m_ProfileData.pollrate;
    LiveSettings.LiftHigh = m_pLiftOff->m_iLiftHigh;
}

void MousecfgWidget::resetCurrentProfile() {
    if (!askYesNo(this, QObject::tr("Are you sure you want reset this profile?")))
        return;
    const int current = windowProfileIndex();
    qCDebug(murionLog, "Accepted %d", current);
    setModelDefaultProfile(&LiveSettings.profiles[current], 0);
    retranslateUi();
    refreshSubWindows();
    m_pEditProfileName->setText(LiveSettings.profileNames[current]);
    runApplyAll();
}

void MousecfgWidget::resetAllProfiles() {
    if (!askYesNo(this, QObject::tr("Are you sure you want reset all profiles?")))
        return;
    setDefaultSettings(&LiveSettings);
    retranslateUi();
    refreshSubWindows();
    m_pEditProfileName->setText(LiveSettings.profileNames[windowProfileIndex()]);
    runApplyAll();
}

void MousecfgWidget::SelBtnChanged(quint8 iBtn, quint8 iType) {
    selectButtonMarker(iBtn, iType);
}

void MousecfgWidget::slotGotoMacro(quint8 iBtn) {
    switchTab(iBtn);
}

void MousecfgWidget::slot_show_profilename(QAction* action) {
    if (!action)
        return;
    m_pBtnMode->m_strCaption = action->text();
    m_pBtnMode->update();
    LiveSettings.profiles[windowProfileIndex()].ProfileName = action->text();
}

void MousecfgWidget::slotPopOneClickBox() {
    VelMessageBox box(kMessageBoxNotice, QString(), QObject::tr("Warning"),
                      QObject::tr("AT LEAST ONE CLICK FUNCTION TO BE RETAINED."), this, false);
    box.exec();
}

void MousecfgWidget::OnProfileMenuCheck(QWidget*) {}

void MousecfgWidget::slotEnableButtons(bool bEnable) {
    for (VelPushButton* button : m_pBtnTabs)
        button->setButtonEnabled(bEnable);
    for (VelPushButton* button :
         {m_pBtnLanguage, m_pBtnClose, m_pBtnMin, m_pBtnMode, m_pBtnProfileSave, m_pBtnProfileLoad,
          m_pBtnProfileReset, m_pBtnProfileAdd, m_pBtnProfileDelete, m_pBtnProfileCopy,
          m_pBtnResetAll, m_pBtnOk, m_pBtnCancel, m_pBtnApply, m_pBtnNameApply, m_pBtnMouseSelect})
        button->setButtonEnabled(bEnable);
    m_pEditProfileName->setEnabled(bEnable);
}
