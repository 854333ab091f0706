#include "keyboard/program/link_address.h"

#include "keyboard/platform/system/ini_file.h"
#include "keyboard/program/program_state.h"

void LoadLinkUrl(std::u16string_view mainIniPath) {
    g_linkUrl = IniReadKeptString(mainIniPath, u"SCREEN", u"Link", u"", 260);
    if (g_linkUrl.empty())
        g_linkUrl = kDefaultLinkUrl;
}
