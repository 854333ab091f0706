#pragma once

// INI files with the private-profile rules the keyboard program relies on:
// - section and key names compare case-insensitively; blanks around names and values are
//   trimmed and one pair of matching surrounding quotes ("..." or '...') is stripped; blanks
//   around the names a caller gives are ignored alike, on lookup and on write;
// - the first occurrence of a section, and of a key within it, wins;
// - a missing file, section or key gives the default (with its trailing blanks removed);
// - a result is cut to the caller's buffer size minus one character (UTF-16 units);
// - every call of IniReadString reads the file anew (IniReadKeptString keeps a parsed copy);
//   a write replaces the file with a copy that keeps every byte of the lines it does not change
//   (comments, order, line endings, encoding, bytes that do not decode); it creates the file and
//   the section when missing (not the folder);
// - only regular files of at most kMaxReadFileSize bytes are read (files.h): a FIFO or a
//   device at the path reads as an unreadable file, at once;
// - lines starting with ';' are comments; there are no inline comments.
// Files are UTF-8; a UTF-8 or UTF-16LE byte-order mark is accepted (a UTF-16LE file is
// written back as UTF-16LE). CR and LF are never written into a name or value.
//
// Usage:
//   char16_t buffer[260];
//   size_t n = IniReadString(path, u"SCREEN", u"Main", u"", buffer, 260);   // n == length
//   std::u16string rect = IniReadString(path, u"BUTTONINFO", u"KEY_001", u"1,1,1,1,x", 260);
//   int r[4] = {0, 0, 0, 0};
//   ScanIntList(rect, r, 4);                                 // keyboard/platform/system/format.h
//   IniWriteString(path, u"Mode0", u"tool", u"1");           // false when it cannot be saved
//
// All functions may be called from any thread; writes within the process are serialised.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Copies the value (or the default) into buffer, cut to size - 1 units and terminated.
// Returns the number of units copied without the terminator; 0 for an empty value or size 0.
size_t IniReadString(std::u16string_view path, std::u16string_view section, std::u16string_view key,
                     std::u16string_view defaultValue, char16_t* buffer, size_t size);

// The same returning a string of at most size - 1 units.
std::u16string IniReadString(std::u16string_view path, std::u16string_view section,
                             std::u16string_view key, std::u16string_view defaultValue,
                             size_t size);

// The same as IniReadString, from a parsed copy of the file that the process keeps: the file is
// read at the first call and again only after it changed (this process wrote it through
// IniWriteString or IniDocument::Save, or its stamp in files.h differs: a stat per call instead
// of a read; another writer's change in place that keeps the size within the file system's
// clock tick goes unseen). For files that only the program changes and reads many times over,
// such as the skins. A file that could not be read is not kept: the next call tries it again.
std::u16string IniReadKeptString(std::u16string_view path, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view defaultValue,
                                 size_t size);

// Writes key = value into the section. CR and LF in the value are written as blanks.
// Returns false when the section or key name cannot be stored (empty key, CR/LF, '=' in a
// key, ']' in a section, a key starting with '[' or ';', an unpaired surrogate) or the file
// cannot be read or written (errno tells why); the file is then left as it was.
bool IniWriteString(std::u16string_view path, std::u16string_view section, std::u16string_view key,
                    std::u16string_view value);

// An INI file held in memory, for callers that make several edits at once (the registry
// store). Same rules as above; names and values are UTF-16.
class IniDocument {
public:
    enum class LoadResult { Ok, Missing, Error };

    LoadResult Load(const std::string& path);
    // Writes the whole document to a temporary file beside `path` and renames it over.
    // False (errno set) when it cannot; the file at `path` is then unchanged.
    bool Save(const std::string& path) const;
    // The document of a file's bytes, and the bytes of the document.
    void Parse(std::string_view bytes);
    std::string Serialize() const;

    bool HasSection(std::u16string_view section) const;
    std::optional<std::u16string> Get(std::u16string_view section, std::u16string_view key) const;
    // Adds the section at the end when missing. False for a name that cannot be stored.
    bool AddSection(std::u16string_view section);
    bool Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);

    // Whether a name can be written and found again (blanks around it aside).
    static bool IsValidSectionName(std::u16string_view section);
    static bool IsValidKeyName(std::u16string_view key);

private:
    enum class Encoding { Utf8, Utf8Bom, Utf16Le };
    struct Line {
        std::string text;  // UTF-8, without the line's end
        std::string raw;   // a UTF-16LE file's units of the line, without its end
        std::string end;   // the end as read ("\n", "\r\n", "\r" or ""), "" for a new line
    };
    Line MakeLine(std::string text) const;
    std::string Encode(std::string_view text) const;
    // Position of the section header line, or npos.
    size_t FindSection(std::u16string_view section) const;
    // Position of the key line in the section starting at header, or npos.
    size_t FindKey(size_t header, std::u16string_view key) const;
    // One past the last line of the section starting at header.
    size_t SectionEnd(size_t header) const;

    // Where each section's first header and each of its keys stand, made at the second lookup
    // (a document read for one value is scanned) and dropped by every change.
    struct Index;
    std::shared_ptr<const Index> LookupIndex() const;  // null: scan the lines
    void DropIndex();

    std::vector<Line> lines_;
    // Under the index lock of ini_file.cpp.
    mutable std::shared_ptr<const Index> index_;
    mutable unsigned lookups_ = 0;
    Encoding encoding_ = Encoding::Utf8;
    std::string newline_ = "\n";  // the end of added lines: the first line's end
    bool finalNewline_ = true;    // whether the file's last line had an end
    std::string trailing_;        // an odd last byte of a UTF-16LE file, kept at the end
};
