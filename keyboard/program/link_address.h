#pragma once
// The program's web link address, g_linkUrl (program_state.h): the key "Link" of section
// "SCREEN" of the main skin INI, or a built-in address when the INI names none.

#include <string_view>

// The address used when the main skin INI has no "Link" (or an empty one).
inline constexpr char16_t kDefaultLinkUrl[] = u"https://www.zarvex.example/";

// The web buttons' addresses: the maker's web site and its pages on the two social networks.
inline constexpr const char16_t* kWebButtonUrls[] = {
    kDefaultLinkUrl,
    u"https://social.zarvex.example/facebook/",
    u"https://social.zarvex.example/twitter/",
};

// Reads the address (up to 259 characters) into g_linkUrl. UI thread.
void LoadLinkUrl(std::u16string_view mainIniPath);
