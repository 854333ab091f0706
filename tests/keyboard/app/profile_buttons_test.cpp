// The profile buttons and the refreshes after the keyboard's own events, in the main dialog over
// the simulated keyboard and a copy of the generated program folder.
#include "keyboard/app/main_dialog_template.h"
#include "keyboard/device/device_commands.h"
#include "tests/keyboard/app/lighting_fixture.h"

#include <chrono>
#include <thread>

namespace {

std::vector<int> ProfileSwitches(const std::vector<sim::ExchangeRecord>& log) {
    std::vector<int> profiles;
    for (const sim::ExchangeRecord& e : log)
        if (e.command == sim::FW_WRITE_SETTINGS)
            profiles.push_back(e.Data()[10]);
    return profiles;
}

std::vector<int> ColourWriteLengths(const std::vector<sim::ExchangeRecord>& log) {
    std::vector<int> lengths;
    for (const sim::ExchangeRecord& e : log)
        if (e.command == sim::FW_WRITE_COLORS)
            lengths.push_back(e.length);
    return lengths;
}

std::vector<bool> CheckedProfileButtons(CKelvrinDlg& dlg) {
    return {dlg.FrameButton(IDC_PROFILE_1).IsChecked(), dlg.FrameButton(IDC_PROFILE_2).IsChecked(),
            dlg.FrameButton(IDC_PROFILE_3).IsChecked()};
}

Bytes ReadAll(const std::u16string& path) {
    const std::string text = ReadText(path);
    return Bytes(text.begin(), text.end());
}

class ProfileButtonsTest : public LightingTest {
protected:
    void SetUp() override {
        LightingTest::SetUp();
        SetEffects({1, 2, 20});
        // Every profile's file differs from the template.
        for (int p = 0; p < 3; ++p)
            WriteModeName(p, 0, u"mine " + std::u16string(1, static_cast<char16_t>(u'0' + p)));
        for (int p = 0; p < 3; ++p)
            ASSERT_NE(ReadAll(UserModeFilePath(p)), ReadAll(TemplateModeFilePath()));
    }
    // Sends the event and its release; the step goes on once the event thread has read both.
    void SendEventAndWait(uint16_t usage) {
        keyboard->SendEvent(usage);
        keyboard->SendEventRelease();
    }
    // Waits, without handling any window message, until the event thread has read every event
    // report: the timers of the events before the last report are set by then.
    bool WaitForEventsRead() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (keyboard->Device()->PendingInputCount(sim::SimKeyboard::kConsumerTlc) != 0) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(ProfileButtonsTest, TheKeyboardsOwnProfileReloadsAndUploadsButSwitchesNothing) {
    Run(1, [&](CKelvrinDlg& dlg) {
        ASSERT_EQ(dlg.LightingProfile(), 1);
        SetRecord(1, {2, 3, 1, 0, 0, 10, 20, 30});
        AppGlobals::bSwitchMode.store(1);
        const uint64_t mark = Mark();
        Click(dlg, IDC_PROFILE_2);
        EXPECT_EQ(dlg.Lighting().effect, 2) << "the editor was not reloaded";
        EXPECT_EQ(ColourWriteLengths(Since(mark)), std::vector<int>(8, 54));
        EXPECT_TRUE(ProfileSwitches(Since(mark)).empty());
        EXPECT_EQ(AppGlobals::bSwitchMode.load(), 1);
        EXPECT_EQ(Firmware().CurrentProfile(), 1);
    });
}

TEST_F(ProfileButtonsTest, AnotherProfileSwitchesTheKeyboardChecksItsButtonAndLeavesSwitchMode) {
    Run(0, [&](CKelvrinDlg& dlg) {
        AppGlobals::bSwitchMode.store(1);
        const uint64_t mark = Mark();
        Click(dlg, IDC_PROFILE_3);
        EXPECT_EQ(ProfileSwitches(Since(mark)), std::vector<int>{2});
        EXPECT_EQ(Firmware().CurrentProfile(), 2);
        EXPECT_EQ(CheckedProfileButtons(dlg), (std::vector<bool>{false, false, true}));
        EXPECT_EQ(AppGlobals::bSwitchMode.load(), 0);
        EXPECT_EQ(dlg.LightingProfile(), 2);
    });
}

TEST_F(ProfileButtonsTest, AClickWithThePanelOpenClosesIt) {
    Run(0, [&](CKelvrinDlg& dlg) {
        OpenPanel(dlg);
        ASSERT_EQ(PanelValue(), u"1");
        Click(dlg, IDC_PROFILE_2);
        EXPECT_FALSE(dlg.Lighting().panelShown);
        EXPECT_EQ(PanelValue(), u"0");
        EXPECT_EQ(Firmware().CurrentProfile(), 1);
    });
}

TEST_F(ProfileButtonsTest, ARefusedSwitchLeavesButtonsAndSwitchModeWithTheEditorOnTheProfile) {
    Run(0, [&](CKelvrinDlg& dlg) {
        const std::vector<bool> checked = CheckedProfileButtons(dlg);
        ASSERT_EQ(checked, (std::vector<bool>{true, false, false}));
        AppGlobals::bSwitchMode.store(1);
        EditorOpenCounts::keyEditor = 1;  // SelectProfile refuses
        const uint64_t mark = Mark();
        Click(dlg, IDC_PROFILE_3);
        EditorOpenCounts::keyEditor = 0;
        EXPECT_TRUE(ProfileSwitches(Since(mark)).empty());
        EXPECT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(CheckedProfileButtons(dlg), checked);
        EXPECT_EQ(AppGlobals::bSwitchMode.load(), 1);
        EXPECT_EQ(dlg.LightingProfile(), 2);
    });
}

TEST_F(ProfileButtonsTest, TheProfileEventPutsTheTemplateBackAndEndsOnProfileZero) {
    Run(2, [&](CKelvrinDlg& dlg) {
        const uint64_t mark = Mark();
        SendEventAndWait(0x0402);
        ASSERT_TRUE(PumpUntil([&] {
            const auto switches = ProfileSwitches(Since(mark));
            return !switches.empty() && switches.back() == 0;
        }));
        const Bytes templ = ReadAll(TemplateModeFilePath());
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(ReadAll(UserModeFilePath(p)), templ) << "profile " << p;
        EXPECT_EQ(Firmware().CurrentProfile(), 0);
        EXPECT_EQ(dlg.LightingProfile(), 0);
        EXPECT_EQ(CheckedProfileButtons(dlg), (std::vector<bool>{true, false, false}));
        // The template's mode of profile 0 is what the keyboard now holds.
        const Bytes colours = Firmware().ColorTable(0);
        const auto& shown = dlg.PerKeyColors();
        ASSERT_GE(colours.size(), 432u);
        EXPECT_TRUE(std::equal(colours.begin(), colours.begin() + 432, shown.begin()));
        EXPECT_GE(ColourWriteLengths(Since(mark)).size(), 8u);
    });
}

TEST_F(ProfileButtonsTest, TwoProfileEventsInQuickSuccessionGiveOneRefresh) {
    Run(0, [&](CKelvrinDlg& dlg) {
        const uint64_t mark = Mark();
        SendEventAndWait(0x0402);
        SendEventAndWait(0x0402);
        ASSERT_TRUE(WaitForEventsRead());
        ASSERT_TRUE(PumpUntil([&] { return !ProfileSwitches(Since(mark)).empty(); }));
        // A reload event after them: once its refresh is done, any second one would be too.
        const uint64_t reload = Mark();
        const int effect = dlg.Lighting().effect == 2 ? 1 : 2;
        SetRecord(0, {static_cast<uint8_t>(effect), 3, 1, 0, 0, 10, 20, 30});
        SendEventAndWait(0x0401);
        ASSERT_TRUE(PumpUntil([&] { return dlg.Lighting().effect == effect; }));
        EXPECT_EQ(ProfileSwitches(Since(mark)).size(), 1u);
        EXPECT_TRUE(ProfileSwitches(Since(reload)).empty());
    });
}

TEST_F(ProfileButtonsTest, TheReloadEventReloadsTheLightingAndChangesNoProfileAndNoFile) {
    Run(1, [&](CKelvrinDlg& dlg) {
        std::vector<Bytes> files;
        for (int p = 0; p < 3; ++p)
            files.push_back(ReadAll(UserModeFilePath(p)));
        SetRecord(1, {5, 2, 2, 0, 0, 40, 50, 60});
        const uint64_t mark = Mark();
        SendEventAndWait(0x0401);
        ASSERT_TRUE(PumpUntil([&] { return dlg.Lighting().effect == 5; }));
        EXPECT_EQ(dlg.LightingProfile(), 1);
        EXPECT_TRUE(ProfileSwitches(Since(mark)).empty());
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(ReadAll(UserModeFilePath(p)), files[static_cast<size_t>(p)]) << p;
    });
}

TEST_F(ProfileButtonsTest, AProfileByteOutsideTheThreeNeverBecomesTheEditorsProfile) {
    Run(1, [&](CKelvrinDlg& dlg) {
        auto settings = Firmware().Settings();
        settings[10] = 7;
        Firmware().SetSettings(settings);
        AppGlobals::nDeviceProfile.store(-1);
        // A refused switch leaves the editor where it was.
        EditorOpenCounts::keyEditor = 1;
        dlg.OnDeviceProfileChanged();
        EditorOpenCounts::keyEditor = 0;
        EXPECT_EQ(dlg.LightingProfile(), 1);
        dlg.OnDeviceProfileChanged();
        // The switch took the keyboard to its first profile, and the editor with it.
        EXPECT_EQ(Firmware().CurrentProfile(), 0);
        EXPECT_EQ(dlg.LightingProfile(), 0);
    });
}

}  // namespace
