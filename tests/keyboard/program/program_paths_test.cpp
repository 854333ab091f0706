#include "keyboard/program/program_paths.h"

#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/format.h"
#include "keyboard/program/program_state.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(ProgramPaths, PlainJoinsFromTheExecutableFolder) {
    // Blanks and non-ASCII characters in the folder are kept as they are.
    InitProgramPaths(u"/opt/Programas Zarvex/Teclado ção/klavion");
    const std::u16string dir = u"/opt/Programas Zarvex/Teclado ção/";
    EXPECT_EQ(g_programDrive, u"");
    EXPECT_EQ(g_programDir, dir);
    EXPECT_EQ(g_exeName, u"klavion");
    EXPECT_EQ(g_helpFolder, dir + u"Help/");
    EXPECT_EQ(g_mainIniPath, dir + u"Skins/Main.ini");
    EXPECT_EQ(g_mainSkinFolder, dir + u"Skins/");
    EXPECT_EQ(g_profileIniPath, dir + u"Skins/Profile.ini");
    EXPECT_EQ(g_profileSkinFolder, dir + u"Skins/");
    EXPECT_EQ(g_compositeIniPath, dir + u"Skins/Composite.ini");
    EXPECT_EQ(g_compositeSkinFolder, dir + u"Skins/");
    EXPECT_EQ(g_templateModePrefix, dir + u"Skins/UserDengColor_");
    EXPECT_EQ(g_companionPath, dir + u"Sentrel.exe");

    InitProgramPaths(u"/usr/lib/klavion/klavion.bin");
    EXPECT_EQ(g_exeName, u"klavion.bin");
    EXPECT_EQ(g_helpFolder, u"/usr/lib/klavion/Help/");
}

TEST(ProgramPaths, UserDataPathsInTheDataFolder) {
    const std::u16string data = Utf8ToUtf16(std::getenv("XDG_DATA_HOME"));
    std::filesystem::remove_all(Utf16ToUtf8(data));
    ASSERT_TRUE(BuildUserDataPaths());
    EXPECT_TRUE(FolderExists(data));  // made when missing
    EXPECT_EQ(g_userIniPath, data + u"/Q417RGB-2_Q417RGB-1_PX-6630/lqtb.ini");
    EXPECT_EQ(g_userModePrefix, data + u"/Q417RGB-2_Q417RGB-1_PX-6630/UserDengColor_");

    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_FALSE(BuildUserDataPaths());
    EXPECT_EQ(g_userIniPath, u"");
}

TEST(ProgramRegKey, CreatedAtTheFirstStartAndOpenedLater) {
    RegKey probe;
    ASSERT_EQ(probe.Open(kProgramRegKeyPath), kRegNotFound);
    ASSERT_TRUE(OpenProgramRegKey());
    EXPECT_EQ(AppGlobals::pRegKey.load(), g_regKey);
    EXPECT_TRUE(g_regKey->IsOpen());
    EXPECT_EQ(probe.Open(kProgramRegKeyPath), kRegOk);
    ASSERT_TRUE(OpenProgramRegKey());  // now it exists
    EXPECT_EQ(g_regKey->Path(), kProgramRegKeyPath);
}

TEST(ProgramRegKey, UnavailableStoreLeavesTheKeyClosed) {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_FALSE(OpenProgramRegKey());
    ASSERT_NE(g_regKey, nullptr);
    EXPECT_FALSE(g_regKey->IsOpen());
    uint32_t v = 3;
    EXPECT_EQ(g_regKey->QueryDWORDValue(u"dwLanguageId", v), kRegFailed);
}

}  // namespace
