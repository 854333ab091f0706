#include "keyboard/platform/system/registry.h"

#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/ini_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr char16_t kKey[] = u"Software\\Q417RGB-2_Q417RGB-1_PX-6630";

TEST(Registry, StoreLivesUnderTheConfigFolder) {
    EXPECT_EQ(RegistryFilePath(),
              Utf8ToUtf16(std::string(std::getenv("XDG_CONFIG_HOME")) + "/klavion/registry.ini"));
}

TEST(Registry, OpenFailsUntilCreated) {
    RegKey key;
    EXPECT_EQ(key.Open(kKey), kRegNotFound);
    EXPECT_FALSE(key.IsOpen());
    uint32_t v = 7;
    EXPECT_EQ(key.QueryDWORDValue(u"dwLanguageId", v), kRegFailed);
    EXPECT_EQ(key.SetDWORDValue(u"dwLanguageId", 1), kRegFailed);
    EXPECT_EQ(v, 7u);

    ASSERT_EQ(key.Create(kKey), kRegOk);
    EXPECT_TRUE(std::filesystem::exists(Utf16ToUtf8(RegistryFilePath())));
    RegKey again;
    EXPECT_EQ(again.Open(u"software\\q417rgb-2_q417rgb-1_px-6630"), kRegOk);  // any case
    EXPECT_EQ(again.QueryDWORDValue(u"dwLanguageId", v), kRegNotFound);
}

TEST(Registry, TypedValuesRoundTrip) {
    RegKey key;
    ASSERT_EQ(key.Create(kKey), kRegOk);
    EXPECT_EQ(key.SetDWORDValue(u"dwLanguageId", 0x0416), kRegOk);
    EXPECT_EQ(key.SetDWORDValue(u"big", 0xFFFFFFFF), kRegOk);
    uint32_t v = 0;
    EXPECT_EQ(key.QueryDWORDValue(u"DWLANGUAGEID", v), kRegOk);
    EXPECT_EQ(v, 0x0416u);
    EXPECT_EQ(key.QueryDWORDValue(u"big", v), kRegOk);
    EXPECT_EQ(v, 0xFFFFFFFFu);

    const std::u16string awkward[] = {
        u"",
        u"  lead and trail  ",
        u"\"quoted\"",
        u"100% ; [x] = y",
        u"line1\r\nline2",
        u"C:\\Program Files\\x.exe",
        u"Configuração \U0001F600",
    };
    for (const std::u16string& text : awkward) {
        ASSERT_EQ(key.SetStringValue(u"s", text), kRegOk);
        std::u16string back = u"unchanged";
        ASSERT_EQ(key.QueryStringValue(u"s", back), kRegOk);
        EXPECT_EQ(back, text) << Utf16ToUtf8(text);
    }

    // Types are kept apart.
    EXPECT_EQ(key.QueryDWORDValue(u"s", v), kRegWrongType);
    std::u16string s;
    EXPECT_EQ(key.QueryStringValue(u"dwLanguageId", s), kRegWrongType);
}

TEST(Registry, ValueNamesWithIniSpecialCharacters) {
    RegKey key;
    ASSERT_EQ(key.Create(u"Software\\Kelvrin_Morvane\\Klavion\\PROFILES"), kRegOk);
    const std::u16string names[] = {u"Gravar atrasos", u"a=b", u"[sec]", u";comment",
                                    u" pad ",          u"50%", u"",      u"@home",
                                    u"line\nbreak",    u"'q'"};
    uint32_t n = 1;
    for (const std::u16string& name : names)
        ASSERT_EQ(key.SetDWORDValue(name, n++), kRegOk) << Utf16ToUtf8(name);
    n = 1;
    for (const std::u16string& name : names) {
        uint32_t v = 0;
        ASSERT_EQ(key.QueryDWORDValue(name, v), kRegOk) << Utf16ToUtf8(name);
        EXPECT_EQ(v, n++) << Utf16ToUtf8(name);
    }
    // The store stays a well-formed INI file with one section.
    std::ifstream in(Utf16ToUtf8(RegistryFilePath()));
    int sections = 0;
    for (std::string line; std::getline(in, line);)
        sections += !line.empty() && line[0] == '[';
    EXPECT_EQ(sections, 1);
}

TEST(Registry, DamagedValuesReadAsWrongType) {
    RegKey key;
    ASSERT_EQ(key.Create(kKey), kRegOk);
    const std::u16string file = RegistryFilePath();
    ASSERT_TRUE(IniWriteString(file, kKey, u"a", u"dword:xyz"));
    ASSERT_TRUE(IniWriteString(file, kKey, u"b", u"dword:123456789"));
    ASSERT_TRUE(IniWriteString(file, kKey, u"c", u"416"));
    uint32_t v = 5;
    EXPECT_EQ(key.QueryDWORDValue(u"a", v), kRegWrongType);
    EXPECT_EQ(key.QueryDWORDValue(u"b", v), kRegWrongType);
    EXPECT_EQ(key.QueryDWORDValue(u"c", v), kRegWrongType);
    EXPECT_EQ(v, 5u);
}

TEST(Registry, UnreadableStoreIsNeitherMissingNorReplaced) {
    const std::string store = Utf16ToUtf8(RegistryFilePath());
    std::filesystem::create_directories(store + "/keep");  // a folder in place of the file
    RegKey key;
    EXPECT_EQ(key.Open(kKey), kRegFailed);
    EXPECT_EQ(key.Create(kKey), kRegFailed);
    EXPECT_FALSE(key.IsOpen());
    EXPECT_TRUE(std::filesystem::is_directory(store + "/keep"));
}

TEST(Registry, NoConfigFolderFailsQuietly) {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    RegKey key;
    EXPECT_EQ(key.Create(kKey), kRegFailed);
    EXPECT_EQ(key.Open(kKey), kRegFailed);
    EXPECT_FALSE(key.IsOpen());
    EXPECT_EQ(key.Create(u""), kRegInvalidName);
    EXPECT_EQ(key.Create(u"a]b"), kRegInvalidName);
}

TEST(Registry, PathsThatCannotBeFoundAgainAreRefused) {
    const std::u16string refused[] = {
        u" Software\\Kelvrin_Morvane",
        u"Software\\Kelvrin_Morvane ",
        u"\tSoftware",
        u"Software\\Kelvrin_Morvane\t",
        u"Soft\xD800ware",  // an unpaired surrogate
        u"a]b",
    };
    for (const std::u16string& path : refused) {
        RegKey key;
        EXPECT_EQ(key.Create(path), kRegInvalidName) << Utf16ToUtf8(path);
        EXPECT_EQ(key.Open(path), kRegInvalidName) << Utf16ToUtf8(path);
        EXPECT_FALSE(key.IsOpen());
    }
    // Names that a write stores are found again, and written once.
    RegKey key;
    ASSERT_EQ(key.Create(u"Software\\Kelvrin_Morvane \\ Klavion"), kRegOk);
    ASSERT_EQ(key.Create(u"Software\\Kelvrin_Morvane \\ Klavion"), kRegOk);
    ASSERT_EQ(key.SetDWORDValue(u"\tpad\t", 1), kRegOk);
    ASSERT_EQ(key.SetDWORDValue(u"\tpad\t", 2), kRegOk);
    EXPECT_EQ(key.SetDWORDValue(u"x\xDC00", 3), kRegInvalidName);
    EXPECT_EQ(key.SetStringValue(u"s", u"x\xDC00"), kRegInvalidName);
    uint32_t v = 0;
    EXPECT_EQ(key.QueryDWORDValue(u"\tpad\t", v), kRegOk);
    EXPECT_EQ(v, 2u);
    EXPECT_EQ(key.QueryDWORDValue(u"pad", v), kRegNotFound);
    std::ifstream in(Utf16ToUtf8(RegistryFilePath()));
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    EXPECT_EQ(lines, 2);
}

TEST(Registry, StoreThatIsNoRegularFileFailsAtOnce) {
    const std::string store = Utf16ToUtf8(RegistryFilePath());
    std::filesystem::create_directories(std::filesystem::path(store).parent_path());
    std::filesystem::create_symlink("/dev/zero", store);
    RegKey key;
    EXPECT_EQ(key.Open(kKey), kRegFailed);
    EXPECT_EQ(key.Create(kKey), kRegFailed);
    std::filesystem::remove(store);
    ASSERT_EQ(mkfifo(store.c_str(), 0600), 0);
    EXPECT_EQ(key.Open(kKey), kRegFailed);
    EXPECT_EQ(key.Create(kKey), kRegFailed);
    EXPECT_EQ(std::filesystem::status(store).type(), std::filesystem::file_type::fifo);
}

// The store is rewritten only when a create or a value changes its bytes.
TEST(Registry, AWriteThatChangesNothingLeavesTheStoreAsItIs) {
    RegKey key;
    ASSERT_EQ(key.Create(kKey), kRegOk);
    ASSERT_EQ(key.SetStringValue(u"Delay", u"1"), kRegOk);
    FileStamp before, after;
    ASSERT_TRUE(StampOfFile(RegistryFilePath(), &before));
    RegKey again;
    EXPECT_EQ(again.Create(kKey), kRegOk);
    EXPECT_EQ(again.SetStringValue(u"Delay", u"1"), kRegOk);
    ASSERT_TRUE(StampOfFile(RegistryFilePath(), &after));
    EXPECT_EQ(after, before) << "an unchanged store was written";

    EXPECT_EQ(again.SetStringValue(u"Delay", u"0"), kRegOk);
    ASSERT_TRUE(StampOfFile(RegistryFilePath(), &after));
    EXPECT_NE(after.inode, before.inode) << "a changed value was not written";
    std::u16string value;
    EXPECT_EQ(key.QueryStringValue(u"Delay", value), kRegOk);
    EXPECT_EQ(value, u"0");
    before = after;
    RegKey other;
    EXPECT_EQ(other.Create(std::u16string(kKey) + u"\\Other"), kRegOk);
    ASSERT_TRUE(StampOfFile(RegistryFilePath(), &after));
    EXPECT_NE(after.inode, before.inode) << "a new key was not written";
}

TEST(AppProfile, StringsAndNumbersUnderTheApplicationKey) {
    SetAppProfileKey(u"Kelvrin_Morvane", u"Klavion");
    EXPECT_EQ(AppProfileGetString(u"PROFILES", u"Flip", u"0"), u"0");
    EXPECT_EQ(AppProfileGetInt(u"PROFILES", u"PROFILE00", 9), 9u);
    ASSERT_TRUE(AppProfileWriteString(u"PROFILES", u"Flip", u"1"));
    ASSERT_TRUE(AppProfileWriteInt(u"PROFILES", u"PROFILE00", 3));
    EXPECT_EQ(AppProfileGetString(u"profiles", u"flip", u"0"), u"1");
    EXPECT_EQ(AppProfileGetInt(u"PROFILES", u"PROFILE00", 9), 3u);
    // A value of the other type gives the default.
    EXPECT_EQ(AppProfileGetInt(u"PROFILES", u"Flip", 9), 9u);
    EXPECT_EQ(AppProfileGetString(u"PROFILES", u"PROFILE00", u"d"), u"d");

    RegKey key;
    ASSERT_EQ(key.Open(u"Software\\Kelvrin_Morvane\\Klavion\\PROFILES"), kRegOk);
    std::u16string flip;
    EXPECT_EQ(key.QueryStringValue(u"Flip", flip), kRegOk);
    EXPECT_EQ(flip, u"1");
}

}  // namespace
