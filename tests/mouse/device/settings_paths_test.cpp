#include "mouse/device/settings_paths.h"

#include "mouse/device/config_ini.h"
#include "tests/mouse/device/ini_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QString dataHome() {
    return QString::fromLocal8Bit(std::getenv("XDG_DATA_HOME"));
}

TEST(SettingsRootPath, IsTheParentOfTheAppDataFolderWithTheBrandFolder) {
    const QString expected = dataHome() + QStringLiteral("/ZARVEX Gaming Mouse");
    EXPECT_EQ(settingsRootPath(), expected);
    EXPECT_FALSE(settingsRootPath().endsWith(QLatin1Char('/')));
    // Creating the program's own data folder does not move the root.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    EXPECT_EQ(settingsRootPath(), expected);
}

TEST(SettingsRootPath, StaysTheSameWhileTheDataFolderDoesNotExistYet) {
    const QString missing = dataHome() + QStringLiteral("/not/yet");
    qputenv("XDG_DATA_HOME", missing.toLocal8Bit());
    EXPECT_EQ(settingsRootPath(), missing + QStringLiteral("/ZARVEX Gaming Mouse"));
    // The first write creates the folders, and the same root is used afterwards.
    saveCurrentProductName(QStringLiteral("TOLVEX"));
    EXPECT_TRUE(QFileInfo::exists(missing + QStringLiteral("/ZARVEX Gaming Mouse/Config.ini")));
    EXPECT_EQ(settingsRootPath(), missing + QStringLiteral("/ZARVEX Gaming Mouse"));
    EXPECT_EQ(currentProductName(), QStringLiteral("TOLVEX"));
}

TEST(CurrentProductName, IsReadFromTheRootFileAtEveryCall) {
    EXPECT_EQ(currentProductName(), QString());
    saveCurrentProductName(QStringLiteral("6442 3399"));
    EXPECT_EQ(currentProductName(), QStringLiteral("6442 3399"));
    EXPECT_EQ(productConfigPath(), settingsRootPath() + QStringLiteral("/6442 3399/Config.ini"));
    EXPECT_EQ(profileFilePath(QStringLiteral("Profile 1")),
              settingsRootPath() + QStringLiteral("/6442 3399/Profile/Profile 1.prof"));
    EXPECT_EQ(defaultProfileFilePath(),
              settingsRootPath() + QStringLiteral("/6442 3399/Profile/DefaultProfile.prof"));

    // A change written by someone else is seen at once.
    writeFileText(rootConfigPath(), "[Config]\r\nCurrentProductName=KADRIX\r\n");
    EXPECT_EQ(currentProductName(), QStringLiteral("KADRIX"));
}

TEST(FileExists, SeesFilesAndFolders) {
    EXPECT_FALSE(fileExists(settingsRootPath()));
    saveLanguageId(1);
    EXPECT_TRUE(fileExists(settingsRootPath()));
    EXPECT_TRUE(fileExists(rootConfigPath()));
    EXPECT_FALSE(fileExists(settingsRootPath() + QStringLiteral("/MacroDB/a.MSMACRO")));
}

TEST(SafeFileName, RefusesNamesThatLeaveTheirFolder) {
    struct Case {
        QString name;
        bool safe;
    };
    const Case cases[] = {
        {QStringLiteral("Profile 1"), true},
        {QStringLiteral("6470-A V1"), true},
        {QStringLiteral("name_3"), true},
        {QString::fromUtf8("Профиль ✓"), true},
        {QStringLiteral("..a"), true},
        {QStringLiteral("a.."), true},
        {QStringLiteral(" "), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("..\\x"), false},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSafeFileName(c.name), c.safe) << c.name.toStdString();
        EXPECT_EQ(macroFilePath(c.name).isEmpty(), !c.safe) << c.name.toStdString();
    }
    EXPECT_EQ(macroFilePath(QStringLiteral("name_1")),
              settingsRootPath() + QStringLiteral("/MacroDB/name_1.MSMACRO"));
}

TEST(SafeFileName, ProductNamesThatLeaveTheRootGiveNoProductPaths) {
    for (const QString& product : {QString(), QStringLiteral(".."), QStringLiteral("../../tmp")}) {
        saveCurrentProductName(product);
        EXPECT_EQ(productConfigPath(), QString()) << product.toStdString();
        EXPECT_EQ(profileFilePath(QStringLiteral("Profile 1")), QString());
        EXPECT_EQ(defaultProfileFilePath(), QString());
    }
    saveCurrentProductName(QStringLiteral("TOLVEX"));
    EXPECT_EQ(profileFilePath(QStringLiteral("../Config")), QString());
}

}  // namespace
