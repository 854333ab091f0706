#include "keyboard/platform/system/registry.h"

#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/ini_file.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::mutex g_storeMutex;

std::mutex g_profileMutex;
std::u16string g_profileRoot;  // "Software\<registry key>\<application>", "" until set

const char16_t kHex[] = u"0123456789ABCDEF";
constexpr std::u16string_view kDwordType = u"dword:";
constexpr std::u16string_view kStringType = u"sz:";

void AppendEscaped(std::u16string& out, char16_t c) {
    out.push_back(u'%');
    out.push_back(kHex[(c >> 4) & 0xF]);
    out.push_back(kHex[c & 0xF]);
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// A value name as an INI key that reads back unchanged.
std::u16string EncodeName(std::u16string_view name) {
    if (name.empty())
        return u"@";
    std::u16string out;
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        bool edge = i == 0 || i + 1 == name.size();
        if (c == u'%' || c == u'=' || c == u'\r' || c == u'\n' || c == u'"' || c == u'\'' ||
            (i == 0 && (c == u'[' || c == u';' || c == u'@')) || (edge && IsBlank(c)))
            AppendEscaped(out, c);
        else
            out.push_back(c);
    }
    return out;
}

std::u16string EncodeString(std::u16string_view value) {
    std::u16string out(kStringType);
    for (size_t i = 0; i < value.size(); ++i) {
        char16_t c = value[i];
        if (c == u'%' || c == u'\r' || c == u'\n' || (i + 1 == value.size() && IsBlank(c)))
            AppendEscaped(out, c);
        else
            out.push_back(c);
    }
    return out;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

std::u16string DecodeString(std::u16string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 2 < text.size()) {
            int hi = HexDigit(text[i + 1]);
            int lo = HexDigit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char16_t>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::optional<uint32_t> DecodeDword(std::u16string_view text) {
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    uint32_t v = 0;
    for (char16_t c : text) {
        int d = HexDigit(c);
        if (d < 0)
            return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return v;
}

std::u16string EncodeDword(uint32_t value) {
    std::u16string out(kDwordType);
    for (int shift = 28; shift >= 0; shift -= 4)
        out.push_back(kHex[(value >> shift) & 0xF]);
    return out;
}

// A path that the store finds again: the INI rules would drop blanks around it.
bool IsValidKeyPath(std::u16string_view path) {
    return !path.empty() && !IsBlank(path.front()) && !IsBlank(path.back()) &&
           IniDocument::IsValidSectionName(path);
}

// The store's exclusive lock across processes: a flock on the store file itself, taken
// again when the file was replaced while this process waited. Creates an empty store.
class StoreLock {
public:
    explicit StoreLock(const std::string& file) {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            struct stat named, held;
            // Never opens a device or FIFO in place of the store.
            if (::stat(file.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
                return;
            fd_ =
                ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
            if (fd_ < 0)
                return;
            int locked;
            do {
                locked = ::flock(fd_, LOCK_EX);
            } while (locked != 0 && errno == EINTR);
            if (locked == 0 && ::fstat(fd_, &held) == 0 && S_ISREG(held.st_mode) &&
                ::stat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
                held.st_ino == named.st_ino)
                return;
            ::close(fd_);
            fd_ = -1;
            if (locked != 0)
                return;
        }
    }
    ~StoreLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Reads the store: kRegOk, kRegNotFound when there is no store yet, kRegFailed when there
// is no configuration folder or the store cannot be read.
long LoadStore(IniDocument& document) {
    const std::u16string file = RegistryFilePath();
    if (file.empty())
        return kRegFailed;
    switch (document.Load(Utf16ToUtf8(file))) {
        case IniDocument::LoadResult::Missing:
            return kRegNotFound;
        case IniDocument::LoadResult::Error:
            return kRegFailed;
        case IniDocument::LoadResult::Ok:
            break;
    }
    return kRegOk;
}

// Reads the stored text of a value of the type (kDwordType, kStringType) without the type.
long ReadTyped(const std::u16string& keyPath, std::u16string_view name, std::u16string_view type,
               std::u16string& text) {
    IniDocument document;
    if (long result = LoadStore(document); result != kRegOk)
        return result;
    std::optional<std::u16string> value = document.Get(keyPath, EncodeName(name));
    if (!value)
        return kRegNotFound;
    if (value->rfind(type, 0) != 0)
        return kRegWrongType;
    text = value->substr(type.size());
    return kRegOk;
}

// Applies one edit to the store under the store lock, which excludes the other threads and
// processes from the read-modify-write: creates the key section when missing and, when
// name is given, sets the value. A name or value that would not read back is refused.
long WriteStore(const std::u16string& keyPath, const std::u16string* name,
                const std::u16string* raw) {
    if (!IsValidKeyPath(keyPath) ||
        (name != nullptr &&
         (!IniDocument::IsValidKeyName(EncodeName(*name)) || HasUnpairedSurrogate(*raw))))
        return kRegInvalidName;
    const std::u16string file = RegistryFilePath();
    if (file.empty())
        return kRegFailed;
    std::lock_guard<std::mutex> lock(g_storeMutex);
    if (!CreateFolderTree(SplitPath(file).dir))
        return kRegFailed;
    const std::string path = Utf16ToUtf8(file);
    StoreLock storeLock(path);
    if (!storeLock.Held())
        return kRegFailed;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(file, bytes))
        return kRegFailed;
    const std::string_view before(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    IniDocument document;
    document.Parse(before);
    if (!document.AddSection(keyPath))
        return kRegInvalidName;
    if (name != nullptr && !document.Set(keyPath, EncodeName(*name), *raw))
        return kRegInvalidName;
    // A write that would leave the store byte for byte as it is does not happen.
    if (document.Serialize() == before)
        return kRegOk;
    return document.Save(path) ? kRegOk : kRegFailed;
}

std::u16string ProfileKeyPath(std::u16string_view section) {
    std::lock_guard<std::mutex> lock(g_profileMutex);
    if (g_profileRoot.empty())
        return {};
    return g_profileRoot + u"\\" + std::u16string(section);
}

}  // namespace

std::u16string RegistryFilePath() {
    std::u16string config = ConfigFolder();
    if (config.empty())
        return {};
    return JoinPath(config, u"klavion/registry.ini");
}

long RegKey::Open(std::u16string_view path) {
    path_.clear();
    if (!IsValidKeyPath(path))
        return kRegInvalidName;
    IniDocument document;
    if (long result = LoadStore(document); result != kRegOk)
        return result;
    if (!document.HasSection(path))
        return kRegNotFound;
    path_ = std::u16string(path);
    return kRegOk;
}

long RegKey::Create(std::u16string_view path) {
    path_.clear();
    if (!IsValidKeyPath(path))
        return kRegInvalidName;
    std::u16string keyPath(path);
    long result = WriteStore(keyPath, nullptr, nullptr);
    if (result == kRegOk)
        path_ = std::move(keyPath);
    return result;
}

long RegKey::QueryDWORDValue(std::u16string_view name, uint32_t& value) const {
    if (!IsOpen())
        return kRegFailed;
    std::u16string text;
    if (long result = ReadTyped(path_, name, kDwordType, text); result != kRegOk)
        return result;
    std::optional<uint32_t> number = DecodeDword(text);
    if (!number)
        return kRegWrongType;
    value = *number;
    return kRegOk;
}

long RegKey::SetDWORDValue(std::u16string_view name, uint32_t value) {
    if (!IsOpen())
        return kRegFailed;
    std::u16string n(name);
    std::u16string raw = EncodeDword(value);
    return WriteStore(path_, &n, &raw);
}

long RegKey::QueryStringValue(std::u16string_view name, std::u16string& value) const {
    if (!IsOpen())
        return kRegFailed;
    std::u16string text;
    if (long result = ReadTyped(path_, name, kStringType, text); result != kRegOk)
        return result;
    value = DecodeString(text);
    return kRegOk;
}

long RegKey::SetStringValue(std::u16string_view name, std::u16string_view value) {
    if (!IsOpen())
        return kRegFailed;
    std::u16string n(name);
    std::u16string raw = EncodeString(value);
    return WriteStore(path_, &n, &raw);
}

void SetAppProfileKey(std::u16string_view registryKey, std::u16string_view application) {
    std::lock_guard<std::mutex> lock(g_profileMutex);
    g_profileRoot =
        u"Software\\" + std::u16string(registryKey) + u"\\" + std::u16string(application);
}

std::u16string AppProfileGetString(std::u16string_view section, std::u16string_view entry,
                                   std::u16string_view defaultValue) {
    RegKey key;
    std::u16string value;
    if (key.Open(ProfileKeyPath(section)) != kRegOk || key.QueryStringValue(entry, value) != kRegOk)
        return std::u16string(defaultValue);
    return value;
}

bool AppProfileWriteString(std::u16string_view section, std::u16string_view entry,
                           std::u16string_view value) {
    RegKey key;
    return key.Create(ProfileKeyPath(section)) == kRegOk &&
           key.SetStringValue(entry, value) == kRegOk;
}

uint32_t AppProfileGetInt(std::u16string_view section, std::u16string_view entry,
                          uint32_t defaultValue) {
    RegKey key;
    uint32_t value = 0;
    if (key.Open(ProfileKeyPath(section)) != kRegOk || key.QueryDWORDValue(entry, value) != kRegOk)
        return defaultValue;
    return value;
}

bool AppProfileWriteInt(std::u16string_view section, std::u16string_view entry, uint32_t value) {
    RegKey key;
    return key.Create(ProfileKeyPath(section)) == kRegOk &&
           key.SetDWORDValue(entry, value) == kRegOk;
}
