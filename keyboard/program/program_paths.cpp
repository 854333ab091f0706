#include "keyboard/program/program_paths.h"

#include "keyboard/platform/system/files.h"
#include "keyboard/platform/system/shell_open.h"
#include "keyboard/program/program_state.h"

std::u16string g_programDrive;
std::u16string g_programDir;
std::u16string g_exeName;
std::u16string g_helpFolder;
std::u16string g_mainIniPath;
std::u16string g_mainSkinFolder;
std::u16string g_profileIniPath;
std::u16string g_profileSkinFolder;
std::u16string g_compositeIniPath;
std::u16string g_compositeSkinFolder;
std::u16string g_templateModePrefix;
std::u16string g_companionPath;
std::u16string g_userIniPath;
std::u16string g_userModePrefix;

RegKey* g_regKey = nullptr;

namespace {

std::u16string ProgramPath(std::u16string_view relative) {
    return g_programDrive + g_programDir + NativeRelativePath(relative);
}

std::u16string FolderOf(const std::u16string& path) {
    PathParts parts = SplitPath(path);
    return parts.drive + parts.dir;
}

}  // namespace

void InitProgramPaths(std::u16string_view executablePath) {
    PathParts parts = SplitPath(executablePath);
    g_programDrive = parts.drive;
    g_programDir = parts.dir;
    g_exeName = parts.name + parts.ext;
    g_helpFolder = ProgramPath(u"Help\\");
    g_mainIniPath = ProgramPath(u"Skins\\Main.ini");
    g_templateModePrefix = ProgramPath(u"Skins\\UserDengColor_");
    g_mainSkinFolder = FolderOf(g_mainIniPath);
    g_profileIniPath = ProgramPath(u"Skins\\Profile.ini");
    g_profileSkinFolder = FolderOf(g_profileIniPath);
    g_compositeIniPath = ProgramPath(u"Skins\\Composite.ini");
    g_compositeSkinFolder = FolderOf(g_compositeIniPath);
    g_companionPath = ProgramPath(u"Sentrel.exe");
}

bool BuildUserDataPaths() {
    std::u16string folder = LocalAppDataFolder(true);
    if (folder.empty()) {
        g_userIniPath.clear();
        g_userModePrefix.clear();
        return false;
    }
    std::u16string userFolder = JoinPath(folder, kUserDataFolderName) + u"/";
    g_userIniPath = userFolder + u"lqtb.ini";
    g_userModePrefix = userFolder + u"UserDengColor_";
    return true;
}

bool OpenProgramRegKey() {
    if (g_regKey == nullptr)
        g_regKey = new RegKey;
    AppGlobals::pRegKey.store(g_regKey);
    if (g_regKey->Open(kProgramRegKeyPath) == kRegOk)
        return true;
    return g_regKey->Create(kProgramRegKeyPath) == kRegOk;
}

void OpenHelpPage() {
    OpenDocument(g_helpFolder, u"index.html");
}
