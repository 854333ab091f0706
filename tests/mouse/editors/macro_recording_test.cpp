// The macro recorder: keys injected as hook records become rows by delay mode, on a clock the
// tests advance; the row limits, the repeat filter, the lock of the page and its window, STOP's
// warning and save, and the hook's life.
#include "mouse/device/macro_file.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/vel_list_item.h"
#include "mouse/editors/vel_tree_widget.h"
#include "mouse/platform/keyboard_hook.h"
#include "mouse/platform/recording_clock.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/ui/macro_page_fixture.h"
#include "tests/support/mouse/injected_keys.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidgetItem>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kScanA = 0x1E, kScanB = 0x30, kScanAlt = 0x38, kScanHome = 0x47;
constexpr std::uint32_t kUp = kKeyFlagUp;

using Row = MacroRow;

const Row kADown{0x84, 0, 4, "A"}, kAUp{0x04, 0, 4, "A"}, kBDown{0x84, 0, 5, "B"};

class ManualClock : public RecordingClock {
public:
    std::int64_t nowMs() override { return now; }
    std::int64_t now = 1000;
};

// Runs the action; the heading and text of each message box it opens, closed with OK.
std::vector<std::pair<QString, QString>> answeringBoxes(const std::function<void()>& action) {
    std::vector<std::pair<QString, QString>> seen;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<VelMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const auto text = [box](const char* name) {
            const auto* label = box->findChild<VelLabel*>(QLatin1String(name));
            return label ? label->m_strText : QString();
        };
        seen.emplace_back(text("msgBoxInfoLabel1"), text("msgBoxInfoLabel2"));
        box->accept();
    });
    timer.start();
    action();
    return seen;
}

class MacroRecordingTest : public MacroPageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        previousClock_ = installRecordingClock(&clock);
        hooksBefore_ = installedKeyboardHookCount();
    }
    void TearDown() override {
        page_.reset();
        EXPECT_EQ(installedKeyboardHookCount(), hooksBefore_);
        installRecordingClock(previousClock_);
        PageTest::TearDown();
    }

    MacroDialog& makePage(bool withMacro = true) {
        if (withMacro) {
            QSettings root(rootConfigPath(), QSettings::IniFormat);
            root.setValue(QStringLiteral("MACRO_LIST/0"), QStringLiteral("m"));
        }
        return MacroPageTest::makePage();
    }
    void start(int delayType, const QString& defaultDelay = QString()) {
        page_->DelayType = std::uint8_t(delayType);
        page_->m_pEditDefaultDelay->setText(defaultDelay);
        page_->m_pBtnStart->click();
    }
    // STOP, answering its notice; returns the notices' texts.
    std::vector<QString> stop() {
        std::vector<QString> texts;
        for (const auto& [heading, text] : answeringBoxes([this] { page_->m_pBtnStop->click(); }))
            texts.push_back(heading + ": " + text);
        return texts;
    }

    ManualClock clock;

private:
    RecordingClock* previousClock_ = nullptr;
    int hooksBefore_ = 0;
};

TEST_F(MacroRecordingTest, AHeldKeyRecordsOneKeyDownAndTheFirstKeyNoDelay) {
    makePage();
    start(1);
    for (int repeat = 0; repeat < 20; ++repeat) {
        testkeys::press(kScanA);
        clock.now += 33;
    }
    EXPECT_EQ(rows(), std::vector<Row>{kADown});
    EXPECT_EQ(page_->m_pEventList->currentRow(), 0);
    stop();
}

TEST_F(MacroRecordingTest, DelayRowsFollowTheDelayMode) {
    struct Case {
        const char* what;
        int delayType;
        const char* defaultDelay;
        std::int64_t pauseMs;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"measured 1234 ms", 1, "", 1234, {kADown, {6, 0, 123, "1230 ms"}, kAUp}},
        {"measured 5 ms", 1, "", 5, {kADown, {6, 0, 1, "10 ms"}, kAUp}},
        {"measured 0 ms", 1, "", 0, {kADown, {6, 0, 1, "10 ms"}, kAUp}},
        {"measured 3 s", 1, "", 3009, {kADown, {6, 1, 44, "3000 ms"}, kAUp}},
        // Longer than two bytes of 10 ms units hold: the longest delay, not a wrapped one.
        {"measured 12 min", 1, "", 720000, {kADown, {6, 255, 255, "655350 ms"}, kAUp}},
        {"default 100", 2, "100", 1234, {kADown, {6, 0, 10, "100 ms"}, kAUp}},
        {"default 5", 2, "5", 1234, {kADown, {6, 0, 0, "5 ms"}, kAUp}},
        {"default empty", 2, "", 1234, {kADown, {6, 0, 0, " ms"}, kAUp}},
        {"no delays", 0, "100", 1234, {kADown, kAUp}},
    };
    makePage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.delayType, QString::fromLatin1(c.defaultDelay));
        testkeys::press(kScanA);
        clock.now += c.pauseMs;
        testkeys::release(kScanA);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(page_->m_pEventList->currentRow(), int(c.rows.size()) - 1);
        EXPECT_EQ(stop(), std::vector<QString>{});
    }
}

TEST_F(MacroRecordingTest, TheRowLimitsDropFurtherKeys) {
    makePage();
    for (int delayType : {0, 1, 2}) {
        SCOPED_TRACE(delayType);
        start(delayType, QStringLiteral("20"));
        for (int event = 0; event < 40; ++event)
            testkeys::inject(0, kScanA, event % 2 ? kUp : 0);
        if (delayType == 0) {
            EXPECT_EQ(page_->m_pEventList->count(), 40);
            testkeys::press(kScanB);  // the 41st
            EXPECT_EQ(page_->m_pEventList->count(), 40);
        } else {
            // Key, then a delay and a key for each further event: 61 rows after 31 events, 63
            // after the 32nd, and nothing after that.
            EXPECT_EQ(page_->m_pEventList->count(), 63);
            EXPECT_EQ(rows().back(), kAUp);
            testkeys::press(kScanB);
            EXPECT_EQ(page_->m_pEventList->count(), 63);
        }
        testkeys::release(kScanB);
        stop();
    }
}

TEST_F(MacroRecordingTest, AKeyIsRefusedOnlyBeyondTheLimits) {
    struct Case {
        int delayType, rowsBefore, rowsAfter;
    };
    // A key with delays adds a delay and a key row.
    const Case cases[] = {{1, 61, 63}, {1, 62, 62}, {2, 61, 63}, {2, 62, 62},
                          {0, 39, 40}, {0, 40, 40}, {0, 2, 3}};
    makePage();
    start(1);
    testkeys::press(kScanA);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delayType << " " << c.rowsBefore);
        page_->clearEvents();
        page_->DelayType = std::uint8_t(c.delayType);
        for (int row = 0; row < c.rowsBefore; ++row)
            page_->insertDelayEvent(10);
        page_->m_iLastKeyCode = 0;
        page_->appendMacroEvent(int(kScanB), 0);
        EXPECT_EQ(page_->m_pEventList->count(), c.rowsAfter);
    }
    page_->clearEvents();
    stop();
}

TEST_F(MacroRecordingTest, TheHookConvertsAltKeysAndFlagsAsRecorded) {
    struct Case {
        const char* what;
        std::uint32_t vk, scanCode, flags;
        Row row;
    };
    // Each case after a B press, so that the repeat filter never hides one.
    const Case cases[] = {
        {"Home pressed with Alt held: the keypad 7 code",
         0x24,
         kScanHome,
         0x21,
         {0x84, 0, 95, "Num 7"}},
        {"Home released with Alt held: Home", 0x24, kScanHome, 0xA1, {0x04, 0, 74, "Home"}},
        {"Home pressed: Home", 0x24, kScanHome, 0x01, {0x84, 0, 74, "Home"}},
        {"left Alt pressed", kVkLeftMenu, kScanAlt, 0x20, {0x84, 0, 226, "LAlt"}},
        {"left Alt with the extended flag", kVkLeftMenu, kScanAlt, 0x81, {0x04, 0, 226, "LAlt"}},
        {"right Alt pressed", kVkRightMenu, kScanAlt, 0x21, {0x84, 0, 230, "RAlt"}},
        {"right Alt released", kVkRightMenu, kScanAlt, 0x81, {0x04, 0, 230, "RAlt"}},
        {"right Alt without flags", kVkRightMenu, kScanAlt, 0x00, {0x84, 0, 230, "RAlt"}},
        {"an injected press is a key up", 0x41, kScanA, kKeyFlagInjected, {0x04, 0, 4, "A"}},
    };
    makePage();
    start(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkeys::press(kScanB);
        testkeys::inject(c.vk, c.scanCode, c.flags);
        ASSERT_GE(rows().size(), 2u);
        EXPECT_EQ(rows()[rows().size() - 2], kBDown);
        EXPECT_EQ(rows().back(), c.row);
        page_->clearEvents();
    }
    stop();
}

TEST_F(MacroRecordingTest, AltHomeWarnsAtStopAndStillSaves) {
    makePage();
    start(0);
    testkeys::inject(kVkLeftMenu, kScanAlt, 0x20);
    testkeys::inject(0x24, kScanHome, 0x21);
    testkeys::inject(0x24, kScanHome, 0xA1);
    testkeys::inject(kVkLeftMenu, kScanAlt, 0x80);
    const std::vector<Row> expected = {{0x84, 0, 226, "LAlt"},
                                       {0x84, 0, 95, "Num 7"},
                                       {0x04, 0, 74, "Home"},
                                       {0x04, 0, 226, "LAlt"}};
    EXPECT_EQ(rows(), expected);
    EXPECT_FALSE(page_->allKeysReleased());
    EXPECT_EQ(stop(), std::vector<QString>{"Warning: ONE OR MORE KEYS HAS NOT BEEN RELEASED."});
    const std::vector<MacroEvent> saved = readMacroFile(QStringLiteral("m"));
    ASSERT_EQ(saved.size(), expected.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].Map, expected[i].map) << i;
        EXPECT_EQ(saved[i].DataL, expected[i].dataL) << i;
    }
}

TEST_F(MacroRecordingTest, AllKeysReleasedCountsPressesAgainstReleases) {
    struct Case {
        const char* what;
        std::vector<MacroEvent> events;
        bool released;
    };
    const Case cases[] = {
        {"no rows", {}, true},
        {"only delays", {{6, 1, 0}}, true},
        {"press and release", {{0x84, 4, 0}, {6, 1, 0}, {0x04, 4, 0}}, true},
        {"a press left", {{0x84, 4, 0}, {0x84, 5, 0}, {0x04, 4, 0}}, false},
        {"a release of another key", {{0x84, 4, 0}, {0x04, 5, 0}}, false},
        {"releases only", {{0x04, 4, 0}, {0x04, 5, 0}}, true},
        {"a mouse button held", {{0x81, 1, 0}, {0x84, 4, 0}, {0x04, 4, 0}}, false},
        {"one release for a key pressed twice",
         {{0x84, 4, 0}, {0x84, 4, 0}, {0x04, 4, 0}, {0x04, 9, 0}},
         true},
    };
    makePage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page_->clearEvents();
        for (const MacroEvent& event : c.events) {
            page_->insertDelayEvent(0);
            page_->eventRow(page_->m_pEventList->currentRow())->m_Event = event;
        }
        EXPECT_EQ(page_->allKeysReleased(), c.released);
    }
}

TEST_F(MacroRecordingTest, ANewRecordingLosesARepeatOfThePreviousLastEvent) {
    makePage();
    start(0);
    testkeys::press(kScanA);
    testkeys::release(kScanA);
    stop();
    start(0);
    testkeys::release(kScanA);
    testkeys::press(kScanB);
    EXPECT_EQ(rows(), std::vector<Row>{kBDown});
    stop();
}

TEST_F(MacroRecordingTest, TreeClicksWhileRecordingAddRowsBetweenKeys) {
    makePage();
    page_->m_pBtnMouseAction->click();
    start(0);
    testkeys::press(kScanA);
    page_->TreeitemClick(page_->m_pTreeItems[0], 0);  // expands
    page_->TreeitemClick(page_->m_pTreeItems[0], 0);
    testkeys::release(kScanA);
    const std::vector<Row> expected = {
        kADown, {0x81, 0, 1, "LEFT CLICK DOWN"}, {0x01, 0, 1, "LEFT CLICK UP"}, kAUp};
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(stop(), std::vector<QString>{});
    EXPECT_EQ(readMacroFile(QStringLiteral("m")).size(), 4u);
}

TEST_F(MacroRecordingTest, RecordingLocksThePageAndItsWindowButNotTheListAndTree) {
    MacroDialog& page = makePage();
    QSignalSpy locks(&page, &MacroDialog::EnableButtonsSignal);
    const std::vector<QWidget*> locked = {
        page.m_pBtnNew,          page.m_pBtnDeleteMacro,   page.m_pChkRecordDelays,
        page.m_pChkDefaultDelay, page.m_pChkLoops[0],      page.m_pChkLoops[1],
        page.m_pChkLoops[2],     page.m_pBtnDeleteEvent,   page.m_pBtnMoveUp,
        page.m_pBtnMoveDown,     page.m_pBtnMouseAction,   page.m_pBtnSave,
        page.m_pBtnCancel,       page.m_pBtnTop,           page.m_pBtnBottom,
        page.m_pBtnClear,        page.m_pBtnChangeName,    page.m_pBtnImport,
        page.m_pBtnExport,       page.m_pChkBatch,         page.m_pBtnInsertDelay,
        page.m_pBtnGunSet,       page.m_pEditDefaultDelay, page.m_pEditLoopTime,
        page.m_pEditName,        page.m_pMacroList};
    const int hooks = installedKeyboardHookCount();
    start(0);
    EXPECT_TRUE(page.m_pBtnStart->isHidden());
    EXPECT_FALSE(page.m_pBtnStop->isHidden());
    EXPECT_EQ(installedKeyboardHookCount(), hooks + 1);
    for (QWidget* widget : locked)
        EXPECT_FALSE(widget->isEnabled()) << widget->metaObject()->className();
    for (QWidget* widget :
         {static_cast<QWidget*>(page.m_pEventList), static_cast<QWidget*>(page.m_pCommandTree),
          static_cast<QWidget*>(page.m_pBtnStop)})
        EXPECT_TRUE(widget->isEnabled());
    ASSERT_EQ(locks.size(), 1);
    EXPECT_FALSE(locks.at(0).at(0).toBool());

    stop();
    EXPECT_EQ(installedKeyboardHookCount(), hooks);
    for (QWidget* widget : locked)
        EXPECT_TRUE(widget->isEnabled());
    ASSERT_EQ(locks.size(), 2);
    EXPECT_TRUE(locks.at(1).at(0).toBool());
    EXPECT_FALSE(page.m_pBtnStart->isHidden());
    EXPECT_TRUE(page.m_pBtnStop->isHidden());
}

TEST_F(MacroRecordingTest, StartWithoutAMacroOnlySwapsTheButtons) {
    MacroDialog& page = makePage(false);
    QSignalSpy locks(&page, &MacroDialog::EnableButtonsSignal);
    const int hooks = installedKeyboardHookCount();
    start(1);
    EXPECT_TRUE(page.m_pBtnStart->isHidden());
    EXPECT_FALSE(page.m_pBtnStop->isHidden());
    EXPECT_EQ(installedKeyboardHookCount(), hooks);
    EXPECT_TRUE(page.m_pBtnNew->isEnabled());
    EXPECT_EQ(locks.size(), 0);
    testkeys::press(kScanA);
    EXPECT_EQ(page.m_pEventList->count(), 0);
    EXPECT_EQ(stop(), std::vector<QString>{});
    ASSERT_EQ(locks.size(), 1);
    EXPECT_TRUE(locks.at(0).at(0).toBool());
    EXPECT_FALSE(QFile::exists(macroFilePath(QStringLiteral("m"))));
}

TEST_F(MacroRecordingTest, ADestroyedPageLeavesNoHook) {
    const int hooks = installedKeyboardHookCount();
    makePage();
    start(1);
    testkeys::press(kScanA);
    ASSERT_EQ(installedKeyboardHookCount(), hooks + 1);
    page_.reset();
    EXPECT_EQ(installedKeyboardHookCount(), hooks);
    testkeys::release(kScanA);  // reaches no page
    EXPECT_EQ(g_pMacroDialog, nullptr);
}

}  // namespace
