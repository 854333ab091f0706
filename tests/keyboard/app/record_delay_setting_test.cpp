// The recorder's delay choice in the application profile, under the language's value name.
#include "keyboard/app/record_delay_setting.h"

#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/registry.h"
#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_paths.h"
#include "keyboard/program/program_state.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

class RecordDelaySetting : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::string(std::getenv("HOME")) + "/klavion/";
        std::filesystem::create_directories(folder_);
        InitProgramPaths(Utf8ToUtf16(folder_ + "klavion"));
        ASSERT_TRUE(OpenProgramRegKey());
        SetAppProfileKey(kAppRegistryKey, kAppTitle);
        SaveLanguageId(0x0416);
    }
    void TearDown() override { AppGlobals::pRegKey.store(nullptr); }
    // The language file with this value name for the recorder's delay choice.
    void UseValueName(const std::string& name) {
        std::ofstream(folder_ + "Lang0416.ini")
            << "[TEXT]\nMACRO_ACTION_RECORD_DELAY=" << name << "\n";
    }
    void UseValueNameUtf16(const std::u16string& name) {
        std::ofstream out(folder_ + "Lang0416.ini", std::ios::binary);
        const std::u16string text = u"\uFEFF[TEXT]\r\nMACRO_ACTION_RECORD_DELAY=" + name + u"\r\n";
        for (char16_t c : text) {
            out.put(static_cast<char>(c & 0xFF));
            out.put(static_cast<char>(c >> 8));
        }
    }
    std::u16string Stored(const std::u16string& name) {
        return AppProfileGetString(kAppProfileSection, name, u"none");
    }

    std::string folder_;
};

TEST_F(RecordDelaySetting, EachLanguageTextKeepsItsOwnChoice) {
    UseValueName("Atraso medido");
    EXPECT_EQ(ReadRecordDelaySetting(), 0);  // nothing stored yet
    EXPECT_EQ(SaveRecordDelaySetting(1), 1);
    EXPECT_EQ(Stored(u"Atraso medido"), u"1");
    EXPECT_EQ(ReadRecordDelaySetting(), 1);

    UseValueName("Record delay");  // another language's text
    EXPECT_EQ(ReadRecordDelaySetting(), 0);
    AppProfileWriteString(kAppProfileSection, u"Record delay", u"7");
    EXPECT_EQ(ReadRecordDelaySetting(), 7);
    EXPECT_EQ(SaveRecordDelaySetting(7), 0);  // what is not 0 or 1 is written back as 0
    EXPECT_EQ(Stored(u"Record delay"), u"0");
    EXPECT_EQ(Stored(u"Atraso medido"), u"1");  // the first language's choice stays

    UseValueName("Atraso medido");
    EXPECT_EQ(ReadRecordDelaySetting(), 1);
}

TEST_F(RecordDelaySetting, AStoredValueThatIsNoNumberReadsZero) {
    UseValueName("Atraso");
    for (const char16_t* v : {u"x", u"", u"-", u" "}) {
        AppProfileWriteString(kAppProfileSection, u"Atraso", v);
        EXPECT_EQ(ReadRecordDelaySetting(), 0) << Utf16ToUtf8(v);
    }
}

// The store refuses a value name with an unpaired surrogate; the language file never gives
// one, it reads such a text with a replacement character, a name the store keeps.
TEST_F(RecordDelaySetting, ALanguageTextWithABrokenCharacterStillKeepsTheChoice) {
    UseValueNameUtf16(std::u16string(u"Atraso ") + char16_t(0xD800));
    const std::u16string name = LoadLangText(u"MACRO_ACTION_RECORD_DELAY", GetLanguageIndex());
    ASSERT_EQ(name, u"Atraso \uFFFD");
    EXPECT_EQ(SaveRecordDelaySetting(1), 1);
    EXPECT_EQ(Stored(name), u"1");
    EXPECT_EQ(ReadRecordDelaySetting(), 1);
}

}  // namespace
