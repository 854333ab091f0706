// Loading the settings at start: a product's first start and the desktop's pointer speed.
#include "mouse/ui/start_settings.h"

#include "mouse/device/config_ini.h"
#include "mouse/device/default_settings.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/settings_ini.h"
#include "mouse/device/settings_paths.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

class StartSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(settingsRootPath());
        saveCurrentProductName(QStringLiteral("X427-RGB"));
    }
    QSettings productConfig() { return {productConfigPath(), QSettings::IniFormat}; }
    static MouseProfile defaults(int number) {
        MouseProfile p;
        setModelDefaultProfile(&p, number);
        return p;
    }
};

TEST_F(StartSettingsTest, FirstStartGivesFiveDefaultProfilesTheirOwnFiles) {
    MouseSettings s;
    loadStartSettings(&s);
    for (int i = 0; i < kProfileCount; ++i) {
        const QString name = QStringLiteral("Profile %1").arg(i + 1);
        EXPECT_EQ(s.profileNames[i], name);
        EXPECT_TRUE(fileExists(profileFilePath(name))) << i;
        EXPECT_EQ(s.profiles[i].DPI_INFO, defaults(i).DPI_INFO) << i;
        EXPECT_EQ(s.profiles[i].dpi, i);
    }
    EXPECT_EQ(s.LiftHigh, 2);
    {
        QSettings product = productConfig();
        EXPECT_EQ(settings_ini::readText(product, "Config/Profile3"), "Profile 3");
        EXPECT_EQ(settings_ini::readInt32(product, "PROFILE_LIST/Count"), 5);
        EXPECT_EQ(settings_ini::readText(product, "PROFILE_LIST/5"), "Profile 5");
    }

    // Each profile is saved and read on its own: a change of one reaches no other.
    s.profiles[1].DPI_INFO[0].x = 42;
    saveAllSettings(s);
    MouseSettings reread;
    loadAllSettings(&reread);
    EXPECT_EQ(reread.profiles[1].DPI_INFO[0].x, 42u);
    for (int i : {0, 2, 3, 4})
        EXPECT_EQ(reread.profiles[i].DPI_INFO, defaults(i).DPI_INFO) << i;
    EXPECT_EQ(reread.profileNames, s.profileNames);
}

TEST_F(StartSettingsTest, FirstStartKeepsAProfileFileThatIsThereAlready) {
    MouseProfile mine = defaults(2);
    mine.DPI_INFO[3].y = 77;
    mine.scrollspeed = 9;
    QDir().mkpath(settingsRootPath() + QStringLiteral("/X427-RGB/Profile"));
    saveProfileFile(mine, QStringLiteral("Profile 3"));
    MouseSettings s;
    loadStartSettings(&s);
    EXPECT_EQ(s.profiles[2].DPI_INFO[3].y, 77u);
    EXPECT_EQ(s.profiles[2].scrollspeed, 9);
    MouseProfile onDisk;
    loadProfileFile(&onDisk, QStringLiteral("Profile 3"));
    EXPECT_EQ(onDisk.DPI_INFO[3].y, 77u);
}

TEST_F(StartSettingsTest, FirstStartOfAProductWithAnotherCurrentProfile) {
    saveCurrentProductName(QStringLiteral("6396"));
    MouseSettings s;
    loadStartSettings(&s);
    EXPECT_EQ(s.ProfileID, 1);
    MouseSettings reread;
    loadAllSettings(&reread);
    EXPECT_EQ(reread.ProfileID, 1);
}

TEST_F(StartSettingsTest, AnEmptyNameInAnExistingProductFileGetsItsDefaultName) {
    MouseSettings s;
    loadStartSettings(&s);
    s.profiles[0].scrollspeed = 3;
    saveAllSettings(s);
    {
        QSettings product = productConfig();
        product.setValue("Config/Profile4", QString());
        product.setValue("Config/ProfileID", 3);
    }
    QFile::remove(profileFilePath(QStringLiteral("Profile 4")));

    MouseSettings again;
    loadStartSettings(&again);
    EXPECT_EQ(again.profileNames[3], QStringLiteral("Profile 4"));
    EXPECT_EQ(again.profiles[3].DPI_INFO, defaults(3).DPI_INFO);
    EXPECT_TRUE(fileExists(profileFilePath(QStringLiteral("Profile 4"))));
    EXPECT_EQ(again.profiles[0].scrollspeed, 3);
    EXPECT_EQ(again.ProfileID, 3);
    QSettings product = productConfig();
    EXPECT_EQ(settings_ini::readText(product, "Config/Profile4"), "Profile 4");
}

TEST_F(StartSettingsTest, ANameThatIsNoFileNameWritesNothing) {
    saveCurrentProductName(QStringLiteral("../elsewhere"));
    MouseSettings s;
    loadStartSettings(&s);
    EXPECT_TRUE(s.profileNames[0].isEmpty());
    EXPECT_FALSE(QDir(settingsRootPath() + QStringLiteral("/../elsewhere")).exists());
}

TEST(DesktopPointerSpeed, ReplacesTheStoredSpeedOnlyWithASpeedOfTheScale) {
    struct Case {
        int desktop;
        int stored;
        int result;
    };
    const Case cases[] = {{7, 12, 7},  {1, 12, 1},   {20, 12, 20},
                          {0, 12, 12}, {21, 12, 12}, {-1, 5, 5}};
    for (const Case& c : cases) {
        MouseProfile p;
        p.mousespeed = static_cast<std::uint8_t>(c.stored);
        adoptDesktopPointerSpeed(p, c.desktop);
        EXPECT_EQ(p.mousespeed, c.result) << c.desktop;
    }
}

}  // namespace
