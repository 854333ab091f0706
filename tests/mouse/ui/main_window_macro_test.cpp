// The macro page inside the main window: the MACRO tab shows it at its place, its recording
// signal locks and frees the window's buttons, and a language switch reaches its texts.
#include "tests/mouse/ui/ui_fixture.h"

#include "mouse/editors/macro_dialog.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_push_button.h"

#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QSet>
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

}  // namespace
