#include "keyboard/program/language_texts.h"
#include "keyboard/program/program_state.h"
#include "tests/keyboard/platform/window/window_test_util.h"

#include <gtest/gtest.h>

namespace {

TEST(NotifyLanguageChanged, SendsTheTaggedMessageToTheMainWindow) {
    NotifyLanguageChanged(0);  // no main window yet: nothing happens

    RecordingWnd main;
    ASSERT_TRUE(MakeTopLevel(main));
    std::vector<LPARAM> handledIndexes;
    main.handler = [&](UINT msg, WPARAM w, LPARAM l, LRESULT* r) {
        if (msg != WM_MAIN_LANG || w != MAIN_TAG_LANG)
            return false;
        handledIndexes.push_back(l);
        *r = 0;
        return true;
    };
    AppGlobals::hMainWnd.store(main.GetSafeHwnd());
    for (int index : {0, 1, 2, 5, -1})
        NotifyLanguageChanged(index);
    // Sent, so each was handled before the call returned.
    EXPECT_EQ(handledIndexes, (std::vector<LPARAM>{0, 1, 0, 0, 0}));
    for (const Seen& s : main.Of(WM_MAIN_LANG))
        EXPECT_EQ(s.w, MAIN_TAG_LANG);
    AppGlobals::hMainWnd.store(nullptr);
    main.DestroyWindow();
}

}  // namespace
