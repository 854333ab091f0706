#pragma once

// Program paths and registry places of the keyboard program. The paths are filled once at
// start-up, before any thread starts (InitProgramPaths; BuildUserDataPaths during the main
// dialog's initialisation), and only read afterwards. Folders end in '/'.

#include "keyboard/platform/system/registry.h"

#include <string>
#include <string_view>

extern std::u16string g_programDrive;         // always "" here
extern std::u16string g_programDir;           // folder of the running executable
extern std::u16string g_exeName;              // file name and extension of the executable
extern std::u16string g_helpFolder;           // program folder + "Help\"
extern std::u16string g_mainIniPath;          // program folder + "Skins\Main.ini"
extern std::u16string g_mainSkinFolder;       // folder of g_mainIniPath
extern std::u16string g_profileIniPath;       // program folder + "Skins\Profile.ini"
extern std::u16string g_profileSkinFolder;    // folder of g_profileIniPath
extern std::u16string g_compositeIniPath;     // program folder + "Skins\Composite.ini"
extern std::u16string g_compositeSkinFolder;  // folder of g_compositeIniPath
extern std::u16string g_templateModePrefix;   // program folder + "Skins\UserDengColor_"
extern std::u16string g_companionPath;        // program folder + "Sentrel.exe"
extern std::u16string g_userIniPath;          // per-user folder + "lqtb.ini"
extern std::u16string g_userModePrefix;       // per-user folder + "UserDengColor_"

// Name of the per-user folder inside the local application-data folder.
inline constexpr char16_t kUserDataFolderName[] = u"Q417RGB-2_Q417RGB-1_PX-6630";
// The program registry key under the current user.
inline constexpr char16_t kProgramRegKeyPath[] = u"Software\\Q417RGB-2_Q417RGB-1_PX-6630";
// The application profile: "Software\<kAppRegistryKey>\<kAppTitle>\<section>".
inline constexpr char16_t kAppRegistryKey[] = u"Kelvrin_Morvane";
inline constexpr char16_t kAppTitle[] = u"Klavion";
inline constexpr char16_t kAppProfileSection[] = u"PROFILES";

// The program registry key object; null until OpenProgramRegKey. Never closed.
extern RegKey* g_regKey;

// Fills every program path from the executable's path (ModuleFileName() at start-up).
void InitProgramPaths(std::u16string_view executablePath);

// Fills g_userIniPath and g_userModePrefix from the local application-data folder (made
// when missing). The per-user folder itself is made by the profile store's
// EnsureProfileFolder, which the main dialog calls right after. Returns false,
// leaving both paths empty, when there is no such folder.
bool BuildUserDataPaths();

// Allocates g_regKey (also stored in AppGlobals::pRegKey), opens the program key and
// creates it when it cannot be opened. When both fail the key stays closed and every
// value access on it fails quietly. Returns whether the key is open.
bool OpenProgramRegKey();

// Opens "index.html" of the help folder with the desktop's default program; the result is
// not examined.
void OpenHelpPage();
