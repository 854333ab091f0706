// Language and skin files are outside input: parsing, lookups, edits and the text helpers
// must hold on any bytes.
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/ini_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    IniDocument document;
    document.Parse(bytes);
    const std::u16string text = Utf8ToUtf16(bytes);
    const std::u16string key = text.substr(0, text.size() % 7);
    document.Get(u"TEXT", key);
    document.Get(key, u"Main");

    // A value written and read back equals the value as the rules clean it.
    const std::u16string value = text.substr(text.size() / 2);
    if (document.Set(u"TEXT", u"FUZZ", value)) {
        IniDocument again;
        again.Parse(document.Serialize());
        if (again.Get(u"TEXT", u"FUZZ") != document.Get(u"TEXT", u"FUZZ"))
            std::abort();
        if (!document.Get(u"TEXT", u"FUZZ"))
            std::abort();
    }

    FormatText(text, 513);
    FormatText(text, key);
    int values[4] = {0, 0, 0, 0};
    if (ScanIntList(text, values, 4) > 4)
        std::abort();
    if (Utf8ToUtf16(Utf16ToUtf8(text)) != text && text.find(u'\uFFFD') == std::u16string::npos)
        std::abort();
    return 0;
}
