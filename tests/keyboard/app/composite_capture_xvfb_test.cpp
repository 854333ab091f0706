// On a real X server: key presses that the server makes (XTest) on the shown key editor are
// taken by its single-key page.
#include "tests/keyboard/app/composite_editor_fixture.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QGuiApplication>

namespace {

class CompositeCaptureOnX : public CompositeEditorTest {
protected:
    void SetUp() override {
        useGeneratedSkin = true;
        CompositeEditorTest::SetUp();
    }
};

// XTest key presses on the shown editor are taken by its single-key page as the program's key
// codes, the Windows key through the low-level hook; the clicked key itself stores the default.
TEST_F(CompositeCaptureOnX, KeysPressedOnTheServerAreTakenAndTheClickedKeyStoresTheDefault) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    WithEditorOfKeyA(
        [&](Kelvrin_DlgComposite& e, QWidget* window) {
            // With no window manager the keys go to the window under the pointer.
            window->activateWindow();
            const QPoint centre = window->geometry().center();
            ASSERT_TRUE(xTestMove(centre.x(), centre.y()));
            struct Case {
                const char* what;
                unsigned xKey;
                uint16_t code;
            };
            // Each case's key code differs from the one before, so a wait sees it arrive.
            const Case cases[] = {{"right Ctrl", 105, 285},
                                  {"keypad Enter", 104, 284},
                                  {"left Win", 133, 347},
                                  {"A, the clicked key", 38, 30}};
            for (const Case& c : cases) {
                SCOPED_TRACE(c.what);
                ASSERT_TRUE(xTestKey(c.xKey, true));
                ASSERT_TRUE(xTestKey(c.xKey, false));
                EXPECT_TRUE(PumpUntil([&] { return e.CapturedKey() == c.code; }, kLongWaitMs))
                    << e.CapturedKey();
                EXPECT_EQ(e.Page(), ASSIGN_KEY);
            }
            Click(e, IDC_COMPOSITE_APPLY);
        },
        [&](int row) { EXPECT_EQ(RecordOf(0, row).kind, ASSIGN_DEFAULT); });
}

}  // namespace
