// The macro page's event list against a plain QListWidget set up alike: its row widgets sit
// where Qt's own list places a row's widget, for every kind of row, at two scales and while
// keys are recorded into a list that scrolls; the newest row stays in sight. Rows added at the
// end repaint no row above them that stays as it was; rows that move are repainted. A scrolled
// list shows in the window what it shows when drawn afresh.
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/vel_list_item.h"
#include "mouse/platform/keyboard_hook.h"
#include "mouse/platform/recording_clock.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"
#include "tests/mouse/ui/macro_page_fixture.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QWindow>

#include <memory>
#include <vector>

namespace {

class FixedClock : public RecordingClock {
public:
    std::int64_t nowMs() override { return now += 120; }
    std::int64_t now = 1000;
};

// A QListWidget with the event list's looks, a plain widget on each row with the same icon,
// the same row current and scrolled to as the page's.
class TwinList {
public:
    explicit TwinList(const QListWidget& list) {
        twin_.setStyleSheet(list.styleSheet());
        twin_.verticalScrollBar()->setStyleSheet(list.verticalScrollBar()->styleSheet());
        twin_.setFont(list.font());
        twin_.setIconSize(list.iconSize());
        twin_.setSpacing(list.spacing());
        twin_.setViewMode(list.viewMode());
        twin_.setMovement(list.movement());
        twin_.setFlow(list.flow());
        twin_.setUniformItemSizes(list.uniformItemSizes());
        twin_.resize(list.size());
        for (int row = 0; row < list.count(); ++row) {
            auto* item = new QListWidgetItem(list.item(row)->icon(), QString());
            twin_.addItem(item);
            twin_.setItemWidget(item, new QWidget);
        }
        twin_.show();
        twin_.setCurrentRow(list.currentRow());
        twin_.verticalScrollBar()->setValue(list.verticalScrollBar()->value());
        QApplication::processEvents();
    }
    QRect rowWidgetGeometry(int row) const { return twin_.itemWidget(twin_.item(row))->geometry(); }
    QImage picture() { return twin_.grab().toImage().convertToFormat(QImage::Format_RGB32); }

private:
    QListWidget twin_;
};

// Counts the paint events of the row labels it watches.
class PaintCounter : public QObject {
public:
    void watch(VelListItem* row) { row->m_pLabel->installEventFilter(this); }
    int count(VelListItem* row) const { return counts_.value(row->m_pLabel); }
    void clear() { counts_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++counts_[watched];
        return false;
    }

private:
    QHash<QObject*, int> counts_;
};

class MacroEventListTest : public MacroPageTest {
protected:
    void SetUp() override {
        MacroPageTest::SetUp();
        previousClock_ = installRecordingClock(&clock_);
        QSettings(rootConfigPath(), QSettings::IniFormat)
            .setValue(QStringLiteral("MACRO_LIST/0"), QStringLiteral("m"));
    }
    void TearDown() override {
        if (page_)
            page_->endRecording();
        page_.reset();
        installRecordingClock(previousClock_);
        MacroPageTest::TearDown();
    }

    MacroDialog& shownPage() {
        MacroDialog& page = makePage();
        page.show();
        QApplication::processEvents();
        return page;
    }
    // Every row widget of the page where the twin list has its row's widget.
    void expectRowsPlacedAsQtPlacesThem() {
        QListWidget& list = *page_->m_pEventList;
        const TwinList twin(list);
        ASSERT_GT(list.count(), 0);
        for (int row = 0; row < list.count(); ++row)
            EXPECT_EQ(page_->eventRow(row)->geometry(), twin.rowWidgetGeometry(row))
                << "row " << row << " of " << list.count();
    }
    // The shown page recording keys, alternately A and S pressed and released, one at a time
    // with the event loop's work after each; rows in the list: 2 * keys - 1.
    MacroDialog& pageRecordingKeys(int keys) {
        MacroDialog& page = shownPage();
        page.DelayType = 1;
        page.m_pBtnStart->click();
        for (int key = 0; key < keys; ++key) {
            page.appendMacroEvent(0x1E + key % 2, key % 4 < 2 ? 0u : unsigned(kKeyFlagUp));
            QApplication::processEvents();
        }
        return page;
    }
    // The rows of every kind: key down, key up, delay, mouse button and move.
    void addRowsOfEveryKind() {
        page_->appendMacroEvent(0x1E, 0);
        page_->insertDelayEvent(50);
        page_->appendMacroEvent(0x1E, kKeyFlagUp);
        page_->addMouseButtonEvent(0, false);
        page_->addMouseMoveEvent(1, 20);
    }

private:
    FixedClock clock_;
    RecordingClock* previousClock_ = nullptr;
};

TEST_F(MacroEventListTest, RowWidgetsOfEveryKindSitWhereQtPlacesThemAtTwoScales) {
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        SetScaleFactor(scale);
        MacroDialog& page = shownPage();
        page.resize(scaledLength(664, scale), scaledLength(466, scale));
        QApplication::processEvents();
        addRowsOfEveryKind();
        QApplication::processEvents();
        expectRowsPlacedAsQtPlacesThem();
    }
}

TEST_F(MacroEventListTest, RecordedKeysIntoAScrollingListArePlacedAndTheNewestRowShows) {
    MacroDialog& page = shownPage();
    page.DelayType = 1;
    page.m_pBtnStart->click();
    QListWidget& list = *page.m_pEventList;
    // 49 rows: below the row limit, and many more than the list shows.
    const int keys = 25;
    for (int key = 0; key < keys; ++key) {
        page.appendMacroEvent(0x1E + key % 2, key % 4 < 2 ? 0u : unsigned(kKeyFlagUp));
        QApplication::processEvents();
        ASSERT_EQ(list.currentRow(), list.count() - 1);
        const QRect newest = list.visualItemRect(list.item(list.count() - 1));
        EXPECT_TRUE(list.viewport()->rect().contains(newest)) << "after key " << key;
    }
    EXPECT_EQ(list.count(), 2 * keys - 1);
    EXPECT_GT(list.verticalScrollBar()->value(), 0);
    expectRowsPlacedAsQtPlacesThem();
}

// The list as it stands in the window's backing store, scrolls and partial repaints included,
// against the list drawn afresh.
TEST_F(MacroEventListTest, AScrolledListShowsThePixelsOfAFreshlyDrawnList) {
    MacroDialog& page = pageRecordingKeys(25);
    QListWidget& list = *page.m_pEventList;
    ASSERT_GT(list.verticalScrollBar()->value(), 0);
    const QRect place(list.mapTo(page.window(), QPoint(0, 0)), list.size());
    QImage shown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QApplication::processEvents();
            shown = page.window()
                        ->windowHandle()
                        ->screen()
                        ->grabWindow(page.window()->winId(), place.x(), place.y(), place.width(),
                                     place.height())
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32);
            return !shown.isNull();
        },
        10000));
    const QImage fresh = list.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), fresh.size());
    int differing = 0;
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x)
            differing += shown.pixel(x, y) != fresh.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(MacroEventListTest, AnEmptyListShowsThePixelsOfAPlainListWithItsLooks) {
    QListWidget& list = *shownPage().m_pEventList;
    ASSERT_EQ(list.count(), 0);
    TwinList twin(list);
    const QImage own = list.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(own, twin.picture());
}

TEST_F(MacroEventListTest, KeysRecordedIntoAScrolledListRepaintOnlyTheNewRows) {
    MacroDialog& page = pageRecordingKeys(15);
    QListWidget& list = *page.m_pEventList;
    const int scrolled = list.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    PaintCounter paints;
    const int before = list.count();
    for (int row = 0; row < before; ++row)
        paints.watch(page.eventRow(row));

    page.appendMacroEvent(0x1E, 0);
    ASSERT_EQ(list.count(), before + 2);
    paints.watch(page.eventRow(before));
    paints.watch(page.eventRow(before + 1));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return paints.count(page.eventRow(before + 1)) > 0; }, 10000));
    QApplication::processEvents();
    EXPECT_GT(list.verticalScrollBar()->value(), scrolled);
    EXPECT_GT(paints.count(page.eventRow(before)), 0);
    // The row that was current loses its selection; every other row only moved.
    for (int row = 0; row < before - 1; ++row)
        EXPECT_EQ(paints.count(page.eventRow(row)), 0) << "row " << row;
}

// Each row's text, its open delay edit included, in the colours a style sheet of white text on
// each row gives it, with the list enabled and disabled.
TEST_F(MacroEventListTest, RowsShowTheColoursOfAWhiteTextStyleSheet) {
    MacroDialog& page = shownPage();
    addRowsOfEveryKind();
    QListWidget& list = *page.m_pEventList;
    int delayRow = -1;
    for (int row = 0; row < list.count(); ++row) {
        if (page.eventRow(row)->m_Event.isDelay())
            delayRow = row;
    }
    ASSERT_GE(delayRow, 0);
    VelListItem& delay = *page.eventRow(delayRow);
    const auto picture = [&] {
        QApplication::processEvents();
        return list.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    delay.setEditing(true);
    const QImage own = picture();
    ASSERT_TRUE(delay.isEditing());
    list.setEnabled(false);
    const QImage ownDisabled = picture();
    list.setEnabled(true);
    for (int row = 0; row < list.count(); ++row)
        page.eventRow(row)->setStyleSheet(QStringLiteral("color:white;"));
    delay.setEditing(true);
    EXPECT_EQ(own, picture());
    ASSERT_TRUE(delay.isEditing());
    list.setEnabled(false);
    EXPECT_EQ(ownDisabled, picture());
}

TEST_F(MacroEventListTest, RowsInsertedAboveOthersMoveTheRowWidgetsBelowThem) {
    MacroDialog& page = shownPage();
    for (int i = 0; i < 12; ++i)
        page.insertDelayEvent(10 * (i + 1));
    page.m_pEventList->setCurrentRow(2);
    page.addMouseButtonEvent(1, false);
    page.addMouseButtonEvent(1, true);
    page.m_pEventList->setCurrentRow(0);
    page.moveEventToBottom();
    QApplication::processEvents();
    EXPECT_EQ(page.eventRow(2)->text(), QStringLiteral("MIDDLE CLICK DOWN"));
    expectRowsPlacedAsQtPlacesThem();
}

TEST_F(MacroEventListTest, RowsAddedAtTheEndRepaintOnlyWhatChangedAndMovedRowsRepaint) {
    MacroDialog& page = shownPage();
    for (int i = 0; i < 3; ++i)
        page.insertDelayEvent(10 * (i + 1));
    QApplication::processEvents();
    PaintCounter paints;
    for (int row = 0; row < 3; ++row)
        paints.watch(page.eventRow(row));

    // Added at the end: the new rows are painted, the rows above them that stay are not (the
    // last of them was current and is painted again without the selection).
    page.insertDelayEvent(40);
    page.insertDelayEvent(50);
    paints.watch(page.eventRow(3));
    paints.watch(page.eventRow(4));
    ASSERT_EQ(page.m_pEventList->count(), 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count(page.eventRow(4)) > 0; }, 10000));
    QApplication::processEvents();
    EXPECT_GT(paints.count(page.eventRow(3)), 0);
    EXPECT_EQ(paints.count(page.eventRow(0)), 0);
    EXPECT_EQ(paints.count(page.eventRow(1)), 0);

    // Inserted above others: every row that moved down shows its new place.
    paints.clear();
    page.m_pEventList->setCurrentRow(0);
    page.insertDelayEvent(60);
    ASSERT_EQ(page.eventRow(1)->text(), QStringLiteral("60 ms"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (int row = 2; row < 6; ++row) {
                if (paints.count(page.eventRow(row)) == 0)
                    return false;
            }
            return true;
        },
        10000));
    expectRowsPlacedAsQtPlacesThem();
}

}  // namespace
