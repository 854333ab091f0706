// The formatter against the C library: a format made of plain text, one conversion that
// FormatText fills and any text after it gives what snprintf gives for that conversion, with
// "%%" giving "%" around it. Any other bytes as a format must not harm it.
#include "keyboard/platform/system/format.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string Rest() {
        std::string out(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
        pos_ = size_;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

std::u16string Ascii(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// Printable ASCII text without '%' (so without a conversion), with some "%%" pairs.
std::string PlainText(Input& in, std::string* shown) {
    std::string text;
    for (size_t i = 0, length = in.Byte() % 8; i < length; ++i) {
        char c = static_cast<char>(' ' + in.Byte() % 95);
        if (c == '%') {
            text += "%%";
            *shown += '%';
        } else {
            text += c;
            *shown += c;
        }
    }
    return text;
}

// "%%" pairs collapse left to right everywhere in the text after the conversion.
std::string Collapsed(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == '%')
            ++i;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const uint8_t mode = in.Byte();
    int value = 0;
    for (int i = 0; i < 4; ++i)
        value = static_cast<int>(static_cast<unsigned>(value) << 8 | in.Byte());

    std::string expected;
    const std::string prefix = PlainText(in, &expected);
    // The conversion: flags, a width of up to 3 digits, an optional 'l', the letter.
    const bool isString = mode % 4 == 0;
    const char letter = isString ? "sS"[mode / 4 % 2] : "diuxX"[mode / 4 % 5];
    const bool signedLetter = letter == 'd' || letter == 'i';
    std::string flags;
    const uint8_t flagBits = in.Byte();
    const char flagSet[] = {'0', '-', '+', ' ', '#'};
    for (int f = 0; f < 5; ++f) {
        if ((flagBits >> f & 1) == 0)
            continue;
        const char flag = flagSet[f];
        if (isString && flag != '-')  // the C library leaves the others undefined for %s
            continue;
        if (flag == '#' && letter != 'x' && letter != 'X')
            continue;
        flags += flag;
    }
    const int width = in.Byte() % 4 == 0 ? 0 : in.Byte() * 4 % 1000;
    const bool longSize = (flagBits & 0x80) != 0 && letter != 'S';
    std::string conversion =
        "%" + flags + (width > 0 ? std::to_string(width) : "") + (longSize ? "l" : "") + letter;
    const std::string suffix = in.Rest();

    char filled[1100];
    std::u16string result;
    // %ls and %S take the program's UTF-16 text; the C library's %s takes the same in bytes.
    const std::string referenceFormat =
        isString ? "%" + flags + (width > 0 ? std::to_string(width) : "") + "s" : conversion;
    if (isString) {
        // The argument: printable ASCII, so that a width counts the same units.
        std::string argument;
        for (char c : suffix.substr(0, suffix.size() % 9))
            argument += static_cast<char>(' ' + static_cast<unsigned char>(c) % 95);
        std::snprintf(filled, sizeof filled, referenceFormat.c_str(), argument.c_str());
        result = FormatText(Ascii(prefix + conversion) + Utf8ToUtf16(suffix), Ascii(argument));
    } else {
        if (signedLetter && longSize)
            std::snprintf(filled, sizeof filled, conversion.c_str(), static_cast<long>(value));
        else if (signedLetter)
            std::snprintf(filled, sizeof filled, conversion.c_str(), value);
        else if (longSize)
            std::snprintf(filled, sizeof filled, conversion.c_str(),
                          static_cast<unsigned long>(static_cast<unsigned>(value)));
        else
            std::snprintf(filled, sizeof filled, conversion.c_str(), static_cast<unsigned>(value));
        result = FormatText(Ascii(prefix + conversion) + Utf8ToUtf16(suffix), value);
    }
    expected += filled;
    Check(result == Ascii(expected) + Utf8ToUtf16(Collapsed(suffix)));

    // Any text at all: a text without '%' comes back as it was.
    const std::u16string raw = Utf8ToUtf16(std::string(reinterpret_cast<const char*>(data), size));
    const std::u16string once = FormatText(raw, value);
    FormatText(raw, raw);
    if (raw.find(u'%') == std::u16string::npos)
        Check(once == raw && FormatText(raw, raw) == raw);
    return 0;
}
