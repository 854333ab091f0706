// The escapes of Qt's INI values: the same value texts through QSettings, the screen's reader
// and the direct reader's canonical one, with one answer; the canonical reader takes only what
// the writer makes.
#include "mouse/device/qsettings_escapes.h"

#include "mouse/device/qsettings_text.h"
#include "tests/support/temp_environment.h"

#include <QFile>
#include <QSettings>

#include <cstring>
#include <gtest/gtest.h>

using namespace qsettings_text;

namespace {

struct Case {
    const char* text;   // the value as it stands in the file, after "key="
    QStringList value;  // what QSettings reads: one string, or the items of a list
    bool canonical;     // the canonical reader reads it (the writer makes such texts)
};

const Case kCases[] = {
    {"plain", {"plain"}, true},
    {R"(a\nb)", {"a\nb"}, true},
    {R"(\a\b\f\r\t\v)", {"\a\b\f\r\t\v"}, true},
    {R"(\"quoted\")", {"\"quoted\""}, true},
    {R"(back\\slash)", {"back\\slash"}, true},
    {R"(A\x263a\x7f)", {QStringLiteral("A\u263a\u007f")}, true},
    {R"(\?\')", {"?'"}, false},
    {R"(\x41)", {"A"}, false},
    {R"(\0)", {QString(QChar(0))}, false},
    {R"("a,b;c=d")", {"a,b;c=d"}, true},
    {R"(" lead and trail ")", {" lead and trail "}, true},
    {R"(\101)", {"A"}, false},
    {R"(\x1234f)", {QString(QChar(0x234f))}, false},
    {"a, b ,c", {"a", "b", "c"}, false},
};

QStringList throughQSettings(const QString& path) {
    QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("S/key"));
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList();
    return {value.toString()};
}

TEST(QSettingsEscapes, QSettingsAndBothReadersGiveOneAnswer) {
    zarvex::test::TempEnvironment environment;
    // A file of its own for each row: QSettings reads a path again only when its size or
    // time changed, and two rows may be written within one millisecond.
    int row = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const QString path = QString::fromStdString(environment.home()) +
                             QStringLiteral("/escapes%1.ini").arg(row++);
        const QByteArray text(c.text);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_GT(file.write("[S]\nkey=" + text + "\n"), 0);
        file.close();

        EXPECT_EQ(throughQSettings(path), c.value);
        EXPECT_EQ(unescapedValue(text, 0, text.size(), false), c.value);
        QString canonical;
        const bool read =
            unescapeCanonicalValue(text.constData(), text.constData() + text.size(), canonical);
        if (c.canonical) {
            // The writer makes this text of the string, and the canonical reader reads it back.
            ASSERT_EQ(c.value.size(), 1);
            EXPECT_EQ(iniValue(c.value.front()), text);
            EXPECT_TRUE(read);
            EXPECT_EQ(canonical, c.value.front());
        } else if (read) {
            // A text the writer never makes: what the canonical reader makes of it does not
            // write back the same, so the direct reader leaves the file to QSettings.
            EXPECT_NE(iniValue(canonical), text);
        }
    }
}

TEST(QSettingsEscapes, TheTableHoldsEverySimpleEscapeAndNothingElse) {
    const char simple[] = "abfnrtv\"?'\\";
    for (int code = 1; code < 128; ++code) {
        SCOPED_TRACE(code);
        const bool listed = std::strchr(simple, code) != nullptr;
        EXPECT_EQ(iniEscapedChar(char(code)) != 0, listed);
    }
    EXPECT_EQ(iniEscapedChar('n'), '\n');
    EXPECT_EQ(iniEscapedChar('\\'), '\\');
    EXPECT_EQ(iniEscapedChar('x'), 0);
    EXPECT_EQ(iniEscapedChar('0'), 0);
}

}  // namespace
