// The macro picker: its entries from the macro list, the preselection, the run-mode buttons,
// the loop field, Yes and No, and its size at a scale.
#include "mouse/device/settings_paths.h"
#include "mouse/editors/vel_macro_select.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/page_fixture.h"
#include "tests/support/mouse/modal_answers.h"

#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <memory>

namespace {

void writeSlots(const std::vector<std::pair<int, QString>>& entries) {
    QSettings root(rootConfigPath(), QSettings::IniFormat);
    for (const auto& [slot, name] : entries)
        root.setValue(QStringLiteral("MACRO_LIST/%1").arg(slot), name);
}

class MacroSelectTest : public PageTest {
public:
    std::unique_ptr<VelMacroSelect> open(const QString& name = QString(), int loops = 1,
                                         int mode = 0) {
        return std::make_unique<VelMacroSelect>(QString(), QStringLiteral("MACRO SELECT"), name,
                                                loops, mode, &parent_, Qt::FramelessWindowHint);
    }
    QWidget parent_;
};

TEST_F(MacroSelectTest, TheMenuListsTheNamedSlotsInSlotOrder) {
    writeSlots({{7, QStringLiteral("seven")}, {3, QStringLiteral("three")}});
    const auto picker = open();
    QStringList entries;
    for (const QAction* action : picker->m_pMacroMenu->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{"three", "seven"}));
    for (int slot = 0; slot < 50; ++slot)
        EXPECT_EQ(picker->m_pMacroActions[size_t(slot)] != nullptr, slot == 3 || slot == 7);
    EXPECT_EQ(picker->m_pMacroButton->menu(), picker->m_pMacroMenu);
    EXPECT_EQ(picker->parentWidget(), nullptr) << "made without a parent window";
    EXPECT_TRUE(picker->windowFlags() & Qt::FramelessWindowHint);

    picker->m_pMacroActions[7]->trigger();
    EXPECT_EQ(picker->MacroName(), "seven");
    EXPECT_EQ(picker->m_pMacroButton->m_strCaption, "seven");
}

TEST_F(MacroSelectTest, ShowsThePreselectionAndItsRunModes) {
    struct Case {
        QString name;
        int loops, mode;
        int shownMode;
    };
    for (const Case& c :
         {Case{"m", 25, 2, 2}, Case{"", 1, 0, 0}, Case{"x", 255, 1, 1}, Case{"y", 3, 7, 0}}) {
        const auto picker = open(c.name, c.loops, c.mode);
        EXPECT_EQ(picker->MacroName(), c.name);
        EXPECT_EQ(picker->m_pMacroButton->m_strCaption, c.name);
        EXPECT_EQ(picker->m_pLoopEdit->text(), QString::number(c.loops));
        EXPECT_EQ(picker->LoopTimes(), c.loops);
        EXPECT_EQ(picker->RunMode(), c.shownMode) << c.mode;
    }
    const auto picker = open();
    QTest::mouseClick(picker->m_pRunModeButtons[2], Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(picker->RunMode(), 2);
    EXPECT_FALSE(picker->m_pRunModeButtons[0]->pressedFlag());
    QTest::mouseClick(picker->m_pRunModeButtons[1], Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(picker->RunMode(), 1);
    EXPECT_FALSE(picker->m_pRunModeButtons[2]->pressedFlag());
    EXPECT_EQ(picker->m_pRunModeLabels[2]->m_strText, "REPEAT RUN UNTILL THE KEY DOWN");
}

TEST_F(MacroSelectTest, TheLoopFieldTakesOneToThreeDigitsUpTo255) {
    struct Case {
        const char* typed;
        const char* shown;
        int loops;
    };
    const auto picker = open();
    for (const Case& c : {Case{"1234", "123", 123}, Case{"256", "25", 25}, Case{"255", "255", 255},
                          Case{"", "", 0}, Case{"0", "0", 0}, Case{"x7", "7", 7}}) {
        picker->m_pLoopEdit->clear();
        QTest::keyClicks(picker->m_pLoopEdit, QString::fromLatin1(c.typed));
        EXPECT_EQ(picker->m_pLoopEdit->text(), c.shown) << c.typed;
        EXPECT_EQ(picker->LoopTimes(), c.loops) << c.typed;
    }
}

TEST_F(MacroSelectTest, YesAcceptsAndNoRejectsOnRelease) {
    writeSlots({{0, QStringLiteral("a")}});
    for (const bool yes : {true, false}) {
        const auto picker = open();
        auto* button = picker->findChild<QToolButton*>(yes ? "msgBoxYesBtn" : "msgBoxNoBtn");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), yes ? "Yes" : "No");
        EXPECT_EQ(button->size(), QSize(100, 30));
        int result = -1;
        const int answered = answerModals<VelMacroSelect>(
            [&] { result = picker->exec(); },
            [&](VelMacroSelect&) { QTest::mouseClick(button, Qt::LeftButton); });
        EXPECT_EQ(answered, 1);
        EXPECT_EQ(result, yes ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(MacroSelectTest, IsTheMessageBoxSizeTimesTheScale) {
    SetScaleFactor(1.5);
    const auto picker = open();
    EXPECT_EQ(picker->size(), QSize(717, 463));
    EXPECT_EQ(picker->m_pCaptionLabel->geometry(), QRect(123, 30, 448, 30));
    EXPECT_EQ(picker->m_pCaptionLabel->objectName(), "msgBoxInfoLabel1");
    EXPECT_EQ(picker->m_pLoopEdit->geometry(), QRect(153, 190, 120, 30));
}

}  // namespace
