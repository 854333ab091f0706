#include "keyboard/platform/system/language_id.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    uint16_t id;
};

TEST(SystemDefaultLanguageId, FromTheLocaleEnvironment) {
    std::optional<std::string> saved[3];
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i) {
        if (const char* v = std::getenv(names[i]))
            saved[i] = v;
    }
    const LocaleCase cases[] = {
        {nullptr, nullptr, "pt_BR.UTF-8", 0x0416},
        {nullptr, nullptr, "pt_PT.UTF-8", 0x0816},
        {nullptr, nullptr, "pt", 0x0416},
        {nullptr, nullptr, "pt_AO.UTF-8", 0x0416},  // other territories: the language's first row
        {nullptr, nullptr, "en_GB.UTF-8@euro", 0x0809},
        {nullptr, nullptr, "de_DE", 0x0407},
        {nullptr, nullptr, "C.UTF-8", 0x0409},
        {nullptr, nullptr, "xx_YY", 0x0409},
        {nullptr, nullptr, nullptr, 0x0409},
        {"pt_PT.UTF-8", "de_DE", "fr_FR", 0x0816},  // LC_ALL first
        {"", "de_DE", "fr_FR", 0x0407},             // then LC_MESSAGES
        {nullptr, "", "fr_FR", 0x040C},             // then LANG
    };
    for (const LocaleCase& c : cases) {
        auto set = [](const char* name, const char* value) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        };
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        EXPECT_EQ(SystemDefaultLanguageId(), c.id) << (c.lang ? c.lang : "(none)");
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

}  // namespace
