#include "keyboard/platform/system/ini_file.h"

#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"

#include <cstdint>
#include <mutex>

namespace {

std::mutex g_writeMutex;

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (IsSpace(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

char16_t Fold(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    return c;
}

bool NamesEqual(std::string_view utf8, std::u16string_view name) {
    std::u16string a = Utf8ToUtf16(utf8);
    if (a.size() != name.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(name[i]))
            return false;
    }
    return true;
}

struct ParsedLine {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;
    std::string_view value;
};

ParsedLine ParseLine(std::string_view line) {
    ParsedLine p;
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';')
        return p;
    if (t.front() == '[') {
        t.remove_prefix(1);
        size_t close = t.find(']');
        p.kind = ParsedLine::Section;
        p.name = Trim(close == std::string_view::npos ? t : t.substr(0, close));
        return p;
    }
    size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return p;
    p.kind = ParsedLine::Key;
    p.name = Trim(t.substr(0, eq));
    std::string_view v = Trim(t.substr(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    p.value = v;
    return p;
}

bool HasLineBreak(std::u16string_view s) {
    return s.find(u'\r') != std::u16string_view::npos || s.find(u'\n') != std::u16string_view::npos;
}

}  // namespace

IniDocument::LoadResult IniDocument::Load(const std::string& path) {
    Parse({});
    std::vector<uint8_t> bytes;
    bool missing = false;
    if (!ReadFileBytes(Utf8ToUtf16(path), bytes, &missing))
        return missing ? LoadResult::Missing : LoadResult::Error;
    Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return LoadResult::Ok;
}

void IniDocument::Parse(std::string_view bytes) {
    lines_.clear();
    encoding_ = Encoding::Utf8;
    newline_ = "\n";
    finalNewline_ = true;

    std::string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        encoding_ = Encoding::Utf16Le;
        std::u16string wide;
        wide.reserve(bytes.size() / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
        text = Utf16ToUtf8(wide);
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        encoding_ = Encoding::Utf8Bom;
        text = std::string(bytes.substr(3));
    } else {
        text = std::string(bytes);
    }

    size_t firstBreak = text.find('\n');
    if (firstBreak != std::string::npos && firstBreak > 0 && text[firstBreak - 1] == '\r')
        newline_ = "\r\n";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            finalNewline_ = false;
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(std::move(line));
        start = end + 1;
    }
}

std::string IniDocument::Serialize() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i];
        if (i + 1 < lines_.size() || finalNewline_)
            text += newline_;
    }
    if (encoding_ == Encoding::Utf16Le) {
        std::u16string wide = Utf8ToUtf16(text);
        std::string data;
        data.reserve(2 + wide.size() * 2);
        data += "\xFF\xFE";
        for (char16_t c : wide) {
            data.push_back(static_cast<char>(c & 0xFF));
            data.push_back(static_cast<char>(c >> 8));
        }
        return data;
    }
    if (encoding_ == Encoding::Utf8Bom)
        return "\xEF\xBB\xBF" + text;
    return text;
}

bool IniDocument::Save(const std::string& path) const {
    const std::string data = Serialize();
    return WriteFileAtomically(Utf8ToUtf16(path), reinterpret_cast<const uint8_t*>(data.data()),
                               data.size(), true);
}

size_t IniDocument::FindSection(std::u16string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        ParsedLine p = ParseLine(lines_[i]);
        if (p.kind == ParsedLine::Section && NamesEqual(p.name, section))
            return i;
    }
    return std::string::npos;
}

size_t IniDocument::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && ParseLine(lines_[i]).kind != ParsedLine::Section)
        ++i;
    return i;
}

size_t IniDocument::FindKey(size_t header, std::u16string_view key) const {
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        ParsedLine p = ParseLine(lines_[i]);
        if (p.kind == ParsedLine::Key && NamesEqual(p.name, key))
            return i;
    }
    return std::string::npos;
}

bool IniDocument::HasSection(std::u16string_view section) const {
    return FindSection(section) != std::string::npos;
}

std::optional<std::u16string> IniDocument::Get(std::u16string_view section,
                                               std::u16string_view key) const {
    size_t header = FindSection(section);
    if (header == std::string::npos)
        return std::nullopt;
    size_t line = FindKey(header, key);
    if (line == std::string::npos)
        return std::nullopt;
    return Utf8ToUtf16(ParseLine(lines_[line]).value);
}

bool IniDocument::IsValidSectionName(std::u16string_view section) {
    return !HasLineBreak(section) && section.find(u']') == std::u16string_view::npos;
}

bool IniDocument::IsValidKeyName(std::u16string_view key) {
    std::string k(Trim(Utf16ToUtf8(key)));
    return !k.empty() && !HasLineBreak(key) && key.find(u'=') == std::u16string_view::npos &&
           k.front() != '[' && k.front() != ';';
}

bool IniDocument::AddSection(std::u16string_view section) {
    if (!IsValidSectionName(section))
        return false;
    if (!HasSection(section))
        lines_.push_back("[" + Utf16ToUtf8(section) + "]");
    return true;
}

bool IniDocument::Set(std::u16string_view section, std::u16string_view key,
                      std::u16string_view value) {
    if (!IsValidSectionName(section) || !IsValidKeyName(key))
        return false;
    std::u16string clean(value);
    for (char16_t& c : clean) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    std::string line = Utf16ToUtf8(key) + "=" + Utf16ToUtf8(clean);

    size_t header = FindSection(section);
    if (header == std::string::npos) {
        lines_.push_back("[" + Utf16ToUtf8(section) + "]");
        lines_.push_back(std::move(line));
        return true;
    }
    size_t existing = FindKey(header, key);
    if (existing != std::string::npos) {
        lines_[existing] = std::move(line);
        return true;
    }
    size_t end = SectionEnd(header);
    size_t insertAt = header + 1;
    for (size_t i = header + 1; i < end; ++i) {
        if (!Trim(lines_[i]).empty())
            insertAt = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
    return true;
}

size_t IniReadString(std::u16string_view path, std::u16string_view section, std::u16string_view key,
                     std::u16string_view defaultValue, char16_t* buffer, size_t size) {
    if (buffer == nullptr || size == 0)
        return 0;
    std::u16string value = IniReadString(path, section, key, defaultValue, size);
    value.copy(buffer, value.size());
    buffer[value.size()] = u'\0';
    return value.size();
}

std::u16string IniReadString(std::u16string_view path, std::u16string_view section,
                             std::u16string_view key, std::u16string_view defaultValue,
                             size_t size) {
    if (size == 0)
        return {};
    IniDocument document;
    std::optional<std::u16string> found;
    if (document.Load(Utf16ToUtf8(path)) == IniDocument::LoadResult::Ok)
        found = document.Get(section, key);
    std::u16string value;
    if (found) {
        value = std::move(*found);
    } else {
        value = std::u16string(defaultValue);
        while (!value.empty() && (value.back() == u' ' || value.back() == u'\t'))
            value.pop_back();
    }
    if (value.size() > size - 1) {
        value.resize(size - 1);
        if (!value.empty() && value.back() >= 0xD800 && value.back() <= 0xDBFF)
            value.pop_back();
    }
    return value;
}

bool IniWriteString(std::u16string_view path, std::u16string_view section, std::u16string_view key,
                    std::u16string_view value) {
    if (!IniDocument::IsValidSectionName(section) || !IniDocument::IsValidKeyName(key))
        return false;
    std::lock_guard<std::mutex> lock(g_writeMutex);
    const std::string file = Utf16ToUtf8(path);
    IniDocument document;
    if (document.Load(file) == IniDocument::LoadResult::Error)
        return false;
    return document.Set(section, key, value) && document.Save(file);
}
