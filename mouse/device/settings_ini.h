#pragma once

// Reading and writing values of the mouse settings INI files (Qt's INI format).

#include "mouse/device/qsettings_screen.h"

#include <QColor>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class FileLock;
class QTemporaryFile;

namespace settings_ini {

// A QSettings on one settings file, screened first (qsettings_screen.h): when the file holds a
// value its key cannot hold, QSettings works on a copy of the file without those lines, so that
// those keys read as missing and the rest loads; a debug line names file and key. Something
// other than a regular file at the path (a FIFO, a device node, a folder, or a link to one) is
// never opened: every key reads as missing and `flush` writes nothing.
//
// Opened for writing, the object holds the file's lock (file_lock.h) from its construction to
// its end, under which the lock files and temporaries a killed writer left go first; QSettings
// then works on a temporary copy beside the file (file_guard::temporaryPath), which `flush`
// renames over the file. Opened for reading, `flush` writes nothing. GUI thread (one object at a
// time per file and thread).
class SettingsFile {
public:
    enum class Access { Read, Write };
    SettingsFile(const QString& path, qsettings_text::ValueKindOf kindOf,
                 Access access = Access::Read);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    QSettings& settings() { return *settings_; }
    const QSettings& settings() const { return *settings_; }
    // Writes the pending values to disk; false, with a debug line, when they were not written.
    bool flush();

private:
    void readOnlyCopy(const QByteArray& data);

    QString path_;
    std::unique_ptr<FileLock> lock_;         // Write
    QString copyPath_;                       // Write: what QSettings works on
    std::unique_ptr<QTemporaryFile> spare_;  // Read: a screened or an empty copy
    std::unique_ptr<QSettings> settings_;
    const char* refusal_ = nullptr;  // why the file is not read: never written either
    bool writable_ = false;
    bool utf8Marked_ = false;  // Write: the file began with the UTF-8 mark
};

// A whole number as the files hold it: decimal text read as 64 bits; 0 when missing or not a
// whole number.
std::int64_t readInteger(const QSettings& file, const QString& key);
// The same conversions of a value as QSettings::value returns it.
std::int64_t toInteger(const QVariant& value);
inline std::uint8_t toByte(const QVariant& value) {
    return static_cast<std::uint8_t>(toInteger(value));
}
// A 32-bit number, signed or unsigned as the files hold both: a number outside
// -2147483648..4294967295 does not fit and reads as 0, as one that is no number does.
std::uint32_t toBits32(const QVariant& value);
inline std::int32_t toInt32(const QVariant& value) {
    return static_cast<std::int32_t>(toBits32(value));
}
inline std::uint32_t toUInt32(const QVariant& value) {
    return toBits32(value);
}
QString toText(const QVariant& value);
QColor toColour(const QVariant& value);

inline std::uint8_t readByte(const QSettings& file, const QString& key) {
    return toByte(file.value(key));
}
inline std::int32_t readInt32(const QSettings& file, const QString& key) {
    return toInt32(file.value(key));
}
inline std::uint32_t readUInt32(const QSettings& file, const QString& key) {
    return toUInt32(file.value(key));
}

// Text; empty when missing. A value the format split into a list comes back joined.
QString readText(const QSettings& file, const QString& key);

// Writes the pending values to disk; false, with a debug line, when they were not written.
bool flush(SettingsFile& file);

}  // namespace settings_ini
