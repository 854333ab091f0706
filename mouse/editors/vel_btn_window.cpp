// The button panel's construction, selection, views and layout passes.
#include "mouse/editors/vel_btn_window.h"

#include "mouse/device/mouse_settings.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/key_window_parts.h"
#include "mouse/editors/panel_marker_layout.h"
#include "mouse/editors/vel_fire_key_window.h"
#include "mouse/editors/vel_single_key_window.h"
#include "mouse/editors/vel_sniper_window.h"
#include "mouse/platform/debug_log.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/menu_style_sheet.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_push_button.h"

#include <QDebug>
#include <QMenu>

#include <algorithm>

namespace {

constexpr int kGroupButtonCount = 20;
constexpr int kSideFirst = 20, kWheelUp = 40, kWheelDown = 41;

const QRect kSingleKeyRect(30, 86, 360, 100);
const QRect kComboKeyRect(30, 86, 360, 100);
const QRect kFireKeyRect(30, 86, 560, 100);
const QRect kSniperRect(30, 86, 560, 100);
const QRect kCaptionRect(29, 62, 150, 20);
constexpr int kRootMenuWidth = 160, kSubmenuWidth = 147;

QVector<QString> pictures(const char* normal, const char* selected) {
    const QString first = skinPicturePath(QLatin1String(normal));
    const QString second = skinPicturePath(QLatin1String(selected));
    return {first, second, second};
}

// The construction rectangle of a select button: front and side button i in one row, both
// wheel buttons at the row's start.
QRect selectButtonBase(int record) {
    return record >= kWheelUp ? panelRowButtonRect(0)
                              : panelRowButtonRect(record % kGroupButtonCount);
}

QFont menuFont(double scale) {
    const ConfiguredFontInfo configured = configuredFont();
    return fontWithPixelSize(configured.family, scaledLength(int(configured.pixelSize), scale));
}

}  // namespace

int panelRecordIndex(int index, ButtonGroup group) {
    return index + (group == kFrontGroup ? 0 : group == kSideGroup ? kSideFirst : kWheelUp);
}

VelBtnWindow::VelBtnWindow(MouseProfile* profile, QWidget* parent, double scale) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background-color: rgb(33,35, 35)"));
    m_iGroup = 0;
    m_iIndex = 0;
    m_dScale = scale;
    m_bFunctionChanged = false;
    m_pProfile = profile;
    buildUi();
    retranslateUi();
    connect(m_pSingleKeyWindow, &VelSingleKeyWindow::SetSingleKeyValue, this,
            &VelBtnWindow::OnSingleBtnValue);
    connect(m_pComboKeyWindow, &VelComboKeyWindow::SetComboKeyValue, this,
            &VelBtnWindow::OnComboBtnValue);
    connect(m_pFireKeyWindow, &VelFireKeyWindow::SetFireKeyValue, this,
            &VelBtnWindow::OnFireBtnValue);
    connect(m_pSniperWindow, &VelSniperWindow::SetSniperValue, this, &VelBtnWindow::OnSniperValue);
}

VelBtnWindow::~VelBtnWindow() {
    for (VelAction*& action : m_FunctionActions) {
        delete action;
        action = nullptr;
    }
    for (VelPushButton*& caption : m_btnCaption) {
        delete caption;
        caption = nullptr;
    }
    delete FunctionMenu;
    FunctionMenu = nullptr;
}

void VelBtnWindow::buildUi() {
    m_pSingleKeyWindow = new VelSingleKeyWindow(this);
    m_pComboKeyWindow = new VelComboKeyWindow(this);
    m_pFireKeyWindow = new VelFireKeyWindow(this);
    m_pSniperWindow = new VelSniperWindow(this);

    FunctionMenu = new QMenu(this);
    for (QMenu*& submenu : m_Submenus)
        submenu = new QMenu(this);
    WheelMenu = new QMenu(this);
    for (int i = 0; i < kFunctionEntryCount; ++i) {
        const FunctionEntry& entry = kFunctionEntries[size_t(i)];
        renewAction(i);
        if (entry.submenu != kRootEntry)
            m_Submenus[size_t(entry.submenu)]->addAction(m_FunctionActions[size_t(i)]);
    }
    applyMenuStyles();

    const QString menuPicture = skinPicturePath(QStringLiteral("MouseMenu.png"));
    for (int r = 0; r < kPanelButtonCount; ++r) {
        auto* caption = new VelPushButton({menuPicture, menuPicture, menuPicture}, this);
        caption->m_strCaption = tr("1");
        caption->setMenu(r < kWheelUp ? FunctionMenu : WheelMenu);
        m_btnCaption[size_t(r)] = caption;
    }

    for (int r = 0; r < kPanelButtonCount; ++r) {
        VelPushButton* button;
        if (r == kWheelUp)
            button = new VelPushButton(pictures("btn_up2.png", "btn_up1.png"), this);
        else if (r == kWheelDown)
            button = new VelPushButton(pictures("btn_down2.png", "btn_down1.png"), this);
        else
            button = new VelPushButton(pictures("btn_2.png", "btn_1.png"), this);
        button->setSelectable(true);
        if (r < kWheelUp)
            button->m_strCaption = QString::number(r % kGroupButtonCount + 1);
        m_btnBtn[size_t(r)] = button;
    }
    // The panel starts in the front view.
    for (int r = kSideFirst; r < kWheelUp; ++r)
        m_btnBtn[size_t(r)]->hide();

    for (VelPushButton* button : m_btnCaption)
        connect(button, &QPushButton::clicked, this, &VelBtnWindow::onSelectButtonClicked);
    for (VelPushButton* button : m_btnBtn)
        connect(button, &QPushButton::clicked, this, &VelBtnWindow::onSelectButtonClicked);

    placeChildren(m_dScale);
    selectButton(m_iIndex, kKeepGroup);
}

void VelBtnWindow::applyMenuStyles() {
    FunctionMenu->setStyleSheet(MenuStyleSheet);
    WheelMenu->setStyleSheet(MenuStyleSheet);
    for (QMenu* submenu : m_Submenus)
        submenu->setStyleSheet(MenuStyleSheet);
}

void VelBtnWindow::selectButton(quint8 index, quint8 group) {
    m_iIndex = index;
    if (group != kKeepGroup)
        m_iGroup = group;
    const int selected = selectedRecordIndex();
    for (int r = 0; r < kPanelButtonCount; ++r)
        m_btnCaption[size_t(r)]->setVisible(r == selected);

    const bool side = m_iGroup == kSideGroup;
    for (int r = 0; r < kPanelButtonCount; ++r) {
        const bool inView =
            side ? (r >= kSideFirst && r < kWheelUp) : (r < kSideFirst || r >= kWheelUp);
        if (inView)
            m_btnBtn[size_t(r)]->setSelected(r != selected);
    }
    showKeyWindow();
}

void VelBtnWindow::onSelectButtonClicked() {
    auto* button = qobject_cast<VelPushButton*>(sender());
    const auto found = std::find(m_btnBtn.begin(), m_btnBtn.end(), button);
    if (!button || found == m_btnBtn.end())
        return;
    const int record = int(found - m_btnBtn.begin());
    const quint8 group = record < kSideFirst ? kFrontGroup
                         : record < kWheelUp ? kSideGroup
                                             : kWheelGroup;
    const quint8 index =
        quint8(group == kWheelGroup ? record - kWheelUp : record % kGroupButtonCount);
    qCDebug(murionLog, "m_btnBtn %d", index);
    m_iGroup = group;
    m_iIndex = index;
    selectButton(index, kKeepGroup);
    emit SelBtnControl(index, group);
}

void VelBtnWindow::showFrontView(bool front, quint8 index, quint8 group) {
    for (int r = 0; r < kPanelButtonCount; ++r) {
        const bool sideButton = r >= kSideFirst && r < kWheelUp;
        m_btnBtn[size_t(r)]->setVisible(sideButton != front);
    }
    m_iIndex = index;
    m_iGroup = group;
    selectButton(index, group);
    refreshCaptions();
}

void VelBtnWindow::setButtonData(MouseProfile* profile) {
    m_pProfile = profile;
    refreshCaptions();
}

void VelBtnWindow::layoutButtonMarkers() {
    for (VelPushButton* button : m_btnBtn)
        button->setGeometry(QRect(0, 0, 0, 0));
    const QByteArray name = currentProductName().toUtf8();
    const PanelMarkerLayout* layout =
        findPanelMarkerLayout(std::string_view(name.constData(), size_t(name.size())));
    if (!layout)
        return;
    for (int k = 0; k < layout->frontCount; ++k)
        placeScaled(m_btnBtn[size_t(k)], m_dScale, panelRowButtonRect(k));
    if (layout->wheelPlaced) {
        placeScaled(m_btnBtn[kWheelUp], m_dScale, panelWheelButtonRect(layout->frontCount, 0));
        placeScaled(m_btnBtn[kWheelDown], m_dScale, panelWheelButtonRect(layout->frontCount, 1));
    }
    for (int k = 0; k < layout->sideCount; ++k)
        placeScaled(m_btnBtn[size_t(kSideFirst + k)], m_dScale, panelRowButtonRect(k));
}

void VelBtnWindow::layoutForScale(double scale) {
    placeChildren(scale);
    m_pSingleKeyWindow->SetScale(scale);
    m_pComboKeyWindow->SetScale(scale);
    m_pFireKeyWindow->SetScale(scale);
    m_pSniperWindow->SetScale(scale);
}

void VelBtnWindow::placeChildren(double scale) {
    m_dScale = scale;
    const QFont font = menuFont(scale);

    placeScaled(m_pSingleKeyWindow, scale, kSingleKeyRect);
    placeScaled(m_pComboKeyWindow, scale, kComboKeyRect);
    placeScaled(m_pFireKeyWindow, scale, kFireKeyRect);
    placeScaled(m_pSniperWindow, scale, kSniperRect);

    for (int r = 0; r < kPanelButtonCount; ++r) {
        placeScaled(m_btnCaption[size_t(r)], scale, kCaptionRect);
        placeScaled(m_btnBtn[size_t(r)], scale, selectButtonBase(r));
    }
    layoutButtonMarkers();

    for (QMenu* menu : {WheelMenu, FunctionMenu}) {
        menu->setFixedWidth(scaledLength(kRootMenuWidth, scale));
        menu->setFont(font);
    }
    for (QMenu* submenu : m_Submenus)
        submenu->setFixedWidth(scaledLength(kSubmenuWidth, scale));
    for (VelAction* action : m_FunctionActions)
        action->ApplyFont();
}

int VelBtnWindow::selectedRecordIndex() const {
    return panelRecordIndex(m_iIndex, m_iGroup);
}

ButtonInfo* VelBtnWindow::selectedRecord() {
    const int record = selectedRecordIndex();
    // An index beyond its group's buttons has no record to edit.
    if (!m_pProfile || record >= kPanelButtonCount)
        return nullptr;
    return &m_pProfile->BUTTON_INFO[size_t(record)];
}

void VelBtnWindow::setCaption(int record, const QString& text) {
    if (record < 0 || record >= kPanelButtonCount)
        return;
    VelPushButton* caption = m_btnCaption[size_t(record)];
    caption->m_strCaption = text;
    caption->update();
}
