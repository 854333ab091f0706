// The registry store against a model: every input is a run of key creations and value
// writes with awkward paths, names and texts. What a write accepts reads back as written,
// every earlier value survives the later writes, and what it refuses changes nothing.
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/registry.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <variant>

namespace {

// A store folder of its own, on a memory file system where there is one: every write
// flushes to disk, and the checks are about the store, not the disk.
void UseOwnStoreFolder() {
    static bool done = false;
    if (done)
        return;
    done = true;
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string folder = base + "/kb-registry-fuzz-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr)
        std::abort();
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    static const std::string remove = folder;
    std::atexit([] { std::filesystem::remove_all(remove); });
}

// Characters that the INI and escape rules treat specially, and some that they do not.
const char16_t kAlphabet[] = {u'a',  u'A',    u'b',      u'\\',     u' ',      u'\t',     u'%',
                              u'=',  u'[',    u']',      u';',      u'"',      u'\'',     u'@',
                              u'\r', u'\n',   u'\xE9',   u'\xC9',   u'\xD7',   u'\xF7',   u'0',
                              u'F',  u'#',    u'\xFFFD', u'\xD83D', u'\xDE00', u'\xD800', u'\xDC00',
                              u'\0', u'\x7F', u's',      u'z',      u':',      u'd',      u'w'};

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | Byte();
        return v;
    }
    // A short text: mostly from the alphabet, sometimes any unit.
    std::u16string Text() {
        size_t length = Byte() % 12;
        std::u16string out;
        for (size_t i = 0; i < length; ++i) {
            uint8_t b = Byte();
            if (b < 0xF0)
                out.push_back(kAlphabet[b % (sizeof kAlphabet / sizeof kAlphabet[0])]);
            else
                out.push_back(static_cast<char16_t>(Byte() << 8 | Byte()));
        }
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The store's case rule: ASCII and Latin-1 letters.
std::u16string Folded(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) {
        if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c += 32;
    }
    return out;
}

using Value = std::variant<uint32_t, std::u16string>;
struct Key {
    std::u16string path;
    std::map<std::u16string, std::pair<std::u16string, Value>> values;  // by folded name
};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

void CheckValue(const Key& key, const std::u16string& name, const Value& expected) {
    RegKey reg;
    Check(reg.Open(key.path) == kRegOk);
    if (const uint32_t* number = std::get_if<uint32_t>(&expected)) {
        uint32_t v = ~*number;
        Check(reg.QueryDWORDValue(name, v) == kRegOk && v == *number);
        std::u16string s;
        Check(reg.QueryStringValue(name, s) == kRegWrongType);
    } else {
        std::u16string s = u"#";
        Check(reg.QueryStringValue(name, s) == kRegOk && s == std::get<std::u16string>(expected));
        uint32_t v;
        Check(reg.QueryDWORDValue(name, v) == kRegWrongType);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseOwnStoreFolder();
    std::filesystem::remove(Utf16ToUtf8(RegistryFilePath()));
    Input in(data, size);
    std::map<std::u16string, Key> model;  // by folded path
    for (int op = 0; op < 24 && !in.Empty(); ++op) {
        const uint8_t what = in.Byte() % 3;
        std::u16string path = in.Text();
        if (what != 0 && !model.empty() && in.Byte() % 4 != 0) {
            // Mostly a key made before, spelled in another case now and then.
            auto it = model.begin();
            std::advance(it, in.Byte() % model.size());
            path = it->second.path;
            if (in.Byte() % 2 != 0) {
                for (char16_t& c : path) {
                    if (c >= u'a' && c <= u'z')
                        c -= 32;
                }
            }
        }
        RegKey key;
        const long created = key.Create(path);
        if (created != kRegOk) {
            Check(created == kRegInvalidName);
            Check(model.count(Folded(path)) == 0);
            continue;
        }
        Key& entry = model[Folded(path)];
        if (entry.path.empty())
            entry.path = path;
        if (what == 0)
            continue;
        const std::u16string name = in.Text();
        const Value value = what == 1 ? Value(in.Word()) : Value(in.Text());
        const long written = what == 1 ? key.SetDWORDValue(name, std::get<uint32_t>(value))
                                       : key.SetStringValue(name, std::get<std::u16string>(value));
        if (written == kRegOk) {
            entry.values[Folded(name)] = {name, value};
            CheckValue(entry, name, value);
        } else {
            Check(written == kRegInvalidName);
        }
    }
    // Every value written survived every later write, under every key.
    for (const auto& [folded, key] : model) {
        RegKey reg;
        Check(reg.Open(key.path) == kRegOk);
        for (const auto& [foldedName, named] : key.values)
            CheckValue(key, named.first, named.second);
    }
    return 0;
}
