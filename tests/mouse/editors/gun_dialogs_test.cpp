// The move-row editor behind a move row's double click, and the recoil editor behind GUN SET:
// what they show, what Yes and No leave in the rows, and the recoil macro the page saves.
#include "mouse/device/config_ini.h"
#include "mouse/device/macro_file.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/macro_event_codes.h"
#include "mouse/editors/vel_gun_edit_dialog.h"
#include "mouse/editors/vel_gunset_dialog.h"
#include "mouse/editors/vel_list_item.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/macro_page_fixture.h"
#include "tests/support/mouse/modal_answers.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

namespace {

void release(QToolButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
}

void clickSelector(VelPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 2));
}

QString labelText(QWidget* box, const char* name) {
    const auto* label = box->findChild<VelLabel*>(QLatin1String(name));
    return label ? label->m_strText : QString();
}

// The texts of every message box the call opens, each closed with its default answer.
QStringList boxesOf(const std::function<void()>& call) {
    QStringList seen;
    answerModals<VelMessageBox>(call, [&seen](VelMessageBox& box) {
        seen << labelText(&box, "msgBoxInfoLabel2");
        box.accept();
    });
    return seen;
}

void listMacros(const QStringList& names) {
    QSettings root(rootConfigPath(), QSettings::IniFormat);
    for (int slot = 0; slot < names.size(); ++slot)
        root.setValue(QStringLiteral("MACRO_LIST/%1").arg(slot), names[slot]);
}

class GunDialogsTest : public MacroPageTest {
public:
    // Double-clicks event row `row`; `answer` sees the editor and must close it.
    int doubleClick(int row, const std::function<void(VelGunEditDialog&)>& answer) {
        return answerModals<VelGunEditDialog>(
            [&] { page_->itemDoubleClicked(page_->m_pEventList->model()->index(row, 0)); }, answer);
    }
};

TEST_F(GunDialogsTest, TheMoveEditorOpensWithTheRowsDirectionAndDistance) {
    struct Case {
        MacroEvent stored;
        int direction, shown;
    };
    const Case cases[] = {
        // Distance 0 (right 0) opens at the spin box's lowest; both bytes set load as left 0,
        // which the row keeps as two zero bytes.
        {{kMoveMap, 0, 0}, kMoveRight, 1},    {{kMoveMap, 5, 7}, kMoveRight, 1},
        {{kMoveMap, 121, 0}, kMoveLeft, 120},  // left 135
        {{kMoveMap, 30, 0}, kMoveRight, 30},  {{kMoveMap, 0, 226}, kMoveUp, 30},
        {{kMoveMap, 0, 9}, kMoveDown, 9},
    };
    listMacros({QStringLiteral("m")});
    for (const Case& c : cases) {
        std::vector<MacroEvent> events = {{kButtonPressMap, 1, 0}, c.stored};
        ASSERT_TRUE(writeMacroFile(QStringLiteral("m"), {}, events));
        MacroDialog& page = makePage();
        ASSERT_EQ(page.m_pEventList->count(), 2);
        const int opened = doubleClick(1, [&](VelGunEditDialog& editor) {
            EXPECT_EQ(editor.direction, c.direction);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(editor.m_pDirectionButtons[size_t(i)]->pressedFlag(), i == c.direction);
            EXPECT_EQ(editor.m_pDistanceSpin->value(), c.shown);
            EXPECT_EQ(editor.size(), QSize(619, 400));
            EXPECT_EQ(editor.m_pYesButton->objectName(), "msgBoxYesBtn");
            EXPECT_EQ(editor.m_pNoButton->objectName(), "msgBoxNoBtn");
            release(editor.m_pYesButton);
        });
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(page.events().at(1), macroMoveEvent(c.direction, std::uint8_t(c.shown)))
            << int(c.stored.DataL) << " " << int(c.stored.DataH);
        EXPECT_EQ(page.events().at(0), (MacroEvent{kButtonPressMap, 1, 0}));
        EXPECT_EQ(page.m_pEventList->currentRow(), 1);
    }
}

TEST_F(GunDialogsTest, ADirectionChangeKeepsTheDistanceAndNoLeavesTheRow) {
    listMacros({QStringLiteral("m")});
    MacroDialog& page = makePage();
    page.addMouseMoveEvent(kMoveRight, 40);
    page.addMouseButtonEvent(0, false);
    doubleClick(0, [](VelGunEditDialog& editor) {
        editor.m_pDistanceSpin->setValue(55);
        clickSelector(editor.m_pDirectionButtons[kMoveUp]);
        EXPECT_EQ(editor.direction, kMoveUp);
        EXPECT_EQ(editor.m_pDistanceSpin->value(), 55);
        EXPECT_FALSE(editor.m_pDirectionButtons[kMoveRight]->pressedFlag());
        // A second click on the chosen selector keeps it chosen.
        clickSelector(editor.m_pDirectionButtons[kMoveUp]);
        EXPECT_TRUE(editor.m_pDirectionButtons[kMoveUp]->pressedFlag());
        release(editor.m_pYesButton);
    });
    EXPECT_EQ(page.events(),
              (QVector<MacroEvent>{macroMoveEvent(kMoveUp, 55), macroButtonEvent(0, false)}));
    EXPECT_EQ(page.eventRow(0)->text(), "MOVE UP : 55");

    doubleClick(0, [](VelGunEditDialog& editor) {
        clickSelector(editor.m_pDirectionButtons[kMoveLeft]);
        editor.m_pDistanceSpin->setValue(3);
        release(editor.m_pNoButton);
    });
    EXPECT_EQ(page.events(),
              (QVector<MacroEvent>{macroMoveEvent(kMoveUp, 55), macroButtonEvent(0, false)}));
    // Other rows open no editor.
    EXPECT_EQ(doubleClick(1, [](VelGunEditDialog& editor) { editor.reject(); }), 0);
}

class GunsetTest : public GunDialogsTest {
public:
    // GUN SET on the page; `fill` sets the recoil editor up before Yes. The boxes seen on the
    // way, in order.
    QStringList gunSet(const std::function<void(VelGunsetDialog&)>& fill, bool yes = true) {
        QStringList boxes;
        answerModals<VelGunsetDialog>(
            [&] {
                boxes << boxesOf([&] { QTest::mouseClick(page_->m_pBtnGunSet, Qt::LeftButton); });
            },
            [&](VelGunsetDialog& editor) {
                fill(editor);
                boxes << boxesOf([&] { release(yes ? editor.m_pYesButton : editor.m_pNoButton); });
                if (editor.isVisible())
                    editor.reject();
            });
        return boxes;
    }
    static void choose(VelGunsetDialog& editor, int bullets) {
        editor.m_pBulletActions[size_t(bullets - 1)]->trigger();
    }
    static void bullet(VelGunsetDialog& editor, int i, int delay, int y, int x) {
        editor.m_pDelaySpins[size_t(i)]->setValue(delay);
        editor.m_pYSpins[size_t(i)]->setValue(y);
        editor.m_pXSpins[size_t(i)]->setValue(x);
    }
};

TEST_F(GunsetTest, BuildsPressReleaseMovesAndDelayForEachBullet) {
    VelGunsetDialog editor(nullptr, 1.0, Qt::FramelessWindowHint);
    EXPECT_EQ(editor.size(), QSize(619, 400));
    EXPECT_EQ(editor.bulletCount, 5);
    EXPECT_EQ(editor.m_pBulletsButton->m_strCaption, "5");
    EXPECT_EQ(editor.m_pDelaySpins[0]->value(), 100);
    choose(editor, 4);
    bullet(editor, 0, 105, -100, 100);
    bullet(editor, 1, 9, 0, 0);
    bullet(editor, 2, 1, 7, -8);
    bullet(editor, 3, 999, 0, -1);
    editor.m_pNameEdit->setText(QStringLiteral("ak"));
    release(editor.m_pYesButton);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.gunFileName, "ak");
    const MacroEvent press{kButtonPressMap, 1, 0}, up{kButtonReleaseMap, 1, 0};
    EXPECT_EQ(editor.events(), (std::vector<MacroEvent>{
                                   press,
                                   up,
                                   {kMoveMap, 0, 156},
                                   {kMoveMap, 100, 0},
                                   {MacroEvent::kDelayMap, 10, 0},  // 105 ms: 10 units
                                   press,
                                   up,
                                   {MacroEvent::kDelayMap, 0, 0},  // 9 ms: 0 units
                                   press,
                                   up,
                                   {kMoveMap, 0, 7},
                                   {kMoveMap, 248, 0},
                                   {MacroEvent::kDelayMap, 0, 0},  // 1 ms
                                   press,
                                   up,
                                   {kMoveMap, 255, 0},
                                   {MacroEvent::kDelayMap, 99, 0},
                               }));
}

TEST_F(GunsetTest, FewerBulletsHideRowsThatKeepTheirValues) {
    VelGunsetDialog editor(nullptr, 1.0, Qt::FramelessWindowHint);
    editor.show();
    bullet(editor, 3, 200, 40, 41);
    bullet(editor, 4, 300, 50, 51);
    choose(editor, 3);
    EXPECT_EQ(editor.m_pBulletsButton->m_strCaption, "3");
    for (int i = 0; i < 5; ++i) {
        for (QSpinBox* spin : {editor.m_pDelaySpins[size_t(i)], editor.m_pYSpins[size_t(i)],
                               editor.m_pXSpins[size_t(i)]})
            EXPECT_EQ(spin->isVisible(), i < 3) << i;
    }
    editor.m_pNameEdit->setText(QStringLiteral("three"));
    release(editor.m_pYesButton);
    EXPECT_EQ(editor.events().size(), 9u) << "rows 4 and 5 are not used";
    choose(editor, 5);
    EXPECT_FALSE(editor.m_pYSpins[4]->isHidden());
    EXPECT_EQ(editor.m_pYSpins[4]->value(), 50);
    EXPECT_EQ(editor.m_pDelaySpins[3]->value(), 200);
}

TEST_F(GunsetTest, GunSetSavesListsAndLoadsTheRecoilMacro) {
    CurrentLanguageId = 1;
    listMacros({QStringLiteral("old")});
    MacroDialog& page = makePage();
    page.m_pChkLoops[1]->setSelected(true);
    EXPECT_TRUE(page.m_pBtnGunSet->isVisibleTo(&page));
    const QStringList boxes = gunSet([](VelGunsetDialog& editor) {
        for (int i = 0; i < 5; ++i)
            bullet(editor, i, 50, i + 1, -(i + 1));
        editor.m_pNameEdit->setText(QStringLiteral("recoil"));
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(", ").toStdString();
    const QSettings file(macroFilePath(QStringLiteral("recoil")), QSettings::IniFormat);
    EXPECT_EQ(file.value("Setting/Count").toInt(), 25);
    EXPECT_EQ(file.value("Setting/DelayType").toInt(), 1);
    EXPECT_EQ(file.value("Setting/DefaultDelay").toInt(), 10);
    EXPECT_EQ(file.value("Setting/LoopType").toInt(), 0);
    EXPECT_EQ(file.value("Setting/LoopTime").toInt(), 1);
    EXPECT_EQ(file.value("Setting/Map_0").toInt(), kButtonPressMap);
    EXPECT_EQ(file.value("Setting/Map_1").toInt(), kButtonReleaseMap);
    EXPECT_EQ(file.value("Setting/MacroFilePath").toString(), macroFilePath("recoil"));
    EXPECT_EQ(macroListSlots()[1], "recoil");
    EXPECT_EQ(page.m_pMacroList->count(), 2);
    EXPECT_EQ(page.currentMacroName(), "recoil");
    EXPECT_EQ(page.m_pEditName->text(), "recoil");
    EXPECT_EQ(page.DelayType, 1);
    EXPECT_TRUE(page.m_pChkRecordDelays->pressedFlag());
    EXPECT_FALSE(page.m_pChkLoops[1]->pressedFlag());
    const QVector<MacroEvent> rows = page.events();
    ASSERT_EQ(rows.size(), 25);
    EXPECT_EQ(rows[4], (MacroEvent{MacroEvent::kDelayMap, 5, 0})) << "delay rows are listed";
    EXPECT_EQ(page.eventRow(4)->text(), "50 ms");
}

TEST_F(GunsetTest, NamesTakenGetTheFirstFreeSuffixAndBadNamesWarn) {
    CurrentLanguageId = 2;
    listMacros({QStringLiteral("ak"), QStringLiteral("ak_2")});
    for (const char* name : {"ak", "ak_2"})
        ASSERT_TRUE(writeMacroFile(QLatin1String(name), {}, {}));
    MacroDialog& page = makePage();
    EXPECT_EQ(gunSet([](VelGunsetDialog& editor) { editor.m_pNameEdit->setText("ak"); }),
              QStringList{});
    EXPECT_EQ(page.currentMacroName(), "ak_3");
    EXPECT_EQ(readMacroFileContents(QStringLiteral("ak_3")).count, 15);
    EXPECT_EQ(readMacroFileContents(QStringLiteral("ak")).count, 0);

    // An empty name and a path warn and keep the dialog with its values.
    for (const char* bad : {"", "../x", "a/b"}) {
        VelGunsetDialog editor(&page, 1.0, Qt::FramelessWindowHint);
        editor.show();
        editor.m_pNameEdit->setText(QLatin1String(bad));
        bullet(editor, 0, 30, 3, 4);
        EXPECT_EQ(boxesOf([&] { release(editor.m_pYesButton); }),
                  QStringList{QLatin1String(*bad ? "THE NAME CAN NOT BE A FILE NAME!"
                                                 : "Please input file name.")})
            << bad;
        EXPECT_TRUE(editor.isVisible()) << bad;
        EXPECT_TRUE(editor.gunFileName.isEmpty());
        EXPECT_TRUE(editor.events().empty());
        EXPECT_EQ(editor.m_pYSpins[0]->value(), 3);
        EXPECT_EQ(editor.m_pNameEdit->text(), QLatin1String(bad));
    }
    EXPECT_EQ(page.m_pMacroList->count(), 3);
    EXPECT_FALSE(QFile::exists(settingsRootPath() + "/x.MSMACRO"));

    // No saves nothing.
    gunSet([](VelGunsetDialog& editor) { editor.m_pNameEdit->setText("none"); }, false);
    EXPECT_FALSE(QFile::exists(macroFilePath(QStringLiteral("none"))));
    EXPECT_EQ(page.m_pMacroList->count(), 3);
}

TEST_F(GunsetTest, FiftyMacrosWarnInsteadOfOpening) {
    CurrentLanguageId = 1;
    QStringList names;
    for (int i = 0; i < 50; ++i)
        names << QStringLiteral("m%1").arg(i);
    listMacros(names);
    makePage();
    int opened = 0;
    QStringList boxes;
    answerModals<VelGunsetDialog>(
        [&] { boxes = boxesOf([&] { QTest::mouseClick(page_->m_pBtnGunSet, Qt::LeftButton); }); },
        [&](VelGunsetDialog& editor) {
            ++opened;
            editor.reject();
        });
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(boxes, QStringList{"TOO MANY MACROS TO BE CREATE!"});
}

}  // namespace
