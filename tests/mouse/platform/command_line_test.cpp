// Command lines of desktop entries: quoting, escapes inside quotes, field codes.
#include "mouse/platform/command_line.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    QString line;
    QStringList words;
};

TEST(CommandLine, SplitsAsDesktopEntriesWriteThem) {
    const Case cases[] = {
        {"program alone", "thunderbird", {"thunderbird"}},
        {"field code dropped", "thunderbird %u", {"thunderbird"}},
        {"every field code", "m %f %F %u %U %i %c %k %d %D %n %N %v %m", {"m"}},
        {"fixed arguments stay",
         "flatpak run org.example.Mail %U",
         {"flatpak", "run", "org.example.Mail"}},
        {"code inside a word", "mail --to=%u --x", {"mail", "--to=", "--x"}},
        {"percent", "mail 100%% %%u", {"mail", "100%", "%u"}},
        {"unknown code kept", "mail %z", {"mail", "%z"}},
        {"quoted blanks",
         "\"/opt/My Mail/mail\" -compose \"a b\"",
         {"/opt/My Mail/mail", "-compose", "a b"}},
        {"escapes inside quotes",
         R"("a\"b" "c\\d" "e\$f" "g\`h" "i\jk")",
         {"a\"b", "c\\d", "e$f", "g`h", "i\\jk"}},
        {"quotes join a word", "pre\"fix x\"post", {"prefix xpost"}},
        {"empty quoted argument kept", "mail \"\" x", {"mail", "", "x"}},
        {"shell characters are plain text",
         "mail ; rm -rf $HOME | x && `y`",
         {"mail", ";", "rm", "-rf", "$HOME", "|", "x", "&&", "`y`"}},
        {"blanks and tabs", "  mail\t -a   b  ", {"mail", "-a", "b"}},
        {"empty", "", {}},
        {"only blanks", "   ", {}},
        {"only a field code", "%u", {}},
        {"unclosed quote", "\"/usr/bin/mail -a", {}},
        {"unclosed quote later", "mail \"a", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.words) << c.what;
}

}  // namespace
