// On a real X server: the profile dialog opened from the main window's button shows its
// generated skin, shaped by its mask.
#include "tests/keyboard/app/profile_dialog_fixture.h"
#include "tests/keyboard/app/skinned_dialog_shape.h"

namespace {

class ProfileDialogOnX : public ProfileDialogTest {
protected:
    void SetUp() override {
        useGeneratedSkin = true;
        ProfileDialogTest::SetUp();
    }
};

TEST_F(ProfileDialogOnX, OpenedFromItsButtonItShowsTheShapedSkin) {
    const SkinnedDialogShape shape = SkinnedDialogShape::Before(program, "Profile");
    ASSERT_TRUE(shape.Loaded());
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND hwnd) {
        ASSERT_NO_FATAL_FAILURE(AssertMainDialogOnScreen(hwnd));
        CPngButton& button = main.ProfileManagerButton();
        ASSERT_TRUE(button.IsWindowEnabled()) << "button 1005 placed by the skin";
        ExpectClickShowsShapedDialog(main, button, main.ProfileDialog(), shape,
                                     SkinControlRects(g_profileSkinItems), "profile dialog");
    });
}

}  // namespace
