#pragma once

// Stored values ("@Variant(...)") of Qt's INI settings format, decoded only as the type a key
// holds, and the screen that keeps QSettings from decoding any other: QSettings decodes every
// stored value of a section (of the whole file before a write) with no bound on the counts and
// nesting it finds, so one hostile line (a list of 0x7FFFFFFF items, 50,000 nested lists, a
// colour of an unknown model) would end the program. Any thread.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace qsettings_text {

// What a key of a settings file holds.
enum class ValueKind {
    Number,   // a whole number (a stored int, uint, long long or unsigned long long too)
    Text,     // text (a stored string too)
    Colour,   // a stored colour
    Unknown,  // a key no record names: any of the above, nothing else
};
// The kind of a key, by its full name ("PROFILE/LedMode/LED_MODE_0_RGB").
using ValueKindOf = ValueKind (*)(const QString& key);

// The value of a stored-value text as QSettings reads it ("@Variant(" + bytes + ")", the bytes
// as Latin-1 characters), when it is one of the kind: a colour only in the colour layout with a
// valid model, a number or a string only of its own layout and length. False, and nothing
// decoded or allocated, for anything else.
bool decodeStoredVariant(const QString& text, ValueKind kind, QVariant& value);

// A key line of a file whose value QSettings would decode into something its key cannot hold.
struct RefusedLine {
    QString key;    // the full key, as QSettings names it
    int begin = 0;  // the line's bytes in the file, without its end
    int end = 0;
};

// The key lines of an INI file's text that hold a stored value ("@Variant(...)",
// "@DateTime(...)", alone or as an item of a list) that `decodeStoredVariant` refuses for
// the key's kind, found by the rules QSettings reads the text with (lines, continuations,
// quotes, comments, escapes, a UTF-8 byte-order mark).
std::vector<RefusedLine> screenIniText(const QByteArray& data, ValueKindOf kindOf);

// The text without the refused lines: what QSettings reads as the file with those keys missing.
QByteArray withoutLines(const QByteArray& data, const std::vector<RefusedLine>& lines);

}  // namespace qsettings_text
