#pragma once

// The per-user registry of the keyboard program, kept as an INI file at
// <XDG config folder>/klavion/registry.ini. Each key under the current user is a section
// named by its "\"-separated path ("Software\Kelvrin_Morvane\Klavion\PROFILES"); key paths
// and value names compare case-insensitively. Values are typed:
//   name=dword:00000416     (32-bit number, hexadecimal)
//   name=sz:text            (string; '%', CR, LF and a trailing blank are %-escaped)
// Value names are escaped the same way where the INI rules would change them.
//
// Usage:
//   RegKey key;
//   if (key.Open(u"Software\\Q417RGB-2_Q417RGB-1_PX-6630") != kRegOk)
//       key.Create(u"Software\\Q417RGB-2_Q417RGB-1_PX-6630");
//   uint32_t id = 0;
//   if (key.QueryDWORDValue(u"dwLanguageId", id) != kRegOk) ...
//
// Callable from any thread; every access reads the file anew. A write is one
// read-modify-write of the store under a lock that other threads and processes respect.

#include <cstdint>
#include <string>
#include <string_view>

// Result codes, with the numbers of the platform's own codes.
constexpr long kRegOk = 0;
constexpr long kRegNotFound = 2;    // key or value missing
constexpr long kRegFailed = 5;      // no key open, or the store cannot be read or written
constexpr long kRegWrongType = 13;  // the value exists with another type
// A key path, value name or string that would not read back: a path that is empty, has a
// blank at either end or a ']' or line break in it; an unpaired surrogate in any of them.
constexpr long kRegInvalidName = 87;

// The store's file ("" when there is no configuration folder).
std::u16string RegistryFilePath();

// A key under the current user.
class RegKey {
public:
    // Opens an existing key. kRegNotFound when it does not exist.
    long Open(std::u16string_view path);
    // Opens the key, creating it (and the store) when missing.
    long Create(std::u16string_view path);
    void Close() { path_.clear(); }
    bool IsOpen() const { return !path_.empty(); }
    const std::u16string& Path() const { return path_; }

    long QueryDWORDValue(std::u16string_view name, uint32_t& value) const;
    long SetDWORDValue(std::u16string_view name, uint32_t value);
    long QueryStringValue(std::u16string_view name, std::u16string& value) const;
    long SetStringValue(std::u16string_view name, std::u16string_view value);

private:
    std::u16string path_;
};

// The application profile: values under "Software\<registry key>\<application>\<section>".
// SetAppProfileKey names the two upper levels once at start-up; until then the profile
// functions fail and return their defaults.
void SetAppProfileKey(std::u16string_view registryKey, std::u16string_view application);
// The string value, or the default when it is missing or not a string.
std::u16string AppProfileGetString(std::u16string_view section, std::u16string_view entry,
                                   std::u16string_view defaultValue);
bool AppProfileWriteString(std::u16string_view section, std::u16string_view entry,
                           std::u16string_view value);
// The number value, or the default when it is missing or not a number.
uint32_t AppProfileGetInt(std::u16string_view section, std::u16string_view entry,
                          uint32_t defaultValue);
bool AppProfileWriteInt(std::u16string_view section, std::u16string_view entry, uint32_t value);
