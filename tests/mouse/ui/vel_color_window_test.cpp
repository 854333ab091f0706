// The lighting page driven directly, against the simulated mouse: the effect menu of each light
// class, the controls of each effect, and what every finished change saves and sends.
#include "mouse/ui/vel_color_window.h"

#include "mouse/device/config_ini.h"
#include "mouse/device/default_settings.h"
#include "mouse/device/feature_report.h"
#include "mouse/device/lighting_reports.h"
#include "mouse/device/lighting_senders.h"
#include "mouse/device/memory_map.h"
#include "mouse/device/product_capabilities.h"
#include "mouse/device/profile_file.h"
#include "mouse/ui/languages.h"
#include "mouse/widgets/color_areas.h"
#include "mouse/widgets/menu_style_sheet.h"
#include "mouse/widgets/program_folder.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_color_area.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "mouse/widgets/vel_slider.h"
#include "tests/mouse/device/sender_fixture.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void pressAndRelease(QWidget* widget) {
    const QPointF pos(3, 3);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, pos, widget->mapToGlobal(pos.toPoint()), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

class LightingPageTest : public SenderTest {
protected:
    void TearDown() override {
        page.reset();
        SetScaleFactor(1.0);
        SenderTest::TearDown();
    }

    // The product's mouse open, its default settings saved with `current` the current profile,
    // and the page showing the lighting profile.
    void showProduct(const QString& product, int current = 0) {
        page.reset();
        if (mouse)
            reopenMouse(product);
        else
            openMouse(product);
        setDefaultSettings(&LiveSettings);
        LiveSettings.ProfileID = std::uint8_t(current);
        for (MouseProfile& profile : LiveSettings.profiles) {
            profile.LedMode = kBreathing;
            for (int m = 0; m < kLedModeCount; ++m) {
                profile.LED_MODE[m].RGB = QColor(10 * m, 20, 30);
                profile.LED_MODE[m].bright = 2;
                profile.LED_MODE[m].breath = 4;
            }
        }
        saveAllSettings(LiveSettings);
        page = std::make_unique<VelColorWindow>(nullptr, 1.0);
        page->resize(664, 199);
        page->show();
        page->setProfile(&LiveSettings.profiles[size_t(lightingProfileIndex())]);
        pauser.clear();
        mouse->clearLog();
    }

    QString fileOf(int profile) const {
        return profileFilePath(LiveSettings.profileNames[size_t(profile)]);
    }
    MouseProfile stored(int profile) const {
        MouseProfile p;
        loadProfileFile(&p, LiveSettings.profileNames[size_t(profile)]);
        return p;
    }
    QStringList menuTexts() const {
        QStringList texts;
        for (QAction* action : page->effectMenu()->actions())
            texts << action->text();
        return texts;
    }
    // What the page shows beside the effect caption and button.
    std::string shown() const {
        std::string s;
        s += page->brightnessCaption()->isHidden() ? '-' : 'B';
        s += page->brightnessSlider()->isHidden() ? '-' : 'B';
        s += page->speedCaption()->isHidden() ? '-' : 'S';
        s += page->speedSlider()->isHidden() ? '-' : 'S';
        s += page->colorArea()->isHidden() ? '-' : 'C';
        return s;
    }
    std::vector<std::string> reports() { return pauser.timeline(); }

    std::unique_ptr<VelColorWindow> page;
};

TEST_F(LightingPageTest, TheMenuFollowsTheLightClass) {
    const QStringList classZero = {"BREATHING",    "RAINBOW", "7 COLOR BREATHING",
                                   "FULL LIGHTED", "FLASH",   "OFF"};
    const QStringList full = {"BREATHING",        "RAINBOW",  "FULL LIGHTED", "WAVE",
                              "GO WITHOUT TRACE", "REACTIVE", "FLASH",        "OFF"};
    const struct {
        const char* product;
        QStringList menu;
    } cases[] = {
        {"PRAXEN", classZero},
        {"an unlisted name", classZero},
        {"6390", {"BREATHING", "WAVE", "7 COLOR BREATHING", "FULL LIGHTED", "FLASH", "OFF"}},
        {"6120_3389", full},
        {"6262 3327", {"BREATHING", "RAINBOW", "FULL LIGHTED", "WAVE", "FLASH", "OFF"}},
        {"HALDOR", full},
        {"6466", {"BREATHING", "RAINBOW", "FULL LIGHTED", "FLASH", "OFF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        showProduct(QString::fromUtf8(c.product));
        EXPECT_EQ(menuTexts(), c.menu);
        EXPECT_EQ(page->effectButton()->menu(), page->effectMenu());
        for (int i = 0; i < kLedModeCount; ++i)
            EXPECT_FALSE(page->effectAction(i)->text().isEmpty()) << i;
    }
}

TEST_F(LightingPageTest, EachEffectShowsItsControls) {
    showProduct(QStringLiteral("HALDOR"));
    EXPECT_EQ(page->effectButton()->m_strCaption, QStringLiteral("BREATHING"));
    const char* expected[kLedModeCount] = {"BBSSC", "BBSS-", "BB--C", "BBSS-", "BBSS-",
                                           "BBSS-", "BBSSC", "-----", "BBSS-"};
    for (const int effect : {7, 0, 2, 1, 3, 4, 5, 6, 8, 7, 0}) {
        SCOPED_TRACE(effect);
        page->effectAction(effect)->trigger();
        EXPECT_EQ(shown(), expected[effect]);
        EXPECT_FALSE(page->effectCaption()->isHidden());
        EXPECT_FALSE(page->effectButton()->isHidden());
        EXPECT_EQ(page->effectButton()->m_strCaption, page->effectAction(effect)->text());
    }
    // Captions, menu entries and the button follow the language pass.
    page->retranslateUi();
    EXPECT_EQ(page->effectCaption()->m_strText, QStringLiteral("EFFECT"));
    EXPECT_EQ(page->brightnessCaption()->m_strText, QStringLiteral("BRIGHTNESS"));
    EXPECT_EQ(page->speedCaption()->m_strText, QStringLiteral("SPEED"));
    setApplicationFolderPath(QStringLiteral(MURION_DIR));
    QTranslator translator;
    ASSERT_TRUE(translator.load(languageFilePath(1)));
    QCoreApplication::installTranslator(&translator);
    page->retranslateUi();
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(page->speedCaption()->m_strText, QString::fromUtf8("速度"));
    EXPECT_EQ(page->effectAction(kSevenColourBreathing)->text(), QString::fromUtf8("七彩呼吸"));
    EXPECT_EQ(page->effectButton()->m_strCaption, QString::fromUtf8("呼吸"));
}

TEST_F(LightingPageTest, AStoredEffectTheMenuLacksStillShowsItsNameAndControls) {
    showProduct(QStringLiteral("PRAXEN"));
    LiveSettings.profiles[0].LedMode = kWave;
    page->setProfile(&LiveSettings.profiles[0]);
    EXPECT_EQ(page->effectButton()->m_strCaption, QStringLiteral("WAVE"));
    EXPECT_EQ(shown(), "BBSS-");
    EXPECT_FALSE(menuTexts().contains(QStringLiteral("WAVE")));
    EXPECT_TRUE(reports().empty()) << "showing a profile sends nothing";
}

TEST_F(LightingPageTest, FlashIsSavedAndSentToTheLightingProfile) {
    const struct {
        const char* product;
        int current;
        int lightingProfile;
        bool profileIndexSent;
        bool perProfileRecords;
    } cases[] = {
        {"PRAXEN", 2, 2, true, true}, {"6262 3327", 1, 1, true, true}, {"HALDOR", 3, 3, true, true},
        {"6390", 3, 0, false, false}, {"6466", 3, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        showProduct(QString::fromUtf8(c.product), c.current);
        ASSERT_EQ(lightingProfileIndex(), c.lightingProfile);
        const int p = c.lightingProfile;
        const QByteArray currentFile = fileBytes(fileOf(c.current));
        debugLines().clear();

        page->effectAction(kFlash)->trigger();

        EXPECT_EQ(LiveSettings.profiles[size_t(p)].LedMode, kFlash);
        const MouseProfile file = stored(p);
        EXPECT_EQ(file.LedMode, kFlash);
        EXPECT_TRUE(file.LED_MODE[kFlash] == LiveSettings.profiles[size_t(p)].LED_MODE[kFlash]);
        if (p != c.current) {
            EXPECT_TRUE(fileBytes(fileOf(c.current)) == currentFile)
                << "the current profile's file is not the one written";
        }
        EXPECT_TRUE(debugLines().contains(
            QStringLiteral("EffectMenuFunction iProfile=%1 i=6 r=60 g=20 b=30").arg(p)))
            << debugLines().join('|').toStdString();

        // What reached the mouse is the single lighting send of the settings, apply included.
        const std::vector<std::string> sent = reports();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(mouse->applies(), std::vector<std::uint8_t>{kApplyLighting});
        EXPECT_EQ(mouse->written(kCurrentProfileAddress), c.profileIndexSent);
        pauser.clear();
        SendSingleLedStateWithData(LiveSettings);
        EXPECT_EQ(sent, reports());
        if (c.perProfileRecords) {
            // The record the mouse now holds reads back as the effect it was sent as.
            const std::vector<std::uint8_t> record =
                mouse->bytes(lightingRecordAddress(p), kLightingRecordSize);
            EXPECT_EQ(LightModeFromDevice(lightClassOfModel(), record[4], record[6]), kFlash);
            EXPECT_EQ(record[1], 60);
        }
    }
}

TEST_F(LightingPageTest, ChoosingTheCurrentEffectAgainStillSavesAndSends) {
    showProduct(QStringLiteral("PRAXEN"));
    saveProfileLedMode(LiveSettings.profileNames[0], 0, kReactive, QColor(1, 1, 1), 0, 0, 0, 1, 1);
    page->effectAction(kBreathing)->trigger();
    EXPECT_EQ(stored(0).LedMode, kBreathing);
    EXPECT_FALSE(reports().empty());
    EXPECT_EQ(mouse->applies(), std::vector<std::uint8_t>{kApplyLighting});
}

TEST_F(LightingPageTest, AKeyboardSliderMoveChangesTheRecordAndWaitsForARelease) {
    showProduct(QStringLiteral("PRAXEN"));
    const QByteArray before = fileBytes(fileOf(0));
    QTest::keyClick(page->brightnessSlider(), Qt::Key_Right);
    QTest::keyClick(page->speedSlider(), Qt::Key_Left);
    EXPECT_EQ(LiveSettings.profiles[0].LED_MODE[0].bright, 3);
    EXPECT_EQ(LiveSettings.profiles[0].LED_MODE[0].breath, 3);
    EXPECT_TRUE(fileBytes(fileOf(0)) == before);
    EXPECT_TRUE(reports().empty());

    pressAndRelease(page->speedSlider());
    const MouseProfile file = stored(0);
    EXPECT_EQ(file.LED_MODE[0].bright, 3);
    EXPECT_EQ(file.LED_MODE[0].breath, LiveSettings.profiles[0].LED_MODE[0].breath);
    EXPECT_EQ(mouse->applies(), std::vector<std::uint8_t>{kApplyLighting});
}

TEST_F(LightingPageTest, AnAppliedColourIsStoredSavedAndSent) {
    for (const char* product : {"HALDOR", "GORVANT"}) {
        SCOPED_TRACE(product);
        showProduct(QString::fromUtf8(product), 1);
        VelColorArea* panel = page->colorArea();
        const bool presetOnly = isPresetColourProduct(QString::fromUtf8(product));
        EXPECT_EQ(panel->hueBar()->isHidden(), presetOnly);
        EXPECT_EQ(panel->square()->isHidden(), presetOnly);
        EXPECT_EQ(panel->spinBox(0)->isHidden(), presetOnly);
        EXPECT_FALSE(panel->swatch(4)->isHidden());
        EXPECT_FALSE(panel->preview()->isHidden());

        pressAndRelease(panel->swatch(4));  // yellow
        EXPECT_EQ(LiveSettings.profiles[1].LED_MODE[0].RGB, QColor(255, 255, 0));
        EXPECT_EQ(stored(1).LED_MODE[0].RGB, QColor(255, 255, 0));
        EXPECT_FALSE(mouse->applies().empty());
        EXPECT_EQ(mouse->bytes(lightingRecordAddress(1) + 1, 3),
                  (std::vector<std::uint8_t>{255, 255, 0}));
        // The other records keep their colours.
        EXPECT_EQ(LiveSettings.profiles[1].LED_MODE[6].RGB, QColor(60, 20, 30));
    }
}

TEST_F(LightingPageTest, AReportedEffectIsShownAndKeptButNeitherSavedNorSent) {
    showProduct(QStringLiteral("HALDOR"), 2);
    const QByteArray before = fileBytes(fileOf(2));
    page->showDeviceEffect(LightModeFromDevice(lightClassOfModel(), 1, 16));
    EXPECT_EQ(LiveSettings.profiles[2].LedMode, kFlash);
    EXPECT_EQ(page->effectButton()->m_strCaption, QStringLiteral("FLASH"));
    EXPECT_EQ(shown(), "BBSSC");
    EXPECT_EQ(page->brightnessSlider()->value(), 2);
    EXPECT_TRUE(fileBytes(fileOf(2)) == before);
    EXPECT_TRUE(reports().empty());
    page->showDeviceEffect(LightModeFromDevice(lightClassOfModel(), 0, 0));
    EXPECT_EQ(shown(), "-----");
    EXPECT_TRUE(reports().empty());
}

TEST_F(LightingPageTest, AStoredEffectOutsideTheNineTouchesNoRecord) {
    showProduct(QStringLiteral("HALDOR"));
    page->effectAction(kFullLighted)->trigger();
    pauser.clear();
    mouse->clearLog();
    LiveSettings.profiles[0].LedMode = 12;
    const MouseProfile before = LiveSettings.profiles[0];
    const QByteArray file = fileBytes(fileOf(0));

    page->setProfile(&LiveSettings.profiles[0]);
    EXPECT_EQ(page->effectButton()->m_strCaption, QStringLiteral("FULL LIGHTED"));
    EXPECT_EQ(shown(), "BB--C");
    QTest::keyClick(page->brightnessSlider(), Qt::Key_Left);
    pressAndRelease(page->brightnessSlider());
    pressAndRelease(page->colorArea()->swatch(1));
    page->colorArea()->setColor(QColor(7, 7, 7));
    EXPECT_TRUE(LiveSettings.profiles[0] == before);
    EXPECT_TRUE(fileBytes(fileOf(0)) == file);
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(debugLines().join('|').contains(QStringLiteral("no lighting effect 12")));

    // Choosing an effect makes the profile whole again.
    page->effectAction(kFlash)->trigger();
    EXPECT_EQ(stored(0).LedMode, kFlash);
    EXPECT_FALSE(reports().empty());
}

TEST_F(LightingPageTest, TheLightingProfileIsZeroForProductsThatShareIt) {
    const struct {
        const char* product;
        int current;
        int lighting;
    } cases[] = {
        {"6390", 3, 0},   {"6466", 4, 0},   {"6470-A V1", 2, 0},
        {"PRAXEN", 3, 3}, {"HALDOR", 4, 4}, {"PRAXEN", 9, 0},  // a stored index beyond the five
    };
    for (const auto& c : cases) {
        saveCurrentProductName(QString::fromUtf8(c.product));
        LiveSettings.ProfileID = std::uint8_t(c.current);
        EXPECT_EQ(lightingProfileIndex(), c.lighting) << c.product << " " << c.current;
    }
}

TEST_F(LightingPageTest, LayoutScalesEveryChildAndTheMenu) {
    showProduct(QStringLiteral("HALDOR"));
    page->layoutForScale(2.0);
    EXPECT_EQ(page->scale(), 2.0);
    EXPECT_EQ(page->colorArea()->geometry(), QRect(556, 0, 774, 398));
    EXPECT_EQ(page->colorArea()->scale(), 2.0);
    EXPECT_EQ(page->effectButton()->geometry(), QRect(40, 80, 352, 40));
    EXPECT_EQ(page->speedSlider()->geometry(), QRect(60, 312, 456, 50));
    EXPECT_EQ(page->effectCaption()->geometry(), QRect(60, 40, 402, 36));
    EXPECT_EQ(page->effectMenu()->width(), 350);
    EXPECT_EQ(page->effectMenu()->styleSheet(), MenuStyleSheet);
    page->layoutForScale(1.25);
    EXPECT_EQ(page->brightnessSlider()->geometry(), QRect(37, 121, 285, 31));
    EXPECT_EQ(page->effectMenu()->width(), 218);
}

}  // namespace
