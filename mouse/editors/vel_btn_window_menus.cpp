// The button panel's function menus, their texts in the current language and the captions.
#include "mouse/device/mouse_settings.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/editors/vel_fire_key_window.h"
#include "mouse/editors/vel_single_key_window.h"
#include "mouse/editors/vel_sniper_window.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_push_button.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

constexpr int kWheelFirst = 40;

// The root entries of the function menu before and after the submenus, and the wheel menu.
constexpr int kRootBeforeSubmenus[] = {kEntryLeft, kEntryRight, kEntryMiddle, kEntryForward,
                                       kEntryBack};
constexpr int kWheelMenuEntries[] = {
    kEntryScrollUp, kEntryScrollDown, kEntryVolumeUp, kEntryVolumeDown, kEntryLeft,    kEntryRight,
    kEntryMiddle,   kEntryForward,    kEntryBack,     kEntrySingleKey,  kEntryComboKey};

bool gunFileOffered() {
    return CurrentLanguageId == 1 || CurrentLanguageId == 2;
}

QString translated(const char* text) {
    return QCoreApplication::translate("QObject", text);
}

}  // namespace

VelAction* VelBtnWindow::renewAction(int entry) {
    VelAction*& slot = m_FunctionActions[size_t(entry)];
    delete slot;
    slot = new VelAction(translated(kFunctionEntries[size_t(entry)].text), this);
    connect(slot, &QAction::triggered, this, &VelBtnWindow::onFunctionActionTriggered);
    return slot;
}

VelAction* VelBtnWindow::actionOfId(int id) const {
    const int entry = functionEntryOfId(id);
    return entry < 0 ? nullptr : m_FunctionActions[size_t(entry)];
}

void VelBtnWindow::buildFunctionMenu() {
    FunctionMenu->clear();
    for (int entry : kRootBeforeSubmenus)
        FunctionMenu->addAction(renewAction(entry));
    for (QMenu* submenu : m_Submenus)
        FunctionMenu->addMenu(submenu);
    FunctionMenu->addAction(renewAction(kEntryMacroManager));
    // Recoil files are offered in the two Chinese translations only.
    if (gunFileOffered())
        FunctionMenu->addAction(renewAction(kEntryGunFileManager));
    FunctionMenu->addAction(renewAction(kEntryLedSwitch));
    FunctionMenu->addAction(renewAction(kEntryButtonOff));

    WheelMenu->clear();
    for (int entry : kWheelMenuEntries)
        WheelMenu->addAction(m_FunctionActions[size_t(entry)]);
}

void VelBtnWindow::retranslateUi() {
    const ConfiguredFontInfo configured = configuredFont();
    buildFunctionMenu();
    FunctionMenu->setFont(
        fontWithPixelSize(configured.family, scaledLength(int(configured.pixelSize), m_dScale)));
    for (int i = 0; i < kSubmenuCount; ++i)
        m_Submenus[size_t(i)]->setTitle(translated(kSubmenuTitles[size_t(i)]));
    for (int i = 0; i < kFunctionEntryCount; ++i)
        m_FunctionActions[size_t(i)]->SetText(translated(kFunctionEntries[size_t(i)].text));
    m_pSingleKeyWindow->Retranslate();
    m_pComboKeyWindow->Retranslate();
    m_pFireKeyWindow->Retranslate();
    m_pSniperWindow->Retranslate();
    refreshCaptions();
}

QString VelBtnWindow::captionOfRecord(int record) const {
    const ButtonInfo& button = m_pProfile->BUTTON_INFO[size_t(record)];
    const int fun = button.Fun;
    if (fun == kFunMacro || fun == kFunGunFile)
        return button.macroname;
    // The scroll entries name only the wheel records' functions.
    if ((fun == kFunScrollUp || fun == kFunScrollDown) && record < kWheelFirst)
        return QString();
    const VelAction* action = actionOfId(fun);
    return action ? action->text() : QString();
}

void VelBtnWindow::refreshCaptions() {
    if (m_pProfile) {
        for (int r = 0; r < kPanelButtonCount; ++r)
            setCaption(r, captionOfRecord(r));
    }
    showKeyWindow();
}
