#include "keyboard/device/user_light_mode_file.h"

#include "keyboard/device/profile_file.h"
#include "keyboard/device/profile_folder.h"
#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/platform/system/ini_file.h"
#include "keyboard/program/program_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

const std::string kAssets = KLAVION_ASSETS_DIR;

std::string ReadText(const std::u16string& path) {
    std::ifstream in(Utf16ToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class UserModeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitProgramPaths(Utf8ToUtf16(kAssets + "/klavion"));
        ASSERT_TRUE(BuildUserDataPaths());
    }
};

TEST_F(UserModeFileTest, PathsFollowThePrefixes) {
    EXPECT_EQ(UserModeFilePath(2), g_userModePrefix + u"2.userd");
    EXPECT_EQ(TemplateModeFilePath(), Utf8ToUtf16(kAssets + "/Skins/UserDengColor_3.userd"));
    g_userModePrefix.clear();
    EXPECT_EQ(UserModeFilePath(0), u"");
    EXPECT_FALSE(ResetUserModeFile(0));
}

TEST_F(UserModeFileTest, MissingFileReadsAsTheDefaults) {
    EXPECT_EQ(ReadPresentMode(0), 0);
    EXPECT_EQ(ReadModeName(1, 4), u"0");
    COLORREF color = 0;
    int flag = 0;
    EXPECT_EQ(ReadModeKeyColor(2, 3, 17, &color, &flag), 1);
    EXPECT_EQ(color, RGB(255, 0, 0));
    EXPECT_EQ(flag, 1);
    int tool = 5;
    COLORREF base = 1, paint = 1;
    ReadModeColors(0, 9, &tool, &base, &paint);
    EXPECT_EQ(tool, 0);
    EXPECT_EQ(base, RGB(0, 0, 0));
    EXPECT_EQ(paint, RGB(0, 0, 0));
    EXPECT_FALSE(FileExists(UserModeFilePath(0)));  // reading creates nothing
}

TEST_F(UserModeFileTest, ValuesRoundTripInTheirSectionsAndKeys) {
    ASSERT_TRUE(EnsureProfileFolder());
    WritePresentMode(1, 7);
    WriteModeName(1, 7, u"Noite azul ção");
    EXPECT_EQ(WriteModeKeyColor(1, 7, 110, RGB(10, 20, 30), 0), 1);
    EXPECT_EQ(WriteModeColors(1, 7, 1, RGB(1, 2, 3), RGB(250, 251, 252)), 1);
    EXPECT_EQ(ReadPresentMode(1), 7);
    EXPECT_EQ(ReadModeName(1, 7), u"Noite azul ção");
    COLORREF color = 0;
    int flag = 1;
    ReadModeKeyColor(1, 7, 110, &color, &flag);
    EXPECT_EQ(color, 0x001E140Au);
    EXPECT_EQ(flag, 0);
    int tool = 0;
    COLORREF base = 0, paint = 0;
    ReadModeColors(1, 7, &tool, &base, &paint);
    EXPECT_EQ(tool, 1);
    EXPECT_EQ(base, RGB(1, 2, 3));
    EXPECT_EQ(paint, RGB(250, 251, 252));

    const std::u16string file = UserModeFilePath(1);
    EXPECT_EQ(IniReadString(file, u"PRESENTMODE", u"mode", u"", 260), u"7");
    EXPECT_EQ(IniReadString(file, u"MODENAME", u"7", u"", 260), u"Noite azul ção");
    EXPECT_EQ(IniReadString(file, u"Mode7", u"110", u"", 260), u"10,20,30,0");
    EXPECT_EQ(IniReadString(file, u"Mode7", u"tool", u"", 260), u"1");
    EXPECT_EQ(IniReadString(file, u"Mode7", u"jcolor", u"", 260), u"1,2,3");
    EXPECT_EQ(IniReadString(file, u"Mode7", u"color", u"", 260), u"250,251,252");
    // The other profiles' files are untouched.
    EXPECT_EQ(ReadPresentMode(0), 0);
}

TEST_F(UserModeFileTest, StoredValuesAreParsedAsTheFileHoldsThem) {
    ASSERT_TRUE(EnsureProfileFolder());
    const std::u16string file = UserModeFilePath(0);
    struct Case {
        const char16_t* stored;
        COLORREF color;
        int flag;
    };
    const Case cases[] = {
        {u"10,20,30,7", RGB(10, 20, 30), 1},  // any non-zero flag reads as 1
        {u"10,20,30,0", RGB(10, 20, 30), 0},
        {u"10,x,30,1", RGB(10, 0, 0), 0},  // parsing stops at the first mismatch
        {u" 5, 6, 7,-1", RGB(5, 6, 7), 1},
        {u"300,256,-1,1", RGB(44, 0, 255), 1},  // components are cut to a byte
        {u"", RGB(0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.stored));
        ASSERT_TRUE(IniWriteString(file, u"Mode2", u"40", c.stored));
        COLORREF color = 1;
        int flag = 5;
        ReadModeKeyColor(0, 2, 40, &color, &flag);
        EXPECT_EQ(color, c.color);
        EXPECT_EQ(flag, c.flag);
    }
    // Flag 7 read and written back is stored as 1.
    ASSERT_TRUE(IniWriteString(file, u"Mode2", u"41", u"10,20,30,7"));
    COLORREF color = 0;
    int flag = 0;
    ReadModeKeyColor(0, 2, 41, &color, &flag);
    WriteModeKeyColor(0, 2, 41, color, flag);
    EXPECT_EQ(IniReadString(file, u"Mode2", u"41", u"", 260), u"10,20,30,1");

    ASSERT_TRUE(IniWriteString(file, u"PRESENTMODE", u"mode", u"x3"));
    EXPECT_EQ(ReadPresentMode(0), 0);
}

TEST_F(UserModeFileTest, ShippedTemplateHoldsTenNamedModes) {
    const std::u16string path = TemplateModeFilePath();
    ASSERT_TRUE(FileExists(path));
    EXPECT_EQ(IniReadString(path, u"PRESENTMODE", u"mode", u"", 260), u"0");
    for (int mode = 0; mode < 10; ++mode) {
        SCOPED_TRACE(mode);
        const std::u16string section = u"Mode" + Utf8ToUtf16(std::to_string(mode));
        const std::u16string key = Utf8ToUtf16(std::to_string(mode));
        EXPECT_NE(IniReadString(path, u"MODENAME", key, u"", 260), u"");
        EXPECT_NE(IniReadString(path, section, u"jcolor", u"", 260), u"");
        for (int led : {0, 57, 110, 124, 125})
            EXPECT_NE(IniReadString(path, section, Utf8ToUtf16(std::to_string(led)), u"", 260),
                      u"");
    }
}

TEST_F(UserModeFileTest, TemplateLiesInTheSkinsFolderNextToTheProgram) {
    const std::string program = std::string(KLAVION_PROGRAM_DIR) + "/klavion";
    if (!FileExists(Utf8ToUtf16(program)))
        GTEST_SKIP() << "the program is not built in this flavour";
    const std::u16string source = TemplateModeFilePath();
    InitProgramPaths(Utf8ToUtf16(program));
    EXPECT_EQ(TemplateModeFilePath(),
              Utf8ToUtf16(std::string(KLAVION_PROGRAM_DIR) + "/Skins/UserDengColor_3.userd"));
    ASSERT_TRUE(FileExists(TemplateModeFilePath()));
    EXPECT_EQ(ReadText(TemplateModeFilePath()), ReadText(source));
}

TEST_F(UserModeFileTest, FreshProfileFolderGetsThreeCopiesOfTheTemplate) {
    const std::u16string folder = ProfileFolderPath();
    ASSERT_FALSE(FolderExists(folder));
    EXPECT_EQ(GetProfileFilePath(), folder + u"/$Profile0");
    ASSERT_TRUE(FolderExists(folder));
    const std::string expected = ReadText(TemplateModeFilePath());
    ASSERT_FALSE(expected.empty());
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(
            ReadText(folder + u"/UserDengColor_" + Utf8ToUtf16(std::to_string(p)) + u".userd"),
            expected)
            << p;
    EXPECT_FALSE(FileExists(folder + u"/UserDengColor_3.userd"));
    EXPECT_FALSE(FileExists(folder + u"/$Profile0"));  // the path alone makes no profile file
    COLORREF color = 0;
    int flag = 0;
    ReadModeKeyColor(2, 1, 57, &color, &flag);
    EXPECT_EQ(color, RGB(255, 0, 0));  // the template's mode 1 is red throughout
    EXPECT_EQ(ReadModeName(0, 9), u"Modo 10");
}

TEST_F(UserModeFileTest, ExistingProfileFolderIsLeftAlone) {
    const std::u16string folder = ProfileFolderPath();
    ASSERT_TRUE(CreateFolder(folder));
    EXPECT_TRUE(EnsureProfileFolder());
    for (int p = 0; p < 3; ++p)
        EXPECT_FALSE(FileExists(UserModeFilePath(p))) << p;

    WriteModeName(1, 0, u"mine");
    EXPECT_TRUE(EnsureProfileFolder());
    GetProfileFilePath();
    EXPECT_EQ(ReadModeName(1, 0), u"mine");
}

TEST_F(UserModeFileTest, SeedingReplacesAUserFileWithTheTemplate) {
    ASSERT_TRUE(EnsureProfileFolder());
    WriteModeName(2, 0, u"mine");
    ASSERT_TRUE(ResetUserModeFile(2));
    EXPECT_EQ(ReadText(UserModeFilePath(2)), ReadText(TemplateModeFilePath()));
    InitProgramPaths(u"/nonexistent/klavion");
    WriteModeName(2, 0, u"mine");
    EXPECT_FALSE(ResetUserModeFiles());  // no template: the file stays as it was
    EXPECT_EQ(ReadModeName(2, 0), u"mine");
}

TEST_F(UserModeFileTest, NoApplicationDataFolderMeansNoProfileFolder) {
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(ProfileFolderPath(), u"");
    EXPECT_FALSE(EnsureProfileFolder());
    EXPECT_EQ(GetProfileFilePath(), u"");
    EXPECT_EQ(SaveCurrentProfile(true), 0);
}

}  // namespace

namespace {

// A document's run of writes leaves the file as the single writes leave it, and its reads give
// what the single reads give.
TEST_F(UserModeFileTest, DocumentReadsAndWritesAsTheSingleCalls) {
    ASSERT_TRUE(EnsureProfileFolder());
    ASSERT_TRUE(ResetUserModeFile(0));
    ASSERT_TRUE(ResetUserModeFile(1));
    WriteModeColors(0, 2, 1, RGB(1, 2, 3), RGB(4, 5, 6));
    WriteModeColors(1, 2, 1, RGB(1, 2, 3), RGB(4, 5, 6));
    const int leds[] = {0, 64, 110, 125, 143, 200};
    for (int led : leds)
        WriteModeKeyColor(0, 2, led, RGB(led % 256, 7, 9), led % 2);
    {
        UserModeDocument doc(1);
        for (int led : leds)
            doc.WriteModeKeyColor(2, led, RGB(led % 256, 7, 9), led % 2);
        ASSERT_TRUE(doc.Save());
    }
    EXPECT_EQ(ReadText(UserModeFilePath(1)), ReadText(UserModeFilePath(0)));

    WritePresentMode(1, 2);
    WriteModeName(1, 4, u"Räume");
    const UserModeDocument doc(1);
    EXPECT_EQ(doc.ReadPresentMode(), 2);
    for (int mode : {0, 4, 9, 10})
        EXPECT_EQ(doc.ReadModeName(mode), ReadModeName(1, mode)) << mode;
    EXPECT_EQ(doc.ReadModeName(4), u"Räume");
    EXPECT_EQ(doc.ReadModeName(10), u"0");
    int tool = 0;
    COLORREF base = 0, paint = 0;
    doc.ReadModeColors(2, &tool, &base, &paint);
    EXPECT_EQ(tool, 1);
    EXPECT_EQ(base, RGB(1, 2, 3));
    EXPECT_EQ(paint, RGB(4, 5, 6));
    for (int led : {64, 143, 7777}) {
        COLORREF one = 0, many = 0;
        int oneFlag = -1, manyFlag = -1;
        ReadModeKeyColor(1, 2, led, &one, &oneFlag);
        doc.ReadModeKeyColor(2, led, &many, &manyFlag);
        EXPECT_EQ(many, one) << led;
        EXPECT_EQ(manyFlag, oneFlag) << led;
    }
}

TEST_F(UserModeFileTest, DocumentOfAnUnreadableFileSavesNothing) {
    ASSERT_TRUE(EnsureProfileFolder());
    // A folder where the file should be cannot be read: nothing is written over it.
    std::filesystem::remove(Utf16ToUtf8(UserModeFilePath(2)));
    std::filesystem::create_directories(Utf16ToUtf8(UserModeFilePath(2)));
    UserModeDocument doc(2);
    doc.WriteModeKeyColor(0, 1, RGB(1, 1, 1), 1);
    EXPECT_FALSE(doc.Save());
    EXPECT_TRUE(std::filesystem::is_directory(Utf16ToUtf8(UserModeFilePath(2))));
    std::filesystem::remove_all(Utf16ToUtf8(UserModeFilePath(2)));
    g_userModePrefix.clear();
    UserModeDocument none(0);
    EXPECT_FALSE(none.Save());
}

}  // namespace
