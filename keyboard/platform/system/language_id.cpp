#include "keyboard/platform/system/language_id.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct LocaleId {
    const char* language;
    const char* territory;  // "" for the language's default
    uint16_t id;
};

// The first row of a language is also its default for territories not listed.
constexpr LocaleId kLocales[] = {
    {"en", "US", 0x0409}, {"en", "GB", 0x0809}, {"en", "AU", 0x0C09}, {"en", "CA", 0x1009},
    {"pt", "BR", 0x0416}, {"pt", "PT", 0x0816}, {"de", "DE", 0x0407}, {"de", "AT", 0x0C07},
    {"de", "CH", 0x0807}, {"fr", "FR", 0x040C}, {"fr", "BE", 0x080C}, {"fr", "CA", 0x0C0C},
    {"es", "ES", 0x0C0A}, {"es", "MX", 0x080A}, {"it", "IT", 0x0410}, {"nl", "NL", 0x0413},
    {"ru", "RU", 0x0419}, {"pl", "PL", 0x0415}, {"cs", "CZ", 0x0405}, {"tr", "TR", 0x041F},
    {"zh", "CN", 0x0804}, {"zh", "TW", 0x0404}, {"zh", "HK", 0x0C04}, {"ja", "JP", 0x0411},
    {"ko", "KR", 0x0412}, {"sv", "SE", 0x041D}, {"da", "DK", 0x0406}, {"fi", "FI", 0x040B},
    {"nb", "NO", 0x0414}, {"el", "GR", 0x0408}, {"hu", "HU", 0x040E}, {"uk", "UA", 0x0422},
};

constexpr uint16_t kFallback = 0x0409;

const char* LocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return nullptr;
}

}  // namespace

uint16_t SystemDefaultLanguageId() {
    const char* name = LocaleName();
    if (name == nullptr)
        return kFallback;
    // language[_territory][.codeset][@modifier]
    std::string_view locale(name);
    locale = locale.substr(0, locale.find_first_of(".@"));
    size_t underscore = locale.find('_');
    std::string language(locale.substr(0, underscore));
    std::string territory(underscore == std::string_view::npos ? std::string_view()
                                                               : locale.substr(underscore + 1));
    for (char& c : language)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : territory)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const LocaleId* first = nullptr;
    for (const LocaleId& l : kLocales) {
        if (language != l.language)
            continue;
        if (territory == l.territory)
            return l.id;
        if (first == nullptr)
            first = &l;
    }
    return first != nullptr ? first->id : kFallback;
}

std::string LocaleNameOfLanguageId(uint16_t id) {
    for (const LocaleId& l : kLocales) {
        if (l.id == id)
            return std::string(l.language) + "_" + l.territory;
    }
    return {};
}
