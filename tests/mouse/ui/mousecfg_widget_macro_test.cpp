// The macro page inside the main window: the MACRO tab shows it at its place, its recording
// signal locks and frees the window's buttons, a language switch reaches its texts, and a macro
// made on it and given to a side button reaches the mouse with Apply.
#include "mouse/device/button_functions.h"
#include "mouse/device/macro_senders.h"
#include "mouse/device/memory_map.h"
#include "mouse/device/profile_file.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/macro_event_codes.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/editors/vel_macro_select.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/ui_fixture.h"
#include "tests/support/mouse/modal_answers.h"
#include "tests/support/mouse/no_pauses.h"

#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>

namespace {

using MacroTabTest = MainWindowTest;

TEST_F(MacroTabTest, TheMacroTabShowsThePageAtItsPlace) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    MacroDialog* page = w.m_pMacroDialog;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), &w);
    EXPECT_EQ(page->objectName(), QStringLiteral("MacroDialog"));
    EXPECT_TRUE(page->isHidden());
    w.switchTab(3);
    EXPECT_FALSE(page->isHidden());
    EXPECT_EQ(page->geometry(), QRect(285, 74, 664, 466));
    EXPECT_FALSE(page->m_pMacroList->isHidden());
    w.switchTab(0);
    EXPECT_TRUE(page->isHidden());
}

TEST_F(MacroTabTest, ThePagesRecordingSignalLocksAndFreesTheWindowsButtons) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    const QList<VelPushButton*> locked = {
        w.m_pBtnTabs[0],       w.m_pBtnTabs[1],     w.m_pBtnTabs[2],      w.m_pBtnTabs[3],
        w.m_pBtnLanguage,      w.m_pBtnClose,       w.m_pBtnMin,          w.m_pBtnMode,
        w.m_pBtnProfileSave,   w.m_pBtnProfileLoad, w.m_pBtnProfileReset, w.m_pBtnProfileAdd,
        w.m_pBtnProfileDelete, w.m_pBtnProfileCopy, w.m_pBtnResetAll,     w.m_pBtnOk,
        w.m_pBtnCancel,        w.m_pBtnApply,       w.m_pBtnNameApply,    w.m_pBtnMouseSelect};
    emit w.m_pMacroDialog->EnableButtonsSignal(false);
    QList<VelPushButton*> disabled;
    for (VelPushButton* b : w.findChildren<VelPushButton*>()) {
        if (!b->isEnabled())
            disabled << b;
    }
    EXPECT_EQ(QSet<VelPushButton*>(disabled.begin(), disabled.end()),
              QSet<VelPushButton*>(locked.begin(), locked.end()));
    EXPECT_FALSE(w.m_pEditProfileName->isEnabled());
    EXPECT_TRUE(w.m_pMacroDialog->m_pBtnStart->isEnabled());
    emit w.m_pMacroDialog->EnableButtonsSignal(true);
    for (VelPushButton* b : locked)
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w.m_pEditProfileName->isEnabled());
}

TEST_F(MacroTabTest, ALanguageSwitchReachesThePage) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    MacroDialog* page = w.m_pMacroDialog;
    EXPECT_TRUE(page->m_pBtnGunSet->isHidden());
    w.m_pLanguageActions[1]->trigger();
    EXPECT_FALSE(page->m_pBtnGunSet->isHidden());
    EXPECT_EQ(page->m_pBtnGunSet->m_strCaption, QStringLiteral("压枪设置"));
    EXPECT_EQ(page->m_pTreeItems[0]->text(0), QStringLiteral("左键单击"));
    w.m_pLanguageActions[0]->trigger();
    EXPECT_TRUE(page->m_pBtnGunSet->isHidden());
    EXPECT_EQ(page->m_pTreeItems[0]->text(0), QStringLiteral("LEFT CLICK"));
}

TEST_F(MacroTabTest, MacroManagerWithNoMacroOpensTheMacroTab) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    w.show();
    w.switchTab(1);
    ASSERT_TRUE(w.m_pMacroDialog->isHidden());
    w.m_pBtnWindow->selectButton(1, kFrontGroup);
    const int pickers = answerModals<VelMacroSelect>(
        [&] { w.m_pBtnWindow->functionAction(kEntryMacroManager)->trigger(); },
        [](VelMacroSelect& d) { d.reject(); });
    EXPECT_EQ(pickers, 0);
    EXPECT_FALSE(w.m_pMacroDialog->isHidden());
}

TEST_F(MacroTabTest, AMacroOnASideButtonStandsInTheMouseAfterApply) {
    ScopedNoPauses noPauses;
    auto mouse = plugProduct("KADRIX");
    MousecfgWidget& w = makeWindow();
    w.show();
    w.switchTab(3);
    MacroDialog* page = w.m_pMacroDialog;
    page->m_pBtnNew->click();
    ASSERT_EQ(page->m_pEditName->text(), QStringLiteral("name_1"));
    page->addMouseButtonEvent(0, false);
    page->addMouseMoveEvent(kMoveRight, 7);
    page->addMouseButtonEvent(0, true);
    page->m_pBtnSave->click();

    VelBtnWindow* panel = w.m_pBtnWindow;
    panel->selectButton(0, kSideGroup);
    const int answered = answerModals<VelMacroSelect>(
        [&] { panel->functionAction(kEntryMacroManager)->trigger(); },
        [](VelMacroSelect& d) {
            d.m_pMacroActions[0]->trigger();
            d.checkRunMode(1);
            d.m_pLoopEdit->setText(QStringLiteral("4"));
            QTest::mouseClick(d.findChild<QToolButton*>(QStringLiteral("msgBoxYesBtn")),
                              Qt::LeftButton);
        });
    ASSERT_EQ(answered, 1);
    const int current = w.windowProfileIndex();
    ASSERT_EQ(LiveSettings.profiles[size_t(current)].BUTTON_INFO[20].Fun, 200);

    mouse->clearLog();
    w.m_pBtnApply->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const ButtonInfo& sent = DeviceSettings.profiles[size_t(current)].BUTTON_INFO[20];
    EXPECT_EQ(sent.KeyNumber, 3);
    const int slot = sent.Res4;
    const std::vector<std::uint8_t> events = {0x81, 0x01, 0, 0x02, 7, 0, 0x01, 0x01, 0};
    EXPECT_EQ(mouse->bytes(macroBlockAddress(slot), events.size()), events);
    const MacroBlockData block = macroBlockData(sent);
    EXPECT_EQ(mouse->bytes(macroBlockAddress(slot), block.size()),
              std::vector<std::uint8_t>(block.begin(), block.end()));
    // Run mode 1: the slot repeats while the button is held.
    const ButtonSlotBytes expected = buttonSlotBytes(sent, 0, false, std::uint8_t(slot));
    EXPECT_EQ(expected[1], std::uint8_t(slot + 0x80));
    int holding = 0;
    for (int k = 0; k < kButtonSlotsPerProfile; ++k) {
        const std::vector<std::uint8_t> bytes = mouse->bytes(buttonSlotAddress(current, k), 4);
        holding += std::equal(bytes.begin(), bytes.end(), expected.begin()) ? 1 : 0;
    }
    EXPECT_EQ(holding, 1);

    MouseProfile saved;
    loadProfileFile(&saved, LiveSettings.profileNames[size_t(current)]);
    EXPECT_EQ(saved.BUTTON_INFO[20].macroname, QStringLiteral("name_1"));
    EXPECT_EQ(saved.BUTTON_INFO[20].LoopNumber, 4);
    EXPECT_EQ(saved.BUTTON_INFO[20].Res1, 1);
}

}  // namespace
