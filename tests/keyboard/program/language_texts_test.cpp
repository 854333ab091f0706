#include "keyboard/program/language_texts.h"

#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/ini_file.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace {

class LanguageTexts : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(kLocaleVariables[i]);
            savedLocale_[i] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(kLocaleVariables[i]);
        }
        folder_ = std::string(std::getenv("HOME")) + "/Meu Klavion/";
        std::filesystem::create_directories(folder_);
        InitProgramPaths(Utf8ToUtf16(folder_ + "klavion"));
        ASSERT_TRUE(OpenProgramRegKey());
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            if (savedLocale_[i])
                setenv(kLocaleVariables[i], savedLocale_[i]->c_str(), 1);
            else
                unsetenv(kLocaleVariables[i]);
        }
        AppGlobals::pRegKey.store(nullptr);
    }
    void WriteLanguage(const std::string& text) { std::ofstream(folder_ + "Lang0416.ini") << text; }
    std::optional<uint32_t> StoredLanguage() {
        uint32_t v = 0;
        if (g_regKey->QueryDWORDValue(u"dwLanguageId", v) != kRegOk)
            return std::nullopt;
        return v;
    }

    static constexpr const char* kLocaleVariables[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> savedLocale_[3];
    std::string folder_;
};

TEST_F(LanguageTexts, ReadRegDwordWritesTheDefaultBack) {
    uint32_t v = 99;
    ReadRegDword(g_regKey, &v, u"dwLanguageId", 0);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(StoredLanguage(), 0u);

    g_regKey->SetStringValue(u"other", u"text");  // wrong type: replaced by the default
    ReadRegDword(g_regKey, &v, u"other", 7);
    EXPECT_EQ(v, 7u);
    uint32_t stored = 0;
    EXPECT_EQ(g_regKey->QueryDWORDValue(u"other", stored), kRegOk);
    EXPECT_EQ(stored, 7u);

    g_regKey->SetDWORDValue(u"dwLanguageId", 0x0409);
    ReadRegDword(g_regKey, &v, u"dwLanguageId", 0);
    EXPECT_EQ(v, 0x0409u);

    ReadRegDword(nullptr, &v, u"dwLanguageId", 5);
    EXPECT_EQ(v, 5u);
}

TEST_F(LanguageTexts, FirstStartStoresTheSupportedLanguage) {
    for (const char* locale : {"pt_PT.UTF-8", "pt_BR.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8"}) {
        ASSERT_TRUE(g_regKey->SetDWORDValue(u"dwLanguageId", 0) == kRegOk);
        setenv("LANG", locale, 1);
        EXPECT_EQ(GetLanguageId(), 0x0416u) << locale;
        EXPECT_EQ(StoredLanguage(), 0x0416u) << locale;
        EXPECT_EQ(GetLanguageIndex(), 0);
    }
}

TEST_F(LanguageTexts, FreshAccountWritesZeroThenTheLanguage) {
    EXPECT_EQ(StoredLanguage(), std::nullopt);
    EXPECT_EQ(GetLanguageId(), 0x0416u);
    EXPECT_EQ(StoredLanguage(), 0x0416u);
}

TEST_F(LanguageTexts, HandStoredValueIsKeptButMapsToIndexZero) {
    g_regKey->SetDWORDValue(u"dwLanguageId", 0x0409);
    EXPECT_EQ(GetLanguageId(), 0x0409u);
    EXPECT_EQ(GetLanguageIndex(), 0);
    EXPECT_EQ(StoredLanguage(), 0x0409u);
}

TEST_F(LanguageTexts, WithoutRegistryKeyNothingIsStored) {
    AppGlobals::pRegKey.store(nullptr);
    EXPECT_EQ(GetLanguageId(), 0x0416u);
    EXPECT_EQ(GetLanguageId(), 0x0416u);
    EXPECT_EQ(StoredLanguage(), std::nullopt);
}

TEST_F(LanguageTexts, FileNameAndLookups) {
    EXPECT_EQ(LanguageFilePath(0), Utf8ToUtf16(folder_ + "Lang0416.ini"));
    EXPECT_EQ(LanguageFilePath(5), LanguageFilePath(0));
    EXPECT_EQ(LanguageFilePath(-1), LanguageFilePath(0));
    WriteLanguage(
        "[TEXT]\nMAIN_CAPTION=Klavion\nEMPTY=\nSAME=texto\n"
        "[LIGHT]\nSpeed=Velocidade\nSAME=luz\n"
        "[MODE]\n7=Reativo\n20=Modo do usuário\nSAME=modo\n");
    EXPECT_EQ(LoadLangText(u"MAIN_CAPTION", 0), u"Klavion");
    EXPECT_EQ(LoadLangText(u"main_caption", 0), u"Klavion");
    EXPECT_EQ(LoadLangText(u"EMPTY", 0), u"");
    EXPECT_EQ(LoadLangText(u"MISSING", 0), u"#Error");
    EXPECT_EQ(LoadLangText(u"MAIN_CAPTION", 3), u"Klavion");  // other index: entry 0
    EXPECT_EQ(LoadLightText(u"Speed", 0), u"Velocidade");
    EXPECT_EQ(LoadModeText(u"20", 0), u"Modo do usuário");
    EXPECT_EQ(LoadLangText(u"SAME", 0), u"texto");
    EXPECT_EQ(LoadLightText(u"SAME", 0), u"luz");
    EXPECT_EQ(LoadModeText(u"SAME", 0), u"modo");
    EXPECT_EQ(LoadModeText(u"Speed", 0), u"#Error");
}

TEST_F(LanguageTexts, LongValuesAreCutAt259) {
    WriteLanguage("[TEXT]\nLONG=" + std::string(300, 'a') + "\n");
    EXPECT_EQ(LoadLangText(u"LONG", 0), std::u16string(259, u'a'));
}

// A snapshot answers as the file reads do, from one reading: a change made while it lives is
// seen only afterwards; a nested snapshot shares the outer one's reading.
TEST_F(LanguageTexts, SnapshotAnswersAsTheFileDoesFromOneReading) {
    WriteLanguage("[TEXT]\nMAIN_CAPTION=Klavion\nEMPTY=\nLONG=" + std::string(300, 'a') +
                  "\n[LIGHT]\nSpeed=Velocidade\n");
    {
        LanguageTextSnapshot snapshot;
        EXPECT_EQ(GetLanguageIndex(), 0);
        EXPECT_EQ(LoadLangText(u"main_caption", 0), u"Klavion");
        EXPECT_EQ(LoadLangText(u"EMPTY", 0), u"");
        EXPECT_EQ(LoadLangText(u"MISSING", 0), u"#Error");
        EXPECT_EQ(LoadLangText(u"LONG", 0), std::u16string(259, u'a'));
        EXPECT_EQ(LoadLightText(u"Speed", 0), u"Velocidade");
        EXPECT_EQ(LoadModeText(u"Speed", 0), u"#Error");
        WriteLanguage("[TEXT]\nMAIN_CAPTION=Outro\nNEW=novo\n");
        {
            LanguageTextSnapshot nested;
            EXPECT_EQ(LoadLangText(u"MAIN_CAPTION", 0), u"Klavion");
            EXPECT_EQ(LoadLangText(u"NEW", 0), u"#Error");
        }
        EXPECT_EQ(LoadLangText(u"MAIN_CAPTION", 0), u"Klavion") << "the nested one ended only";
    }
    EXPECT_EQ(LoadLangText(u"MAIN_CAPTION", 0), u"Outro");
    EXPECT_EQ(LoadLangText(u"NEW", 0), u"novo");
    LanguageTextSnapshot without;
    std::filesystem::remove(folder_ + "Lang0416.ini");
    EXPECT_EQ(LoadLangText(u"MAIN_CAPTION", 0), u"#Error");
}

TEST_F(LanguageTexts, NoLanguageFile) {
    EXPECT_EQ(LoadLangText(u"MAIN_CAPTION", 0), u"#Error");
    EXPECT_EQ(LoadLightText(u"Speed", 0), u"#Error");
    EXPECT_EQ(LoadModeText(u"1", 0), u"#Error");
}

}  // namespace
