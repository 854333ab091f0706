// The macro page's row widgets: the delay editor of an event row, the command tree's styles and
// row looks, a move row's layout, and the events the rows make and read.
#include "mouse/editors/macro_event_codes.h"
#include "mouse/editors/vel_list_item.h"
#include "mouse/editors/vel_tree_item.h"
#include "mouse/editors/vel_tree_widget.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_line_edit.h"
#include "tests/mouse/ui/page_fixture.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QIntValidator>
#include <QMouseEvent>
#include <QTest>

namespace {

using MacroRowsTest = PageTest;

MacroEvent delayOf(int units) {
    MacroEvent e;
    e.Map = MacroEvent::kDelayMap;
    e.DataH = std::uint8_t(units / 256);
    e.DataL = std::uint8_t(units % 256);
    return e;
}

// A delay row of 5 units (50 ms) inside a parent that takes the focus back.
struct DelayRow {
    QWidget parent;
    VelListItem* row = new VelListItem(&parent);
    DelayRow() {
        row->m_Event = delayOf(5);
        row->setText(QStringLiteral("50 ms"));
    }
};

TEST_F(MacroRowsTest, TheDelayEditorKeepsWhatReturnStoresWithinOneTo6553Units) {
    struct Case {
        const char* typed;
        int units;
        const char* text;
    };
    const Case cases[] = {
        {"25", 2, "20 ms"},          {"5", 1, "10 ms"},           {"99999", 6553, "65530 ms"},
        {"65530", 6553, "65530 ms"}, {"65540", 6553, "65530 ms"}, {"10", 1, "10 ms"},
        {"2560", 256, "2560 ms"},
    };
    for (const Case& c : cases) {
        DelayRow r;
        r.row->setEditing(true);
        ASSERT_TRUE(r.row->isEditing()) << c.typed;
        EXPECT_TRUE(r.row->m_pLabel->isHidden());
        EXPECT_EQ(r.row->m_pEdit->text(), QStringLiteral("50"));
        r.row->m_pEdit->clear();
        QTest::keyClicks(r.row->m_pEdit, QLatin1String(c.typed));
        QTest::keyClick(r.row->m_pEdit, Qt::Key_Return);
        EXPECT_FALSE(r.row->isEditing()) << c.typed;
        EXPECT_FALSE(r.row->m_pLabel->isHidden());
        EXPECT_EQ(r.row->m_Event, delayOf(c.units)) << c.typed;
        EXPECT_EQ(r.row->text(), QLatin1String(c.text)) << c.typed;
        EXPECT_EQ(r.row->m_pLabel->m_strText, QLatin1String(c.text));
    }
}

TEST_F(MacroRowsTest, ADelayTypedAsZeroStoresOneUnit) {
    // The edit's validator holds back Return on "0"; the slot itself keeps the lowest delay.
    DelayRow r;
    r.row->setEditing(true);
    r.row->m_pEdit->setText(QStringLiteral("0"));
    QTest::keyClick(r.row->m_pEdit, Qt::Key_Return);
    EXPECT_TRUE(r.row->isEditing());
    r.row->editPressSlot();
    EXPECT_EQ(r.row->m_Event, delayOf(1));
    EXPECT_EQ(r.row->text(), QStringLiteral("10 ms"));
    EXPECT_FALSE(r.row->isEditing());
}

TEST_F(MacroRowsTest, LosingTheFocusClosesTheEditorAndKeepsTheOldDelay) {
    DelayRow r;
    r.row->setEditing(true);
    r.row->m_pEdit->clear();
    QTest::keyClicks(r.row->m_pEdit, QStringLiteral("700"));
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(r.row->m_pEdit, &out);
    EXPECT_FALSE(r.row->isEditing());
    EXPECT_EQ(r.row->m_Event, delayOf(5));
    EXPECT_EQ(r.row->text(), QStringLiteral("50 ms"));
    EXPECT_TRUE(debugLines().contains(QStringLiteral("lostFocusSlot\n")));
    // A focus loss of the closed edit writes nothing.
    debugLines().clear();
    QCoreApplication::sendEvent(r.row->m_pEdit, &out);
    EXPECT_FALSE(debugLines().contains(QStringLiteral("lostFocusSlot\n")));
}

TEST_F(MacroRowsTest, OnlyADelayRowOpensItsEditor) {
    for (const std::uint8_t map :
         {kKeyDownMap, kKeyUpMap, kButtonPressMap, kMoveMap, std::uint8_t(0)}) {
        QWidget parent;
        auto* row = new VelListItem(&parent);
        row->m_Event.Map = map;
        row->m_Event.DataL = 30;
        row->setText(QStringLiteral("A"));
        row->setEditing(true);
        EXPECT_FALSE(row->isEditing()) << int(map);
        EXPECT_EQ(row->m_pEdit, nullptr);
        EXPECT_FALSE(row->m_pLabel->isHidden());
    }
}

TEST_F(MacroRowsTest, TheRowsAreLaidOutAtTheScale) {
    SetScaleFactor(2.0);
    QWidget parent;
    auto* row = new VelListItem(&parent);
    EXPECT_EQ(row->size(), QSize(200, 100));
    EXPECT_EQ(row->m_pLabel->geometry(), QRect(100, 2, 320, 40));
    row->m_Event = delayOf(3);
    row->setEditing(true);
    ASSERT_NE(row->m_pEdit, nullptr);
    EXPECT_EQ(row->m_pEdit->geometry(), QRect(100, 2, 320, 40));
    EXPECT_EQ(row->m_pEdit->text(), QStringLiteral("30"));
    const auto* validator = qobject_cast<const QIntValidator*>(row->m_pEdit->validator());
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->bottom(), 1);
    EXPECT_EQ(validator->top(), 99999);

    auto* move =
        new VelTreeItem(QStringLiteral("./skin/left1.png"), QStringLiteral("./skin/left2.png"),
                        QStringLiteral("./skin/left3.png"), &parent);
    EXPECT_EQ(move->size(), QSize(296, 60));
    EXPECT_EQ(move->m_pLblText->geometry(), QRect(62, 0, 150, 60));
    EXPECT_EQ(move->m_pEditDistance->geometry(), QRect(216, 10, 56, 40));
    EXPECT_EQ(move->m_pEditDistance->text(), QStringLiteral("1"));
    EXPECT_EQ(move->m_pEditDistance->maxLength(), 3);
    const auto* distance = qobject_cast<const QIntValidator*>(move->m_pEditDistance->validator());
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->bottom(), 1);
    EXPECT_EQ(distance->top(), 120);
    SetScaleFactor(1.25);
    move->layoutForScale();
    EXPECT_EQ(move->size(), QSize(185, 37));
    EXPECT_EQ(move->m_pEditDistance->geometry(), QRect(135, 6, 35, 25));
}

TEST_F(MacroRowsTest, AMoveRowLooksAndSignalsAsTheMouseGoesOverIt) {
    QWidget parent;
    auto* move = new VelTreeItem(QString(), QString(), QString(), &parent);
    int entered = 0;
    QObject::connect(move, &VelTreeItem::MouseInSignal, [&] { ++entered; });
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(move, &enter);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(move->look(), 1);
    QTest::mousePress(move, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(move->look(), 2);
    QTest::mouseRelease(move, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(move->look(), 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(move, &leave);
    EXPECT_EQ(move->look(), 0);
}

TEST_F(MacroRowsTest, TheTreeStyleFollowsTheScaleStep) {
    struct Case {
        double scale;
        const char* font;
        const char* height;
    };
    const Case cases[] = {{1.0, "font-size:10px;", "height:30;"},
                          {1.25, "font-size:12px;", "height:38;"},
                          {1.5, "font-size:15px;", "height:45;"},
                          {1.75, "font-size:17px;", "height:53;"},
                          {5.0, "font-size:17px;", "height:53;"}};
    VelTreeWidget tree(nullptr);
    for (const Case& c : cases) {
        SetScaleFactor(c.scale);
        tree.applyFontStyle();
        EXPECT_TRUE(tree.styleSheet().contains(QLatin1String(c.font))) << c.scale;
        EXPECT_TRUE(tree.styleSheet().contains(QLatin1String(c.height))) << c.scale;
    }
    SetScaleFactor(1.0);
    tree.applyFontStyle();
    EXPECT_EQ(
        tree.styleSheet(),
        QStringLiteral("QTreeWidget{background-color:rgb(30,30,30);font-size:10px;}*{outline:0px;}"
                       "QTreeWidget{border:0px white; color:white;}QTreeWidget::Item{height:30;"
                       "border:0px white;}QTreeWidget::Item:hover{color:white;}QTreeWidget::"
                       "item:selected{border-width:0px;color:white;}QTreeWidget::item:selected:!"
                       "active{border-width:0px;color:white;}QTreeView::item{margin:0px;}"));
    EXPECT_FALSE(tree.rootIsDecorated());
    EXPECT_FALSE(tree.expandsOnDoubleClick());
    EXPECT_EQ(tree.headerItem()->data(0, Qt::TextAlignmentRole).toInt(), 132);
}

void sendMouse(QWidget* viewport, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, viewport->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

TEST_F(MacroRowsTest, TreeRowsTakeTheLookOfThePointer) {
    VelTreeWidget tree(nullptr);
    tree.resize(148, 600);
    for (int i = 0; i < 3; ++i) {
        auto* item = new QTreeWidgetItem(&tree, QStringList{QString::number(i)});
        new QTreeWidgetItem(item, QStringList{QStringLiteral("PRESS DOWN")});
        new QTreeWidgetItem(item, QStringList{QStringLiteral("BOUNCE UP")});
    }
    tree.show();
    tree.expandItem(tree.topLevelItem(1));
    QWidget* viewport = tree.viewport();
    const auto centre = [&](QTreeWidgetItem* item) { return tree.visualItemRect(item).center(); };

    // Pressed on row 0, then moved onto row 2: row 0 normal, row 2 hover.
    sendMouse(viewport, QEvent::MouseButtonPress, centre(tree.topLevelItem(0)), Qt::LeftButton);
    EXPECT_EQ(tree.rowLook(0), 2);
    sendMouse(viewport, QEvent::MouseMove, centre(tree.topLevelItem(2)), Qt::LeftButton);
    EXPECT_EQ(tree.rowLook(0), 0);
    EXPECT_EQ(tree.rowLook(2), 1);
    // A child row: the child's look, for the children of every row.
    sendMouse(viewport, QEvent::MouseMove, centre(tree.topLevelItem(1)->child(1)), Qt::NoButton);
    EXPECT_EQ(tree.childLook(1), 1);
    EXPECT_EQ(tree.childLook(0), 0);
    EXPECT_EQ(tree.rowLook(2), 0);
    sendMouse(viewport, QEvent::MouseButtonRelease, centre(tree.topLevelItem(1)->child(0)),
              Qt::NoButton);
    EXPECT_EQ(tree.childLook(0), 1);
    // Below the rows nothing takes a look; leaving clears every look.
    sendMouse(viewport, QEvent::MouseMove, QPoint(10, 590), Qt::NoButton);
    EXPECT_EQ(tree.childLook(0), 0);
    sendMouse(viewport, QEvent::MouseMove, centre(tree.topLevelItem(0)), Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&tree, &leave);
    EXPECT_EQ(tree.rowLook(0), 0);
}

TEST_F(MacroRowsTest, EventsOfTheRowsAndTheirMoveDecoding) {
    // (Map, DataH, DataL) as the rows store them.
    const auto bytes = [](const MacroEvent& e) {
        return std::array<int, 3>{e.Map, e.DataH, e.DataL};
    };
    EXPECT_EQ(bytes(macroButtonEvent(0, false)), (std::array<int, 3>{0x81, 0, 0x01}));
    EXPECT_EQ(bytes(macroButtonEvent(0, true)), (std::array<int, 3>{0x01, 0, 0x01}));
    EXPECT_EQ(bytes(macroButtonEvent(1, false)), (std::array<int, 3>{0x81, 0, 0x04}));
    EXPECT_EQ(bytes(macroButtonEvent(2, true)), (std::array<int, 3>{0x01, 0, 0x02}));
    EXPECT_EQ(bytes(macroButtonEvent(3, false)), (std::array<int, 3>{0x81, 0, 0x08}));
    EXPECT_EQ(bytes(macroButtonEvent(4, false)), (std::array<int, 3>{0x81, 0, 0x10}));
    EXPECT_EQ(mouseButtonOfBit(0x10), 4);
    EXPECT_EQ(mouseButtonOfBit(3), -1);
    EXPECT_EQ(bytes(macroMoveEvent(kMoveLeft, 56)), (std::array<int, 3>{2, 0, 200}));
    EXPECT_EQ(bytes(macroMoveEvent(kMoveRight, 120)), (std::array<int, 3>{2, 0, 120}));
    EXPECT_EQ(bytes(macroMoveEvent(kMoveUp, 100)), (std::array<int, 3>{2, 156, 0}));
    EXPECT_EQ(bytes(macroMoveEvent(kMoveDown, 7)), (std::array<int, 3>{2, 7, 0}));
    EXPECT_EQ(bytes(macroMoveEvent(kMoveLeft, 0)), (std::array<int, 3>{2, 0, 0}));
    EXPECT_EQ(bytes(macroDelayEvent(25)), (std::array<int, 3>{6, 0, 2}));
    EXPECT_EQ(bytes(macroDelayEvent(65530)), (std::array<int, 3>{6, 25, 153}));
    EXPECT_EQ(bytes(macroDelayEvent(655350)), (std::array<int, 3>{6, 255, 255}));
    EXPECT_EQ(bytes(macroDelayEvent(9999999)), (std::array<int, 3>{6, 255, 255}));
    EXPECT_EQ(bytes(macroDelayEvent(-30)), (std::array<int, 3>{6, 0, 0}));

    struct Case {
        int dataH, dataL;
        int direction, distance;
    };
    const Case cases[] = {{0, 120, kMoveRight, 120}, {0, 121, kMoveLeft, 135},
                          {0, 125, kMoveLeft, 131},  {0, 200, kMoveLeft, 56},
                          {200, 0, kMoveUp, 56},     {5, 0, kMoveDown, 5},
                          {120, 0, kMoveDown, 120},  {5, 5, kMoveLeft, 0}};
    for (const Case& c : cases) {
        MacroEvent e;
        e.Map = kMoveMap;
        e.DataH = std::uint8_t(c.dataH);
        e.DataL = std::uint8_t(c.dataL);
        const DecodedMove move = decodeMacroMove(e);
        EXPECT_EQ(move.direction, c.direction) << c.dataH << " " << c.dataL;
        EXPECT_EQ(move.distance, c.distance) << c.dataH << " " << c.dataL;
    }
}

}  // namespace
