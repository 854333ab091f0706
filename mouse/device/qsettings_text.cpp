#include "mouse/device/qsettings_text.h"

#include "mouse/device/file_guard.h"
#include "mouse/device/qsettings_escapes.h"
#include "mouse/platform/debug_log.h"
#include "mouse/platform/file_lock.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace qsettings_text {

namespace {

bool isHexDigit(uint ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

void appendHexEscape(QByteArray& out, uint ch) {
    out += "\\x";
    out += QByteArray::number(ch, 16);
}

// The text of a string value: C-like escapes, \x escapes (lower-case hex, no padding) for
// control characters and everything from 0x7F up, the hex digits right after such an escape
// escaped too, and double quotes around the whole when it holds ';', ',' or '=' or begins or
// ends with a blank.
void appendEscapedString(QByteArray& out, const QString& text) {
    const int start = out.size();
    bool quote = false;
    bool escapeHexDigit = false;
    for (const QChar c : text) {
        const uint ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            quote = true;
        if (escapeHexDigit && isHexDigit(ch)) {
            appendHexEscape(out, ch);
            continue;
        }
        escapeHexDigit = false;
        switch (ch) {
            case '\0':
                out += "\\0";
                escapeHexDigit = true;
                break;
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\v':
                out += "\\v";
                break;
            case '"':
            case '\\':
                out += '\\';
                out += char(ch);
                break;
            default:
                if (ch <= 0x1F || ch >= 0x7F) {
                    appendHexEscape(out, ch);
                    escapeHexDigit = true;
                } else {
                    out += char(ch);
                }
        }
    }
    if (quote || (out.size() > start && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

QByteArray escapedString(const QString& text) {
    QByteArray out;
    out.reserve(text.size() + 2);
    appendEscapedString(out, text);
    return out;
}

// A byte the escaping copies unchanged and that never causes quotes.
bool isPlainByte(char ch) {
    return ch > ' ' && ch < 0x7F && ch != '"' && ch != '\\' && ch != ';' && ch != ',' && ch != '=';
}

// Texts that the escaping leaves unchanged and that stay one string: plain bytes, blanks
// only inside.
bool isPlainValue(const char* begin, const char* end) {
    return std::all_of(begin, end, [](char ch) { return isPlainByte(ch) || ch == ' '; }) &&
           (begin == end || (*begin != ' ' && end[-1] != ' '));
}

// A value text that QSettings reads back as one string and writes again unchanged: the text
// `appendEscapedString` makes of that string. `text` receives the string.
bool isCanonicalValue(const char* begin, const char* end, QString& text) {
    if (isPlainValue(begin, end)) {
        text = QString::fromLatin1(begin, int(end - begin));
        return true;
    }
    if (!unescapeCanonicalValue(begin, end, text))
        return false;
    const QByteArray again = escapedString(text);
    return again.size() == end - begin && std::equal(begin, end, again.constData());
}

// The same for a value that is replaced: only its form matters.
bool isCanonicalValue(const char* begin, const char* end) {
    QString text;
    return isPlainValue(begin, end) || isCanonicalValue(begin, end, text);
}

constexpr std::array<bool, 256> kNameBytes = [] {
    std::array<bool, 256> table{};
    for (int ch = 0; ch < 256; ++ch)
        table[size_t(ch)] = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                            (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.';
    return table;
}();

// A key or section name that the format writes as it is.
bool isPlainName(const char* begin, const char* end, bool slashes) {
    if (begin == end)
        return false;
    for (const char* p = begin; p < end; ++p) {
        if (kNameBytes[uchar(*p)])
            continue;
        // A '\' stands for '/'; no empty part between two of them or at an end.
        if (slashes && *p == '\\' && p != begin && p + 1 != end && p[1] != '\\')
            continue;
        return false;
    }
    return true;
}

struct Line {
    const char* key;
    int keyLength;
    const char* value;
    int valueLength;
    int setIndex;  // index in the key set for keys of the written section, else -1
};

struct Section {
    QByteArray name;
    std::vector<Line> lines;
    std::vector<int> kept;  // the lines outside the key set, in QSettings' order
};

// QString order of two plain keys as the file writes them, '\' standing for '/'.
bool keyLess(const char* a, int aLength, const char* b, int bLength) {
    const auto unescaped = [](char ch) { return ch == '\\' ? '/' : ch; };
    const int common = std::min(aLength, bLength);
    for (int i = 0; i < common; ++i)
        if (a[i] != b[i])
            return uchar(unescaped(a[i])) < uchar(unescaped(b[i]));
    return aLength < bLength;
}

bool settingsVariant(const QString& text, ValueKind kind, QVariant& value, bool& refused);

// A kept value beginning with '@' that QSettings, reading the file and writing it again, writes
// back in the same bytes: a marked string, an invalid value, or a colour where the key's kind
// (by `kindOf`; none given: nothing is kept) lets the screen keep it.
bool isKeptStoredValue(const QByteArray& section, const char* key, int keyLength, const char* value,
                       const char* valueEnd, const QString& text, ValueKindOf kindOf) {
    if (!kindOf)
        return false;
    const QString name =
        QString::fromLatin1(section) + QLatin1Char('/') +
        QString::fromLatin1(key, keyLength).replace(QLatin1Char('\\'), QLatin1Char('/'));
    QVariant stored;
    bool refused = false;
    if (!settingsVariant(text, kindOf(name), stored, refused) || refused)
        return false;
    QByteArray again;
    if (!stored.isValid())
        again = "@Invalid()";
    else if (stored.userType() == QMetaType::QString)
        again = iniValue(stored.toString());
    else if (stored.userType() == QMetaType::QColor)
        again = iniValue(stored.value<QColor>());
    else
        return false;
    return again.size() == valueEnd - value && std::equal(value, valueEnd, again.constData());
}

// Reads a file in the layout QSettings writes: "[name]" lines, "key=value" lines, one empty
// line between sections, every line ended by "\n", no empty section, no key twice (in any
// order: QSettings sorts them anew). Keys of other sections, and keys of the written section
// outside the set, must hold values that QSettings writes back unchanged: plain strings and,
// with `kindOf`, the stored forms `isKeptStoredValue` names.
bool parseCanonical(const QByteArray& data, const IniKeySet& keys, std::vector<Section>& sections,
                    ValueKindOf kindOf) {
    const char* p = data.constData();
    const char* const end = p + data.size();
    const QByteArray written = keys.section().toLatin1();
    std::vector<bool> seen(keys.keys().size(), false);
    QString text;
    const size_t lineCount = size_t(std::count(p, end, '\n'));
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!lineEnd || *p != '[' || lineEnd - p < 3 || lineEnd[-1] != ']' ||
            !isPlainName(p + 1, lineEnd - 1, false))
            return false;
        Section section;
        section.name = QByteArray(p + 1, int(lineEnd - 1 - (p + 1)));
        if (section.name.compare("general", Qt::CaseInsensitive) == 0)
            return false;
        for (const Section& other : sections)
            if (other.name == section.name)
                return false;
        const bool isWritten = section.name == written;
        section.lines.reserve(lineCount);
        p = lineEnd + 1;
        while (p < end && *p != '\n') {
            lineEnd = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
            const char* equals =
                lineEnd ? static_cast<const char*>(memchr(p, '=', size_t(lineEnd - p))) : nullptr;
            if (!equals || !isPlainName(p, equals, true))
                return false;
            Line line{p, int(equals - p), equals + 1, int(lineEnd - (equals + 1)), -1};
            const QByteArray key = QByteArray::fromRawData(p, line.keyLength);
            if (isWritten)
                line.setIndex = keys.indexOfEscaped(key);
            if (line.setIndex >= 0) {
                if (seen[line.setIndex] || !isCanonicalValue(line.value, lineEnd))
                    return false;
                seen[line.setIndex] = true;
            } else {
                // Kept as it stands: it must come back in the same bytes. Plain bytes that do
                // not begin with '@' do, as they are.
                const bool plain = isPlainValue(line.value, lineEnd) &&
                                   (line.value == lineEnd || *line.value != '@');
                if (!plain) {
                    if (!isCanonicalValue(line.value, lineEnd, text))
                        return false;
                    if (text.startsWith(QLatin1Char('@'))
                            ? !isKeptStoredValue(section.name, p, line.keyLength, line.value,
                                                 lineEnd, text, kindOf)
                            : text.contains(QChar(0)))
                        return false;
                }
                section.kept.push_back(int(section.lines.size()));
            }
            section.lines.push_back(line);
            p = lineEnd + 1;
        }
        if (section.lines.empty())
            return false;
        // QSettings writes the keys sorted, so the order is usually there already; two equal
        // keys are a key twice.
        const auto less = [&](int a, int b) {
            const Line& x = section.lines[size_t(a)];
            const Line& y = section.lines[size_t(b)];
            return keyLess(x.key, x.keyLength, y.key, y.keyLength);
        };
        if (!std::is_sorted(section.kept.begin(), section.kept.end(), less))
            std::sort(section.kept.begin(), section.kept.end(), less);
        for (size_t i = 1; i < section.kept.size(); ++i)
            if (!less(section.kept[i - 1], section.kept[i]))
                return false;
        sections.push_back(std::move(section));
        if (p < end) {
            // The empty line before the next section.
            ++p;
            if (p == end || *p != '[')
                return false;
        }
    }
    return true;
}

// Copies bytes into a buffer sized beforehand, growing it should the estimate fall short.
class Output {
public:
    explicit Output(QByteArray& buffer) : buffer_(buffer) {}
    void add(const char* data, int size) {
        if (buffer_.size() - used_ < size)
            buffer_.resize(std::max(buffer_.size() * 2, used_ + size));
        memcpy(buffer_.data() + used_, data, size_t(size));
        used_ += size;
    }
    void add(char ch) { add(&ch, 1); }
    void add(const QByteArray& data) { add(data.constData(), data.size()); }
    // Cuts the buffer to what was written.
    void finish() { buffer_.resize(used_); }

private:
    QByteArray& buffer_;
    int used_ = 0;
};

// QSettings' order: sections by name, the keys of each section by name.
QByteArray composeFile(std::vector<Section>& sections, const IniKeySet& keys,
                       const IniValues& values, int fileSize) {
    const QByteArray written = keys.section().toLatin1();
    if (std::none_of(sections.begin(), sections.end(),
                     [&](const Section& s) { return s.name == written; }))
        sections.push_back({written, {}, {}});
    std::sort(sections.begin(), sections.end(),
              [](const Section& a, const Section& b) { return a.name < b.name; });
    // Room for everything the file keeps and every line the set writes.
    qsizetype room = fileSize + written.size() + 4;
    for (int i = 0; i < keys.keys().size(); ++i)
        room += keys.escapedKey(i).size() + values.size(i) + 2;
    QByteArray text(int(room), Qt::Uninitialized);
    Output out(text);
    bool first = true;
    const auto addLine = [&](const char* key, int keyLength, const char* value, int valueLength) {
        out.add(key, keyLength);
        out.add('=');
        out.add(value, valueLength);
        out.add('\n');
    };
    for (Section& section : sections) {
        if (!first)
            out.add('\n');
        first = false;
        out.add('[');
        out.add(section.name);
        out.add("]\n", 2);
        // The keys the file keeps, in order; in the written section merged with the set's.
        std::vector<const Line*> kept;
        kept.reserve(section.kept.size());
        for (const int index : section.kept)
            kept.push_back(&section.lines[size_t(index)]);
        auto next = kept.begin();
        if (section.name == written) {
            for (int i = 0; i < keys.keys().size(); ++i) {
                const QByteArray& key = keys.escapedKey(i);
                for (; next != kept.end() &&
                       keyLess((*next)->key, (*next)->keyLength, key.constData(), key.size());
                     ++next)
                    addLine((*next)->key, (*next)->keyLength, (*next)->value, (*next)->valueLength);
                addLine(key.constData(), key.size(), values.data(i), values.size(i));
            }
        }
        for (; next != kept.end(); ++next)
            addLine((*next)->key, (*next)->keyLength, (*next)->value, (*next)->valueLength);
    }
    out.finish();
    return text;
}

void logWriteFailure(const QString& path, const char* what) {
    qCDebug(murionLog).nospace() << "Could not write " << path << " (" << what << ")";
}

}  // namespace

QByteArray iniValue(int number) {
    return QByteArray::number(number);
}

QByteArray iniValue(uint number) {
    return QByteArray::number(number);
}

QByteArray iniValue(const QString& text) {
    // The format marks a string holding a NUL character, or beginning with '@', so that it is
    // not taken for a stored value.
    if (text.contains(QChar(0)))
        return escapedString(QStringLiteral("@String(") + text + QLatin1Char(')'));
    if (text.startsWith(QLatin1Char('@')))
        return escapedString(QLatin1Char('@') + text);
    return escapedString(text);
}

QByteArray iniValue(const QColor& colour) {
    QByteArray data;
    {
        QDataStream stream(&data, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_0);
        stream << QVariant::fromValue(colour);
    }
    return escapedString(QStringLiteral("@Variant(") +
                         QLatin1String(data.constData(), data.size()) + QLatin1Char(')'));
}

void IniValues::setText(int index, const QByteArray& text) {
    spans_[size_t(index)] = {int(text_.size()), text.size()};
    text_.append(text.constData(), size_t(text.size()));
}

void IniValues::setDecimal(int index, bool negative, std::uint64_t magnitude) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (negative)
        *--p = '-';
    spans_[size_t(index)] = {int(text_.size()), int(end - p)};
    text_.append(p, size_t(end - p));
}

void IniValues::set(int index, int number) {
    const std::int64_t wide = number;
    setDecimal(index, wide < 0, std::uint64_t(wide < 0 ? -wide : wide));
}

void IniValues::set(int index, uint number) {
    setDecimal(index, false, number);
}

IniKeySet::IniKeySet(const QString& section, QStringList keys) : section_(section) {
    // Keys are ASCII, whose QString order is their byte order.
    std::vector<QByteArray> sorted;
    sorted.reserve(size_t(keys.size()));
    for (const QString& key : keys)
        sorted.push_back(key.toLatin1());
    std::sort(sorted.begin(), sorted.end(), [](const QByteArray& a, const QByteArray& b) {
        const int common = std::min(a.size(), b.size());
        const int order = memcmp(a.constData(), b.constData(), size_t(common));
        return order != 0 ? order < 0 : a.size() < b.size();
    });
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    keys_.reserve(int(sorted.size()));
    escaped_.reserve(sorted.size());
    index_.reserve(int(sorted.size()));
    for (QByteArray& key : sorted) {
        Q_ASSERT(isPlainName(key.constData(), key.constData() + key.size(), false) ||
                 key.contains('/'));
        keys_ << QString::fromLatin1(key);
        escaped_.push_back(key.replace('/', '\\'));
        index_.insert(escaped_.back(), int(escaped_.size()) - 1);
    }
}

IniRewrite rewriteIniSection(const QString& path, const IniKeySet& keys, const IniValues& values,
                             ValueKindOf kindOf) {
    Q_ASSERT(values.count() == keys.keys().size());
    const QFileInfo info(path);
    if (file_guard::isOtherThanRegularFile(path)) {
        logWriteFailure(path, "not a regular file");
        return IniRewrite::Failed;
    }
    const bool created = !info.exists();
    if (created && !QDir().mkpath(info.absolutePath())) {
        logWriteFailure(path, "no folder");
        return IniRewrite::Failed;
    }
    // The lock every writer of the file holds, QSettings' writes included, so that concurrent
    // writers wait; under it go the lock files and temporaries a killed writer left.
    FileLock lock(path);
    if (!lock.lock()) {
        // lock() waits for another holder, so a failure is the lock file's own: say why.
        const QByteArray why =
            "no lock file: " +
            QByteArray(lock.error() == EACCES ? "permission denied" : std::strerror(lock.error()));
        logWriteFailure(path, why.constData());
        return IniRewrite::Failed;
    }
    file_guard::clearAbandonedLock(path);
    file_guard::removeLeftTemporaries(path);
    QByteArray data;
    if (!created) {
        const file_guard::ReadResult read = file_guard::readRegularFile(path, data);
        if (read == file_guard::ReadResult::NotRegularFile) {
            logWriteFailure(path, "not a regular file");
            return IniRewrite::Failed;
        }
        if (read == file_guard::ReadResult::TooLarge) {
            logWriteFailure(path, "too large");
            return IniRewrite::Failed;
        }
        if (read != file_guard::ReadResult::Read ||
            ::access(QFile::encodeName(path).constData(), W_OK) != 0) {
            logWriteFailure(path, "not writable");
            return IniRewrite::Failed;
        }
    }
    std::vector<Section> sections;
    if (!parseCanonical(data, keys, sections, kindOf))
        return IniRewrite::Unsupported;
    const QByteArray text = composeFile(sections, keys, values, data.size());
    // A file that already holds these bytes is left as it is: no new file, no fsync.
    if (!created && text == data)
        return IniRewrite::Written;
    if (!file_guard::replaceFile(path, text, nullptr)) {
        logWriteFailure(path, "write error");
        return IniRewrite::Failed;
    }
    if (created) {
        // As QSettings leaves a file it creates: readable and writable by its owner.
        QFile::setPermissions(path,
                              QFileInfo(path).permissions() | QFile::ReadOwner | QFile::WriteOwner);
    }
    return IniRewrite::Written;
}

namespace {

// The value QSettings makes of a string read from a file, for the forms its writer produces:
// plain text, "@@" (text beginning with '@'), "@String(...)", "@Variant(...)" of what the key
// holds (anything else `refused`, reading as missing) and "@Invalid()". False for every other
// form beginning with '@'.
bool settingsVariant(const QString& text, ValueKind kind, QVariant& value, bool& refused) {
    refused = false;
    if (!text.startsWith(QLatin1Char('@'))) {
        value = text;
        return true;
    }
    if (text.startsWith(QLatin1String("@@"))) {
        value = text.mid(1);
        return true;
    }
    if (!text.endsWith(QLatin1Char(')')))
        return false;
    if (text.startsWith(QLatin1String("@String("))) {
        value = text.mid(8, text.size() - 9);
        return true;
    }
    if (text.startsWith(QLatin1String("@Variant("))) {
        value = QVariant();
        if (!decodeStoredVariant(text, kind, value)) {
            value = QVariant();
            refused = true;
        }
        return true;
    }
    if (text == QLatin1String("@Invalid()")) {
        value = QVariant();
        return true;
    }
    return false;
}

}  // namespace

void IniSectionValues::clear() {
    for (const size_t i : set_)
        values_[i].clear();
    set_.clear();
}

void IniSectionValues::reset(size_t count) {
    if (values_.size() == count) {
        clear();
        return;
    }
    values_.assign(count, QVariant());
    set_.clear();
}

QVariant& IniSectionValues::set(size_t i) {
    set_.push_back(i);
    return values_[i];
}

bool readIniSection(const QString& path, const IniKeySet& keys, ValueKindOf kindOf,
                    IniSectionValues& values) {
    values.reset(size_t(keys.keys().size()));
    QByteArray data;
    switch (file_guard::readRegularFile(path, data)) {
        case file_guard::ReadResult::Read:
            break;
        case file_guard::ReadResult::Missing:
            return true;
        case file_guard::ReadResult::NotRegularFile:
            qCDebug(murionLog).nospace() << "Could not read " << path << " (not a regular file)";
            return true;  // every key missing
        case file_guard::ReadResult::TooLarge:
            qCDebug(murionLog).nospace() << "Could not read " << path << " (too large)";
            return true;
        case file_guard::ReadResult::Failed:
            return false;
    }
    std::vector<Section> sections;
    if (!parseCanonical(data, keys, sections, kindOf))
        return false;
    QString text;
    for (const Section& section : sections) {
        for (const Line& line : section.lines) {
            if (line.setIndex < 0)
                continue;
            const QString key = keys.section() + QLatin1Char('/') + keys.keys()[line.setIndex];
            bool refused = false;
            if (!isCanonicalValue(line.value, line.value + line.valueLength, text) ||
                !settingsVariant(text, kindOf(key), values.set(size_t(line.setIndex)), refused))
                return false;
            if (refused)
                qCDebug(murionLog).nospace() << "Refused the value of " << key << " in " << path
                                             << ": not what the key holds";
        }
    }
    return true;
}

}  // namespace qsettings_text
