#include "keyboard/platform/system/format.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A conversion found at text[pos] ('%' there): its length and its final letter.
struct Conversion {
    size_t length;
    char16_t letter;
    bool zeroPad = false;
    bool leftAlign = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    int width = 0;
};

std::optional<Conversion> ParseConversion(std::u16string_view text, size_t pos) {
    Conversion c{};
    size_t i = pos + 1;
    for (; i < text.size(); ++i) {
        char16_t f = text[i];
        if (f == u'0')
            c.zeroPad = true;
        else if (f == u'-')
            c.leftAlign = true;
        else if (f == u'+')
            c.plus = true;
        else if (f == u' ')
            c.space = true;
        else if (f == u'#')
            c.alternate = true;
        else
            break;
    }
    int digits = 0;
    while (i < text.size() && IsDigit(text[i]) && digits < 3) {
        c.width = c.width * 10 + (text[i] - u'0');
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == u'l')
        ++i;
    if (i >= text.size())
        return std::nullopt;
    c.letter = text[i];
    c.length = i + 1 - pos;
    return c;
}

std::u16string Pad(std::u16string body, const Conversion& c, bool numeric) {
    if (static_cast<int>(body.size()) >= c.width)
        return body;
    size_t fill = static_cast<size_t>(c.width) - body.size();
    if (c.leftAlign)
        return body + std::u16string(fill, u' ');
    if (numeric && c.zeroPad) {
        size_t signLength = 0;
        if (!body.empty() && (body[0] == u'-' || body[0] == u'+' || body[0] == u' '))
            signLength = 1;
        if (body.size() >= signLength + 2 && body[signLength] == u'0' &&
            (body[signLength + 1] == u'x' || body[signLength + 1] == u'X'))
            signLength += 2;
        return body.substr(0, signLength) + std::u16string(fill, u'0') + body.substr(signLength);
    }
    return std::u16string(fill, u' ') + body;
}

std::u16string FormatInteger(const Conversion& c, int value) {
    std::u16string body;
    auto ascii = [](const std::string& s) { return std::u16string(s.begin(), s.end()); };
    if (c.letter == u'd' || c.letter == u'i') {
        long long v = value;
        std::string digits = std::to_string(v < 0 ? -v : v);
        std::string sign = v < 0 ? "-" : (c.plus ? "+" : (c.space ? " " : ""));
        body = ascii(sign + digits);
    } else {
        unsigned int u = static_cast<unsigned int>(value);
        if (c.letter == u'u') {
            body = ascii(std::to_string(u));
        } else {
            static const char lower[] = "0123456789abcdef";
            static const char upper[] = "0123456789ABCDEF";
            const char* set = c.letter == u'X' ? upper : lower;
            std::string hex;
            do {
                hex.insert(hex.begin(), set[u & 0xF]);
                u >>= 4;
            } while (u != 0);
            if (c.alternate && value != 0)
                hex = (c.letter == u'X' ? "0X" : "0x") + hex;
            body = ascii(hex);
        }
    }
    return Pad(std::move(body), c, true);
}

template <typename Substitute>
std::u16string FormatOne(std::u16string_view format, bool (*accepts)(const Conversion&),
                         Substitute substitute) {
    std::u16string out;
    out.reserve(format.size() + 16);
    bool done = false;
    for (size_t i = 0; i < format.size();) {
        char16_t ch = format[i];
        if (ch != u'%') {
            out.push_back(ch);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out.push_back(u'%');
            i += 2;
            continue;
        }
        if (!done) {
            std::optional<Conversion> c = ParseConversion(format, i);
            if (c && accepts(*c)) {
                out += substitute(*c);
                i += c->length;
                done = true;
                continue;
            }
        }
        out.push_back(u'%');
        ++i;
    }
    return out;
}

bool AcceptsInteger(const Conversion& c) {
    return c.letter == u'd' || c.letter == u'i' || c.letter == u'u' || c.letter == u'x' ||
           c.letter == u'X';
}

bool AcceptsString(const Conversion& c) {
    return c.letter == u's' || c.letter == u'S';
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t minimum;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
            minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
            minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
            minimum = 0x10000;
        } else {
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            AppendUtf16(out, kReplacement);
            i = ok ? j : std::max(j, i + 1);
            continue;
        }
        AppendUtf16(out, cp);
        i = j;
    }
    return out;
}

bool HasUnpairedSurrogate(std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF)
            ++i;
        else if (s[i] >= 0xD800 && s[i] <= 0xDFFF)
            return true;
    }
    return false;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                char32_t cp = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                AppendUtf8(out, cp);
                ++i;
            } else {
                AppendUtf8(out, kReplacement);
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

int ScanIntList(std::u16string_view text, int* values, int count) {
    size_t pos = 0;
    int stored = 0;
    for (int n = 0; n < count; ++n) {
        if (n > 0) {
            if (pos >= text.size() || text[pos] != u',')
                break;
            ++pos;
        }
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        bool negative = false;
        if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
            negative = text[pos] == u'-';
            ++pos;
        }
        if (pos >= text.size() || !IsDigit(text[pos]))
            break;
        long long magnitude = 0;
        while (pos < text.size() && IsDigit(text[pos])) {
            if (magnitude <= static_cast<long long>(INT_MAX) + 1)
                magnitude = magnitude * 10 + (text[pos] - u'0');
            ++pos;
        }
        long long v = negative ? -magnitude : magnitude;
        if (v > INT_MAX)
            v = INT_MAX;
        if (v < INT_MIN)
            v = INT_MIN;
        values[n] = static_cast<int>(v);
        ++stored;
    }
    return stored;
}

std::u16string FormatText(std::u16string_view format, int value) {
    return FormatOne(format, AcceptsInteger,
                     [value](const Conversion& c) { return FormatInteger(c, value); });
}

std::u16string FormatText(std::u16string_view format, std::u16string_view argument) {
    return FormatOne(format, AcceptsString, [argument](const Conversion& c) {
        return Pad(std::u16string(argument), c, false);
    });
}
