#pragma once

// The user lighting-mode files: one INI file per keyboard profile, g_userModePrefix + profile
// + ".userd", holding the ten user modes of the per-key colour effect. Missing files, sections
// and keys read as the defaults; writes that fail are not reported. Colours are 0x00BBGGRR.
// Any thread (the INI layer serialises its writes); the lighting editor calls them on the UI
// thread.

#include "keyboard/platform/window/window_types.h"

#include <memory>
#include <string>
#include <string_view>

class IniDocument;

// g_userModePrefix + profile + ".userd"; "" while g_userModePrefix is unset.
std::u16string UserModeFilePath(int profile);
// The template that comes with the program: g_templateModePrefix + "3" + ".userd".
std::u16string TemplateModeFilePath();

// Copies the template byte for byte over the profile's file (ResetUserModeFile) or over the
// files of profiles 0, 1 and 2 (ResetUserModeFiles). False when the template cannot be read or
// a file cannot be written; a file that could not be written keeps its previous content.
bool ResetUserModeFile(int profile);
bool ResetUserModeFiles();

// [PRESENTMODE] "mode": the selected user mode (default 0).
int ReadPresentMode(int profile);
void WritePresentMode(int profile, int mode);

// [MODENAME] "<mode>": the mode's name (default "0").
std::u16string ReadModeName(int profile, int mode);
void WriteModeName(int profile, int mode, std::u16string_view name);

// [Mode<mode>] "<led>" = "r,g,b,flag" (default "255,0,0,1"). The flag reads as 0 or 1 (any
// non-zero number is 1); the write stores the caller's flag as it is. Both return 1.
int ReadModeKeyColor(int profile, int mode, int led, COLORREF* color, int* flag);
int WriteModeKeyColor(int profile, int mode, int led, COLORREF color, int flag);

// [Mode<mode>] "tool" (default 0), "jcolor" the base colour and "color" the paint colour
// ("r,g,b", default "0,0,0"). WriteModeColors returns 1.
void ReadModeColors(int profile, int mode, int* tool, COLORREF* baseColor, COLORREF* paintColor);
int WriteModeColors(int profile, int mode, int tool, COLORREF baseColor, COLORREF paintColor);

// One profile's file read once for a run of reads, or changed in memory by a run of writes
// and saved in one write: the same values, defaults and resulting file as the single calls
// above, for the editor's loads and recolourings of every key. UI thread.
class UserModeDocument {
public:
    // Reads the profile's file (a missing or unreadable file reads as all defaults).
    explicit UserModeDocument(int profile);
    ~UserModeDocument();
    UserModeDocument(const UserModeDocument&) = delete;
    UserModeDocument& operator=(const UserModeDocument&) = delete;

    int ReadPresentMode() const;
    std::u16string ReadModeName(int mode) const;
    void ReadModeColors(int mode, int* tool, COLORREF* baseColor, COLORREF* paintColor) const;
    void ReadModeKeyColor(int mode, int led, COLORREF* color, int* flag) const;
    void WriteModeKeyColor(int mode, int led, COLORREF color, int flag);
    // Writes the changes in one write; false when there is no file path, the file could not
    // be read (it is then left as it is) or the write failed.
    bool Save() const;

private:
    std::u16string Value(std::u16string_view section, std::u16string_view key,
                         std::u16string_view defaultValue) const;

    std::u16string path_;
    std::unique_ptr<IniDocument> document_;
    bool readable_ = false;
};
