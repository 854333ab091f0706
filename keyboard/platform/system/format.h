#pragma once

// Text helpers of the keyboard program: UTF-8 <-> UTF-16 conversion, the scanf-style
// integer lists of the skin and lighting-mode files, and a formatter that is safe for
// format texts read from data files.
//
// Usage:
//   int r[4] = {0, 0, 0, 0};                          // unparsed components keep their value
//   int n = ScanIntList(u"10, 20,30,x", r, 4);        // n == 3, r == {10, 20, 30, 0}
//   std::u16string s = FormatText(LoadLangText(u"UNKNOWN_KEY", 0), 513);
//   std::string path8 = Utf16ToUtf8(u"/opt/klavion/Skins/Main.ini");

#include <string>
#include <string_view>

// UTF-8 to UTF-16. Malformed bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// UTF-16 to UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// True when the text holds a surrogate without its partner, which Utf16ToUtf8 cannot keep:
// a name holding one is written as U+FFFD and never found again.
bool HasUnpairedSurrogate(std::u16string_view text);

// Parses up to `count` integers separated by single commas, as swscanf with the format
// "%d,%d,...,%d" does: blanks are skipped before each number (not before a comma), an
// optional sign, then decimal digits. Parsing stops at the first mismatch; the values not
// reached are left untouched. Values beyond the int range are clamped to it.
// Returns the number of integers stored (0 to count).
int ScanIntList(std::u16string_view text, int* values, int count);

// Formats a text taken from a data file with one integer. The first %d, %i, %u, %x or %X
// (with optional flags 0 - + space # and a width up to 3 digits) is replaced by the value;
// "%%" gives "%"; every other % and conversion is copied literally. The text never reaches
// printf, so "%s" or "%n" in it does no harm.
std::u16string FormatText(std::u16string_view format, int value);

// The same with one string: the first %s (or %ls, %S) is replaced by the argument.
std::u16string FormatText(std::u16string_view format, std::u16string_view argument);
