// The shipped language file: every key the program looks up is there with a real text.
#include "keyboard/device/key_codes.h"
#include "keyboard/device/key_names.h"
#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kSourceFile = std::string(KLAVION_ASSETS_DIR) + "/Lang0416.ini";

// Keys of section TEXT named outside the key table.
const char* const kTextKeys[] = {
    // device link and data model
    "MAIN_DEFAULT_MATRIX_PROMPT",
    "UNKNOWN_KEY",
    "PROFILE_FORMAT_ERROR",
    "EXTRA_MACRO_TOO_LONG",
    "EXTRA_PROFILE_SPACE_TIGHT",
    "MACRO_NEW_PREFIX",
    // main dialog, tray and menus
    "MAIN_CAPTION",
    "KEYBOARD_TRAY_DESC",
    "MAIN_MINIMIZE_PROMPT",
    "MAIN_MENU_PROMPT",
    "MAIN_CLOSE_PROMPT",
    "MAIN_HELP_PROMPT",
    "MAIN_APPLY_UNPLUGGED",
    "PROFILE_1",
    "PROFILE_2",
    "PROFILE_3",
    "PROFILE_MACRO",
    "PROFILE_DEFAULT",
    "PROFILE_OK",
    "PROFILE_CANCLE",
    "PROFILE_APPLY",
    "MAIN_PROMPT_DEFAULT",
    "MAIN_NO_DEVICE_PROMPT",
    "MENU_1",
    "MENU_2",
    "MAIN_SWITCH_COLOR_TEXT",
    "MAIN_SWITCH_FUNCTION_TEXT",
    // key and macro editor
    "COMPOSITE_PROMPT_OSK",
    "COMPOSITE_OSK_MISSING",
    "COMPOSITE_PROMPT_CLEAR",
    "SINGLE_KEY",
    "MACRO_SETTING",
    "MULTI_MEDIA",
    "FUNCTION_KEY",
    "MACRO_OK",
    "MACRO_CANCLE",
    "KEY_SETTING_TISHI",
    "MACRO_EDIT_TISHI",
    "SINGLE_STATIC",
    "IDS_MACRO_KB_KEY",
    "IDS_MACRO_MOU_KEY",
    "MEDIA_EDIT_TISHI",
    "FUNCTION_TISHI",
    "FUNC_KEY_DESC1",
    "FUNC_KEY_DESC2",
    "FUNC_KEY_DESC3",
    "FUNC_KEY_DESC4",
    "FUNC_KEY_DESC5",
    "FUNC_KEY_DESC6",
    "FUNC_KEY_DESC7",
    "FUNC_KEY_DESC8",
    "FUNC_KEY_DESC9",
    "FUNC_KEY_DESC10",
    "FUNC_KEY_DESC11",
    "MACRO_NAME_SETTING",
    "MACRO_KEYS_TISHI",
    "MACRO_ACTION_TISHI",
    "MACRO_DELAY_MS",
    "A_RECORD",
    "A_DELETE",
    "A_CLEAR",
    "A_TOP",
    "A_UP",
    "A_DOWN",
    "A_BOTTOM",
    "RECORD_DELAY",
    "MACRO_CYCLES",
    "MACRO_ERR_MAX",
    "MACRO_DELETE_CONFIRM_OF_KEYS",
    "MACRO_ACTION_CLEAR_CONFIRM",
    "MACRO_ACTION_ERR_MODIFY",
    "MACRO_ACTION_ERR_DELAY_MAX",
    "MACRO_ACTION_RECORD_DELAY",
    "MACRO_ACTION_STOP_RECORD",
    "MACRO_ACTION_RECORD",
    // tooltips of the drawn keys
    "KEY_PROMPT_SET",
    "KEY_PROMPT_SINGLE",
    "KEY_PROMPT_MACRO",
    "KEY_PROMPT_MEDIA",
    "KEY_PROMPT_FUNCTION",
    // profiles
    "PROFILE_SEELCT_PROMPT2",
    "PROFILE_SELECT_PROMPT",
    "DEFAULT_PROFILE_NAME",
    "PROFILE_TIP",
    "PROFILE_NEW",
    "MAIN_PROMPT_INPORT",
    // About box
    "LANG_ABOUT_TITLE",
    "GUANYU_JIESHAO",
    "GUANYU_BANQUAN",
    "LANG_ABOUT_OK",
};
const char* const kLightKeys[] = {"Usb",   "Deng",   "Light", "FX",  "Speed",
                                  "Color", "JColor", "DC",    "Tool"};
const char* const kModeKeys[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "10",
                                 "11", "12", "13", "14", "15", "16", "17", "18", "20"};

std::u16string U(const char* s) {
    return Utf8ToUtf16(s);
}

// Number of conversions other than "%%" in a text.
int Conversions(const std::u16string& text, std::u16string* letters) {
    int n = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        if (text[i + 1] == u'%') {
            ++i;
            continue;
        }
        ++n;
        letters->push_back(text[i + 1]);
    }
    return n;
}

class ShippedLanguageFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FileExists(Utf8ToUtf16(kSourceFile)));
        InitProgramPaths(Utf8ToUtf16(std::string(KLAVION_ASSETS_DIR) + "/klavion"));
    }
    void ExpectText(std::u16string (*load)(std::u16string_view, int), const char* key) {
        std::u16string text = load(U(key), 0);
        EXPECT_NE(text, u"#Error") << key;
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_LT(text.size(), 260u) << key;
    }
};

TEST_F(ShippedLanguageFile, HoldsEveryKeyWithAText) {
    EXPECT_EQ(LanguageFilePath(0), Utf8ToUtf16(kSourceFile));
    for (const KeyDef& d : g_keyDefs) {
        if (d.langKey != nullptr)
            ExpectText(LoadLangText, Utf16ToUtf8(d.langKey).c_str());
    }
    for (const char* key : kTextKeys)
        ExpectText(LoadLangText, key);
    for (const char* key : kLightKeys)
        ExpectText(LoadLightText, key);
    for (const char* key : kModeKeys)
        ExpectText(LoadModeText, key);
}

TEST_F(ShippedLanguageFile, FormatTextsHoldTheirOneConversion) {
    const std::pair<const char*, char16_t> formats[] = {{"UNKNOWN_KEY", u'd'},
                                                        {"PROFILE_FORMAT_ERROR", u's'},
                                                        {"MACRO_ERR_MAX", u'd'},
                                                        {"MACRO_ACTION_ERR_DELAY_MAX", u'd'}};
    for (auto [key, letter] : formats) {
        std::u16string letters;
        EXPECT_EQ(Conversions(LoadLangText(U(key), 0), &letters), 1) << key;
        EXPECT_EQ(letters, std::u16string(1, letter)) << key;
    }
    // A key without a row is named by the formatted "UNKNOWN_KEY" text.
    char16_t name[64];
    GetKeyDisplayName(520, name, 64);
    EXPECT_EQ(std::u16string(name), FormatText(LoadLangText(u"UNKNOWN_KEY", 0), 520));
    EXPECT_NE(std::u16string(name).find(u"520"), std::u16string::npos);
}

TEST_F(ShippedLanguageFile, TextsReadBackAsMeant) {
    // Tooltips and the macro name prefix are joined without separators.
    EXPECT_EQ(LoadLangText(u"KEY_PROMPT_SINGLE", 0).front(), u' ');
    EXPECT_EQ(LoadLangText(u"MACRO_NEW_PREFIX", 0).back(), u' ');
    EXPECT_EQ(LoadLangText(u"PROFILE_TIP", 0).back(), u' ');
    // Key names made of INI characters.
    EXPECT_EQ(LoadLangText(u"IDS_KEYBOARD_EQU", 0), u"= +");
    EXPECT_EQ(LoadLangText(u"IDS_KEYBOARD_SEM", 0), u"; :");
    EXPECT_EQ(LoadLangText(u"IDS_KEYBOARD_QUOT", 0), u"' \"");
    EXPECT_EQ(LoadLangText(u"IDS_KEYBOARD_SB1", 0), u"[ {");
    EXPECT_EQ(LoadLangText(u"IDS_KEYBOARD_5", 0), u"5 %");
    EXPECT_EQ(LoadLangText(u"IDS_KEYBOARD_SPACE", 0), u"Espaço");
}

TEST_F(ShippedLanguageFile, EachKeyOnceAndInItsSection) {
    std::ifstream in(kSourceFile);
    std::map<std::string, std::set<std::string>> seen;
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            EXPECT_TRUE(section == "TEXT" || section == "LIGHT" || section == "MODE") << section;
            continue;
        }
        std::string key = line.substr(0, line.find('='));
        EXPECT_TRUE(seen[section].insert(key).second) << section << "/" << key << " twice";
    }
}

TEST(InstalledLanguageFile, LiesNextToTheProgram) {
    const std::string installed = std::string(KLAVION_PROGRAM_DIR) + "/Lang0416.ini";
    if (!FileExists(Utf8ToUtf16(std::string(KLAVION_PROGRAM_DIR) + "/klavion")))
        GTEST_SKIP() << "the program is not built in this flavour";
    std::ifstream a(kSourceFile, std::ios::binary), b(installed, std::ios::binary);
    ASSERT_TRUE(b.good()) << installed;
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
              std::string(std::istreambuf_iterator<char>(b), {}));
    InitProgramPaths(Utf8ToUtf16(std::string(KLAVION_PROGRAM_DIR) + "/klavion"));
    EXPECT_EQ(LanguageFilePath(GetLanguageIndex()), Utf8ToUtf16(installed));
    EXPECT_EQ(LoadLangText(u"MAIN_CAPTION", 0), u"Klavion");
}

}  // namespace
