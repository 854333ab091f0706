// The macro page: its widgets and texts, the command tree's clicks by delay mode, the row
// commands, the delay editor through the page, the option checks, batch mode and the macro list.
#include "mouse/editors/macro_dialog.h"

#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_event_codes.h"
#include "mouse/editors/vel_list_item.h"
#include "mouse/editors/vel_tree_item.h"
#include "mouse/editors/vel_tree_widget.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_line_edit.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/macro_page_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTest>
#include <QTreeWidgetItem>

#include <memory>
#include <string>
#include <vector>

namespace {

using Row = MacroRow;

void writeMacroSlots(const std::vector<std::pair<int, QString>>& entries) {
    QSettings root(rootConfigPath(), QSettings::IniFormat);
    for (const auto& [slot, name] : entries)
        root.setValue(QStringLiteral("MACRO_LIST/%1").arg(slot), name);
}

class MacroDialogTest : public MacroPageTest {
public:
    // The page with one listed macro (the tree adds rows only then).
    MacroDialog& makePage(bool withMacro = true) {
        if (withMacro)
            writeMacroSlots({{0, QStringLiteral("m")}});
        return MacroPageTest::makePage();
    }
    int currentRow() const { return page_->m_pEventList->currentRow(); }
    // Clicks a top-level tree item (expanding a collapsed button item first when asked).
    void clickTree(int item, bool expandFirst = true) {
        QTreeWidgetItem* it = page_->m_pTreeItems[size_t(item)];
        if (expandFirst && item < MacroDialog::kFirstMoveItem && !it->isExpanded())
            page_->TreeitemClick(it, 0);
        page_->TreeitemClick(it, 0);
    }
    void clickChild(int item, int child) {
        page_->TreeitemClick(page_->m_pTreeItems[size_t(item)]->child(child), 0);
    }
};

TEST_F(MacroDialogTest, TheTreeAddsTheRowsOfItsDelayMode) {
    struct Case {
        const char* what;
        int delayType;
        const char* defaultDelay;
        std::function<void(MacroDialogTest&)> click;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"left click, no delays",
         0,
         "",
         [](MacroDialogTest& t) { t.clickTree(0); },
         {{0x81, 0, 0x01, "LEFT CLICK DOWN"}, {0x01, 0, 0x01, "LEFT CLICK UP"}}},
        {"middle click, recorded delays",
         1,
         "",
         [](MacroDialogTest& t) { t.clickTree(1); },
         {{0x81, 0, 0x04, "MIDDLE CLICK DOWN"},
          {6, 0, 1, "10 ms"},
          {0x01, 0, 0x04, "MIDDLE CLICK UP"},
          {6, 0, 1, "10 ms"}}},
        {"right click, empty default delay",
         2,
         "",
         [](MacroDialogTest& t) { t.clickTree(2); },
         {{0x81, 0, 0x02, "RIGHT CLICK DOWN"},
          {6, 0, 0, "0 ms"},
          {0x01, 0, 0x02, "RIGHT CLICK UP"},
          {6, 0, 0, "0 ms"}}},
        {"forward pressed, default 250",
         2,
         "250",
         [](MacroDialogTest& t) { t.clickChild(3, 0); },
         {{0x81, 0, 0x08, "FORWARD DOWN"}, {6, 0, 25, "250 ms"}}},
        {"backward released, recorded delays",
         1,
         "",
         [](MacroDialogTest& t) { t.clickChild(4, 1); },
         {{0x01, 0, 0x10, "BACKWARD UP"}, {6, 0, 1, "10 ms"}}},
        {"backward pressed, no delays",
         0,
         "",
         [](MacroDialogTest& t) { t.clickChild(4, 0); },
         {{0x81, 0, 0x10, "BACKWARD DOWN"}}},
        {"move left, empty distance",
         0,
         "",
         [](MacroDialogTest& t) {
             t.page_->m_pMoveRows[0]->m_pEditDistance->clear();
             t.clickTree(5);
         },
         {{2, 0, 0, "MOVE LEFT : 0"}}},
        {"move left 56",
         0,
         "",
         [](MacroDialogTest& t) {
             t.page_->m_pMoveRows[0]->m_pEditDistance->setText(QStringLiteral("56"));
             t.clickTree(5);
         },
         {{2, 0, 200, "MOVE LEFT : 56"}}},
        {"move right, start distance",
         1,
         "",
         [](MacroDialogTest& t) { t.clickTree(6); },
         {{2, 0, 1, "MOVE RIGHT : 1"}, {6, 0, 1, "10 ms"}}},
        {"move up 100, default 30",
         2,
         "30",
         [](MacroDialogTest& t) {
             t.page_->m_pMoveRows[2]->m_pEditDistance->setText(QStringLiteral("100"));
             t.clickTree(7);
         },
         {{2, 156, 0, "MOVE UP : 100"}, {6, 0, 3, "30 ms"}}},
        {"move down 120",
         0,
         "",
         [](MacroDialogTest& t) {
             t.page_->m_pMoveRows[3]->m_pEditDistance->setText(QStringLiteral("120"));
             t.clickTree(8);
         },
         {{2, 120, 0, "MOVE DOWN : 120"}}},
        {"another delay mode", 3, "", [](MacroDialogTest& t) { t.clickTree(0); }, {}},
    };
    for (const Case& c : cases) {
        makePage();
        page_->DelayType = std::uint8_t(c.delayType);
        page_->m_pEditDefaultDelay->setText(QLatin1String(c.defaultDelay));
        c.click(*this);
        EXPECT_EQ(rows(), c.rows) << c.what;
        EXPECT_EQ(currentRow(), int(c.rows.size()) - 1) << c.what;
    }
}

TEST_F(MacroDialogTest, ACollapsedButtonItemOnlyExpandsAndRowsFollowTheCurrentRow) {
    MacroDialog& page = makePage();
    QTreeWidgetItem* left = page.m_pTreeItems[0];
    QTreeWidgetItem* right = page.m_pTreeItems[2];
    page.TreeitemClick(left, 0);
    EXPECT_TRUE(left->isExpanded());
    EXPECT_TRUE(rows().empty());
    page.TreeitemClick(right, 0);
    EXPECT_TRUE(right->isExpanded());
    EXPECT_FALSE(left->isExpanded());
    EXPECT_TRUE(rows().empty());
    page.TreeitemClick(right, 0);
    ASSERT_EQ(rows().size(), 2u);

    // With no current row the new rows start at 0.
    page.m_pEventList->setCurrentRow(-1);
    clickChild(0, 0);
    EXPECT_EQ(rows()[0], (Row{0x81, 0, 0x01, "LEFT CLICK DOWN"}));
    EXPECT_EQ(currentRow(), 0);
    // After the current row otherwise.
    clickChild(0, 1);
    EXPECT_EQ(rows()[1], (Row{0x01, 0, 0x01, "LEFT CLICK UP"}));
    EXPECT_EQ(rows()[2].text, "RIGHT CLICK DOWN");
    EXPECT_EQ(currentRow(), 1);
}

TEST_F(MacroDialogTest, WithoutAMacroTheTreeAndInsertDelayAddNothing) {
    MacroDialog& page = makePage(false);
    ASSERT_EQ(page.m_pMacroList->count(), 0);
    page.TreeitemClick(page.m_pTreeItems[0], 0);
    EXPECT_FALSE(page.m_pTreeItems[0]->isExpanded());
    clickTree(6);
    clickChild(1, 0);
    click(page.m_pBtnInsertDelay);
    EXPECT_TRUE(rows().empty());
}

TEST_F(MacroDialogTest, ATreeClickWithTheMouseAddsItsRows) {
    MacroDialog& page = makePage();
    page.show();
    click(page.m_pBtnMouseAction);
    ASSERT_FALSE(page.m_pCommandTree->isHidden());
    QWidget* viewport = page.m_pCommandTree->viewport();
    const QRect right = page.m_pCommandTree->visualItemRect(page.m_pTreeItems[6]);
    ASSERT_TRUE(right.isValid());
    // Left of the distance edit, which takes its own clicks.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(right.left() + 10, right.center().y()));
    EXPECT_EQ(rows(), (std::vector<Row>{{2, 0, 1, "MOVE RIGHT : 1"}}));
}

TEST_F(MacroDialogTest, InsertDelayAndTheRowLimit) {
    MacroDialog& page = makePage();
    click(page.m_pBtnInsertDelay);
    EXPECT_EQ(rows(), (std::vector<Row>{{6, 0, 1, "10 ms"}}));
    page.insertDelayEvent(25);
    EXPECT_EQ(rows().back(), (Row{6, 0, 2, "25 ms"}));
    // Beyond the two bytes the row shows what it stores.
    page.insertDelayEvent(700000);
    EXPECT_EQ(rows().back(), (Row{6, 255, 255, "655350 ms"}));
    while (page.m_pEventList->count() < kMaxMacroRows)
        page.insertDelayEvent(10);
    // A 64th row is not added, by any command.
    page.DelayType = 1;
    click(page.m_pBtnInsertDelay);
    clickTree(0);
    page.addMouseMoveEvent(kMoveRight, 5);
    EXPECT_EQ(page.m_pEventList->count(), kMaxMacroRows);
    // From 62 rows a click adds its first row only.
    page.m_pEventList->setCurrentRow(0);
    click(page.m_pBtnDeleteEvent);
    page.m_pEventList->setCurrentRow(0);
    clickTree(0);
    EXPECT_EQ(page.m_pEventList->count(), kMaxMacroRows);
    EXPECT_EQ(rows()[1].text, "LEFT CLICK DOWN");
}

TEST_F(MacroDialogTest, RowMovesBuildNewRowsAndStopAtTheEnds) {
    MacroDialog& page = makePage();
    page.insertDelayEvent(10);
    page.addMouseButtonEvent(0, false);
    page.addMouseMoveEvent(kMoveUp, 56);
    page.addMouseButtonEvent(2, true);
    const std::vector<Row> start = rows();
    ASSERT_EQ(start.size(), 4u);

    // MOVE UP on row 0, MOVE DOWN and BOTTOM on the last row change nothing.
    page.m_pEventList->setCurrentRow(0);
    VelListItem* first = page.eventRow(0);
    click(page.m_pBtnMoveUp);
    EXPECT_EQ(rows(), start);
    EXPECT_EQ(page.eventRow(0), first);
    page.m_pEventList->setCurrentRow(3);
    click(page.m_pBtnMoveDown);
    click(page.m_pBtnBottom);
    EXPECT_EQ(rows(), start);
    EXPECT_EQ(currentRow(), 3);

    // MOVE UP from row 2: a new row object in row 1, current.
    page.m_pEventList->setCurrentRow(2);
    VelListItem* moved = page.eventRow(2);
    click(page.m_pBtnMoveUp);
    EXPECT_EQ(rows(), (std::vector<Row>{start[0], start[2], start[1], start[3]}));
    EXPECT_EQ(currentRow(), 1);
    EXPECT_NE(page.eventRow(1), moved);
    // MOVE DOWN back.
    click(page.m_pBtnMoveDown);
    EXPECT_EQ(rows(), start);
    EXPECT_EQ(currentRow(), 2);
    // TOP and BOTTOM keep text and event.
    click(page.m_pBtnTop);
    EXPECT_EQ(rows(), (std::vector<Row>{start[2], start[0], start[1], start[3]}));
    EXPECT_EQ(currentRow(), 0);
    click(page.m_pBtnBottom);
    EXPECT_EQ(rows(), (std::vector<Row>{start[0], start[1], start[3], start[2]}));
    EXPECT_EQ(currentRow(), 3);
    EXPECT_TRUE(debugLines().contains(QStringLiteral("\"MOVE UP : 56\"")));

    // DELETE the current row; without one nothing; CLEAR empties the list.
    page.m_pEventList->setCurrentRow(1);
    click(page.m_pBtnDeleteEvent);
    EXPECT_EQ(rows(), (std::vector<Row>{start[0], start[3], start[2]}));
    page.m_pEventList->setCurrentRow(-1);
    click(page.m_pBtnDeleteEvent);
    EXPECT_EQ(rows().size(), 3u);
    click(page.m_pBtnClear);
    EXPECT_TRUE(rows().empty());
    click(page.m_pBtnClear);
    click(page.m_pBtnTop);
    EXPECT_TRUE(rows().empty());
}

TEST_F(MacroDialogTest, TopAndBottomOnAShownPageLeaveTheListShownAndFocused) {
    MacroDialog& page = makePage();
    page.show();
    QApplication::setActiveWindow(&page);
    for (int ms = 10; ms <= 50; ms += 10)
        page.insertDelayEvent(ms);
    page.m_pEventList->setFocus();
    const bool focused = page.m_pEventList->hasFocus();
    page.m_pEventList->setCurrentRow(1);
    page.moveEventToBottom();
    EXPECT_EQ(rows().back().text, "20 ms");
    EXPECT_FALSE(page.m_pEventList->isHidden());
    EXPECT_EQ(page.m_pEventList->hasFocus(), focused);
    page.moveEventToTop();
    EXPECT_EQ(rows().front().text, "20 ms");
    EXPECT_FALSE(page.m_pEventList->isHidden());
    EXPECT_EQ(page.m_pEventList->hasFocus(), focused);
    EXPECT_EQ(currentRow(), 0);
}

TEST_F(MacroDialogTest, ReplacingAMoveRowKeepsItsPlaceAndMakesItCurrent) {
    MacroDialog& page = makePage();
    page.addMouseButtonEvent(0, false);
    page.addMouseMoveEvent(kMoveLeft, 10);
    page.addMouseButtonEvent(0, true);
    page.m_pEventList->setCurrentRow(1);
    page.replaceMouseMoveEvent(kMoveDown, 30);
    EXPECT_EQ(rows(), (std::vector<Row>{{0x81, 0, 1, "LEFT CLICK DOWN"},
                                        {2, 30, 0, "MOVE DOWN : 30"},
                                        {0x01, 0, 1, "LEFT CLICK UP"}}));
    EXPECT_EQ(currentRow(), 1);
    // A full list still takes a replacement.
    while (page.m_pEventList->count() < kMaxMacroRows)
        page.insertDelayEvent(10);
    page.m_pEventList->setCurrentRow(1);
    page.replaceMouseMoveEvent(kMoveRight, 7);
    EXPECT_EQ(rows()[1], (Row{2, 0, 7, "MOVE RIGHT : 7"}));
    EXPECT_EQ(page.m_pEventList->count(), kMaxMacroRows);
}

TEST_F(MacroDialogTest, ADoubleClickedDelayRowIsEditedInPlaceUntilAnotherRowIsChosen) {
    MacroDialog& page = makePage();
    page.insertDelayEvent(50);
    page.addMouseButtonEvent(1, false);
    page.insertDelayEvent(100);
    // A button row opens nothing.
    page.itemDoubleClicked(page.m_pEventList->model()->index(1, 0));
    EXPECT_EQ(page.m_iEditingRow, -1);
    EXPECT_FALSE(page.eventRow(1)->isEditing());

    page.m_pEventList->setCurrentRow(0);
    page.itemDoubleClicked(page.m_pEventList->model()->index(0, 0));
    EXPECT_EQ(page.m_iEditingRow, 0);
    ASSERT_TRUE(page.eventRow(0)->isEditing());
    EXPECT_EQ(page.eventRow(0)->m_pEdit->text(), QStringLiteral("50"));
    EXPECT_TRUE(debugLines().contains(QStringLiteral("itemDoubleClicked \"50 ms\"")));
    page.eventRow(0)->m_pEdit->setText(QStringLiteral("900"));
    // Choosing another row closes the editor unchanged.
    page.m_pEventList->setCurrentRow(2);
    EXPECT_EQ(page.m_iEditingRow, -1);
    EXPECT_FALSE(page.eventRow(0)->isEditing());
    EXPECT_EQ(rows()[0], (Row{6, 0, 5, "50 ms"}));
    EXPECT_TRUE(debugLines().contains(QStringLiteral("rowMacroListChanged into 0")));

    // Return stores the typed delay.
    page.itemDoubleClicked(page.m_pEventList->model()->index(2, 0));
    page.eventRow(2)->m_pEdit->setText(QStringLiteral("1230"));
    QTest::keyClick(page.eventRow(2)->m_pEdit, Qt::Key_Return);
    EXPECT_EQ(rows()[2], (Row{6, 0, 123, "1230 ms"}));
    EXPECT_EQ(page.events()[2], macroDelayEvent(1230));

    // The two unconnected slots.
    page.itemDoubleClicked(page.m_pEventList->model()->index(0, 0));
    page.itemClicked2(QModelIndex());
    EXPECT_FALSE(page.eventRow(0)->isEditing());
    EXPECT_EQ(page.m_iEditingRow, 0);
    page.itemMacroListChanged(nullptr);
    EXPECT_EQ(page.m_iEditingRow, -1);
}

TEST_F(MacroDialogTest, TheDelayChecksCoupleAsTheModeSays) {
    MacroDialog& page = makePage();
    VelPushButton* record = page.m_pChkRecordDelays;
    VelPushButton* preset = page.m_pChkDefaultDelay;
    struct Step {
        VelPushButton* MacroDialog::*check;
        int delayType;
        bool recordOn, defaultOn;
    };
    const Step steps[] = {
        {&MacroDialog::m_pChkRecordDelays, 1, true, false},
        {&MacroDialog::m_pChkDefaultDelay, 2, true, true},
        {&MacroDialog::m_pChkDefaultDelay, 1, true, false},
        {&MacroDialog::m_pChkDefaultDelay, 2, true, true},
        // Record off turns the default off too.
        {&MacroDialog::m_pChkRecordDelays, 0, false, false},
        // The default on turns record on.
        {&MacroDialog::m_pChkDefaultDelay, 2, true, true},
        {&MacroDialog::m_pChkRecordDelays, 0, false, false},
    };
    int i = 0;
    for (const Step& s : steps) {
        click(page.*s.check);
        EXPECT_EQ(page.DelayType, s.delayType) << "step " << i;
        EXPECT_EQ(record->pressedFlag(), s.recordOn) << "step " << i;
        EXPECT_EQ(preset->pressedFlag(), s.defaultOn) << "step " << i;
        ++i;
    }
}

TEST_F(MacroDialogTest, TheLoopOptionsAreNeverSeenAndAtMostOneIsOn) {
    MacroDialog& page = makePage();
    SetScaleFactor(2.0);
    page.resize(1328, 932);
    page.show();
    for (QWidget* w : std::initializer_list<QWidget*>{
             page.m_pChkLoops[0], page.m_pChkLoops[1], page.m_pChkLoops[2], page.m_pLblLoops[0],
             page.m_pLblLoops[1], page.m_pLblLoops[2], page.m_pEditLoopTime, page.m_pFocusSink})
        EXPECT_TRUE(w->geometry().isEmpty()) << w->metaObject()->className();
    EXPECT_EQ(page.m_pLblLoops[2]->m_strText, QStringLiteral("REPEAT RUN UNTIL THE KEY DOWN"));
    // A click cannot reach them; their branch keeps one option on.
    page.m_pChkLoops[0]->setSelected(true);
    emit page.m_pChkLoops[0]->clicked();
    page.m_pChkLoops[2]->setSelected(true);
    emit page.m_pChkLoops[2]->clicked();
    EXPECT_FALSE(page.m_pChkLoops[0]->pressedFlag());
    EXPECT_TRUE(page.m_pChkLoops[2]->pressedFlag());
    page.m_pChkLoops[2]->setSelected(false);
    emit page.m_pChkLoops[2]->clicked();
    EXPECT_FALSE(page.m_pChkLoops[0]->pressedFlag());
    EXPECT_FALSE(page.m_pChkLoops[1]->pressedFlag());
}

TEST_F(MacroDialogTest, BatchModeTurnsOffTheListedControlsAndListsCheckBoxes) {
    writeMacroSlots({{1, QStringLiteral("one")}, {4, QStringLiteral("two")}});
    MacroDialog& page = makePage(false);
    const QList<QWidget*> turnedOff = {
        page.m_pBtnNew,          page.m_pBtnDeleteMacro, page.m_pChkRecordDelays,
        page.m_pChkDefaultDelay, page.m_pChkLoops[0],    page.m_pChkLoops[1],
        page.m_pChkLoops[2],     page.m_pBtnDeleteEvent, page.m_pBtnMoveUp,
        page.m_pBtnMoveDown,     page.m_pBtnMouseAction, page.m_pEditDefaultDelay,
        page.m_pEditLoopTime,    page.m_pEditName,       page.m_pBtnSave,
        page.m_pBtnCancel,       page.m_pBtnTop,         page.m_pBtnBottom,
        page.m_pBtnClear,        page.m_pBtnChangeName,  page.m_pBtnStart,
        page.m_pBtnStop};
    const auto disabled = [&] {
        QList<QWidget*> off;
        for (QWidget* w : page.findChildren<QWidget*>()) {
            if (!w->isEnabled() && w->parentWidget() == &page)
                off << w;
        }
        return QSet<QWidget*>(off.begin(), off.end());
    };
    click(page.m_pChkBatch);
    EXPECT_TRUE(page.m_bBatchMode);
    EXPECT_EQ(disabled(), QSet<QWidget*>(turnedOff.begin(), turnedOff.end()));
    ASSERT_EQ(page.m_pMacroList->count(), 2);
    QStringList names;
    for (int i = 0; i < 2; ++i) {
        QListWidgetItem* item = page.m_pMacroList->item(i);
        EXPECT_TRUE(item->text().isEmpty());
        auto* box = qobject_cast<QCheckBox*>(page.m_pMacroList->itemWidget(item));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->styleSheet(), QStringLiteral("QCheckBox{color:rgb(255,255,255)}"));
        names << box->text();
    }
    EXPECT_EQ(names, (QStringList{"one", "two"}));
    EXPECT_EQ(page.m_pMacroList->currentRow(), 0);
    // INSERT DELAY stays on.
    click(page.m_pBtnInsertDelay);
    EXPECT_EQ(rows().size(), 1u);

    click(page.m_pChkBatch);
    EXPECT_FALSE(page.m_bBatchMode);
    EXPECT_TRUE(disabled().isEmpty());
    ASSERT_EQ(page.m_pMacroList->count(), 2);
    EXPECT_EQ(page.m_pMacroList->item(1)->text(), QStringLiteral("two"));
    EXPECT_EQ(page.m_pMacroList->itemWidget(page.m_pMacroList->item(1)), nullptr);
}

TEST_F(MacroDialogTest, TheMacroListShowsTheSlotsInSlotOrder) {
    writeMacroSlots({{7, QStringLiteral("zeta")}, {3, QStringLiteral("alpha")}});
    MacroDialog& page = makePage(false);
    ASSERT_EQ(page.m_pMacroList->count(), 2);
    EXPECT_EQ(page.m_pMacroList->item(0)->text(), QStringLiteral("alpha"));
    EXPECT_EQ(page.m_pMacroList->item(1)->text(), QStringLiteral("zeta"));
    EXPECT_EQ(page.m_pMacroList->currentRow(), 0);
    page.itemClicked(page.m_pMacroList->model()->index(1, 0));
    EXPECT_EQ(page.m_strCurrentMacro, QStringLiteral("zeta"));
    // A slot whose value is no text is a free slot.
    QFile file(rootConfigPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("5=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aQPixmap\\0)\n");
    file.close();
    page.loadMacroList();
    EXPECT_EQ(page.m_pMacroList->count(), 2);
}

TEST_F(MacroDialogTest, WidgetsTextsAndLooksAtTheScale) {
    SetScaleFactor(1.75);
    MacroDialog& page = makePage();
    page.resize(1162, 815);
    EXPECT_EQ(page.m_pEventList->geometry(), QRect(278, 126, 883, 483));
    EXPECT_EQ(page.m_pBtnClear->geometry(), QRect(941, 616, 45, 52));
    EXPECT_EQ(page.m_pChkBatch->geometry(), QRect(875, 717, 19, 19));
    EXPECT_EQ(page.m_pCommandTree->geometry(), page.m_pMacroList->geometry());
    EXPECT_EQ(page.m_pEventList->iconSize(), QSize(35, 35));
    EXPECT_TRUE(
        page.m_pEventList->styleSheet().contains(QLatin1String("QListWidget::Item{height:45;}")));
    EXPECT_TRUE(
        page.m_pMacroList->styleSheet().contains(QLatin1String("QListWidget::Item{height:45;")));
    EXPECT_TRUE(page.m_pCommandTree->styleSheet().contains(QLatin1String("font-size:17px;")));
    EXPECT_TRUE(page.m_pCommandTree->styleSheet().contains(QLatin1String("height:53;")));
    EXPECT_EQ(page.m_pMoveRows[1]->size(), QSize(259, 52));
    // Any factor between the steps leaves the lists' sheets as they were.
    SetScaleFactor(1.6);
    page.applyListStyles();
    EXPECT_TRUE(page.m_pEventList->styleSheet().contains(QLatin1String("height:45;")));
    SetScaleFactor(1.0);
    page.layoutForScale();
    EXPECT_TRUE(page.m_pEventList->styleSheet().contains(QLatin1String("height:26;")));

    // Texts, and the page's start state.
    EXPECT_EQ(page.m_pBtnChangeName->m_strCaption, QStringLiteral("CHANGE NAME"));
    EXPECT_EQ(page.m_pBtnNew->m_strCaption, QStringLiteral("+"));
    EXPECT_EQ(page.m_pBtnNew->toolTip(), QStringLiteral("NEW"));
    EXPECT_EQ(page.m_pBtnDeleteMacro->m_strCaption, QStringLiteral("-"));
    EXPECT_EQ(page.m_pBtnClear->toolTip(), QStringLiteral("CLEAR"));
    EXPECT_EQ(page.m_pLblListHeader->m_strText, QStringLiteral("MACRO NAME"));
    EXPECT_EQ(page.m_pCommandTree->headerItem()->text(0), QStringLiteral("MOUSE COMMAND"));
    EXPECT_EQ(page.m_pTreeItems[4]->text(0), QStringLiteral("BACKWARD"));
    EXPECT_EQ(page.m_pTreeItems[4]->child(1)->text(0), QStringLiteral("BOUNCE UP"));
    EXPECT_EQ(page.m_pTreeItems[8]->childCount(), 0);
    EXPECT_EQ(page.m_pMoveRows[3]->m_pLblText->m_strText, QStringLiteral("MOVE DOWN"));
    EXPECT_EQ(page.m_pEditName->maxLength(), 20);
    EXPECT_TRUE(page.m_pBtnStop->isHidden());
    EXPECT_FALSE(page.m_pBtnStart->isHidden());
    EXPECT_TRUE(page.m_pCommandTree->isHidden());
    EXPECT_TRUE(page.m_pLblTreeHeader->isHidden());
    EXPECT_FALSE(page.m_pMacroList->isHidden());
    EXPECT_EQ(page.DelayType, 0);
    EXPECT_EQ(page.m_iEditingRow, -1);
    EXPECT_EQ(g_pMacroDialog, &page);

    // MOUSE ACTION swaps the list and the tree, and back.
    click(page.m_pBtnMouseAction);
    EXPECT_TRUE(page.m_bMouseActionView);
    EXPECT_FALSE(page.m_pCommandTree->isHidden());
    EXPECT_FALSE(page.m_pLblTreeHeader->isHidden());
    EXPECT_TRUE(page.m_pMacroList->isHidden());
    EXPECT_TRUE(page.m_pLblListHeader->isHidden());
    click(page.m_pBtnMouseAction);
    EXPECT_FALSE(page.m_bMouseActionView);
    EXPECT_TRUE(page.m_pCommandTree->isHidden());
}

TEST_F(MacroDialogTest, GunSetShowsOnlyForTheChineseLanguages) {
    MacroDialog& page = makePage();
    for (int language : {0, 1, 2, 3, 1, 0}) {
        CurrentLanguageId = language;
        page.retranslateUi();
        EXPECT_EQ(page.m_pBtnGunSet->isHidden(), language != 1 && language != 2) << language;
    }
    // What its button opens: gun_dialogs_test.cpp.
}

TEST_F(MacroDialogTest, ThePagePointerGoesWithThePage) {
    auto first = std::make_unique<MacroDialog>(nullptr);
    EXPECT_EQ(g_pMacroDialog, first.get());
    auto second = std::make_unique<MacroDialog>(nullptr);
    EXPECT_EQ(g_pMacroDialog, second.get());
    // The older page's end leaves the newer one's pointer.
    first.reset();
    EXPECT_EQ(g_pMacroDialog, second.get());
    second.reset();
    EXPECT_EQ(g_pMacroDialog, nullptr);
}

TEST_F(MacroDialogTest, EnteringAMoveRowClearsTheTreeLooks) {
    MacroDialog& page = makePage();
    page.show();
    click(page.m_pBtnMouseAction);
    const QRect left = page.m_pCommandTree->visualItemRect(page.m_pTreeItems[0]);
    QTest::mousePress(page.m_pCommandTree->viewport(), Qt::LeftButton, {}, left.center());
    ASSERT_EQ(page.m_pCommandTree->rowLook(0), 2);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(page.m_pMoveRows[0], &enter);
    EXPECT_EQ(page.m_pCommandTree->rowLook(0), 0);
    EXPECT_TRUE(debugLines().contains(QStringLiteral("mousemove_test\n")));
}

}  // namespace
