#include "mouse/device/macro_file.h"

#include "tests/mouse/device/ini_text.h"
#include "tests/mouse/device/settings_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString macroFolder() {
    return settingsRootPath() + QStringLiteral("/MacroDB");
}

void writeMacro(const QString& name, const QByteArray& body) {
    QDir().mkpath(macroFolder());
    writeFileText(macroFolder() + QLatin1Char('/') + name + QStringLiteral(".MSMACRO"), body);
}

QByteArray eventsText(int count) {
    QByteArray text = "[Setting]\r\nCount=" + QByteArray::number(count) + "\r\n";
    for (int i = 0; i < 70; ++i) {
        text += "Map_" + QByteArray::number(i) + "=" + QByteArray::number(0x84) + "\r\n";
        text += "DataH_" + QByteArray::number(i) + "=0\r\n";
        text += "DataL_" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    }
    return text;
}

TEST(MacroFile, ReadsTheEventsAsStored) {
    writeMacro(QStringLiteral("name_1"),
               "[Setting]\n"
               "MacroFilePath=C:/x/name_1.MSMACRO\nDefaultDelay=10\nDelayType=1\nLoopType=0\n"
               "LoopTime=1\nCount=4\n"
               "Map_0=132\nDataH_0=0\nDataL_0=4\n"
               "Map_1=6\nDataH_1=1\nDataL_1=44\n"
               "Map_2=388\nDataH_2=-1\nDataL_2=260\n"
               "Map_3=2\n");
    const std::vector<MacroEvent> events = readMacroFile(QStringLiteral("name_1"));
    const std::vector<MacroEvent> expected = {
        {0x84, 4, 0}, {0x06, 44, 1}, {0x84, 4, 255}, {0x02, 0, 0}};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(events[0].isDelay());
    EXPECT_TRUE(events[1].isDelay());
    EXPECT_EQ(events[1].delayUnits(), 300);
}

TEST(MacroFile, CountIsBoundedByTheDeviceBlock) {
    struct Case {
        QByteArray count;
        std::size_t events;
    };
    const Case cases[] = {{"0", 0},           {"1", 1},   {"61", 61},           {"62", 62},
                          {"63", 62},         {"70", 62}, {"100000000000", 62}, {"-1", 0},
                          {"-2147483648", 0}, {"many", 0}};
    for (const Case& c : cases) {
        writeMacro(QStringLiteral("m"), eventsText(0).replace("Count=0", "Count=" + c.count));
        const std::vector<MacroEvent> events = readMacroFile(QStringLiteral("m"));
        ASSERT_EQ(events.size(), c.events) << c.count.constData();
        for (std::size_t i = 0; i < events.size(); ++i)
            EXPECT_EQ(events[i], (MacroEvent{0x84, static_cast<std::uint8_t>(i), 0}));
    }
}

TEST(MacroFile, MissingFilesAndUnsafeNamesHaveNoEvents) {
    EXPECT_TRUE(readMacroFile(QStringLiteral("absent")).empty());
    EXPECT_FALSE(QDir(macroFolder()).exists()) << "reading creates nothing";

    // Files that a traversing name would reach.
    QDir().mkpath(settingsRootPath());
    writeFileText(settingsRootPath() + QStringLiteral("/outside.MSMACRO"), eventsText(3));
    writeMacro(QStringLiteral("inside"), eventsText(3));
    EXPECT_EQ(readMacroFile(QStringLiteral("inside")).size(), 3u);
    for (const QString& name : {QStringLiteral("../outside"), QStringLiteral("..\\outside"),
                                QStringLiteral("sub/../inside"), QString()})
        EXPECT_TRUE(readMacroFile(name).empty()) << name.toStdString();
}

TEST(MacroFileContents, ReadsOptionsCountAndEveryStoredEvent) {
    struct Case {
        QByteArray count;
        std::int64_t stored;
        std::size_t events;
    };
    const Case cases[] = {{"0", 0, 0},
                          {"62", 62, 62},
                          {"63", 63, 63},
                          {"70", 70, 70},
                          {"-1", -1, 0},
                          {"many", 0, 0},
                          // 216 keys can describe 72 events at most; the last two read as 0.
                          {"100000000000", 100000000000, 72}};
    for (const Case& c : cases) {
        writeMacro(QStringLiteral("m"),
                   "[Setting]\nDefaultDelay=25\nDelayType=2\nLoopType=3\nLoopTime=7\n" +
                       eventsText(0).mid(11).replace("Count=0", "Count=" + c.count));
        const MacroFileContents contents = readMacroFileContents(QStringLiteral("m"));
        EXPECT_EQ(contents.count, c.stored) << c.count.constData();
        ASSERT_EQ(contents.events.size(), c.events) << c.count.constData();
        for (std::size_t i = 0; i < contents.events.size(); ++i)
            EXPECT_EQ(contents.events[i],
                      (i < 70 ? MacroEvent{0x84, static_cast<std::uint8_t>(i), 0} : MacroEvent{}));
        EXPECT_EQ(contents.defaultDelay, QStringLiteral("25"));
        EXPECT_EQ(contents.loopTime, QStringLiteral("7"));
        EXPECT_EQ(contents.delayType, 2);
        EXPECT_EQ(contents.loopType, 3);
    }
}

TEST(MacroFileContents, MissingKeysFilesAndUnsafeNamesReadEmpty) {
    writeMacro(QStringLiteral("bare"), "[Setting]\nCount=1\n");
    const MacroFileContents bare = readMacroFileContents(QStringLiteral("bare"));
    EXPECT_EQ(bare.defaultDelay, QStringLiteral("0"));
    EXPECT_EQ(bare.loopTime, QStringLiteral("0"));
    EXPECT_EQ(bare.delayType, 0);
    ASSERT_EQ(bare.events.size(), 1u);
    EXPECT_EQ(bare.events[0], MacroEvent{});

    QDir().mkpath(settingsRootPath());
    writeFileText(settingsRootPath() + QStringLiteral("/outside.MSMACRO"), eventsText(3));
    for (const QString& name : {QStringLiteral("absent"), QStringLiteral("../outside"),
                                QStringLiteral(".."), QString()}) {
        const MacroFileContents c = readMacroFileContents(name);
        EXPECT_EQ(c.count, 0) << name.toStdString();
        EXPECT_TRUE(c.events.empty()) << name.toStdString();
        EXPECT_EQ(c.defaultDelay, QStringLiteral("0"));
    }
}

TEST(MacroFileWriter, WritesEveryKeyAndReplacesTheOldFile) {
    EXPECT_FALSE(QDir(macroFolder()).exists());
    writeMacro(QStringLiteral("w"), eventsText(70));
    const std::vector<MacroEvent> events = {{0x84, 4, 0}, {0x06, 44, 1}, {0x02, 0, 200}};
    ASSERT_TRUE(writeMacroFile(QStringLiteral("w"), {10, 1, 2, 5}, events));
    const QString path = macroFolder() + QStringLiteral("/w.MSMACRO");
    const IniSection setting = readIniText(path).at("Setting");
    const IniSection expected = {{"MacroFilePath", path.toStdString()},
                                 {"DefaultDelay", "10"},
                                 {"DelayType", "1"},
                                 {"LoopType", "2"},
                                 {"LoopTime", "5"},
                                 {"Count", "3"},
                                 {"Map_0", "132"},
                                 {"DataH_0", "0"},
                                 {"DataL_0", "4"},
                                 {"Map_1", "6"},
                                 {"DataH_1", "1"},
                                 {"DataL_1", "44"},
                                 {"Map_2", "2"},
                                 {"DataH_2", "200"},
                                 {"DataL_2", "0"}};
    EXPECT_EQ(setting, expected) << "the old file's events beyond the count are gone";
    EXPECT_EQ(readMacroFile(QStringLiteral("w")), events);
}

TEST(MacroFileWriter, RefusesNamesThatAreNoPlainFileName) {
    for (const QString& name : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral(".."),
                                QStringLiteral("."), QString()})
        EXPECT_FALSE(writeMacroFile(name, {}, {{0x84, 4, 0}})) << name.toStdString();
    EXPECT_FALSE(QDir(macroFolder()).exists()) << "nothing is created";
    EXPECT_FALSE(QFile::exists(settingsRootPath() + QStringLiteral("/x.MSMACRO")));
}

TEST(MacroFileWriter, FailsWhenTheFileIsNoRegularFile) {
    QDir().mkpath(macroFolder());
    const QByteArray fifo = QFile::encodeName(macroFolder() + QStringLiteral("/fifo.MSMACRO"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_EQ(
        ::symlink("/dev/null",
                  QFile::encodeName(macroFolder() + QStringLiteral("/device.MSMACRO")).constData()),
        0);
    QDir().mkpath(macroFolder() + QStringLiteral("/folder.MSMACRO"));
    for (const QString& name :
         {QStringLiteral("fifo"), QStringLiteral("device"), QStringLiteral("folder")}) {
        EXPECT_FALSE(writeMacroFile(name, {}, {{0x84, 4, 0}})) << name.toStdString();
        EXPECT_TRUE(readMacroFile(name).empty()) << name.toStdString();
    }
    struct stat st;
    ASSERT_EQ(::lstat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
