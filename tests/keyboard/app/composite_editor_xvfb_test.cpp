// On a real X server: the key editor opened by a click on a drawn key shows its generated
// skin, shaped by its mask.
#include "tests/keyboard/app/composite_editor_fixture.h"
#include "tests/keyboard/app/skinned_dialog_shape.h"

namespace {

class CompositeEditorOnX : public CompositeEditorTest {
protected:
    void SetUp() override {
        useGeneratedSkin = true;
        CompositeEditorTest::SetUp();
    }
};

TEST_F(CompositeEditorOnX, OpenedFromAKeyItShowsTheShapedSkin) {
    const SkinnedDialogShape shape = SkinnedDialogShape::Before(program, "Composite");
    ASSERT_TRUE(shape.Loaded());
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND hwnd) {
        ASSERT_NO_FATAL_FAILURE(AssertMainDialogOnScreen(hwnd));
        int p = 0;
        while (p < kKeyListCount && !main.KeyButton(p).IsWindowEnabled())
            ++p;
        ASSERT_LT(p, kKeyListCount);
        ExpectClickShowsShapedDialog(main, main.KeyButton(p), main.CompositeEditor(), shape,
                                     SkinControlRects(g_compositeSkinItems), "editor");
    });
}

}  // namespace
