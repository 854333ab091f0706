// Settings files from someone else: a stored value ("@Variant(...)") that its key cannot hold
// (a list claiming 0x7FFFFFFF items, 50,000 nested lists, a colour of an unknown model) reads
// as missing, in the direct reader and through QSettings alike, with a debug line naming file
// and key; every other key loads as stored, and a write through QSettings keeps them.
#include "mouse/device/config_ini.h"
#include "mouse/device/device_table.h"
#include "mouse/device/macro_file.h"
#include "mouse/device/profile_file.h"
#include "mouse/device/profile_file_ways.h"
#include "mouse/device/qsettings_screen.h"
#include "mouse/device/qsettings_text.h"
#include "mouse/device/settings_paths.h"
#include "mouse/platform/file_lock.h"
#include "tests/mouse/device/settings_fixture.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Stored values as the file text holds them.
const QByteArray kHugeList = "@Variant(\\x0\\x0\\x0\\x9\\x7f\\xff\\xff\\xff)";
const QByteArray kHugeStringList = "@Variant(\\x0\\x0\\x0\\xb\\x7f\\xff\\xff\\xff)";
const QByteArray kBadSpecColour =
    "@Variant(\\0\\0\\0\\x43\\x20\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff)";

// 50,000 lists, each holding the next: "\0\0\0\t\0\0\0\x1" per level.
QByteArray deepList() {
    QByteArray text = "@Variant(";
    for (int i = 0; i < 50000; ++i)
        text += "\\0\\0\\0\\t\\0\\0\\0\\x1";
    return text + "\\0\\0\\0\\x2\\0\\0\\0\\x1)";
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// The file text with the value of `key` (as written in the file) replaced.
QByteArray withValue(QByteArray text, const QByteArray& key, const QByteArray& value) {
    const int at = text.indexOf("\n" + key + "=");
    EXPECT_GE(at, 0) << key.constData();
    const int start = at + 1 + key.size() + 1;
    const int end = text.indexOf('\n', start);
    return text.replace(start, end - start, value);
}

QStringList& debugLines() {
    static QStringList lines;
    return lines;
}

void captureDebug(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg)
        debugLines() << text;
}

class HostileSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = makeProductFolder(QStringLiteral("TOLVEX"));
        debugLines().clear();
        previous = qInstallMessageHandler(captureDebug);
    }
    void TearDown() override { qInstallMessageHandler(previous); }
    // Whether a debug line names the key and the file.
    bool refusalLogged(const QString& key, const QString& path) const {
        for (const QString& line : debugLines()) {
            if (line.contains(key) && line.contains(path))
                return true;
        }
        return false;
    }
    QString profilePath(const QString& name) const {
        return folder + QStringLiteral("/Profile/") + name + QStringLiteral(".prof");
    }

    QString folder;
    QtMessageHandler previous = nullptr;
};

MouseProfile storedProfile() {
    MouseProfile p;
    p.pollrate = 3;
    p.dpi = 2;
    p.ProfileName = QStringLiteral("Mine");
    p.BUTTON_INFO[4].macroname = QStringLiteral("combo");
    for (int m = 0; m < kLedModeCount; ++m)
        p.LED_MODE[m].RGB = QColor(10 * m, 20, 30);
    p.LED_MODE[2].bright = 5;
    return p;
}

TEST_F(HostileSettingsTest, ARefusedProfileValueReadsAsMissingInBothReaders) {
    struct Case {
        const char* what;
        QByteArray key;  // as written in the file
        QString fullKey;
        QByteArray value;
        std::function<void(MouseProfile&)> missing;  // the stored profile with the key missing
    };
    const Case cases[] = {
        {"a list of 0x7FFFFFFF items", "LedMode\\LED_MODE_0_RGB", "PROFILE/LedMode/LED_MODE_0_RGB",
         kHugeList, [](MouseProfile& p) { p.LED_MODE[0].RGB = QColor(); }},
        {"a string list of 0x7FFFFFFF items", "ProfileName", "PROFILE/ProfileName", kHugeStringList,
         [](MouseProfile& p) { p.ProfileName.clear(); }},
        {"50,000 nested lists", "LedMode\\LED_MODE_3_RGB", "PROFILE/LedMode/LED_MODE_3_RGB",
         deepList(), [](MouseProfile& p) { p.LED_MODE[3].RGB = QColor(); }},
        {"a colour of an unknown model", "LedMode\\LED_MODE_1_RGB",
         "PROFILE/LedMode/LED_MODE_1_RGB", kBadSpecColour,
         [](MouseProfile& p) { p.LED_MODE[1].RGB = QColor(); }},
        {"a number where a colour belongs", "LedMode\\LED_MODE_2_RGB",
         "PROFILE/LedMode/LED_MODE_2_RGB", "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)",
         [](MouseProfile& p) { p.LED_MODE[2].RGB = QColor(); }},
        {"a colour where a number belongs", "pollrate", "PROFILE/pollrate",
         "@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\0\\0\\0\\0\\0\\0\\0\\0)",
         [](MouseProfile& p) { p.pollrate = 0; }},
    };
    const QString path = profilePath(QStringLiteral("Hostile"));
    const MouseProfile stored = storedProfile();
    saveProfile(stored, path);
    const QByteArray canonical = readAll(path);
    for (const Case& c : cases) {
        MouseProfile expected = stored;
        c.missing(expected);
        // The file as the direct reader takes it, and with a comment and a line QSettings
        // cannot read (a format error, not a write error) that send it to QSettings.
        const QByteArray direct = withValue(canonical, c.key, c.value);
        const QByteArray imported = "; imported\nnot a key\n" + direct;
        for (const QByteArray& text : {direct, imported}) {
            writeAll(path, text);
            debugLines().clear();
            MouseProfile loaded;
            loadProfile(0, &loaded, path);
            EXPECT_TRUE(loaded == expected) << c.what;
            EXPECT_TRUE(refusalLogged(c.fullKey, path)) << c.what;
            MouseProfile settings;
            loadProfileSettings(&settings, path);
            EXPECT_TRUE(settings == expected) << c.what << " (through QSettings)";
        }
        // A write through QSettings keeps every other key and drops the refused one.
        writeAll(path, imported);
        saveProfileDpiStage(QStringLiteral("Hostile"), 4);
        MouseProfile after;
        loadProfileSettings(&after, path);
        expected.dpi = 4;
        EXPECT_TRUE(after == expected) << c.what << " (after a write)";
        EXPECT_FALSE(readAll(path).contains(c.value)) << c.what;
    }
}

TEST_F(HostileSettingsTest, RootConfigWithARefusedValueStillNamesTheProductAndTheDevices) {
    const QString root = rootConfigPath();
    writeAll(root, "[Config]\nCurrentProductName=TOLVEX\nLangID=" + kHugeList +
                       "\n\n[Mouse_List]\nCount=2\nVID_0=" + kHugeList +
                       "\nPID_0=4660\nPRODUCT_NAME_0=TOLVEX\nVID_1=4661\nPRODUCT_NAME_1=" +
                       deepList() + "\n\n[Other]\nkept=" + kBadSpecColour + "\nplain=yes\n");
    EXPECT_EQ(currentProductName(), QStringLiteral("TOLVEX"));
    EXPECT_EQ(loadLanguageId(), 0);
    EXPECT_TRUE(refusalLogged(QStringLiteral("Config/LangID"), root));
    LoadMouseList();
    EXPECT_EQ(MouseDeviceTable.count, 2u);
    EXPECT_EQ(MouseDeviceTable.rows[0].VID, 0u);
    EXPECT_EQ(MouseDeviceTable.rows[0].PID, 4660u);
    EXPECT_EQ(MouseDeviceTable.rows[0].PRODUCT_NAME, "TOLVEX");
    EXPECT_EQ(MouseDeviceTable.rows[1].VID, 4661u);
    EXPECT_EQ(MouseDeviceTable.rows[1].PRODUCT_NAME, "");
    EXPECT_TRUE(refusalLogged(QStringLiteral("Mouse_List/VID_0"), root));
    EXPECT_TRUE(refusalLogged(QStringLiteral("Other/kept"), root));

    // A write decodes every section: the refused values go, the rest stays.
    saveLanguageId(1046);
    EXPECT_EQ(loadLanguageId(), 1046);
    EXPECT_EQ(currentProductName(), QStringLiteral("TOLVEX"));
    const QSettings after(root, QSettings::IniFormat);
    EXPECT_EQ(after.value(QStringLiteral("Other/plain")).toString(), QStringLiteral("yes"));
    EXPECT_FALSE(after.contains(QStringLiteral("Other/kept")));
    EXPECT_EQ(after.value(QStringLiteral("Mouse_List/PID_0")).toInt(), 4660);
}

TEST_F(HostileSettingsTest, ProductConfigAndMacroFileWithRefusedValues) {
    writeAll(folder + QStringLiteral("/Config.ini"), "[Config]\nProfileID=2\nCount=" + kHugeList +
                                                         "\nProfile1=" + kHugeStringList +
                                                         "\nProfile2=Second\n");
    MouseSettings settings;
    loadAllSettings(&settings);
    EXPECT_EQ(settings.ProfileID, 2);
    EXPECT_EQ(settings.Count, 0);
    EXPECT_EQ(settings.profileNames[0], QString());
    EXPECT_EQ(settings.profileNames[1], QStringLiteral("Second"));

    const QString macros = settingsRootPath() + QStringLiteral("/MacroDB");
    QDir().mkpath(macros);
    writeAll(macros + QStringLiteral("/Combo.MSMACRO"),
             "[Setting]\nCount=2\nMap_0=" + kHugeList +
                 "\nDataL_0=7\nMap_1=6\nDataL_1=" + deepList() + "\nDataH_1=1\n");
    const std::vector<MacroEvent> events = readMacroFile(QStringLiteral("Combo"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (MacroEvent{0, 7, 0}));
    EXPECT_EQ(events[1], (MacroEvent{6, 0, 1}));
}

TEST(StoredValues, OnlyTheLayoutOfTheKeysKindDecodes) {
    using qsettings_text::ValueKind;
    struct Case {
        const char* text;  // the string QSettings unescapes from the file
        ValueKind kind;
        bool decodes;
    };
    const QString colour = QString::fromLatin1(
        "@Variant(\0\0\0\x43\x01\xff\xff\x12\x12\x34\x34"
        "\x56\x56\0\0)",
        25);
    EXPECT_EQ(colour.size(), 25);
    QVariant value;
    ASSERT_TRUE(qsettings_text::decodeStoredVariant(colour, ValueKind::Colour, value));
    EXPECT_EQ(value.value<QColor>(), QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(qsettings_text::decodeStoredVariant(colour, ValueKind::Unknown, value));
    EXPECT_FALSE(qsettings_text::decodeStoredVariant(colour, ValueKind::Number, value));
    EXPECT_FALSE(qsettings_text::decodeStoredVariant(colour, ValueKind::Text, value));
    // One byte more or less, a colour model past the last, a list, a null-flagged layout: refused.
    for (const QString& text :
         {colour.left(23) + QLatin1Char(')'), colour.left(24) + QLatin1String("\x01)"),
          QString(colour).replace(13, 1, QChar(6)),
          QString::fromLatin1("@Variant(\0\0\0\x09\0\0\0\0)", 18)})
        EXPECT_FALSE(qsettings_text::decodeStoredVariant(text, ValueKind::Unknown, value));
    const QString number = QString::fromLatin1("@Variant(\0\0\0\x02\0\0\x01\0)", 18);
    ASSERT_TRUE(qsettings_text::decodeStoredVariant(number, ValueKind::Number, value));
    EXPECT_EQ(value.toInt(), 256);
    const QString text = QString::fromLatin1("@Variant(\0\0\0\x0a\0\0\0\x04\0h\0i)", 22);
    ASSERT_TRUE(qsettings_text::decodeStoredVariant(text, ValueKind::Text, value));
    EXPECT_EQ(value.toString(), QStringLiteral("hi"));
    const QString tooLong = QString::fromLatin1("@Variant(\0\0\0\x0a\x7f\xff\xff\xfe\0h)", 20);
    EXPECT_FALSE(qsettings_text::decodeStoredVariant(tooLong, ValueKind::Text, value));
}

TEST(StoredValues, TheScreenFindsStoredValuesWhereQSettingsReadsThem) {
    const auto unknown = [](const QString&) { return qsettings_text::ValueKind::Unknown; };
    struct Case {
        const char* what;
        QByteArray text;
        QStringList refused;
    };
    const Case cases[] = {
        {"plain line", "[S]\nk=" + kHugeList + "\n", {"S/k"}},
        {"item of a list", "[S]\nk=a, " + kHugeList + "\n", {"S/k"}},
        {"in quotes", "[S]\nk=\"" + kHugeList + "\"\n", {"S/k"}},
        {"after a line continuation", "[S]\nk=\\\n" + kHugeList + "\n", {"S/k"}},
        {"'@' escaped", "[S]\nk=\\x40Variant(\\x0\\x0\\x0\\x9\\x7f\\xff\\xff\\xff)\n", {"S/k"}},
        {"general section, CRLF", "x=" + kHugeList + "\r\n", {"x"}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[S]\nk=" + kHugeList + "\n", {"S/k"}},
        {"escaped key", "[S%20T]\nLed\\k%41=" + kHugeList + "\n", {"S T/Led/kA"}},
        {"a comment is no value", "[S]\n;k=" + kHugeList + "\n", {}},
        {"'@@' is text", "[S]\nk=@" + kHugeList + "\n", {}},
        {"a valid colour",
         "[S]\nk=" + QByteArray("@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\0\\0\\0\\0\\0\\0\\0\\0)") +
             "\n",
         {}},
        {"two keys",
         "[A]\na=" + kHugeList + "\nb=1\n[B]\nc=" + kBadSpecColour + "\n",
         {"A/a", "B/c"}},
    };
    for (const Case& c : cases) {
        QStringList found;
        for (const qsettings_text::RefusedLine& line :
             qsettings_text::screenIniText(c.text, unknown))
            found << line.key;
        EXPECT_EQ(found, c.refused) << c.what;
    }
}

TEST_F(HostileSettingsTest, NoLockFileSaysWhy) {
    // A folder where the file's lock file goes: opening it for writing fails with EISDIR.
    const QString path = profilePath(QStringLiteral("Limited"));
    const QString lockFile = FileLock(path).lockFilePath();
    ASSERT_FALSE(lockFile.isEmpty());
    ASSERT_TRUE(QDir().mkpath(lockFile));
    const bool handled = saveProfileText(storedProfile(), path);
    QDir().rmdir(lockFile);
    EXPECT_TRUE(handled);  // Failed, not left to QSettings
    bool said = false;
    for (const QString& line : debugLines())
        said = said || (line.contains(path) && line.contains(QStringLiteral("Is a directory")));
    EXPECT_TRUE(said) << debugLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
