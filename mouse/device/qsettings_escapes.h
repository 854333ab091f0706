#pragma once

// Private to mouse/device and its tests: the escapes of Qt's INI values as QSettings reads them
// (one table), and the two readers of value texts. Pure; any thread.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qsettings_text {

// The character the simple escape "\<code>" stands for ("\n", "\"", "\?", ...); 0 when
// `code` is none of them (the numeric escapes "\0".."\7" and "\x" are read apart).
char iniEscapedChar(char code);
// The value of a hexadecimal digit of either case; -1 for any other character.
int iniHexValue(char c);

// The string of a value text (the bytes between `begin` and `end`, Latin-1), reading only the
// escapes and the quotes around the whole that the writer produces, as QSettings reads them.
// False for any other text (a quote inside, an unknown escape, a "\x" beyond 0xFFFF, a
// backslash at the end).
bool unescapeCanonicalValue(const char* begin, const char* end, QString& text);

// The strings of the value text in `data` from `from` to `to`: one, or the items of a list
// (commas outside quotes), with the escapes, quotes and blanks as QSettings reads them. Bytes
// are Latin-1, or UTF-8 when `utf8` (after a UTF-8 byte-order mark).
QStringList unescapedValue(const QByteArray& data, int from, int to, bool utf8);

}  // namespace qsettings_text
