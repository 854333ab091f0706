#include "mouse/device/qsettings_screen.h"

#include "mouse/device/qsettings_escapes.h"

#include <QColor>
#include <QDataStream>
#include <QMetaType>
#include <QStringList>

#include <cstdint>
#include <cstring>

namespace qsettings_text {

namespace {

std::uint32_t bigEndian32(const QByteArray& bytes, int at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | uchar(bytes[at + i]);
    return v;
}

// The stream layouts of the types a kind may hold, checked to the byte: the type id, then
// the value (the stream version of stored values writes no null flag).
bool acceptedLayout(const QByteArray& bytes, ValueKind kind) {
    if (bytes.size() < 4)
        return false;
    const std::uint32_t type = bigEndian32(bytes, 0);
    const bool number = kind == ValueKind::Number || kind == ValueKind::Unknown;
    const bool text = kind == ValueKind::Text || kind == ValueKind::Unknown;
    const bool colour = kind == ValueKind::Colour || kind == ValueKind::Unknown;
    switch (type) {
        case QMetaType::Int:
        case QMetaType::UInt:
            return number && bytes.size() == 8;
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return number && bytes.size() == 12;
        case QMetaType::QString: {
            if (!text || bytes.size() < 8)
                return false;
            const std::uint32_t length = bigEndian32(bytes, 4);  // in bytes; all ones: null
            if (length == 0xFFFFFFFFu)
                return bytes.size() == 8;
            return length % 2 == 0 && std::uint64_t(bytes.size()) == 8u + length;
        }
        case QMetaType::QColor: {
            // Colour model (qint8), then alpha, red, green, blue and pad (quint16 each).
            if (!colour || bytes.size() != 4 + 1 + 5 * 2)
                return false;
            const int model = qint8(bytes[4]);
            return model >= QColor::Invalid && model <= QColor::ExtendedRgb;
        }
        default:
            return false;
    }
}

// QSettings' reading rules for the text of a file (Qt 5.15, IniFormat, no codec set):

bool isIniSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isIniSpecial(char c) {
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

// One logical line from pos: blanks and empty lines skipped, a line running on across line
// breaks inside quotes or after a backslash, ended by a line break or (outside quotes) by a
// ';' that starts a comment; a ';' at a line's start makes the rest of it a comment.
struct IniLine {
    int start = 0;
    int length = 0;
    int equals = -1;  // the first '=' outside quotes, or -1
};

bool nextIniLine(const QByteArray& data, int& pos, IniLine& line) {
    const int size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    int start = pos;
    while (start < size && isIniSpace(data[start]))
        ++start;
    int i = start;
    while (i < size) {
        const char ch = data[i++];
        if (!isIniSpecial(ch))
            continue;
        if (ch == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char next = data[i++];
                if (i < size) {
                    const char after = data[i];
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else {  // ';'
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.start = start;
    line.length = i - start;
    return line.length > 0;
}

// A key or section name: '\' stands for '/', "%XX" and "%UXXXX" for a character.
QString unescapedKey(const QByteArray& data, int from, int to) {
    QString key;
    for (int i = from; i < to;) {
        const char ch = data[i];
        if (ch == '\\') {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != '%' || i == to - 1) {
            key += QLatin1Char(ch);
            ++i;
            continue;
        }
        int first = i + 1;
        int digits = 2;
        if (data[i + 1] == 'U') {
            ++first;
            digits = 4;
        }
        bool ok = first + digits <= to;
        uint code = 0;
        for (int d = 0; ok && d < digits; ++d) {
            const int v = iniHexValue(data[first + d]);
            ok = v >= 0;
            code = code * 16 + uint(v);
        }
        if (!ok) {
            key += QLatin1Char('%');
            ++i;
            continue;
        }
        key += QChar(ushort(code));
        i = first + digits;
    }
    return key;
}

bool isStoredValue(const QString& item) {
    return item.endsWith(QLatin1Char(')')) && (item.startsWith(QLatin1String("@Variant(")) ||
                                               item.startsWith(QLatin1String("@DateTime(")));
}

}  // namespace

bool decodeStoredVariant(const QString& text, ValueKind kind, QVariant& value) {
    if (!text.startsWith(QLatin1String("@Variant(")) || !text.endsWith(QLatin1Char(')')))
        return false;
    const QByteArray bytes = text.mid(9, text.size() - 10).toLatin1();
    if (!acceptedLayout(bytes, kind))
        return false;
    QByteArray data = bytes;
    QDataStream stream(&data, QIODevice::ReadOnly);
    stream.setVersion(QDataStream::Qt_4_0);
    stream >> value;
    return stream.status() == QDataStream::Ok;
}

std::vector<RefusedLine> screenIniText(const QByteArray& data, ValueKindOf kindOf) {
    std::vector<RefusedLine> refused;
    const bool utf8 = data.startsWith("\xEF\xBB\xBF");
    int pos = utf8 ? 3 : 0;
    QString section;  // with its trailing '/', empty for the general section
    IniLine line;
    while (nextIniLine(data, pos, line)) {
        if (data[line.start] == '[') {
            const int close = data.indexOf(']', line.start);
            const QByteArray name = (close == -1 || close >= line.start + line.length
                                         ? data.mid(line.start + 1, line.length - 1)
                                         : data.mid(line.start + 1, close - line.start - 1))
                                        .trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.mid(1)) + QLatin1Char('/');
            else
                section = unescapedKey(name, 0, name.size()) + QLatin1Char('/');
            continue;
        }
        if (line.equals == -1)
            continue;
        // An item can begin with '@' only from a '@' or an escape in the value's bytes.
        const char* value = data.constData() + line.equals + 1;
        const size_t valueSize = size_t(line.start + line.length - line.equals - 1);
        if (!memchr(value, '@', valueSize) && !memchr(value, '\\', valueSize))
            continue;
        int keyEnd = line.equals;
        while (keyEnd > line.start && (data[keyEnd - 1] == ' ' || data[keyEnd - 1] == '\t'))
            --keyEnd;
        const QString key = section + unescapedKey(data, line.start, keyEnd);
        const QStringList items =
            unescapedValue(data, line.equals + 1, line.start + line.length, utf8);
        const ValueKind kind = kindOf(key);
        for (const QString& item : items) {
            QVariant ignored;
            if (isStoredValue(item) && !decodeStoredVariant(item, kind, ignored)) {
                refused.push_back({key, line.start, line.start + line.length});
                break;
            }
        }
    }
    return refused;
}

QByteArray withoutLines(const QByteArray& data, const std::vector<RefusedLine>& lines) {
    QByteArray out;
    out.reserve(data.size());
    int from = 0;
    for (const RefusedLine& line : lines) {
        out.append(data.constData() + from, line.begin - from);
        from = line.end;
    }
    out.append(data.constData() + from, data.size() - from);
    return out;
}

}  // namespace qsettings_text
