#include "mouse/device/config_ini.h"

#include "mouse/device/default_settings.h"
#include "mouse/device/device_table.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/root_config.h"
#include "mouse/device/settings_paths.h"
#include "tests/mouse/device/debug_lines.h"
#include "tests/mouse/device/ini_text.h"
#include "tests/mouse/device/settings_fixture.h"

#include <QFile>

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace {

// Factory settings of the product with something changed in every part of the record.
MouseSettings editedSettings() {
    MouseSettings s;
    setDefaultSettings(&s);
    s.ProfileID = 3;
    s.AngleValue = 200;
    s.LiftHigh = 1;
    s.Count = 255;
    s.profileNames = {QStringLiteral("Work"), QString::fromUtf8("Игры"), QStringLiteral("a, b"),
                      QStringLiteral("Profile 4"), QStringLiteral("Profile 5")};
    s.profiles[1].DPI_INFO[2].x = 77;
    s.profiles[2].BUTTON_INFO[5].Fun = -3;
    s.profiles[3].LED_MODE[8].RGB = QColor();
    s.profiles[4].ProfileName = QStringLiteral("note");
    return s;
}

TEST(LanguageId, RoundTripsAndIsZeroWhenMissing) {
    EXPECT_EQ(loadLanguageId(), 0);
    saveLanguageId(2);
    EXPECT_EQ(loadLanguageId(), 2);
    EXPECT_EQ(readIniText(rootConfigPath()).at("Config").at("LangID"), "2");
}

TEST(MacroListCount, CountsTheNonEmptySlots) {
    EXPECT_EQ(macroListCount(), 0);
    writeFileText(rootConfigPath(), "[Config]\nLangID=1\n");
    EXPECT_EQ(macroListCount(), 0);

    QByteArray all = "[MACRO_LIST]\n";
    for (int i = 0; i < 50; ++i)
        all += QByteArray::number(i) + "=macro " + QByteArray::number(i) + "\n";
    writeFileText(rootConfigPath(), all + "50=beyond the list\n");
    EXPECT_EQ(macroListCount(), 50);

    writeFileText(rootConfigPath(), "[MACRO_LIST]\r\n0=a\r\n1=\r\n3=b\r\n49=c\r\n7=\"\"\r\n");
    EXPECT_EQ(macroListCount(), 3);
}

TEST(MacroListSlots, SlotWriterKeepsTheOtherSlotsAndFreesWithTheEmptyName) {
    writeFileText(rootConfigPath(), "[Config]\nLangID=1\n[MACRO_LIST]\n0=a\n3=b\n");
    saveMacroListSlot(1, QStringLiteral("c d"));
    saveMacroListSlot(49, QStringLiteral("last"));
    saveMacroListSlot(0, QString());
    saveMacroListSlot(50, QStringLiteral("beyond"));
    saveMacroListSlot(-1, QStringLiteral("before"));
    const auto names = macroListSlots();
    EXPECT_EQ(names[0], QString());
    EXPECT_EQ(names[1], QStringLiteral("c d"));
    EXPECT_EQ(names[3], QStringLiteral("b"));
    EXPECT_EQ(names[49], QStringLiteral("last"));
    EXPECT_EQ(macroListCount(), 3);
    const IniText text = readIniText(rootConfigPath());
    EXPECT_EQ(text.at("Config").at("LangID"), "1");
    EXPECT_EQ(text.at("MACRO_LIST").count("50"), 0u);
    EXPECT_EQ(text.at("MACRO_LIST").count("-1"), 0u);
}

// Waits until the file's last change is older than the grain of file times, so that a reader
// may trust an unchanged time to mean unchanged contents.
void waitUntilSettled(const QString& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        const double age =
            double(now.tv_sec - st.st_ctim.tv_sec) + double(now.tv_nsec - st.st_ctim.tv_nsec) / 1e9;
        if (age > 0.2)
            return;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(RootConfig, IsReadOnceUntilItChangesAndLogsARefusedValueOnce) {
    const QString root = rootConfigPath();
    const std::string refusal = "Refused the value of \"Config/LangID\" in \"" +
                                root.toStdString() + "\": not what the key holds";
    writeFileText(root,
                  "[Config]\nCurrentProductName=KADRIX\n"
                  "LangID=@Variant(\\x0\\x0\\x0\\x9\\x7f\\xff\\xff\\xff)\n"
                  "[MACRO_LIST]\n0=first\n"
                  "[Mouse_List]\nCount=1\nPRODUCT_NAME_0=KADRIX\nVID_0=1234\n");
    waitUntilSettled(root);
    DebugLines lines;
    for (int round = 0; round < 50; ++round) {
        EXPECT_EQ(currentProductName(), QStringLiteral("KADRIX"));
        EXPECT_EQ(loadLanguageId(), 0);
        EXPECT_EQ(macroListSlots()[0], QStringLiteral("first"));
        LoadMouseList();
        EXPECT_EQ(MouseDeviceTable.rows[0].VID, 1234u);
    }
    EXPECT_EQ(lines.count(refusal), 1u);

    // Someone else's change, even of the same size, is seen at the next read.
    writeFileText(root, "[Config]\nCurrentProductName=TOLVEX\n");
    EXPECT_EQ(currentProductName(), QStringLiteral("TOLVEX"));
    writeFileText(root, "[Config]\nCurrentProductName=STRELO\n");
    EXPECT_EQ(currentProductName(), QStringLiteral("STRELO"));
    waitUntilSettled(root);
    EXPECT_EQ(currentProductName(), QStringLiteral("STRELO"));
    // So is the program's own write.
    saveLanguageId(7);
    EXPECT_EQ(loadLanguageId(), 7);
    saveCurrentProductName(QStringLiteral("KADRIX"));
    EXPECT_EQ(currentProductName(), QStringLiteral("KADRIX"));
    QFile::remove(root);
    EXPECT_EQ(currentProductName(), QString());
}

// Right after the program's own write the file is younger than the grain of file times: the one
// read that follows is kept all the same, and a later change by someone else is still seen.
TEST(RootConfig, IsReadOnceAfterTheProgramsOwnWrite) {
    const QString root = rootConfigPath();
    writeFileText(root, "[Config]\nCurrentProductName=KADRIX\n");
    saveLanguageId(4);
    const auto first = rootConfigValues(root, rootConfigValueKind);
    EXPECT_EQ(first->value(QStringLiteral("Config/LangID")).toInt(), 4);
    for (int round = 0; round < 20; ++round)
        EXPECT_EQ(rootConfigValues(root, rootConfigValueKind).get(), first.get());

    writeFileText(root, "[Config]\nCurrentProductName=TOLVEX\nLangID=4\n");
    EXPECT_EQ(currentProductName(), QStringLiteral("TOLVEX"));
    writeFileText(root, "[Config]\nCurrentProductName=STRELO\nLangID=4\n");
    EXPECT_EQ(currentProductName(), QStringLiteral("STRELO"));
}

TEST(Counts, ThatDoNotFitTheirKeyAreOutOfRangeNotWrapped) {
    struct Case {
        const char* count;
        int names;              // of the saved-profile list
        std::uint32_t devices;  // rows of the device table
    };
    const Case cases[] = {
        {"2", 2, 2},
        {"-1", 0, 0},
        {"2147483648", 0, kMaxDeviceRows},
        {"4294967296", 0, 0},
        {"4294967298", 0, 0},
        {"99999999999", 0, 0},
        {"99999999999999999999", 0, 0},
    };
    const QString folder = makeProductFolder(QStringLiteral("KADRIX"));
    for (const Case& c : cases) {
        writeFileText(folder + QStringLiteral("/Config.ini"),
                      QByteArray("[PROFILE_LIST]\nCount=") + c.count + "\n1=a\n2=b\n");
        EXPECT_EQ(loadSavedProfileList(kSavedProfileSlots).size(), c.names) << c.count;
        writeFileText(rootConfigPath(), QByteArray("[Config]\nCurrentProductName=KADRIX\n"
                                                   "[Mouse_List]\nCount=") +
                                            c.count + "\n");
        LoadMouseList();
        EXPECT_EQ(MouseDeviceTable.count, c.devices) << c.count;
    }
}

class ProductFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder = makeProductFolder(QStringLiteral("KADRIX")); }
    QString configPath() const { return folder + QStringLiteral("/Config.ini"); }
    QString folder;
};

TEST_F(ProductFileTest, AllSettingsRoundTrip) {
    const MouseSettings saved = editedSettings();
    saveAllSettings(saved);
    MouseSettings loaded;
    loadAllSettings(&loaded);
    EXPECT_EQ(loaded, saved);

    const IniSection config = readIniText(configPath()).at("Config");
    const IniSection expected = {
        {"ProfileID", "3"},       {"AngleValue", "200"},     {"LiftHigh", "1"},
        {"Count", "255"},         {"Profile1", "Work"},      {"Profile2", config.at("Profile2")},
        {"Profile3", "\"a, b\""}, {"Profile4", "Profile 4"}, {"Profile5", "Profile 5"}};
    EXPECT_EQ(config, expected);
    for (const QString& name : saved.profileNames)
        EXPECT_TRUE(
            QFile::exists(folder + QStringLiteral("/Profile/") + name + QStringLiteral(".prof")))
            << name.toStdString();
    loadAllSettings(nullptr);  // harmless
}

TEST(AllSettings, SavingCreatesTheMissingFolders) {
    saveCurrentProductName(QStringLiteral("X418"));
    MouseSettings saved;
    setDefaultSettings(&saved);
    saveAllSettings(saved);
    EXPECT_EQ(
        filesBelow(settingsRootPath() + QStringLiteral("/X418")),
        (QStringList{
            QStringLiteral("Config.ini"), QStringLiteral("Profile/Profile 1.prof"),
            QStringLiteral("Profile/Profile 2.prof"), QStringLiteral("Profile/Profile 3.prof"),
            QStringLiteral("Profile/Profile 4.prof"), QStringLiteral("Profile/Profile 5.prof")}));
    MouseSettings loaded;
    loadAllSettings(&loaded);
    EXPECT_EQ(loaded, saved);
}

TEST_F(ProductFileTest, MissingProductFileLoadsAsZeros) {
    MouseSettings loaded = editedSettings();
    loadAllSettings(&loaded);
    EXPECT_EQ(loaded, MouseSettings{});
    EXPECT_EQ(filesBelow(folder), QStringList());  // loading makes nothing
}

TEST_F(ProductFileTest, StoredBytesKeepTheirLowBits) {
    writeFileText(configPath(), "[Config]\nProfileID=300\nAngleValue=-1\nLiftHigh=x\nCount=7\n");
    MouseSettings loaded;
    loadAllSettings(&loaded);
    EXPECT_EQ(loaded.ProfileID, 44);
    EXPECT_EQ(loaded.AngleValue, 255);
    EXPECT_EQ(loaded.LiftHigh, 0);
    EXPECT_EQ(loaded.Count, 7);
    writeFileText(configPath(), "[Config]\nProfileID=7\n");
    loadAllSettings(&loaded);
    EXPECT_EQ(loaded.ProfileID, 7);
    EXPECT_EQ(currentProfileIndex(loaded), 0);
}

TEST_F(ProductFileTest, PartialWritersChangeOnlyTheirKeys) {
    saveAllSettings(editedSettings());
    IniText expected = readIniText(configPath());
    // Saved-profile list of the main window, which no writer here touches.
    writeFileText(configPath() + QStringLiteral(".list"), "");

    MouseSettings renamed = editedSettings();
    renamed.ProfileID = 1;
    renamed.Count = 4;
    renamed.AngleValue = 9;
    renamed.LiftHigh = 2;
    renamed.profileNames[4] = QStringLiteral("Renamed");
    saveProfileNames(renamed);
    expected["Config"]["ProfileID"] = "1";
    expected["Config"]["Count"] = "4";
    expected["Config"]["Profile5"] = "Renamed";
    EXPECT_EQ(readIniText(configPath()), expected);

    saveCurrentProfileId(4);
    expected["Config"]["ProfileID"] = "4";
    EXPECT_EQ(readIniText(configPath()), expected);
}

TEST_F(ProductFileTest, OtherKeysOfTheProductFileRemain) {
    writeFileText(configPath(), "[PROFILE_LIST]\nCount=1\n1=Saved\n");
    saveAllSettings(editedSettings());
    saveProfileNames(editedSettings());
    const IniText text = readIniText(configPath());
    EXPECT_EQ(text.at("PROFILE_LIST").at("Count"), "1");
    EXPECT_EQ(text.at("PROFILE_LIST").at("1"), "Saved");
}

TEST_F(ProductFileTest, ANewCurrentProductMovesEveryPath) {
    saveAllSettings(editedSettings());
    makeProductFolder(QStringLiteral("6390"));
    MouseSettings loaded = editedSettings();
    loadAllSettings(&loaded);
    EXPECT_EQ(loaded, MouseSettings{});

    MouseSettings other;
    setDefaultSettings(&other);
    saveAllSettings(other);
    EXPECT_TRUE(QFile::exists(settingsRootPath() + QStringLiteral("/6390/Profile/Profile 1.prof")));
    saveCurrentProductName(QStringLiteral("KADRIX"));
    loadAllSettings(&loaded);
    EXPECT_EQ(loaded, editedSettings());
}

// However many files an operation touches, it reads the current product from the root
// Config.ini once; the next operation reads it again (ANewCurrentProductMovesEveryPath).
TEST_F(ProductFileTest, EachOperationReadsTheCurrentProductOnce) {
    MouseSettings settings;
    MouseProfile profile;
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"setDefaultSettings", [&] { setDefaultSettings(&settings); }},
        {"saveAllSettings", [&] { saveAllSettings(settings); }},
        {"loadAllSettings", [&] { loadAllSettings(&settings); }},
        {"saveProfileNames", [&] { saveProfileNames(settings); }},
        {"writeDefaultProfileFile", [] { writeDefaultProfileFile(); }},
        {"setModelDefaultProfile", [&] { setModelDefaultProfile(&profile, 1); }},
        {"loadProfileFile", [&] { loadProfileFile(&profile, QStringLiteral("Profile 2")); }},
    };
    for (const auto& [name, operation] : operations) {
        const int before = productNameReads();
        operation();
        EXPECT_EQ(productNameReads() - before, 1) << name;
    }
    EXPECT_EQ(filesBelow(folder).size(), 7);  // Config.ini, five profiles, the default profile
}

TEST_F(ProductFileTest, UnsafeProfileNamesAreNotWrittenAndReadAsEmpty) {
    MouseSettings s = editedSettings();
    s.profileNames[0] = QStringLiteral("../Config");
    s.profileNames[1] = QString();
    s.profileNames[2] = QStringLiteral("../../../../evil");
    saveAllSettings(s);
    EXPECT_EQ(filesBelow(folder),
              (QStringList{QStringLiteral("Config.ini"), QStringLiteral("Profile/Profile 4.prof"),
                           QStringLiteral("Profile/Profile 5.prof")}));
    // The names themselves are kept in the product file.
    MouseSettings loaded;
    loadAllSettings(&loaded);
    EXPECT_EQ(loaded.profileNames, s.profileNames);
    EXPECT_EQ(loaded.profiles[0], MouseProfile{});
    EXPECT_EQ(loaded.profiles[1], MouseProfile{});
    EXPECT_EQ(loaded.profiles[2], MouseProfile{});
    EXPECT_EQ(loaded.profiles[3], s.profiles[3]);
}

TEST_F(ProductFileTest, ProfilesOfOneNameShareTheLastOnesFile) {
    MouseSettings s = editedSettings();
    s.profileNames[1] = s.profileNames[3] = s.profileNames[0];
    ASSERT_NE(s.profiles[0], s.profiles[3]);
    saveAllSettings(s);
    MouseSettings loaded;
    loadAllSettings(&loaded);
    for (int n : {0, 1, 3})
        EXPECT_EQ(loaded.profiles[n], s.profiles[3]) << n;
    EXPECT_EQ(loaded.profiles[2], s.profiles[2]);
    EXPECT_EQ(loaded.profiles[4], s.profiles[4]);
}

TEST(ProductName, ThatLeavesTheRootIsNeitherWrittenNorRead) {
    saveLanguageId(0);
    const QString root = settingsRootPath();
    const QString parent = QFileInfo(root).path();
    // What a traversing product name would reach.
    QDir().mkpath(parent + QStringLiteral("/Profile"));
    writeFileText(parent + QStringLiteral("/Config.ini"), "[Config]\nProfileID=3\nProfile1=p\n");
    saveProfile(editedSettings().profiles[0], parent + QStringLiteral("/Profile/p.prof"));
    const QStringList before = filesBelow(parent);

    for (const QString& product :
         {QStringLiteral(".."), QStringLiteral("../ZARVEX Gaming Mouse/.."),
          QStringLiteral("x/../.."), QString()}) {
        saveCurrentProductName(product);
        MouseSettings settings;
        setDefaultSettings(&settings);
        saveAllSettings(settings);
        saveProfileNames(settings);
        saveCurrentProfileId(2);
        MouseSettings loaded = settings;
        loadAllSettings(&loaded);
        EXPECT_EQ(loaded, MouseSettings{}) << product.toStdString();
    }
    EXPECT_EQ(filesBelow(parent), before);
    EXPECT_EQ(readIniText(parent + QStringLiteral("/Config.ini")).at("Config").at("ProfileID"),
              "3");
}

}  // namespace
