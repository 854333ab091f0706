// The lighting page inside the main window, against the simulated mouse: the record it is given
// at start and after every profile change, its texts and layout in the window's passes, and the
// mouse's own lighting reports arriving through the second reader.
#include "mouse/device/config_ini.h"
#include "mouse/device/feature_report.h"
#include "mouse/device/hid_discovery.h"
#include "mouse/device/hid_read_threads.h"
#include "mouse/device/lighting_senders.h"
#include "mouse/device/memory_map.h"
#include "mouse/device/product_capabilities.h"
#include "mouse/device/profile_file.h"
#include "mouse/ui/vel_color_window.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_color_area.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "mouse/widgets/vel_slider.h"
#include "tests/mouse/ui/ui_fixture.h"
#include "tests/support/mouse/no_pauses.h"

#include <QFile>
#include <QMenu>
#include <QTest>

#include <array>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WindowLightingTest : public MainWindowTest {
protected:
    // The window with the product's mouse alone, every profile p holding effect `effects[p]`.
    MousecfgWidget& windowWith(const std::string& product, const std::array<int, 5>& effects) {
        window_.reset();
        if (mouse_)
            simmouse::unplug(mouse_);
        mouse_ = plugProduct(product);
        MousecfgWidget& w = makeWindow();
        for (int p = 0; p < kProfileCount; ++p)
            LiveSettings.profiles[size_t(p)].LedMode = std::uint8_t(effects[size_t(p)]);
        mouse_->clearLog();
        return w;
    }
    static VelColorWindow& page(MousecfgWidget& w) { return *w.m_pColorWindow; }
    static QString caption(MousecfgWidget& w) { return page(w).effectButton()->m_strCaption; }
    static QString effectName(MousecfgWidget& w, int effect) {
        return page(w).effectAction(effect)->text();
    }
    bool sentNothing() const { return mouse_->acceptedFeatureReports().empty(); }

    std::shared_ptr<simmouse::Device> mouse_;

private:
    ScopedNoPauses noPauses_;  // the whole test, set-up and tear-down included
};

TEST_F(WindowLightingTest, ThePageIsTheLightingTabAndShowsTheStoredEffectAtStart) {
    {
        mouse_ = plugProduct("HALDOR");
        MousecfgWidget first(services(), nullptr);
        LiveSettings.profiles[0].LedMode = kReactive;
        saveAllSettings(LiveSettings);
    }
    MousecfgWidget& w = makeWindow();
    ASSERT_NE(w.m_pColorWindow, nullptr);
    EXPECT_EQ(w.m_pColorWindow->parentWidget(), &w);
    EXPECT_EQ(w.m_pColorWindow->geometry(), QRect(285, 342, 664, 199));
    EXPECT_FALSE(w.m_pColorWindow->isHidden());
    EXPECT_EQ(caption(w), QStringLiteral("REACTIVE"));
    EXPECT_EQ(page(w).effectCaption()->m_strText, QStringLiteral("EFFECT"));
    EXPECT_EQ(page(w).effectMenu()->actions().size(), 8);
    w.switchTab(2);
    EXPECT_TRUE(w.m_pColorWindow->isHidden());
    w.switchTab(0);
    EXPECT_FALSE(w.m_pColorWindow->isHidden());
}

TEST_F(WindowLightingTest, EveryProfileChangeHandsThePageTheLightingProfile) {
    const struct {
        const char* product;
        int chosen;
        int shownEffect;  // the effect of the profile the page then edits
    } cases[] = {
        {"HALDOR", 2, kFlash},     // the chosen profile
        {"PRAXEN", 4, kLightOff},  // the chosen profile
        {"6390", 3, kWave},        // profile 0 whatever is chosen
        {"6466", 2, kWave},        // light class 4: profile 0 as well
    };
    const std::array<int, 5> effects = {kWave, kBreathing, kFlash, kRainbow, kLightOff};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        MousecfgWidget& w = windowWith(c.product, effects);
        w.selectProfile(c.chosen, false);
        EXPECT_EQ(caption(w), effectName(w, c.shownEffect));
        EXPECT_TRUE(sentNothing()) << "showing a profile sends nothing";

        // An effect chosen on the page goes to that profile's record and file, and to the mouse.
        const int p = lightingProfileIndex();
        page(w).effectAction(kFullLighted)->trigger();
        EXPECT_EQ(LiveSettings.profiles[size_t(p)].LedMode, kFullLighted);
        MouseProfile stored;
        loadProfileFile(&stored, LiveSettings.profileNames[size_t(p)]);
        EXPECT_EQ(stored.LedMode, kFullLighted);
        EXPECT_EQ(mouse_->applies(), std::vector<std::uint8_t>{kApplyLighting});
        if (p != c.chosen) {
            EXPECT_EQ(LiveSettings.profiles[size_t(c.chosen)].LedMode, effects[size_t(c.chosen)]);
        }
    }
}

TEST_F(WindowLightingTest, ThePageJoinsTheLanguageAndLayoutPasses) {
    MousecfgWidget& w = windowWith("HALDOR", {kBreathing, kBreathing, kBreathing, 0, 0});
    w.selectProfile(0, false);
    w.m_pLanguageActions[1]->trigger();
    EXPECT_EQ(page(w).speedCaption()->m_strText, QString::fromUtf8("速度"));
    EXPECT_EQ(caption(w), QString::fromUtf8("呼吸"));
    w.m_pLanguageActions[0]->trigger();
    EXPECT_EQ(caption(w), QStringLiteral("BREATHING"));

    // A pass at 1.25 places the page and everything on it at that factor.
    w.m_dScale = 1.25;
    w.layoutForScale();
    EXPECT_EQ(w.m_pColorWindow->geometry(), QRect(356, 427, 830, 248));
    EXPECT_EQ(page(w).scale(), 1.25);
    EXPECT_EQ(page(w).colorArea()->scale(), 1.25);
    EXPECT_EQ(page(w).colorArea()->geometry(), QRect(347, 0, 483, 248));
    EXPECT_EQ(page(w).brightnessSlider()->geometry(), QRect(37, 121, 285, 31));
    EXPECT_EQ(page(w).effectMenu()->width(), 218);
}

TEST_F(WindowLightingTest, AKeyboardSliderMoveIsSavedAndSentByApply) {
    MousecfgWidget& w = windowWith("HALDOR", {kBreathing, kBreathing, kBreathing, 0, 0});
    w.selectProfile(0, false);
    w.show();
    const int bright = LiveSettings.profiles[0].LED_MODE[kBreathing].bright;
    ASSERT_LT(bright, 3);
    const QString file = profileFilePath(LiveSettings.profileNames[0]);
    const QByteArray bytes = fileBytes(file);

    QTest::keyClick(page(w).brightnessSlider(), Qt::Key_Right);
    EXPECT_EQ(LiveSettings.profiles[0].LED_MODE[kBreathing].bright, bright + 1);
    EXPECT_TRUE(fileBytes(file) == bytes);
    EXPECT_TRUE(sentNothing());

    w.m_pBtnApply->click();
    MouseProfile stored;
    loadProfileFile(&stored, LiveSettings.profileNames[0]);
    EXPECT_EQ(stored.LED_MODE[kBreathing].bright, bright + 1);
    // Byte 7 of the profile's lighting record on the mouse is the brightness.
    EXPECT_EQ(mouse_->byte(lightingRecordAddress(0) + 7), bright + 1);
}

TEST_F(WindowLightingTest, TheMousesLightingReportIsShownAndKeptButNeitherSavedNorSent) {
    const struct {
        const char* product;
        int current, lighting;  // the current profile and the one the report lands on
        std::uint8_t effectByte, subModeByte;
        int shown;
        bool colourPanel;
    } cases[] = {
        {"X418", 1, 1, 1, 16, kFlash, true},       // light class 3
        {"X418", 1, 1, 1, 4, kBreathing, true},    // class 3's first row
        {"PRAXEN", 2, 2, 1, 4, kBreathing, true},  // class 0: no row matches
        {"PRAXEN", 2, 2, 0, 9, kLightOff, false},  // class 0: effect 0 with any sub-mode
        {"6466", 3, 0, 3, 77, kRainbow, false},    // class 4: any sub-mode, on profile 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.product << " " << int(c.effectByte) << "," << int(c.subModeByte));
        MousecfgWidget& w =
            windowWith(c.product, {kReactive, kReactive, kReactive, kReactive, kReactive});
        w.selectProfile(c.current, false);
        const MouseSettings before = LiveSettings;
        const QString file = profileFilePath(LiveSettings.profileNames[size_t(c.lighting)]);
        const QByteArray bytes = fileBytes(file);
        ASSERT_EQ(caption(w), QStringLiteral("REACTIVE"));
        mouse_->clearLog();

        mouse_->sendStatus(kStatusLightMode, 0, c.effectByte, c.subModeByte);
        MouseProfile& shown = LiveSettings.profiles[size_t(c.lighting)];
        ASSERT_TRUE(runSteps({{[&] { return shown.LedMode != kReactive; }, nullptr}}, 5000))
            << "the report did not reach the page";
        EXPECT_EQ(shown.LedMode, c.shown);
        EXPECT_EQ(caption(w), effectName(w, c.shown));
        EXPECT_EQ(page(w).colorArea()->isHidden(), !c.colourPanel);
        // Only that effect index changed; the records, the file and the mouse are as they were.
        MouseSettings expected = before;
        expected.profiles[size_t(c.lighting)].LedMode = std::uint8_t(c.shown);
        EXPECT_TRUE(LiveSettings.profiles == expected.profiles);
        EXPECT_TRUE(fileBytes(file) == bytes);
        EXPECT_TRUE(sentNothing());
    }
}

}  // namespace
