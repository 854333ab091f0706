#pragma once

// A direct writer and reader of one section of an INI file in Qt's INI settings format
// (QSettings, IniFormat, no text codec), for files too large to go through QSettings quickly.
// It writes the same bytes QSettings writes for the same values and the same file, and reads
// the values QSettings reads, or does nothing: a file it cannot handle exactly is left to the
// caller. Any thread; writers of one file wait for each other through its lock file.
//
// The text reproduced is that of Qt 5.15's QSettings (built and tested against Qt 5.15.8, the
// qtbase5-dev of Debian 12): its escapes, key order, "@Variant(...)" colours, lock file and
// atomic save. Another Qt version may write otherwise; the profile text tests compare the two.

#include "mouse/device/qsettings_screen.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qsettings_text {

// A value as the INI format stores it, escaped and quoted as QSettings writes it.
QByteArray iniValue(int number);
QByteArray iniValue(uint number);
QByteArray iniValue(const QString& text);
// A colour as a stored value ("@Variant(...)"), valid or not.
QByteArray iniValue(const QColor& colour);

// The keys of one section that are written and read, built once: `keys` in QString order (the
// order QSettings writes them in), a key's index in it is the index of its value.
class IniKeySet {
public:
    // Keys inside the section ("LedMode/LED_MODE_0_RGB" for PROFILE/LedMode/LED_MODE_0_RGB).
    IniKeySet(const QString& section, QStringList keys);
    const QString& section() const { return section_; }
    const QStringList& keys() const { return keys_; }
    // The key as written in the file ("LedMode\LED_MODE_0_RGB").
    const QByteArray& escapedKey(int index) const { return escaped_[index]; }
    // The index of the key written so in the file, or -1 when the set does not hold it.
    int indexOfEscaped(const QByteArray& escaped) const { return index_.value(escaped, -1); }

private:
    QString section_;
    QStringList keys_;
    std::vector<QByteArray> escaped_;
    QHash<QByteArray, int> index_;
};

// The values of a key set's keys as file text, in one buffer.
class IniValues {
public:
    explicit IniValues(int count) : spans_(size_t(count), {0, -1}) { text_.reserve(count * 4); }
    void set(int index, int number);
    void set(int index, uint number);
    void set(int index, const QString& text) { setText(index, iniValue(text)); }
    void set(int index, const QColor& colour) { setText(index, iniValue(colour)); }
    int count() const { return int(spans_.size()); }
    bool isSet(int index) const { return spans_[size_t(index)].second >= 0; }
    const char* data(int index) const { return text_.data() + spans_[size_t(index)].first; }
    int size(int index) const { return spans_[size_t(index)].second; }

private:
    void setText(int index, const QByteArray& text);
    void setDecimal(int index, bool negative, std::uint64_t magnitude);
    std::string text_;
    std::vector<std::pair<int, int>> spans_;  // offset and length; length -1 until set
};

enum class IniRewrite {
    Written,      // the file holds the values
    Failed,       // the file could not be written (logged); nothing changed
    Unsupported,  // the present file is not in a form this writer reproduces; nothing written
};

// Sets every key of the set in the INI file at the path to its value (`values` index i for
// `keys.keys()[i]`, every one set), keeping the file's other keys, as QSettings::setValue
// for each key followed by sync() does: created folders, the ".lock" file, an atomic
// replacement and the permissions of a new file included. Kept keys may hold plain strings,
// and, with `kindOf`, marked strings ("@@...", "@String(...)"), "@Invalid()" and colours of the
// keys whose kind holds them: every form QSettings writes back in the same bytes. Failed, with
// nothing written, when something other than a regular file is at the path (links followed).
// A lock or temporaries left by a killed writer of the file are removed first. A file that
// already holds the bytes the write would leave is not written again (Written).
IniRewrite rewriteIniSection(const QString& path, const IniKeySet& keys, const IniValues& values,
                             ValueKindOf kindOf = nullptr);

// The values `readIniSection` reads, index i for `keys.keys()[i]`: a buffer to keep between
// reads (a set of thousands of keys), which each read and `clear` reset in the time of the
// values the last read set.
class IniSectionValues {
public:
    const QVariant& operator[](size_t i) const { return values_[i]; }
    // Every value invalid; the buffer stays.
    void clear();

private:
    friend bool readIniSection(const QString& path, const IniKeySet& keys, ValueKindOf kindOf,
                               IniSectionValues& values);
    void reset(size_t count);
    QVariant& set(size_t i);

    std::vector<QVariant> values_;
    std::vector<size_t> set_;  // the indices of values that may be valid
};

// The values of the set's keys in the INI file at the path, as QSettings::value gives them
// (invalid for a missing key; every one invalid for a missing file), index i for
// `keys.keys()[i]`. A stored value ("@Variant(...)") is decoded only as what `kindOf` says
// its key holds (qsettings_screen.h); any other reads as missing, with a debug line naming
// file and key, as QSettings reads the screened file. False for a file this reader does not
// read exactly as QSettings does (the forms `rewriteIniSection` leaves to QSettings, other
// forms beginning with '@'); the caller then reads it through QSettings, screened. Something
// other than a regular file at the path is never opened: every key reads as missing.
bool readIniSection(const QString& path, const IniKeySet& keys, ValueKindOf kindOf,
                    IniSectionValues& values);

}  // namespace qsettings_text
