#include "keyboard/device/user_light_mode_file.h"

#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/ini_file.h"
#include "keyboard/program/program_paths.h"

namespace {

constexpr size_t kValueBufferSize = 260;

std::u16string Decimal(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string ModeSection(int mode) {
    return u"Mode" + Decimal(mode);
}

std::u16string ReadValue(int profile, std::u16string_view section, std::u16string_view key,
                         std::u16string_view defaultValue) {
    const std::u16string path = UserModeFilePath(profile);
    if (path.empty())
        return std::u16string(defaultValue);
    return IniReadString(path, section, key, defaultValue, kValueBufferSize);
}

void WriteValue(int profile, std::u16string_view section, std::u16string_view key,
                std::u16string_view value) {
    const std::u16string path = UserModeFilePath(profile);
    if (!path.empty())
        IniWriteString(path, section, key, value);
}

constexpr char16_t kKeyColorDefault[] = u"255,0,0,1";

int ParseNumber(std::u16string_view text) {
    int value = 0;
    ScanIntList(text, &value, 1);
    return value;
}

// "r,g,b" of a colour value; components that cannot be parsed are 0.
COLORREF ParseColor(std::u16string_view text) {
    int rgb[3] = {0, 0, 0};
    ScanIntList(text, rgb, 3);
    return RGB(rgb[0], rgb[1], rgb[2]);
}

// "r,g,b,flag" of a key.
void ParseKeyColor(std::u16string_view text, COLORREF* color, int* flag) {
    int values[4] = {0, 0, 0, 0};
    ScanIntList(text, values, 4);
    *color = RGB(values[0], values[1], values[2]);
    *flag = values[3] != 0 ? 1 : 0;
}

int ReadNumber(int profile, std::u16string_view section, std::u16string_view key) {
    return ParseNumber(ReadValue(profile, section, key, u"0"));
}

COLORREF ReadColor(int profile, std::u16string_view section, std::u16string_view key) {
    return ParseColor(ReadValue(profile, section, key, u"0,0,0"));
}

std::u16string ColorText(COLORREF color) {
    return Decimal(GetRValue(color)) + u"," + Decimal(GetGValue(color)) + u"," +
           Decimal(GetBValue(color));
}

std::u16string KeyColorText(COLORREF color, int flag) {
    return ColorText(color) + u"," + Decimal(flag);
}

}  // namespace

std::u16string UserModeFilePath(int profile) {
    if (g_userModePrefix.empty())
        return {};
    return g_userModePrefix + Decimal(profile) + u".userd";
}

std::u16string TemplateModeFilePath() {
    return g_templateModePrefix + u"3" + u".userd";
}

bool ResetUserModeFile(int profile) {
    const std::u16string target = UserModeFilePath(profile);
    if (target.empty() || g_templateModePrefix.empty())
        return false;
    return CopyFileContents(TemplateModeFilePath(), target, false);
}

bool ResetUserModeFiles() {
    bool all = true;
    for (int profile = 0; profile < 3; ++profile)
        all = ResetUserModeFile(profile) && all;
    return all;
}

int ReadPresentMode(int profile) {
    return ReadNumber(profile, u"PRESENTMODE", u"mode");
}

void WritePresentMode(int profile, int mode) {
    WriteValue(profile, u"PRESENTMODE", u"mode", Decimal(mode));
}

std::u16string ReadModeName(int profile, int mode) {
    return ReadValue(profile, u"MODENAME", Decimal(mode), u"0");
}

void WriteModeName(int profile, int mode, std::u16string_view name) {
    WriteValue(profile, u"MODENAME", Decimal(mode), name);
}

int ReadModeKeyColor(int profile, int mode, int led, COLORREF* color, int* flag) {
    ParseKeyColor(ReadValue(profile, ModeSection(mode), Decimal(led), kKeyColorDefault), color,
                  flag);
    return 1;
}

int WriteModeKeyColor(int profile, int mode, int led, COLORREF color, int flag) {
    WriteValue(profile, ModeSection(mode), Decimal(led), KeyColorText(color, flag));
    return 1;
}

void ReadModeColors(int profile, int mode, int* tool, COLORREF* baseColor, COLORREF* paintColor) {
    const std::u16string section = ModeSection(mode);
    *tool = ReadNumber(profile, section, u"tool");
    *baseColor = ReadColor(profile, section, u"jcolor");
    *paintColor = ReadColor(profile, section, u"color");
}

int WriteModeColors(int profile, int mode, int tool, COLORREF baseColor, COLORREF paintColor) {
    const std::u16string section = ModeSection(mode);
    WriteValue(profile, section, u"tool", Decimal(tool));
    WriteValue(profile, section, u"jcolor", ColorText(baseColor));
    WriteValue(profile, section, u"color", ColorText(paintColor));
    return 1;
}

UserModeDocument::UserModeDocument(int profile)
    : path_(UserModeFilePath(profile)), document_(std::make_unique<IniDocument>()) {
    if (path_.empty())
        return;
    readable_ = document_->Load(Utf16ToUtf8(path_)) != IniDocument::LoadResult::Error;
}

UserModeDocument::~UserModeDocument() = default;

std::u16string UserModeDocument::Value(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view defaultValue) const {
    std::optional<std::u16string> found = document_->Get(section, key);
    std::u16string value = found ? std::move(*found) : std::u16string(defaultValue);
    if (value.size() > kValueBufferSize - 1)
        value.resize(kValueBufferSize - 1);
    return value;
}

int UserModeDocument::ReadPresentMode() const {
    return ParseNumber(Value(u"PRESENTMODE", u"mode", u"0"));
}

std::u16string UserModeDocument::ReadModeName(int mode) const {
    return Value(u"MODENAME", Decimal(mode), u"0");
}

void UserModeDocument::ReadModeColors(int mode, int* tool, COLORREF* baseColor,
                                      COLORREF* paintColor) const {
    const std::u16string section = ModeSection(mode);
    *tool = ParseNumber(Value(section, u"tool", u"0"));
    *baseColor = ParseColor(Value(section, u"jcolor", u"0,0,0"));
    *paintColor = ParseColor(Value(section, u"color", u"0,0,0"));
}

void UserModeDocument::ReadModeKeyColor(int mode, int led, COLORREF* color, int* flag) const {
    ParseKeyColor(Value(ModeSection(mode), Decimal(led), kKeyColorDefault), color, flag);
}

void UserModeDocument::WriteModeKeyColor(int mode, int led, COLORREF color, int flag) {
    document_->Set(ModeSection(mode), Decimal(led), KeyColorText(color, flag));
}

bool UserModeDocument::Save() const {
    if (path_.empty() || !readable_)
        return false;
    return document_->Save(Utf16ToUtf8(path_));
}
