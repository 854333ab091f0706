#include "mouse/device/qsettings_escapes.h"

namespace qsettings_text {

namespace {

void chopTrailingBlanks(QString& text, int limit) {
    int n = text.size();
    while (n > limit && (text[n - 1] == QLatin1Char(' ') || text[n - 1] == QLatin1Char('\t')))
        --n;
    text.truncate(n);
}

}  // namespace

char iniEscapedChar(char code) {
    static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                           {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                           {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    for (const auto& escape : kEscapes) {
        if (code == escape[0])
            return escape[1];
    }
    return 0;
}

int iniHexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool unescapeCanonicalValue(const char* begin, const char* end, QString& text) {
    text.clear();
    if (end - begin >= 2 && *begin == '"' && end[-1] == '"') {
        ++begin;
        --end;
    }
    for (const char* p = begin; p < end;) {
        const char ch = *p++;
        if (ch == '"')
            return false;
        if (ch != '\\') {
            text += QLatin1Char(ch);
            continue;
        }
        if (p == end)
            return false;
        const char code = *p++;
        if (const char simple = iniEscapedChar(code)) {
            text += QLatin1Char(simple);
            continue;
        }
        switch (code) {
            case '0': {
                uint value = 0;
                while (p < end && *p >= '0' && *p <= '7')
                    value = value * 8 + uint(*p++ - '0');
                text += QChar(ushort(value));
                break;
            }
            case 'x': {
                if (p == end || iniHexValue(*p) < 0)
                    return false;
                uint value = 0;
                for (; p < end && iniHexValue(*p) >= 0; ++p) {
                    value = value * 16 + uint(iniHexValue(*p));
                    if (value > 0xFFFF)
                        return false;
                }
                text += QChar(ushort(value));
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

QStringList unescapedValue(const QByteArray& data, int from, int to, bool utf8) {
    QStringList items;
    bool inQuotes = false;
    bool quoted = false;
    QString current;
    int i = from;
    int chopLimit = 0;
    bool skipSpaces = true;
    bool chopAtEnd = true;
    while (true) {
        if (skipSpaces) {
            while (i < to && (data[i] == ' ' || data[i] == '\t'))
                ++i;
            skipSpaces = false;
        }
        chopLimit = current.size();
        bool restart = false;
        while (i < to && !restart) {
            const char ch = data[i];
            if (ch == '\\') {
                ++i;
                if (i >= to) {
                    chopAtEnd = false;
                    break;
                }
                const char code = data[i++];
                if (const char simple = iniEscapedChar(code)) {
                    current += QLatin1Char(simple);
                    restart = true;
                    continue;
                }
                const bool hex = code == 'x' && i < to && iniHexValue(data[i]) >= 0;
                if (code == 'x' && i >= to) {
                    chopAtEnd = false;
                    i = to;
                    break;
                }
                if (hex || (code >= '0' && code <= '7')) {
                    uint value = hex ? 0 : uint(code - '0');
                    while (i < to &&
                           (hex ? iniHexValue(data[i]) >= 0 : data[i] >= '0' && data[i] <= '7'))
                        value = value * (hex ? 16 : 8) +
                                uint(hex ? iniHexValue(data[i++]) : data[i++] - '0');
                    current += QChar(ushort(value & 0xFFFF));
                    if (i >= to) {
                        chopAtEnd = false;
                        break;
                    }
                    restart = true;
                    continue;
                }
                if ((code == '\n' || code == '\r') && i < to) {
                    const char next = data[i];
                    if ((next == '\n' || next == '\r') && next != code)
                        ++i;
                }
                chopLimit = current.size();
            } else if (ch == '"') {
                ++i;
                quoted = true;
                inQuotes = !inQuotes;
                if (!inQuotes) {
                    skipSpaces = true;
                    restart = true;
                }
            } else if (ch == ',' && !inQuotes) {
                if (!quoted)
                    chopTrailingBlanks(current, chopLimit);
                items << current;
                current.clear();
                quoted = false;
                ++i;
                skipSpaces = true;
                restart = true;
            } else {
                int j = i + 1;
                while (j < to && data[j] != '\\' && data[j] != '"' && data[j] != ',')
                    ++j;
                if (utf8)
                    current += QString::fromUtf8(data.constData() + i, j - i);
                else
                    current += QString::fromLatin1(data.constData() + i, j - i);
                i = j;
            }
        }
        if (restart)
            continue;
        break;
    }
    if (chopAtEnd && !quoted)
        chopTrailingBlanks(current, chopLimit);
    items << current;
    return items;
}

}  // namespace qsettings_text
