#include "keyboard/platform/system/ini_file.h"

#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

std::mutex g_writeMutex;

// The parsed copies of IniReadKeptString by path, with the stamp of the file they were read
// from.
struct KeptDocument {
    FileStamp stamp;
    std::shared_ptr<const IniDocument> document;
};
std::mutex g_keptMutex;
std::map<std::string, KeptDocument> g_keptDocuments;

void ForgetKeptDocument(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_keptMutex);
    g_keptDocuments.erase(path);
}

// The value found, or the default without its trailing blanks; cut to size - 1 units, never
// inside a surrogate pair. size is above 0.
std::u16string ValueOrDefault(std::optional<std::u16string> found, std::u16string_view defaultValue,
                              size_t size) {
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
    // ASCII names, the usual case, compare without a conversion.
    size_t i = 0;
    while (i < utf8.size() && i < name.size() && static_cast<unsigned char>(utf8[i]) < 0x80 &&
           name[i] < 0x80) {
        if (Fold(static_cast<unsigned char>(utf8[i])) != Fold(name[i]))
            return false;
        ++i;
    }
    // Stopped at the end of one of them rather than at a character beyond ASCII.
    const bool utf8Plain = i == utf8.size() || static_cast<unsigned char>(utf8[i]) < 0x80;
    const bool namePlain = i == name.size() || name[i] < 0x80;
    if (utf8Plain && namePlain)
        return i == utf8.size() && i == name.size();
    std::u16string a = Utf8ToUtf16(utf8);
    if (a.size() != name.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (Fold(a[k]) != Fold(name[k]))
            return false;
    }
    return true;
}

// A name as NamesEqual compares it: NamesEqual(a, b) exactly when the two folded names match.
std::u16string FoldedName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded)
        c = Fold(c);
    return folded;
}

std::u16string FoldedName(std::string_view utf8) {
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return FoldedName(std::u16string_view(Utf8ToUtf16(utf8)));
    }
    std::u16string folded(utf8.size(), u'\0');
    for (size_t i = 0; i < utf8.size(); ++i)
        folded[i] = Fold(static_cast<unsigned char>(utf8[i]));
    return folded;
}

// Guards the lookup indexes of all documents: a kept document is read by several threads.
std::mutex g_indexMutex;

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

// A caller's name without the blanks around it, which the file's names lose as well.
std::u16string_view TrimName(std::u16string_view name) {
    while (!name.empty() && (name.front() == u' ' || name.front() == u'\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == u' ' || name.back() == u'\t'))
        name.remove_suffix(1);
    return name;
}

bool HasLineBreak(std::u16string_view s) {
    return s.find(u'\r') != std::u16string_view::npos || s.find(u'\n') != std::u16string_view::npos;
}

}  // namespace

struct IniDocument::Index {
    // The first header of each section, and the first line of each key in that section.
    std::unordered_map<std::u16string, size_t> sections;
    std::unordered_map<size_t, std::unordered_map<std::u16string, size_t>> keys;
};

std::shared_ptr<const IniDocument::Index> IniDocument::LookupIndex() const {
    std::lock_guard<std::mutex> lock(g_indexMutex);
    if (index_ || ++lookups_ < 2)
        return index_;
    auto index = std::make_shared<Index>();
    size_t current = std::string::npos;
    bool first = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const ParsedLine p = ParseLine(lines_[i].text);
        if (p.kind == ParsedLine::Section) {
            current = i;
            first = index->sections.emplace(FoldedName(p.name), i).second;
        } else if (p.kind == ParsedLine::Key && current != std::string::npos && first) {
            index->keys[current].emplace(FoldedName(p.name), i);
        }
    }
    index_ = index;
    return index_;
}

void IniDocument::DropIndex() {
    std::lock_guard<std::mutex> lock(g_indexMutex);
    index_.reset();
    lookups_ = 0;
}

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
    DropIndex();
    lines_.clear();
    trailing_.clear();
    encoding_ = Encoding::Utf8;
    newline_ = "\n";
    finalNewline_ = true;

    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        encoding_ = Encoding::Utf16Le;
        bytes.remove_prefix(2);
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        encoding_ = Encoding::Utf8Bom;
        bytes.remove_prefix(3);
    }
    // Splits at LF; a CR before it, or a CR that ends the file, belongs to the line's end.
    // A UTF-16LE file is split by code units; an odd last byte is kept apart, for the end.
    const size_t unit = encoding_ == Encoding::Utf16Le ? 2 : 1;
    auto unitAt = [&](size_t pos) -> char16_t {
        if (unit == 1)
            return static_cast<unsigned char>(bytes[pos]);
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[pos]) |
                                     (static_cast<unsigned char>(bytes[pos + 1]) << 8));
    };
    const size_t whole = bytes.size() - bytes.size() % unit;
    trailing_ = std::string(bytes.substr(whole));
    lines_.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    size_t start = 0;
    while (start < whole) {
        size_t end = start;
        while (end < whole && unitAt(end) != u'\n')
            end += unit;
        const bool lineFeed = end < whole;
        if (!lineFeed)
            finalNewline_ = false;
        Line line;
        size_t body = end;
        if (body > start && unitAt(body - unit) == u'\r') {
            body -= unit;
            line.end = "\r";
        }
        if (lineFeed)
            line.end += "\n";
        if (lines_.empty() && lineFeed)
            newline_ = line.end;
        if (unit == 1) {
            line.text = std::string(bytes.substr(start, body - start));
        } else {
            line.raw = std::string(bytes.substr(start, body - start));
            std::u16string wide;
            for (size_t i = start; i < body; i += 2)
                wide.push_back(unitAt(i));
            line.text = Utf16ToUtf8(wide);
        }
        lines_.push_back(std::move(line));
        start = end + unit;
    }
}

std::string IniDocument::Encode(std::string_view text) const {
    if (encoding_ != Encoding::Utf16Le)
        return std::string(text);
    std::string data;
    for (char16_t c : Utf8ToUtf16(text)) {
        data.push_back(static_cast<char>(c & 0xFF));
        data.push_back(static_cast<char>(c >> 8));
    }
    return data;
}

IniDocument::Line IniDocument::MakeLine(std::string text) const {
    Line line;
    if (encoding_ == Encoding::Utf16Le)
        line.raw = Encode(text);
    line.text = std::move(text);
    return line;
}

std::string IniDocument::Serialize() const {
    std::string data;
    if (encoding_ == Encoding::Utf16Le)
        data = "\xFF\xFE";
    else if (encoding_ == Encoding::Utf8Bom)
        data = "\xEF\xBB\xBF";
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        data += encoding_ == Encoding::Utf16Le ? line.raw : line.text;
        std::string end = line.end;
        if (i + 1 < lines_.size()) {
            // A line that ended the file gets an end once lines follow it.
            if (end.empty())
                end = newline_;
            else if (end.back() != '\n')
                end += "\n";
        } else if (end.empty() && finalNewline_) {
            end = newline_;
        }
        data += Encode(end);
    }
    return data + trailing_;
}

bool IniDocument::Save(const std::string& path) const {
    const std::string data = Serialize();
    const bool saved = WriteFileAtomically(
        Utf8ToUtf16(path), reinterpret_cast<const uint8_t*>(data.data()), data.size());
    ForgetKeptDocument(path);
    return saved;
}

size_t IniDocument::FindSection(std::u16string_view section) const {
    section = TrimName(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        ParsedLine p = ParseLine(lines_[i].text);
        if (p.kind == ParsedLine::Section && NamesEqual(p.name, section))
            return i;
    }
    return std::string::npos;
}

size_t IniDocument::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && ParseLine(lines_[i].text).kind != ParsedLine::Section)
        ++i;
    return i;
}

size_t IniDocument::FindKey(size_t header, std::u16string_view key) const {
    key = TrimName(key);
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        ParsedLine p = ParseLine(lines_[i].text);
        if (p.kind == ParsedLine::Key && NamesEqual(p.name, key))
            return i;
    }
    return std::string::npos;
}

bool IniDocument::HasSection(std::u16string_view section) const {
    const std::shared_ptr<const Index> index = LookupIndex();
    if (!index)
        return FindSection(section) != std::string::npos;
    return index->sections.count(FoldedName(TrimName(section))) != 0;
}

std::optional<std::u16string> IniDocument::Get(std::u16string_view section,
                                               std::u16string_view key) const {
    const std::shared_ptr<const Index> index = LookupIndex();
    if (!index) {
        const size_t header = FindSection(section);
        const size_t line = header == std::string::npos ? header : FindKey(header, key);
        if (line == std::string::npos)
            return std::nullopt;
        return Utf8ToUtf16(ParseLine(lines_[line].text).value);
    }
    const auto header = index->sections.find(FoldedName(TrimName(section)));
    if (header == index->sections.end())
        return std::nullopt;
    const auto keys = index->keys.find(header->second);
    if (keys == index->keys.end())
        return std::nullopt;
    const auto line = keys->second.find(FoldedName(TrimName(key)));
    if (line == keys->second.end())
        return std::nullopt;
    return Utf8ToUtf16(ParseLine(lines_[line->second].text).value);
}

bool IniDocument::IsValidSectionName(std::u16string_view section) {
    return !HasLineBreak(section) && section.find(u']') == std::u16string_view::npos &&
           !HasUnpairedSurrogate(section);
}

bool IniDocument::IsValidKeyName(std::u16string_view key) {
    key = TrimName(key);
    return !key.empty() && !HasLineBreak(key) && key.find(u'=') == std::u16string_view::npos &&
           key.front() != u'[' && key.front() != u';' && !HasUnpairedSurrogate(key);
}

bool IniDocument::AddSection(std::u16string_view section) {
    if (!IsValidSectionName(section))
        return false;
    if (FindSection(section) == std::string::npos) {
        DropIndex();
        lines_.push_back(MakeLine("[" + Utf16ToUtf8(TrimName(section)) + "]"));
    }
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
    Line line = MakeLine(Utf16ToUtf8(TrimName(key)) + "=" + Utf16ToUtf8(clean));

    DropIndex();
    size_t header = FindSection(section);
    if (header == std::string::npos) {
        lines_.push_back(MakeLine("[" + Utf16ToUtf8(TrimName(section)) + "]"));
        lines_.push_back(std::move(line));
        return true;
    }
    size_t existing = FindKey(header, key);
    if (existing != std::string::npos) {
        line.end = std::move(lines_[existing].end);
        lines_[existing] = std::move(line);
        return true;
    }
    size_t end = SectionEnd(header);
    size_t insertAt = header + 1;
    for (size_t i = header + 1; i < end; ++i) {
        if (!Trim(lines_[i].text).empty())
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
    return ValueOrDefault(std::move(found), defaultValue, size);
}

std::u16string IniReadKeptString(std::u16string_view path, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view defaultValue,
                                 size_t size) {
    if (size == 0)
        return {};
    const std::string file = Utf16ToUtf8(path);
    std::shared_ptr<const IniDocument> document;
    // A file changed by anyone else since it was kept is read again: a stat instead of a read.
    FileStamp stamp;
    const bool stamped = StampOfFile(path, &stamp);
    if (stamped) {
        std::lock_guard<std::mutex> lock(g_keptMutex);
        auto it = g_keptDocuments.find(file);
        if (it != g_keptDocuments.end() && it->second.stamp == stamp)
            document = it->second.document;
    }
    if (!document) {
        // Read under the write lock: no write of this process falls between the read and the
        // keeping of what it read.
        std::lock_guard<std::mutex> writes(g_writeMutex);
        auto loaded = std::make_shared<IniDocument>();
        const bool ok = loaded->Load(file) == IniDocument::LoadResult::Ok;
        std::lock_guard<std::mutex> lock(g_keptMutex);
        if (ok && stamped) {
            document = loaded;
            g_keptDocuments[file] = KeptDocument{stamp, document};
        } else {
            if (ok)
                document = loaded;
            g_keptDocuments.erase(file);
        }
    }
    std::optional<std::u16string> found;
    if (document)
        found = document->Get(section, key);
    return ValueOrDefault(std::move(found), defaultValue, size);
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
