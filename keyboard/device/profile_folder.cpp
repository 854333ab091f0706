#include "keyboard/device/profile_folder.h"

#include "keyboard/device/user_light_mode_file.h"
#include "keyboard/platform/system/files.h"
#include "keyboard/program/program_paths.h"

std::u16string ProfileFolderPath() {
    const std::u16string appData = LocalAppDataFolder(true);
    if (appData.empty())
        return {};
    return JoinPath(appData, kUserDataFolderName);
}

bool EnsureProfileFolder() {
    const std::u16string folder = ProfileFolderPath();
    if (folder.empty())
        return false;
    if (FolderExists(folder))
        return true;
    if (!CreateFolder(folder))
        return false;
    ResetUserModeFiles();
    return true;
}

std::u16string GetProfileFilePath() {
    if (!EnsureProfileFolder())
        return {};
    return JoinPath(ProfileFolderPath(), u"$Profile0");
}
