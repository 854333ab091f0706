// The main window as the program builds it, on a real X server, against the simulated mouse:
// chains of user steps across the pages and the mouse, checked on the mouse and on the files.
#include "mouse/device/button_functions.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/hid_read_threads.h"
#include "mouse/device/memory_map.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/sensor_encoding.h"
#include "mouse/device/settings_paths.h"
#include "mouse/editors/macro_dialog.h"
#include "mouse/editors/vel_btn_window.h"
#include "mouse/editors/vel_list_item.h"
#include "mouse/editors/vel_macro_select.h"
#include "mouse/editors/vel_tree_item.h"
#include "mouse/editors/vel_tree_widget.h"
#include "mouse/ui/vel_color_window.h"
#include "mouse/ui/vel_dpi_window.h"
#include "mouse/ui/vel_process_dialog.h"
#include "mouse/ui/vel_two_bar_slider.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_message_box.h"
#include "mouse/widgets/vel_push_button.h"
#include "mouse/widgets/vel_slider.h"
#include "tests/mouse/e2e/held_replies.h"
#include "tests/mouse/ui/ui_fixture.h"
#include "tests/support/mouse/no_pauses.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class ScenarioTest : public MainWindowTest {
protected:
    void TearDown() override {
        // A hold left by a failed step would keep the window's last reports waiting for ever.
        held_.reset();
        simmouse::holdFeatureReports(false);
        MainWindowTest::TearDown();
    }

    // Holds the mouse's replies until the X server shows the progress dialog (or a long wait
    // has passed); released in the tear-down at the latest.
    HeldReplies& holdRepliesUntilProgressShown() {
        held_ = std::make_unique<HeldReplies>(&progressDialogOnScreen,
                                              std::chrono::milliseconds(kLongWaitMs));
        return *held_;
    }
    // Whether the X server shows a 200 x 50 top-level window with the progress bar's red chunk
    // and white groove, each on a fifth of it at least: read over a connection of its own, so
    // from any thread.
    static bool progressDialogOnScreen() {
        for (const std::array<int, 4>& r : xViewableTopLevels()) {
            if (r[2] != 200 || r[3] != 50)
                continue;
            const QImage shot = xGrabArea(QRect(r[0], r[1], r[2], r[3]));
            int red = 0, white = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QRgb c = shot.pixel(x, y) & 0xFFFFFF;
                    red += c == 0xFF0000;
                    white += c == 0xFFFFFF;
                }
            }
            if (red >= 200 * 50 / 5 && white >= 200 * 50 / 5)
                return true;
        }
        return false;
    }

    void arrive(const simmouse::Device& mouse) {
        for (const HidCollectionRecord& r : mouseRecords(mouse))
            notifier_->arrive(r);
    }

    // A left click at the middle of the widget, as the user gives it.
    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // The stage record of a DpiInfo as the mouse holds it for the sensor.
    static std::vector<std::uint8_t> stageRecord(const DpiInfo& stage, int sensor) {
        const StageRegisters x = encodeStage(int(stage.x), sensor, StageAxis::X);
        const StageRegisters y = encodeStage(int(stage.y), sensor, StageAxis::Y);
        return {stage.used, x.reg, x.mode, y.reg, y.mode};
    }

    ScopedNoPauses noPauses_;  // the whole test, set-up and tear-down included
    std::unique_ptr<HeldReplies> held_;
};

// Start, a Mode pick before any Apply (the speed the mouse was last sent is 0: refused, the
// desktop's stays), Apply, a pick after it, and the mouse switching its profile by itself.
TEST_F(ScenarioTest, StartModePicksAroundAnApplyAndTheMouseSwitchingProfiles) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    w.show();
    EXPECT_EQ(w.m_pBtnTabs[0]->look(), kLookHover) << "LIGHTING first";
    EXPECT_TRUE(w.m_pColorWindow->isVisible());
    EXPECT_TRUE(mouse->log().empty()) << "nothing is sent at start";

    w.m_pModeActions[2]->trigger();  // "Mode 3"
    EXPECT_EQ(mouse->bytes(0x002C, 2), (std::vector<std::uint8_t>{2, 0}));
    EXPECT_EQ(mouse->applies(), (std::vector<std::uint8_t>{0x01, 0x04, 0x01, 0x02, 0x08, 0x10}));
    ASSERT_FALSE(desktop_.pointer.speeds().empty());
    EXPECT_EQ(desktop_.pointer.speeds().back(), 0) << "no Apply yet: the sent speed is 0";
    EXPECT_EQ(desktop_.pointer.get(), 10) << "a refused speed leaves the desktop's";

    w.m_pBtnApply->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(mouse->batchBegins(), 1);
    EXPECT_EQ(mouse->batchEnds(), 1);
    EXPECT_FALSE(mouse->inBatch());

    mouse->clearLog();
    w.m_pModeActions[1]->trigger();  // "Mode 2"
    EXPECT_EQ(mouse->bytes(0x002C, 2), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(desktop_.pointer.get(), LiveSettings.profiles[1].mousespeed);
    EXPECT_EQ(w.m_pBtnMode->m_strCaption, QStringLiteral("Mode 2"));

    // The mouse's own switch to profile 3: shown and stored, nothing sent back.
    mouse->clearLog();
    mouse->sendStatus(kStatusProfile, 2);
    ASSERT_TRUE(runSteps(
        {{[&] { return w.m_pBtnMode->m_strCaption == QLatin1String("Mode 3"); }, nullptr}}));
    EXPECT_EQ(w.windowProfileIndex(), 2);
    EXPECT_EQ(QSettings(productConfigPath(), QSettings::IniFormat)
                  .value(QStringLiteral("Config/ProfileID"))
                  .toInt(),
              2);
    EXPECT_EQ(desktop_.pointer.get(), LiveSettings.profiles[2].mousespeed);
    EXPECT_TRUE(mouse->log().empty()) << "a status report is not answered";
}

// The mouse pulled out at the first, a middle and the last report of an Apply: the dialog
// closes, the readers end before the handles close (the simulator checks that), the notice
// comes, and after a replug the next Apply sends the whole batch.
TEST_F(ScenarioTest, UnpluggedDuringApplyThenReplugged) {
    auto mouse = plugProduct("X418");
    MousecfgWidget& w = makeWindow();
    w.show();
    w.m_pBtnApply->click();
    // The reports of a whole Apply; each mouse below has sent one Apply before its unplug.
    const size_t whole = mouse->acceptedFeatureReports().size();
    ASSERT_GE(whole, 3u);

    for (size_t at : {size_t(0), whole / 2, whole - 1}) {
        SCOPED_TRACE(at);
        // Its records while plugged: an unplugged device has no paths.
        const std::vector<HidCollectionRecord> records = mouseRecords(*mouse);
        mouse->unplugAtReport(whole + at);
        w.m_pBtnApply->click();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the progress dialog closed";
        EXPECT_FALSE(mouse->plugged());
        EXPECT_EQ(mouse->acceptedFeatureReports().size(), whole + at);

        // The removal as the notifier reports it: the mouse is closed and the notice comes;
        // a new one plugged in is opened and closes it.
        for (const HidCollectionRecord& r : records)
            notifier_->remove(r);
        EXPECT_EQ(w.m_pReadThread, nullptr);
        EXPECT_EQ(FeatureDeviceHandle, nullptr);
        ASSERT_TRUE(runSteps({{[] { return openMessageBox() != nullptr; },
                               [&] {
                                   mouse = plugProduct("X418");
                                   arrive(*mouse);
                               }},
                              {[] { return openMessageBox() == nullptr; }, nullptr}}));
        ASSERT_EQ(w.deviceConnected, 1);

        w.m_pBtnApply->click();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(mouse->acceptedFeatureReports().size(), whole) << "the whole batch again";
        EXPECT_EQ(mouse->batchBegins(), 1);
        EXPECT_EQ(mouse->batchEnds(), 1);
        EXPECT_TRUE(simmouse::violations().empty()) << simmouse::describeViolations();
    }
}

// A DPI stage moved with Link XY, then Apply: the progress dialog is seen on the screen while
// the mouse holds its replies and closes by itself once they come; one batch carries the stage
// in the sensor's encoding and the profile file the new step. OK after another move saves and
// sends what the settings hold, without the DPI page's copy.
TEST_F(ScenarioTest, DpiStageMovedWithLinkXyThenApplyThenOk) {
    auto mouse = plugProduct("6442 3395");  // a product whose stages show "Link XY"
    MousecfgWidget& w = makeWindow();
    w.show();
    click(w.m_pBtnTabs[2]);
    VelDPIWindow* page = w.m_pDpiWindow;
    ASSERT_TRUE(page->isVisible());
    const int p = w.windowProfileIndex();
    const DpiInfo before = LiveSettings.profiles[size_t(p)].DPI_INFO[1];

    ASSERT_TRUE(page->m_pChkLink[1]->isVisible());
    if (!page->m_pChkLink[1]->isChecked())
        page->m_pChkLink[1]->click();
    ASSERT_TRUE(page->m_pChkLink[1]->isChecked());
    VelTwoBarSlider* bars = page->m_pTwoBar[1];
    QTest::keyClick(bars->m_pSliderX, Qt::Key_End);
    const int moved = bars->xValue();
    ASSERT_NE(std::uint32_t(moved), before.x);
    EXPECT_EQ(bars->yValue(), moved) << "Y follows X";

    ASSERT_FALSE(progressDialogOnScreen());
    const HeldReplies& held = holdRepliesUntilProgressShown();
    click(w.m_pBtnApply);  // returns once the dialog has closed
    EXPECT_TRUE(held.waited()) << "Apply sent nothing";
    EXPECT_TRUE(held.seen()) << "the progress dialog was not on the screen";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the progress dialog closed";
    EXPECT_FALSE(w.m_pBtnApply->isHidden());
    EXPECT_TRUE(w.isEnabled()) << "the window is usable again";

    EXPECT_EQ(mouse->batchBegins(), 1);
    EXPECT_EQ(mouse->batchEnds(), 1);
    const std::vector<simmouse::LoggedReport> sent = mouse->acceptedFeatureReports();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(sent.front().bytes.begin(), sent.front().bytes.begin() + 3),
              (std::vector<std::uint8_t>{0x02, 0xF5, 0x00}));
    EXPECT_EQ(std::vector<std::uint8_t>(sent.back().bytes.begin(), sent.back().bytes.begin() + 3),
              (std::vector<std::uint8_t>{0x02, 0xF5, 0x01}));
    const DpiInfo& applied = LiveSettings.profiles[size_t(p)].DPI_INFO[1];
    EXPECT_EQ(applied.x, std::uint32_t(moved));
    EXPECT_EQ(applied.y, std::uint32_t(moved));
    EXPECT_EQ(applied.link, 1);
    const std::vector<std::uint8_t> appliedRecord = stageRecord(applied, page->m_iSensor);
    EXPECT_EQ(mouse->bytes(stageRecordAddress(p, 1), 5), appliedRecord);
    MouseProfile saved;
    loadProfileFile(&saved, LiveSettings.profileNames[size_t(p)]);
    EXPECT_EQ(saved.DPI_INFO[1], applied);

    // Another move, then OK: the settings' values go out and are saved, the page keeps its own.
    QTest::keyClick(bars->m_pSliderX, Qt::Key_Home);
    ASSERT_NE(bars->xValue(), moved);
    EXPECT_EQ(page->m_ProfileData.DPI_INFO[1].x, std::uint32_t(bars->xValue()));
    mouse->clearLog();
    click(w.m_pBtnOk);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(w.isVisible()) << "OK hides the window to the tray";
    EXPECT_EQ(mouse->batchBegins(), 2) << "a second whole batch";
    EXPECT_EQ(mouse->batchEnds(), 2);
    EXPECT_FALSE(mouse->inBatch());
    EXPECT_EQ(mouse->bytes(stageRecordAddress(p, 1), 5), appliedRecord);
    EXPECT_EQ(LiveSettings.profiles[size_t(p)].DPI_INFO[1], applied);
    MouseProfile savedAgain;
    loadProfileFile(&savedAgain, LiveSettings.profileNames[size_t(p)]);
    EXPECT_EQ(savedAgain.DPI_INFO[1], applied);
}

// A macro made on the MACRO tab with NEW, rows from the command tree and SAVE, given to a side
// button through "Macro Manager" and sent with Apply: the button slot names the macro's block
// and the block holds the events as Map, DataL, DataH.
TEST_F(ScenarioTest, MacroFromTheTreeOnASideButtonReachesTheMouse) {
    auto mouse = plugProduct("KADRIX");
    MousecfgWidget& w = makeWindow();
    w.show();
    click(w.m_pBtnTabs[3]);
    MacroDialog* page = w.m_pMacroDialog;
    ASSERT_TRUE(page->isVisible());
    click(page->m_pBtnNew);
    ASSERT_EQ(page->m_pEditName->text(), QStringLiteral("name_1"));
    click(page->m_pBtnMouseAction);
    QTreeWidget* tree = page->m_pCommandTree;
    ASSERT_TRUE(tree->isVisible());
    const auto clickItem = [&](int item) {
        QTreeWidgetItem* it = page->m_pTreeItems[size_t(item)];
        const QRect r = tree->visualItemRect(it);
        ASSERT_FALSE(r.isEmpty()) << item;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    };
    clickItem(0);  // LEFT CLICK: expands
    clickItem(0);  // and adds its press and release
    VelTreeItem* right = page->m_pMoveRows[1];
    right->m_pEditDistance->clear();
    QTest::keyClicks(right->m_pEditDistance, QStringLiteral("7"));
    clickItem(MacroDialog::kFirstMoveItem + 1);  // MOVE RIGHT
    ASSERT_EQ(page->m_pEventList->count(), 3);
    std::vector<std::uint8_t> events;
    for (int i = 0; i < page->m_pEventList->count(); ++i) {
        const MacroEvent& e = page->eventRow(i)->m_Event;
        events.insert(events.end(),
                      {std::uint8_t(e.Map), std::uint8_t(e.DataL), std::uint8_t(e.DataH)});
    }
    EXPECT_EQ(std::vector<std::uint8_t>(events.begin(), events.begin() + 6),
              (std::vector<std::uint8_t>{0x81, 0x01, 0, 0x01, 0x01, 0}));
    click(page->m_pBtnSave);

    click(w.m_pBtnTabs[1]);
    click(w.m_pBtnSide);
    click(w.m_pSideMarkers[0]);
    VelBtnWindow* panel = w.m_pBtnWindow;
    int pickers = 0;
    ASSERT_TRUE(runSteps(
        {{[] { return true; }, [&] { panel->functionAction(kEntryMacroManager)->trigger(); }},
         {[] {
              auto* d = qobject_cast<VelMacroSelect*>(QApplication::activeModalWidget());
              return d && d->isVisible();
          },
          [&] {
              auto* d = qobject_cast<VelMacroSelect*>(QApplication::activeModalWidget());
              ++pickers;
              d->m_pMacroActions[0]->trigger();
              click(d->findChild<QToolButton*>(QStringLiteral("msgBoxYesBtn")));
          }},
         {[] { return QApplication::activeModalWidget() == nullptr; }, nullptr}}));
    ASSERT_EQ(pickers, 1);
    const int p = w.windowProfileIndex();
    ASSERT_EQ(LiveSettings.profiles[size_t(p)].BUTTON_INFO[20].Fun, 200) << "the macro function";

    mouse->clearLog();
    click(w.m_pBtnApply);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(mouse->batchBegins(), 1);
    EXPECT_EQ(mouse->batchEnds(), 1);
    const ButtonInfo& button = DeviceSettings.profiles[size_t(p)].BUTTON_INFO[20];
    const int slot = button.Res4;
    EXPECT_EQ(mouse->bytes(macroBlockAddress(slot), events.size()), events);
    const ButtonSlotBytes expected = buttonSlotBytes(button, 0, false, std::uint8_t(slot));
    int naming = 0;
    for (int k = 0; k < kButtonSlotsPerProfile; ++k) {
        const std::vector<std::uint8_t> bytes = mouse->bytes(buttonSlotAddress(p, k), 4);
        naming += std::equal(bytes.begin(), bytes.end(), expected.begin()) ? 1 : 0;
    }
    EXPECT_EQ(naming, 1) << "one button slot names the block";
    MouseProfile saved;
    loadProfileFile(&saved, LiveSettings.profileNames[size_t(p)]);
    EXPECT_EQ(saved.BUTTON_INFO[20].macroname, QStringLiteral("name_1"));
}

}  // namespace
