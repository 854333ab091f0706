// The direct profile writer against QSettings: for every value and every starting file it
// handles, it must write exactly the bytes QSettings writes; every other file it must leave
// to QSettings untouched.
#include "mouse/device/default_settings.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/profile_file_ways.h"
#include "mouse/device/qsettings_text.h"
#include "tests/mouse/device/ini_text.h"
#include "tests/mouse/device/settings_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSize>

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qsettings_text;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Equal texts, or the first line where they differ.
::testing::AssertionResult sameText(const QByteArray& actual, const QByteArray& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    int line = 0;
    while (line < a.size() && line < e.size() && a[line] == e[line])
        ++line;
    return ::testing::AssertionFailure()
           << "line " << line + 1 << " of " << e.size() << ": expected \""
           << (line < e.size() ? e[line].toStdString() : "<end>") << "\", written \""
           << (line < a.size() ? a[line].toStdString() : "<end>") << "\"";
}

// Strings that exercise every rule of the format's escaping.
QStringList trickyStrings() {
    QStringList strings = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("plain"),
        QStringLiteral("name_1"),
        QString::fromUtf8("Макро ✓ 連射"),
        QString::fromUtf8("ünïcödé 1a"),
        QString::fromUtf8("emoji 😀 end"),
        QStringLiteral("a, b; c = \"d\" #e"),
        QStringLiteral("comma,"),
        QStringLiteral(";semicolon"),
        QStringLiteral("equals="),
        QStringLiteral("\"quoted\""),
        QStringLiteral("  padded  "),
        QStringLiteral(" lead"),
        QStringLiteral("trail "),
        QStringLiteral(" "),
        QStringLiteral("back\\slash/and/slash"),
        QStringLiteral("C:\\Users\\me\\profile.prof"),
        QStringLiteral("@at"),
        QStringLiteral("@@twice"),
        QStringLiteral("@Variant(x)"),
        QStringLiteral("@Invalid()"),
        QStringLiteral("@String(x)"),
        QStringLiteral("tab\there\nnew\rline\a\b\f\v"),
        QStringLiteral("\x01"
                       "AB"
                       "\x7f"
                       "fg"),
        QString::fromUtf16(u"nul\0"
                           u"1f end",
                           11),
        QString::fromUtf16(u"\0", 1),
        QString::fromUtf16(u"\xe9"
                           u"1"
                           u"\xe9"
                           u"g",
                           4),
        QString::fromUtf16(u"\xd83d", 1),  // a lone surrogate
        QStringLiteral("#ff0000"),
        QStringLiteral("-12"),
        QStringLiteral("a\\x41"),
        QStringLiteral("?'"),
    };
    return strings;
}

const QColor kColours[] = {
    QColor(),
    QColor(Qt::red),
    QColor(0, 0, 0, 0),
    QColor(1, 2, 3, 4),
    QColor(255, 255, 255),
    QColor(0x12, 0x34, 0x56),
    QColor::fromHsv(300, 20, 40),
    QColor::fromHsl(10, 200, 100, 50),
    QColor::fromCmyk(1, 2, 3, 4),
    QColor::fromRgba64(1, 65535, 257, 65534),
    QColor(QStringLiteral("#ff0000")),
};

// The raw value texts QSettings writes for the values, by key "k<index>" in section T.
IniSection settingsText(const QString& path, const std::function<void(QSettings&)>& write) {
    QFile::remove(path);
    {
        QSettings file(path, QSettings::IniFormat);
        write(file);
        file.sync();
    }
    return readIniText(path)["T"];
}

QString key(int index) {
    return QStringLiteral("T/k%1").arg(index);
}

TEST(IniValueTest, StringsAsQSettingsWritesThem) {
    QStringList strings = trickyStrings();
    // Every UTF-16 code unit alone, and every pair and triple of the characters the rules
    // single out.
    for (int ch = 0; ch <= 0xFFFF; ++ch)
        strings << QString(QChar(ushort(ch)));
    const char16_t special[] = {0,   1,   0x1F, ' ', '"', '\\', ';',  ',',  '=',  '@',   'a',   'f',
                                'g', 'F', 'G',  '0', '9', '7',  0x7F, 0x80, 0xFF, 0x100, 0xD800};
    for (char16_t a : special)
        for (char16_t b : special) {
            strings << QString::fromUtf16(&a, 1) + QString::fromUtf16(&b, 1);
            for (char16_t c : special)
                strings << QString::fromUtf16(&a, 1) + QString::fromUtf16(&b, 1) +
                               QString::fromUtf16(&c, 1);
        }
    const IniSection text =
        settingsText(settingsRootPath() + QStringLiteral("/strings.ini"), [&](QSettings& file) {
            for (int i = 0; i < strings.size(); ++i)
                file.setValue(key(i), strings[i]);
        });
    ASSERT_EQ(text.size(), size_t(strings.size()));
    int differences = 0;
    for (int i = 0; i < strings.size(); ++i) {
        const std::string expected = text.at(key(i).mid(2).toStdString());
        const std::string actual = iniValue(strings[i]).toStdString();
        if (actual != expected && ++differences <= 10)
            ADD_FAILURE() << "string " << i << " " << strings[i].toStdString() << ": QSettings "
                          << expected << ", ours " << actual;
    }
    EXPECT_EQ(differences, 0);
}

TEST(IniValueTest, NumbersAndColoursAsQSettingsWritesThem) {
    const int ints[] = {INT_MIN, -255, -1, 0, 1, 255, 256, INT_MAX};
    const uint uints[] = {0u, 1u, 0x7FFFFFFFu, 0x80000000u, UINT_MAX};
    const int colourCount = int(sizeof kColours / sizeof kColours[0]);
    const IniSection text =
        settingsText(settingsRootPath() + QStringLiteral("/values.ini"), [&](QSettings& file) {
            int i = 0;
            for (int n : ints)
                file.setValue(key(i++), n);
            for (uint n : uints)
                file.setValue(key(i++), n);
            for (const QColor& c : kColours)
                file.setValue(key(i++), QVariant::fromValue(c));
        });
    int i = 0;
    IniValues values(int(std::size(ints) + std::size(uints)));
    for (int n : ints) {
        values.set(i, n);
        EXPECT_EQ(std::string(values.data(i), size_t(values.size(i))),
                  text.at(key(i).mid(2).toStdString()))
            << n;
        ++i;
    }
    for (uint n : uints) {
        values.set(i, n);
        EXPECT_EQ(std::string(values.data(i), size_t(values.size(i))),
                  text.at(key(i).mid(2).toStdString()))
            << n;
        ++i;
    }
    for (int c = 0; c < colourCount; ++c, ++i)
        EXPECT_EQ(iniValue(kColours[c]).toStdString(), text.at(key(i).mid(2).toStdString()))
            << kColours[c].name(QColor::HexArgb).toStdString();
}

// A profile whose strings, numbers and colours take the tricky values.
MouseProfile trickyProfile(int variant) {
    MouseProfile p;
    setModelDefaultProfile(&p, variant % kProfileCount);
    const QStringList strings = trickyStrings();
    p.pollrate = 255;
    p.dpi = std::uint8_t(variant);
    p.LedMode = 8;
    p.DPI_INFO[0].xy = UINT_MAX;
    p.DPI_INFO[1].x = 0x80000000u;
    p.BUTTON_INFO[0].ID = INT_MIN;
    p.BUTTON_INFO[1].Fun = INT_MAX;
    p.BUTTON_INFO[2].LoopNumber = -1;
    for (int b = 0; b < kButtonCount; ++b)
        p.BUTTON_INFO[b].macroname = strings[(b + variant) % strings.size()];
    p.ProfileName = QString::fromUtf8("Профиль — ünïcode, \"1\"");
    p.ProfilePath = QStringLiteral(" C:\\path;x ");
    for (int m = 0; m < kLedModeCount; ++m) {
        LedModeInfo& led = p.LED_MODE[m];
        led.RGB = kColours[(m + variant) % std::size(kColours)];
        led.h = m == 0 ? -1 : INT_MIN + m;
        led.v = -m;
    }
    return p;
}

class ProfileTextTest : public ::testing::Test {
public:
    void SetUp() override {
        folder = makeProductFolder(QStringLiteral("TOLVEX")) + QStringLiteral("/Profile/");
    }
    QString path(const QString& name) const { return folder + name + QStringLiteral(".prof"); }
    // The bytes QSettings leaves in a file after the writes.
    QByteArray written(const std::function<void(const QString&)>& write) {
        const QString scratch = path(QStringLiteral("scratch"));
        QFile::remove(scratch);
        write(scratch);
        return fileBytes(scratch);
    }
    QString folder;
};

struct StartCase {
    const char* what;
    bool direct;                                        // the direct writer handles the file
    std::function<QByteArray(ProfileTextTest&)> start;  // null: no file
};

TEST_F(ProfileTextTest, WritesWhatQSettingsWritesOrLeavesTheFileToIt) {
    const auto savedBy = [](int variant) {
        return [variant](ProfileTextTest& t) {
            return t.written(
                [&](const QString& p) { saveProfileSettings(trickyProfile(variant), p); });
        };
    };
    const auto lines = [](const QByteArray& text) { return text.split('\n'); };
    const StartCase cases[] = {
        {"no file", true, nullptr},
        {"empty file", true, [](ProfileTextTest&) { return QByteArray(); }},
        {"a saved profile", true, savedBy(1)},
        {"a saved profile with the product name", true,
         [](ProfileTextTest& t) {
             return t.written([](const QString& p) {
                 saveProfileSettings(trickyProfile(2), p);
                 saveMouseName(QStringLiteral("TOLVEX"), p);
             });
         }},
        {"the product name before the profile", true,
         [](ProfileTextTest& t) {
             return t.written([](const QString& p) {
                 saveMouseName(QStringLiteral("TOLVEX 2"), p);
                 saveProfileSettings(trickyProfile(3), p);
             });
         }},
        {"only the product name", true,
         [](ProfileTextTest& t) {
             return t.written([](const QString& p) { saveMouseName(QStringLiteral("X"), p); });
         }},
        {"only the DPI stage", true,
         [](ProfileTextTest& t) {
             return t.written([](const QString& p) {
                 QSettings(p, QSettings::IniFormat).setValue(QStringLiteral("PROFILE/dpi"), 3);
             });
         }},
        {"other plain keys, in the section and beside it", true,
         [](ProfileTextTest& t) {
             return t.written([](const QString& p) {
                 QSettings file(p, QSettings::IniFormat);
                 file.setValue(QStringLiteral("Other/Key"), QString::fromUtf8("välue, \"x\""));
                 file.setValue(QStringLiteral("Other/Number"), -5);
                 file.setValue(QStringLiteral("PROFILE/Extra"), QStringLiteral(" spaced "));
                 file.setValue(QStringLiteral("PROFILE/dpi"), 1);
                 file.setValue(QStringLiteral("PROFILE/zzz"), QStringLiteral("last"));
                 file.setValue(QStringLiteral("AAA/first"), QStringLiteral("1"));
             });
         }},
        {"keys in another order", true,
         [=](ProfileTextTest& t) {
             QList<QByteArray> l = lines(savedBy(4)(t));
             std::reverse(l.begin() + 1, l.end() - 1);  // after "[PROFILE]", before the end
             return l.join('\n');
         }},
        {"every other key missing", true,
         [=](ProfileTextTest& t) {
             QList<QByteArray> l = lines(savedBy(0)(t));
             QList<QByteArray> kept;
             for (int i = 0; i < l.size(); ++i)
                 if (i < 1 || i % 2 == 0 || i == l.size() - 1)
                     kept << l[i];
             return kept.join('\n');
         }},
        // Files the direct writer leaves to QSettings.
        {"CRLF line ends", false,
         [](ProfileTextTest&) {
             return fileBytes(QStringLiteral(SETTINGS_FIXTURES "/handwritten.prof"));
         }},
        {"a comment", false,
         [=](ProfileTextTest& t) { return QByteArray("; note\n") + savedBy(1)(t); }},
        {"a stored value in another key", false,
         [](ProfileTextTest& t) {
             return t.written([](const QString& p) {
                 QSettings(p, QSettings::IniFormat)
                     .setValue(QStringLiteral("Other/Colour"),
                               QVariant::fromValue(QColor(Qt::red)));
             });
         }},
        {"a list in another key", false,
         [](ProfileTextTest& t) {
             return t.written([](const QString& p) {
                 QSettings(p, QSettings::IniFormat)
                     .setValue(QStringLiteral("Other/List"), QStringList{"a", "b"});
             });
         }},
        {"a key twice", false,
         [](ProfileTextTest&) { return QByteArray("[PROFILE]\ndpi=1\ndpi=2\n"); }},
        {"keys outside any section", false, [](ProfileTextTest&) { return QByteArray("dpi=1\n"); }},
        {"an escaped key", false,
         [](ProfileTextTest&) { return QByteArray("[PROFILE]\nmy%20key=1\n"); }},
        {"a value QSettings would quote", false,
         [](ProfileTextTest&) { return QByteArray("[PROFILE]\nmacro=a,b\n"); }},
        {"blanks around the equals sign", false,
         [](ProfileTextTest&) { return QByteArray("[PROFILE]\ndpi = 1\n"); }},
        {"no line end at the end", false,
         [](ProfileTextTest&) { return QByteArray("[PROFILE]\ndpi=1"); }},
    };
    int variant = 0;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int v = 0; v < 2; ++v, ++variant) {
            const MouseProfile profile = trickyProfile(variant);
            const QString viaSettings = path(QStringLiteral("settings"));
            const QString direct = path(QStringLiteral("direct"));
            QFile::remove(viaSettings);
            QFile::remove(direct);
            QByteArray start;
            if (c.start) {
                start = c.start(*this);
                writeFileText(viaSettings, start);
                writeFileText(direct, start);
            }
            saveProfileSettings(profile, viaSettings);
            const QByteArray expected = fileBytes(viaSettings);
            ASSERT_FALSE(expected.isEmpty());

            EXPECT_EQ(saveProfileText(profile, direct), c.direct);
            if (!c.direct) {
                EXPECT_EQ(QFileInfo::exists(direct), bool(c.start));
                EXPECT_TRUE(fileBytes(direct) == start) << "the file changed";
                saveProfile(profile, direct);
            }
            EXPECT_TRUE(sameText(fileBytes(direct), expected));
            EXPECT_EQ(QFileInfo(direct).permissions(), QFileInfo(viaSettings).permissions());
            MouseProfile loaded;
            loadProfile(0, &loaded, direct);
            EXPECT_TRUE(loaded == profile);
            // Reading the file text gives what QSettings gives, for every file it reads.
            MouseProfile viaText, viaSettingsRead;
            const bool read = loadProfileText(&viaText, direct);
            if (c.direct) {
                EXPECT_TRUE(read);
            }
            loadProfileSettings(&viaSettingsRead, direct);
            if (read) {
                EXPECT_TRUE(viaText == viaSettingsRead);
            }
        }
    }
    EXPECT_FALSE(filesBelow(folder).join(' ').contains(QStringLiteral(".lock")));
}

TEST_F(ProfileTextTest, ReadsWhatQSettingsReadsOrLeavesTheFileToIt) {
    QByteArray colour;
    {
        // The stored form of a colour, as QSettings writes it.
        const QString scratch = path(QStringLiteral("scratch"));
        QSettings file(scratch, QSettings::IniFormat);
        file.setValue(QStringLiteral("T/c"), QVariant::fromValue(QColor(1, 2, 3)));
        file.sync();
        colour = QByteArray::fromStdString(readIniText(scratch)["T"]["c"]);
    }
    struct Case {
        const char* key;
        QByteArray value;
        bool direct;
    };
    const Case cases[] = {
        {"pollrate", "300", true},
        {"dpi", "-1", true},
        {"LedMode", "abc", true},
        {"mousespeed", "", true},
        {"acee", "+7", true},
        {"accelenable", "1e3", true},
        {"scrollspeed", "0x10", true},
        {"scrollispage", "@Invalid()", true},
        {"dbclickspeed", "@@5", true},
        {"DPI_INFO_0_xy", "12345678901", true},
        {"DPI_INFO_0_x", "4294967296", true},
        {"DPI_INFO_0_y", "@String(42)", true},
        {"BUTTON_INFO_0_ID", "-2147483649", true},
        {"BUTTON_INFO_0_macroname", "@@at", true},
        {"BUTTON_INFO_1_macroname", "\"a, b\"", true},
        {"BUTTON_INFO_2_macroname", "@String(x\\0y)", true},
        {"BUTTON_INFO_3_macroname", "caf\\xe9", true},
        {"BUTTON_INFO_4_macroname", colour, true},
        {"ProfileName", "\"  two words  \"", true},
        {"LedMode\\LED_MODE_0_RGB", "#ff0000", true},
        {"LedMode\\LED_MODE_1_RGB", "red", true},
        {"LedMode\\LED_MODE_2_RGB", "nonsense", true},
        {"LedMode\\LED_MODE_3_RGB", "@Invalid()", true},
        {"LedMode\\LED_MODE_4_RGB", colour, true},
        {"LedMode\\LED_MODE_5_RGB", "@String(#00ff00)", true},
        // Forms left to QSettings.
        {"LedMode\\LED_MODE_6_RGB", "@Size(1 2)", false},
        {"BUTTON_INFO_5_macroname", "a, b", false},
        {"BUTTON_INFO_6_macroname", " padded", false},
        {"BUTTON_INFO_7_macroname", "\\x37", false},
        {"DPI_INFO_1_x", "\"9\"", false},
        {"BUTTON_INFO_8_macroname", "@at", false},
        {"pollrate", "7\r", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value.toStdString());
        const QString file = path(QStringLiteral("read"));
        writeFileText(file, "[Other]\nx=1\n\n[PROFILE]\n" + QByteArray(c.key) + "=" + c.value +
                                "\nLedMode\\LED_MODE_8_h=4294967295\n");
        MouseProfile viaText, viaSettings;
        viaText.pollrate = 99;
        EXPECT_EQ(loadProfileText(&viaText, file), c.direct);
        loadProfileSettings(&viaSettings, file);
        if (c.direct) {
            EXPECT_TRUE(viaText == viaSettings);
        } else {
            EXPECT_EQ(viaText.pollrate, 99);  // unchanged
        }
        EXPECT_EQ(viaSettings.LED_MODE[8].h, -1);
    }
    MouseProfile missing;
    missing.dpi = 3;
    EXPECT_TRUE(loadProfileText(&missing, path(QStringLiteral("none"))));
    EXPECT_TRUE(missing == MouseProfile());
}

TEST_F(ProfileTextTest, SavingTheProfilesTakesTheDirectPathAfterTheFirstSave) {
    // The five on-board profile files as `saveAllSettings` leaves them are files the direct
    // writer rewrites itself.
    MouseSettings settings;
    setDefaultSettings(&settings);
    saveAllSettings(settings);
    for (int n = 0; n < kProfileCount; ++n) {
        const QString file = path(settings.profileNames[n]);
        const QByteArray before = fileBytes(file);
        EXPECT_TRUE(saveProfileText(settings.profiles[n], file)) << n;
        EXPECT_TRUE(sameText(fileBytes(file), before)) << n;
    }
}

// The file's inode number: a rewrite renames a new file over the old one.
ino_t inodeOf(const QString& file) {
    struct stat status {};
    return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(ProfileTextTest, ASaveThatChangesNoByteLeavesTheFileAlone) {
    const QString file = path(QStringLiteral("Profile 1"));
    MouseProfile profile = trickyProfile(1);
    profile.LedMode = 3;
    profile.dpi = 2;
    ASSERT_TRUE(saveProfileText(profile, file));
    const QByteArray text = fileBytes(file);
    const ino_t inode = inodeOf(file);
    ASSERT_NE(inode, ino_t(0));
    // The whole profile, one effect and the stage, each as the file holds them already.
    ASSERT_TRUE(saveProfileText(profile, file));
    ASSERT_TRUE(saveLedModeText(file, 3, profile.LED_MODE[3]));
    ASSERT_TRUE(saveDpiStageText(file, 2));
    saveProfiles({{&profile, file}});
    EXPECT_EQ(inodeOf(file), inode);
    EXPECT_TRUE(fileBytes(file) == text);
    EXPECT_EQ(filesBelow(folder), QStringList{QStringLiteral("Profile 1.prof")});

    // One value changed: the file is written.
    profile.dpi = 3;
    ASSERT_TRUE(saveProfileText(profile, file));
    EXPECT_NE(inodeOf(file), inode);
    MouseProfile loaded;
    ASSERT_TRUE(loadProfileText(&loaded, file));
    EXPECT_TRUE(loaded == profile);
}

TEST_F(ProfileTextTest, SeveralProfilesAtOnceEndAsSavedInTurn) {
    const MouseProfile profiles[] = {trickyProfile(0), trickyProfile(1), trickyProfile(2),
                                     trickyProfile(3)};
    const QByteArray handwritten = fileBytes(QStringLiteral(SETTINGS_FIXTURES "/handwritten.prof"));
    // In turn: "a" ends with the last profile saved to it, "b" (a file QSettings rewrites)
    // with profile 1, "c" through another spelling of its path with profile 3.
    const QByteArray a = written([&](const QString& p) { saveProfileSettings(profiles[2], p); });
    const QByteArray b = written([&](const QString& p) {
        writeFileText(p, handwritten);
        saveProfileSettings(profiles[1], p);
    });
    const QByteArray c = written([&](const QString& p) { saveProfileSettings(profiles[3], p); });

    writeFileText(path(QStringLiteral("b")), handwritten);
    saveProfiles({{&profiles[0], path(QStringLiteral("a"))},
                  {&profiles[1], path(QStringLiteral("b"))},
                  {&profiles[0], path(QStringLiteral("c"))},
                  {&profiles[2], path(QStringLiteral("a"))},
                  {&profiles[3], QString()},
                  {&profiles[3], folder + QStringLiteral("../Profile/c.prof")}});
    EXPECT_TRUE(sameText(fileBytes(path(QStringLiteral("a"))), a));
    EXPECT_TRUE(sameText(fileBytes(path(QStringLiteral("b"))), b));
    EXPECT_TRUE(sameText(fileBytes(path(QStringLiteral("c"))), c));
    QFile::remove(path(QStringLiteral("scratch")));
    EXPECT_EQ(filesBelow(folder), (QStringList{"a.prof", "b.prof", "c.prof"}));
}

}  // namespace

namespace {

// One stored key written alone: the effect and its six keys, or the DPI stage.
struct KeyWrite {
    const char* what;
    std::function<bool(const QString&)> direct;
    std::function<void(const QString&)> viaSettings;
};

std::vector<KeyWrite> keyWrites() {
    LedModeInfo led;
    led.RGB = QColor(0x12, 0x34, 0x56);
    led.h = -1;
    led.s = 255;
    led.v = 7;
    led.bright = 3;
    led.breath = 8;
    std::vector<KeyWrite> writes;
    for (const int mode : {0, 6, 8}) {
        writes.push_back({mode == 0   ? "effect 0"
                          : mode == 6 ? "effect 6"
                                      : "effect 8",
                          [=](const QString& p) { return saveLedModeText(p, mode, led); },
                          [=](const QString& p) { saveLedModeSettings(p, mode, led); }});
    }
    LedModeInfo invalid;  // a colour never set
    writes.push_back({"effect 3 without a colour",
                      [=](const QString& p) { return saveLedModeText(p, 3, invalid); },
                      [=](const QString& p) { saveLedModeSettings(p, 3, invalid); }});
    writes.push_back({"DPI stage", [](const QString& p) { return saveDpiStageText(p, 4); },
                      [](const QString& p) { saveDpiStageSettings(p, 4); }});
    return writes;
}

}  // namespace

TEST_F(ProfileTextTest, OneStoredKeyWritesWhatQSettingsWritesOrLeavesTheFileToIt) {
    const auto savedBy = [](int variant) {
        return [variant](ProfileTextTest& t) {
            return t.written([&](const QString& p) {
                saveProfileSettings(trickyProfile(variant), p);
                saveMouseName(QStringLiteral("TOLVEX"), p);
            });
        };
    };
    const auto replaced = [](const QByteArray& text, const QByteArray& key,
                             const QByteArray& value) {
        QList<QByteArray> lines = text.split('\n');
        for (QByteArray& line : lines)
            if (line.startsWith(key + '='))
                line = key + '=' + value;
        return lines.join('\n');
    };
    const StartCase cases[] = {
        {"no file", true, nullptr},
        {"a saved profile", true, savedBy(0)},
        {"a saved profile with other colours", true, savedBy(5)},
        {"a default profile", true,
         [](ProfileTextTest& t) {
             return t.written([](const QString& p) {
                 MouseProfile profile;
                 setModelDefaultProfile(&profile, 2);
                 saveProfileSettings(profile, p);
             });
         }},
        {"only the product name", true,
         [](ProfileTextTest& t) {
             return t.written([](const QString& p) { saveMouseName(QStringLiteral("X"), p); });
         }},
        {"a colour and marked strings in another section", true,
         [](ProfileTextTest& t) {
             return t.written([](const QString& p) {
                 QSettings file(p, QSettings::IniFormat);
                 file.setValue(QStringLiteral("Other/Colour"),
                               QVariant::fromValue(QColor(Qt::red)));
                 file.setValue(QStringLiteral("Other/At"), QStringLiteral("@at"));
                 file.setValue(QStringLiteral("Other/Nul"), QString::fromUtf16(u"a\0b", 3));
                 file.setValue(QStringLiteral("Other/None"), QVariant());
             });
         }},
        // Files the direct writer leaves to QSettings, which drops or rewrites their odd lines.
        {"a list in another section", false,
         [](ProfileTextTest& t) {
             return t.written([](const QString& p) {
                 QSettings(p, QSettings::IniFormat)
                     .setValue(QStringLiteral("Other/List"), QStringList{"a", "b"});
             });
         }},
        {"a stored number in another section", false,
         [](ProfileTextTest& t) {
             return t.written([](const QString& p) {
                 QSettings(p, QSettings::IniFormat)
                     .setValue(QStringLiteral("Other/Size"), QSize(1, 2));
             });
         }},
        {"a damaged colour in another effect", false,
         [=](ProfileTextTest& t) {
             return replaced(savedBy(1)(t), "LedMode\\LED_MODE_7_RGB", "@Variant(\\0\\0\\0\\x43)");
         }},
        {"a colour in a number key", false,
         [=](ProfileTextTest& t) {
             const QByteArray text = savedBy(2)(t);
             QByteArray colour;
             for (const QByteArray& line : text.split('\n'))
                 if (line.startsWith("LedMode\\LED_MODE_1_RGB="))
                     colour = line.mid(line.indexOf('=') + 1);
             return replaced(text, "pollrate", colour);
         }},
        {"CRLF line ends", false,
         [](ProfileTextTest&) {
             return fileBytes(QStringLiteral(SETTINGS_FIXTURES "/handwritten.prof"));
         }},
        {"a key twice", false,
         [](ProfileTextTest&) { return QByteArray("[PROFILE]\nLedMode=1\nLedMode=2\n"); }},
        {"no line end at the end", false,
         [](ProfileTextTest&) { return QByteArray("[PROFILE]\npollrate=1"); }},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray start = c.start ? c.start(*this) : QByteArray();
        for (const KeyWrite& write : keyWrites()) {
            SCOPED_TRACE(write.what);
            const QString viaSettings = path(QStringLiteral("settings"));
            const QString direct = path(QStringLiteral("direct"));
            QFile::remove(viaSettings);
            QFile::remove(direct);
            if (c.start) {
                writeFileText(viaSettings, start);
                writeFileText(direct, start);
            }
            write.viaSettings(viaSettings);
            const QByteArray expected = fileBytes(viaSettings);
            ASSERT_FALSE(expected.isEmpty());

            EXPECT_EQ(write.direct(direct), c.direct);
            if (!c.direct) {
                EXPECT_TRUE(fileBytes(direct) == start) << "the file changed";
                write.viaSettings(direct);
            }
            EXPECT_TRUE(sameText(fileBytes(direct), expected));
            EXPECT_EQ(QFileInfo(direct).permissions(), QFileInfo(viaSettings).permissions());
            // Both readers give the same profile from what the direct writer left.
            MouseProfile viaText, viaSettingsRead;
            loadProfileSettings(&viaSettingsRead, direct);
            if (loadProfileText(&viaText, direct)) {
                EXPECT_TRUE(viaText == viaSettingsRead);
            }
            EXPECT_EQ(loadMouseName(direct), loadMouseName(viaSettings));
        }
    }
    EXPECT_FALSE(filesBelow(folder).join(' ').contains(QStringLiteral(".lock")));
}

TEST_F(ProfileTextTest, LightingAndStageOfANamedProfileChangeOnlyTheirKeys) {
    const MouseProfile before = trickyProfile(3);
    const QString file = path(QStringLiteral("Profile 2"));
    saveProfileSettings(before, file);
    saveProfileLedMode(QStringLiteral("Profile 2"), 1, 6, QColor(9, 8, 7), 11, 12, 13, 2, 5);
    saveProfileDpiStage(QStringLiteral("Profile 2"), 1);
    MouseProfile expected = before;
    expected.LedMode = 6;
    expected.LED_MODE[6] = {QColor(9, 8, 7), 11, 12, 13, 2, 5};
    expected.dpi = 1;
    MouseProfile loaded;
    loadProfileSettings(&loaded, file);
    EXPECT_TRUE(loaded == expected);

    // No effect 9: nothing is written.
    const QByteArray text = fileBytes(file);
    saveProfileLedMode(QStringLiteral("Profile 2"), 1, 9, QColor(1, 1, 1), 0, 0, 0, 1, 1);
    saveProfileLedMode(QStringLiteral("Profile 2"), 1, -1, QColor(1, 1, 1), 0, 0, 0, 1, 1);
    EXPECT_TRUE(fileBytes(file) == text);
    // A name that is not a plain file name writes nowhere.
    saveProfileDpiStage(QStringLiteral("../escape"), 2);
    saveProfileLedMode(QStringLiteral("../escape"), 0, 0, QColor(1, 1, 1), 0, 0, 0, 1, 1);
    EXPECT_FALSE(filesBelow(settingsRootPath()).join(' ').contains(QStringLiteral("escape")));
}
