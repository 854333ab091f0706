// On a real X server: the profile dialog opened from the main window's button shows its
// generated skin, shaped by its mask.
#include "tests/keyboard/app/profile_dialog_fixture.h"
#include "tests/keyboard/app/shaped_skin_check.h"
#include "tests/keyboard/app/window_exposed.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

class ProfileDialogOnX : public ProfileDialogTest {
protected:
    void SetUp() override {
        useGeneratedSkin = true;
        ProfileDialogTest::SetUp();
    }
};

TEST_F(ProfileDialogOnX, OpenedFromItsButtonItShowsTheShapedSkin) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QImage back(program + QStringLiteral("Skins/Profile_back.jpg"));
    const QImage mask(program + QStringLiteral("Skins/Profile_mask.bmp"));
    ASSERT_FALSE(back.isNull() || mask.isNull());
    ASSERT_EQ(back.size(), mask.size());
    // The root window alone, grabbed before any window of the test is open.
    const QImage root = grabScreen(QGuiApplication::primaryScreen()->geometry());
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND hwnd) {
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hwnd); })) << "the attach opened it";
        ASSERT_TRUE(PumpUntil([&] { return WindowExposed(hwnd); }))
            << "the main window is not on the screen";
        CPngButton& button = main.ProfileManagerButton();
        ASSERT_TRUE(button.IsWindowEnabled()) << "button 1005 placed by the skin";

        CKelvrin_DlgProfile& d = main.ProfileDialog();
        bool checked = false;
        QTimer::singleShot(0, [&] {
            checked = true;
            if (!PumpUntil([&] { return d.IsWindow() && d.IsWindowVisible(); })) {
                ADD_FAILURE() << "the click opened no profile dialog";
                return;
            }
            // Only the dialog on the root window: the main window steps aside.
            main.ShowWindow(SW_HIDE);
            Rect r;
            d.GetWindowRect(&r);
            EXPECT_EQ(r.Width(), back.width());
            EXPECT_EQ(r.Height(), back.height());
            // The controls paint themselves; the plate between them shows the background.
            std::vector<QRect> controls;
            for (const ProfileSkinItem& item : g_profileSkinItems)
                controls.emplace_back(item.rect.x - 2, item.rect.y - 2, item.rect.w + 4,
                                      item.rect.h + 4);
            ShapedSkinCount count;
            // The server shows the window (and hides the main one) a moment after the calls.
            PumpUntil(
                [&] {
                    count = CompareShapedSkin(grabScreen(ToQRect(r)), root, back, mask,
                                              QPoint(r.left, r.top), controls);
                    return count.Matches();
                },
                kLongWaitMs);
            EXPECT_GT(count.outside, 20) << "the mask cuts the corners";
            EXPECT_GT(count.inside, 1000);
            EXPECT_EQ(count.wrongOutside, 0) << "the root window shows outside the mask";
            EXPECT_EQ(count.wrongInside, 0) << "the skin shows inside it";
            d.CloseIfOpen();
        });
        Rect b;
        button.GetClientRect(&b);
        QTest::mouseClick(WidgetOf(button.GetSafeHwnd()), Qt::LeftButton, Qt::NoModifier,
                          QPoint(b.Width() / 2, b.Height() / 2));
        PumpUntil([&] { return checked && !d.IsWindow(); });
        EXPECT_TRUE(checked);
        EXPECT_EQ(d.OpenCount(), 0);
    });
}

}  // namespace
