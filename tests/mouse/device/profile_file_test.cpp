#include "mouse/device/profile_file.h"

#include "mouse/device/default_settings.h"
#include "mouse/device/profile_file_ways.h"
#include "tests/mouse/device/ini_text.h"
#include "tests/mouse/device/settings_fixture.h"
#include "tests/support/heap_in_use.h"

#include <QFile>

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// A profile in which every field holds a value unlike its neighbours, the extremes included.
MouseProfile extremeProfile() {
    MouseProfile p;
    p.pollrate = 255;
    p.dpi = 4;
    p.LedMode = 8;
    for (int s = 0; s < kStageCount; ++s) {
        DpiInfo& stage = p.DPI_INFO[s];
        stage.used = static_cast<std::uint8_t>(s % 2);
        stage.link = 255;
        stage.xy = UINT32_MAX - s;
        stage.x = 0x80000000u + s;
        stage.y = static_cast<std::uint32_t>(s * 1000);
    }
    p.mousespeed = 20;
    p.dbclickspeed = 255;
    p.scrollispage = 1;
    p.scrollspeed = 128;
    p.accelenable = 254;
    p.acee = 7;
    for (int b = 0; b < kButtonCount; ++b) {
        ButtonInfo& info = p.BUTTON_INFO[b];
        info.ID = b % 3 == 0 ? INT32_MIN : -b;
        info.Fun = b == 41 ? INT32_MAX : 200 + b;
        info.LoopNumber = -1;
        info.KeyNumber = b;
        info.Res1 = 255;
        info.Res2 = static_cast<std::uint8_t>(b);
        info.Res3 = 128;
        info.Res4 = static_cast<std::uint8_t>(255 - b);
        for (int j = 0; j < kKeyInfoCount; ++j)
            info.KeyInfo[j] = {static_cast<std::uint8_t>(0x84 + j), static_cast<std::uint8_t>(b),
                               static_cast<std::uint8_t>(255 - j)};
    }
    p.BUTTON_INFO[0].macroname = QString::fromUtf8("Макро ✓ 連射");
    p.BUTTON_INFO[1].macroname = QStringLiteral("a, b; c = \"d\" #e");
    p.BUTTON_INFO[2].macroname = QStringLiteral("  padded  ");
    p.BUTTON_INFO[3].macroname = QStringLiteral("back\\slash/and/slash");
    p.ProfileName = QString::fromUtf8("Профиль 1 — ünïcode");
    p.ProfilePath = QStringLiteral("C:\\Users\\me\\profile.prof");
    for (int m = 0; m < kLedModeCount; ++m) {
        LedModeInfo& led = p.LED_MODE[m];
        led.RGB = QColor(m * 20, 255 - m * 20, 7, 255);
        led.h = m == 0 ? -1 : INT32_MIN + m;
        led.s = INT32_MAX;
        led.v = -m;
        led.bright = 3;
        led.breath = 8;
    }
    p.LED_MODE[4].RGB = QColor();  // invalid colour
    return p;
}

class ProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder = makeProductFolder(QStringLiteral("TOLVEX")); }
    QString path(const QString& name) const {
        return folder + QStringLiteral("/Profile/") + name + QStringLiteral(".prof");
    }
    QString folder;
};

TEST_F(ProfileFileTest, ExtremeValuesRoundTrip) {
    const MouseProfile saved = extremeProfile();
    saveProfileFile(saved, QStringLiteral("Profile 1"));
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("Profile 1"))));

    MouseProfile loaded;
    loadProfileFile(&loaded, QStringLiteral("Profile 1"));
    EXPECT_EQ(loaded.DPI_INFO, saved.DPI_INFO);
    EXPECT_EQ(loaded.LED_MODE, saved.LED_MODE);
    EXPECT_EQ(loaded.BUTTON_INFO[1].macroname, saved.BUTTON_INFO[1].macroname);
    EXPECT_EQ(loaded.ProfileName, saved.ProfileName);
    EXPECT_EQ(loaded, saved);
    EXPECT_FALSE(loaded.LED_MODE[4].RGB.isValid());

    // Loading replaces every field, also those the file does not name.
    MouseProfile dirty = extremeProfile();
    dirty.spare = 9;
    loadProfileFile(&dirty, QStringLiteral("Profile 1"));
    EXPECT_EQ(dirty.spare, 0);
}

TEST_F(ProfileFileTest, FileHoldsExactlyTheListedKeys) {
    saveProfile(extremeProfile(), path(QStringLiteral("p")));
    const IniText text = readIniText(path(QStringLiteral("p")));
    ASSERT_EQ(text.size(), 1u);
    ASSERT_EQ(text.count("PROFILE"), 1u);
    const IniSection& section = text.at("PROFILE");

    std::set<std::string> expected = {"pollrate",     "dpi",         "mousespeed",  "dbclickspeed",
                                      "scrollispage", "scrollspeed", "accelenable", "acee",
                                      "ProfileName",  "ProfilePath", "LedMode"};
    for (int s = 0; s < 5; ++s)
        for (const char* suffix : {"used", "link", "xy", "x", "y"})
            expected.insert("DPI_INFO_" + std::to_string(s) + "_" + suffix);
    for (int b = 0; b < 42; ++b) {
        const std::string base = "BUTTON_INFO_" + std::to_string(b) + "_";
        for (const char* suffix :
             {"ID", "Fun", "LoopNumber", "KeyNumber", "Res1", "Res2", "Res3", "Res4", "macroname"})
            expected.insert(base + suffix);
        for (int j = 0; j < 63; ++j)
            for (const char* suffix : {"map", "", "H"})
                expected.insert(base + "KeyInfo_" + std::to_string(j) + "_" + suffix);
    }
    for (int m = 0; m < 9; ++m)
        for (const char* suffix : {"RGB", "h", "s", "v", "bright", "breath"})
            expected.insert("LedMode\\LED_MODE_" + std::to_string(m) + "_" + suffix);
    ASSERT_EQ(expected.size(), 8406u);

    std::set<std::string> written;
    for (const auto& [key, value] : section)
        written.insert(key);
    EXPECT_EQ(written, expected);

    // Values as decimal text; the 32-bit lighting and stage values as unsigned numbers.
    EXPECT_EQ(section.at("pollrate"), "255");
    EXPECT_EQ(section.at("BUTTON_INFO_0_ID"), "-2147483648");
    EXPECT_EQ(section.at("BUTTON_INFO_41_Fun"), "2147483647");
    EXPECT_EQ(section.at("BUTTON_INFO_5_KeyInfo_62_H"), "193");
    EXPECT_EQ(section.at("DPI_INFO_0_xy"), "4294967295");
    EXPECT_EQ(section.at("LedMode\\LED_MODE_0_h"), "4294967295");
    EXPECT_EQ(section.at("LedMode\\LED_MODE_1_v"), "4294967295");
    EXPECT_EQ(section.at("LedMode"), "8");
    EXPECT_EQ(section.at("LedMode\\LED_MODE_0_RGB").rfind("@Variant(", 0), 0u);
}

TEST_F(ProfileFileTest, DefaultProfileIsRewrittenEveryTime) {
    writeDefaultProfileFile();
    MouseProfile loaded;
    loadProfile(0, &loaded, path(QStringLiteral("DefaultProfile")));
    MouseProfile expected;
    setModelDefaultProfile(&expected, 0);
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(loaded.DPI_INFO[4].x, 61u);

    // Hand edits do not survive; an unlisted product gets the empty factory profile.
    saveProfileDpiStage(QStringLiteral("DefaultProfile"), 3);
    writeDefaultProfileFile();
    loadProfile(0, &loaded, path(QStringLiteral("DefaultProfile")));
    EXPECT_EQ(loaded.dpi, 0);

    makeProductFolder(QStringLiteral("NOT LISTED"));
    writeDefaultProfileFile();
    loadProfile(0, &loaded,
                settingsRootPath() + QStringLiteral("/NOT LISTED/Profile/DefaultProfile.prof"));
    for (const DpiInfo& stage : loaded.DPI_INFO)
        EXPECT_EQ(stage, DpiInfo{});
    for (const ButtonInfo& button : loaded.BUTTON_INFO)
        EXPECT_EQ(button.Fun, 0);
    for (const LedModeInfo& led : loaded.LED_MODE)
        EXPECT_EQ(led.RGB, QColor(255, 0, 0));
}

TEST_F(ProfileFileTest, MissingFileOrKeysReadAsEmpty) {
    MouseProfile loaded = extremeProfile();
    loadProfileFile(&loaded, QStringLiteral("absent"));
    EXPECT_EQ(loaded, MouseProfile{});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("absent"))));

    writeFileText(path(QStringLiteral("one")), "[PROFILE]\npollrate=4\n");
    loaded = extremeProfile();
    loadProfileFile(&loaded, QStringLiteral("one"));
    MouseProfile expected;
    expected.pollrate = 4;
    EXPECT_EQ(loaded, expected);
    loadProfileFile(nullptr, QStringLiteral("one"));  // harmless
}

// Either reader keeps nothing of a file once the profile read from it is gone: a file of one
// text of 4 MB leaves the heap as it found it, read directly and through QSettings.
TEST_F(ProfileFileTest, ReadsKeepNothingOfTheFile) {
    const QString small = path(QStringLiteral("small"));
    writeFileText(small, "[PROFILE]\nProfileName=s\n");
    const QString large = path(QStringLiteral("large"));
    const int length = 2 << 20;
    writeFileText(large, "[PROFILE]\nProfileName=" + QByteArray(length, 'x') + '\n');
    using Reader = bool (*)(MouseProfile*, const QString&);
    const Reader readers[] = {
        loadProfileText,
        [](MouseProfile* profile, const QString& file) {
            loadProfileSettings(profile, file);
            return true;
        },
    };
    for (const Reader read : readers) {
        MouseProfile first;
        ASSERT_TRUE(read(&first, small));  // what a reader makes once
        const std::size_t before = heapInUse();
        {
            MouseProfile loaded;
            ASSERT_TRUE(read(&loaded, large));
            ASSERT_EQ(loaded.ProfileName.size(), length);
        }
        const std::size_t after = heapInUse();
        EXPECT_LT(after, before + std::size_t(length) / 4) << after - before << " bytes kept";
    }
}

// A long name leaves no room beside the file for a copy of it: a refused line then still
// leaves the rest of the file readable.
TEST_F(ProfileFileTest, LongNamesWithARefusedLineReadTheirOtherKeys) {
    for (int length = 240; length <= 250; ++length) {
        const QString name(length, QLatin1Char('l'));
        writeFileText(path(name),
                      "[PROFILE]\ndpi=3\npollrate=2\nLedMode\\LED_MODE_3_h="
                      "@Variant(\\x0\\x0\\x0\\x9\\x7f\\xff\\xff\\xff)\n");
        MouseProfile loaded;
        loadProfileFile(&loaded, name);
        EXPECT_EQ(loaded.dpi, 3) << length;
        EXPECT_EQ(loaded.pollrate, 2) << length;
        EXPECT_EQ(loaded.LED_MODE[3].h, 0) << length;
    }
}

TEST_F(ProfileFileTest, NumbersKeepTheirLowBits) {
    struct Case {
        const char* text;
        int byte;          // an 8-bit field
        std::int32_t i32;  // a signed 32-bit field
    };
    const Case cases[] = {
        {"7", 7, 7},
        {"256", 0, 256},
        {"300", 44, 300},
        {"-1", 255, -1},
        {"4294967295", 255, -1},
        {"4294967296", 0, 0},
        // A number that does not fit 32 bits is out of range, never wrapped.
        {"4294967298", 2, 0},
        {"99999999999", 255, 0},
        {"-2147483649", 255, 0},
        {"-2147483648", 0, INT32_MIN},
        {"abc", 0, 0},
        {"1.5", 0, 0},
        {"", 0, 0},
        {"12abc", 0, 0},
    };
    for (const Case& c : cases) {
        writeFileText(path(QStringLiteral("n")), QByteArray("[PROFILE]\ndpi=") + c.text +
                                                     "\nBUTTON_INFO_7_Fun=" + c.text +
                                                     "\nLedMode\\LED_MODE_3_h=" + c.text + "\n");
        MouseProfile loaded;
        loadProfileFile(&loaded, QStringLiteral("n"));
        EXPECT_EQ(loaded.dpi, c.byte) << c.text;
        EXPECT_EQ(loaded.BUTTON_INFO[7].Fun, c.i32) << c.text;
        EXPECT_EQ(loaded.LED_MODE[3].h, c.i32) << c.text;
    }
}

TEST_F(ProfileFileTest, ColoursFromValuesAndFromText) {
    struct Case {
        const char* text;
        QColor colour;
    };
    const Case cases[] = {
        {"#ff0000", QColor(255, 0, 0)}, {"#00ff7f", QColor(0, 255, 127)},
        {"blue", QColor(0, 0, 255)},    {"nonsense", QColor()},
        {"1, 2, 3", QColor()},          {"", QColor()},
    };
    for (const Case& c : cases) {
        writeFileText(path(QStringLiteral("c")),
                      QByteArray("[PROFILE]\nLedMode\\LED_MODE_2_RGB=") + c.text + "\n");
        MouseProfile loaded;
        loadProfileFile(&loaded, QStringLiteral("c"));
        EXPECT_EQ(loaded.LED_MODE[2].RGB, c.colour) << c.text;
    }
}

TEST_F(ProfileFileTest, HandWrittenFileWithCrLfLoads) {
    QFile::copy(QStringLiteral(SETTINGS_FIXTURES "/handwritten.prof"),
                path(QStringLiteral("hand")));
    MouseProfile loaded;
    loadProfileFile(&loaded, QStringLiteral("hand"));
    EXPECT_EQ(loaded.pollrate, 1);
    EXPECT_EQ(loaded.dpi, 2);
    EXPECT_EQ(loaded.LedMode, 5);
    EXPECT_EQ(loaded.DPI_INFO[0].used, 1);
    EXPECT_EQ(loaded.DPI_INFO[0].x, 30u);
    EXPECT_EQ(loaded.DPI_INFO[0].y, 40u);
    EXPECT_EQ(loaded.mousespeed, 12);
    EXPECT_EQ(loaded.BUTTON_INFO[0].Fun, 1);
    EXPECT_EQ(loaded.BUTTON_INFO[3].Fun, 200);
    EXPECT_EQ(loaded.BUTTON_INFO[3].KeyNumber, 2);
    EXPECT_EQ(loaded.BUTTON_INFO[3].macroname, QStringLiteral("name_1"));
    EXPECT_EQ(loaded.BUTTON_INFO[3].KeyInfo[0], (KeyInfo{0x84, 4, 0}));
    EXPECT_EQ(loaded.BUTTON_INFO[3].KeyInfo[1], (KeyInfo{0x04, 4, 0}));
    EXPECT_EQ(loaded.ProfileName, QStringLiteral("My profile"));
    EXPECT_EQ(loaded.LED_MODE[0].RGB, QColor(255, 0, 0));  // "#ff0000"
    EXPECT_EQ(loaded.LED_MODE[1].RGB, QColor(0, 0, 255));  // @Variant
    EXPECT_EQ(loaded.LED_MODE[2].RGB, QColor(0, 255, 0));  // @Variant
    EXPECT_FALSE(loaded.LED_MODE[3].RGB.isValid());        // missing
    EXPECT_EQ(loaded.LED_MODE[0].h, 360);
    EXPECT_EQ(loaded.LED_MODE[1].h, -1);
    EXPECT_EQ(loaded.LED_MODE[5].bright, 3);
    EXPECT_EQ(loadMouseName(path(QStringLiteral("hand"))), QStringLiteral("TOLVEX"));
}

TEST_F(ProfileFileTest, LedModeWriterChangesOnlyItsSevenKeys) {
    saveProfileFile(extremeProfile(), QStringLiteral("Profile 2"));
    const IniSection before = readIniText(path(QStringLiteral("Profile 2"))).at("PROFILE");

    saveProfileLedMode(QStringLiteral("Profile 2"), 4, 6, QColor(1, 2, 3), 11, 22, 33, 2, 7);
    const IniSection after = readIniText(path(QStringLiteral("Profile 2"))).at("PROFILE");
    ASSERT_EQ(after.size(), before.size());
    std::set<std::string> changed;
    for (const auto& [key, value] : after)
        if (before.at(key) != value)
            changed.insert(key);
    const std::set<std::string> expected = {"LedMode",
                                            "LedMode\\LED_MODE_6_RGB",
                                            "LedMode\\LED_MODE_6_h",
                                            "LedMode\\LED_MODE_6_s",
                                            "LedMode\\LED_MODE_6_v",
                                            "LedMode\\LED_MODE_6_bright",
                                            "LedMode\\LED_MODE_6_breath"};
    EXPECT_EQ(changed, expected);

    MouseProfile loaded;
    loadProfileFile(&loaded, QStringLiteral("Profile 2"));
    EXPECT_EQ(loaded.LedMode, 6);
    EXPECT_EQ(loaded.LED_MODE[6], (LedModeInfo{QColor(1, 2, 3), 11, 22, 33, 2, 7}));

    // An effect that does not exist writes nothing.
    saveProfileLedMode(QStringLiteral("Profile 2"), 0, 9, QColor(1, 2, 3), 1, 1, 1, 1, 1);
    saveProfileLedMode(QStringLiteral("Profile 2"), 0, -1, QColor(1, 2, 3), 1, 1, 1, 1, 1);
    EXPECT_EQ(readIniText(path(QStringLiteral("Profile 2"))).at("PROFILE"), after);
}

TEST_F(ProfileFileTest, DpiStageWriterChangesOnlyTheStageKey) {
    saveProfileFile(extremeProfile(), QStringLiteral("Profile 3"));
    IniSection expected = readIniText(path(QStringLiteral("Profile 3"))).at("PROFILE");
    saveProfileDpiStage(QStringLiteral("Profile 3"), 1);
    expected["dpi"] = "1";
    EXPECT_EQ(readIniText(path(QStringLiteral("Profile 3"))).at("PROFILE"), expected);
}

TEST_F(ProfileFileTest, MouseNameSurvivesSaving) {
    const QString file = path(QStringLiteral("exported"));
    saveProfile(extremeProfile(), file);
    EXPECT_EQ(loadMouseName(file), QString());
    saveMouseName(QStringLiteral("6470-A V1"), file);
    EXPECT_EQ(loadMouseName(file), QStringLiteral("6470-A V1"));

    MouseProfile other;
    setModelDefaultProfile(&other, 2);
    saveProfile(other, file);
    saveProfileDpiStage(QStringLiteral("exported"), 3);
    saveProfileLedMode(QStringLiteral("exported"), 0, 1, QColor(9, 9, 9), 1, 2, 3, 1, 1);
    EXPECT_EQ(loadMouseName(file), QStringLiteral("6470-A V1"));
    EXPECT_EQ(readIniText(file).at("MouseName").at("Name"), "6470-A V1");
    EXPECT_EQ(loadMouseName(path(QStringLiteral("absent"))), QString());
}

TEST_F(ProfileFileTest, NamesThatLeaveTheProfileFolderAreNeitherWrittenNorRead) {
    const QString root = settingsRootPath();
    // A file that a traversing name would reach.
    saveProfile(extremeProfile(), folder + QStringLiteral("/outside.prof"));
    const QStringList filesBefore = filesBelow(QFileInfo(root).path());

    const QString names[] = {QStringLiteral("../outside"),
                             QStringLiteral("../../../x"),
                             QStringLiteral("a/b"),
                             QStringLiteral("..\\outside"),
                             QString(),
                             QStringLiteral(".."),
                             QStringLiteral(".")};
    for (const QString& name : names) {
        saveProfileFile(extremeProfile(), name);
        saveProfileDpiStage(name, 2);
        saveProfileLedMode(name, 0, 1, QColor(1, 1, 1), 1, 1, 1, 1, 1);
        MouseProfile loaded = extremeProfile();
        loadProfileFile(&loaded, name);
        EXPECT_EQ(loaded, MouseProfile{}) << name.toStdString();
    }
    // A product name that leaves the root gets no default profile file either.
    saveCurrentProductName(QStringLiteral("../escape"));
    writeDefaultProfileFile();
    saveProfileFile(extremeProfile(), QStringLiteral("Profile 1"));
    saveCurrentProductName(QStringLiteral("TOLVEX"));

    QStringList filesAfter = filesBelow(QFileInfo(root).path());
    EXPECT_EQ(filesAfter, filesBefore);
}

}  // namespace

// Names of every kind of character come back as written, whichever writer wrote them and
// whichever reader reads them, also over a file that began with the UTF-8 mark (QSettings then
// writes UTF-8).
TEST_F(ProfileFileTest, NamesOfAnyCharacterRoundTripThroughEveryWriterAndReader) {
    const QString names[] = {
        QString(3, QChar(0xFFFF)),
        QString(QChar(0xFFFE)) + QStringLiteral("ab"),
        QString(QChar(0xFFFF)) + QChar(0) + QStringLiteral("1"),
        QStringLiteral("@") + QChar(0xFFFF),
        QString::fromUtf8("\xC3\xAF\xC2\xBF\xC2\xBF"),
    };
    const QString file = path(QStringLiteral("names"));
    for (const QString& name : names) {
        for (const auto& [ownWriter, marked] :
             {std::pair{true, false}, std::pair{false, false}, std::pair{false, true}}) {
            SCOPED_TRACE(name.toUtf8().toHex().toStdString() + (ownWriter ? " own" : " QSettings") +
                         (marked ? ", marked file" : ""));
            QFile::remove(file);
            if (marked) {
                QFile old(file);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("\xEF\xBB\xBF[PROFILE]\nProfileName=old\n");
            }
            MouseProfile saved;
            saved.BUTTON_INFO[0].macroname = name;
            saved.ProfileName = name;
            if (ownWriter)
                ASSERT_TRUE(saveProfileText(saved, file));
            else
                saveProfileSettings(saved, file);
            MouseProfile viaText;
            if (loadProfileText(&viaText, file)) {
                EXPECT_EQ(viaText.BUTTON_INFO[0].macroname, name);
                EXPECT_EQ(viaText.ProfileName, name);
            }
            MouseProfile viaSettings;
            loadProfileSettings(&viaSettings, file);
            EXPECT_EQ(viaSettings.BUTTON_INFO[0].macroname, name);
            EXPECT_EQ(viaSettings.ProfileName, name);
        }
    }
}
