// On a real X server of the screen size the test runs on (at the scale its environment sets):
// the key editor of every drawn key, in both Flip states, lies wholly on the screen.
#include "tests/keyboard/app/composite_editor_fixture.h"
#include "tests/support/pump_until.h"

#include <QGuiApplication>
#include <QScreen>

#include <set>
#include <string>

namespace {

class CompositePlacementOnX : public CompositeEditorTest {
protected:
    void SetUp() override {
        useGeneratedSkin = true;
        CompositeEditorTest::SetUp();
    }

    // The drawn keys that open an editor and take a click now: the key list and the G keys.
    static std::vector<CPngButton*> EnabledKeys(CKelvrinDlg& main) {
        std::vector<CPngButton*> keys;
        for (int p = 0; p < kKeyListCount; ++p)
            keys.push_back(&main.KeyButton(p));
        for (int g = 0; g < kGKeyCount; ++g)
            keys.push_back(&main.GKeyButton(g));
        std::erase_if(keys, [](CPngButton* b) { return !b->IsWindow() || !b->IsWindowEnabled(); });
        return keys;
    }
};

TEST_F(CompositePlacementOnX, EveryKeysEditorLiesWhollyOnTheScreen) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    SCOPED_TRACE(QStringLiteral("screen %1 x %2 at scale %3")
                     .arg(screen.width())
                     .arg(screen.height())
                     .arg(QGuiApplication::primaryScreen()->devicePixelRatio())
                     .toStdString());
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND hwnd) {
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hwnd); })) << "the attach opened it";
        std::set<UINT> seen;
        int opened = 0;
        for (int flip = 0; flip < 2; ++flip) {
            for (CPngButton* key : EnabledKeys(main)) {
                const UINT id = key->GetDlgCtrlID();
                if (!seen.insert(id).second)
                    continue;
                Rect r;
                ASSERT_TRUE(
                    WithEditor(main, id, [&](Kelvrin_DlgComposite& e) { e.GetWindowRect(&r); }))
                    << "key " << id;
                ++opened;
                EXPECT_GE(r.left, screen.left()) << "key " << id;
                EXPECT_GE(r.top, screen.top()) << "key " << id;
                EXPECT_LE(r.right, screen.left() + screen.width()) << "key " << id;
                EXPECT_LE(r.bottom, screen.top() + screen.height()) << "key " << id;
            }
            main.OnFlipButton();
        }
        EXPECT_GT(opened, kKeyListCount) << "the keys of both Flip states";
    });
}

}  // namespace
