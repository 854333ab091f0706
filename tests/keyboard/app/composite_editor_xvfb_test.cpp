// On a real X server: the key editor opened by a click on a drawn key shows its generated
// skin, shaped by its mask.
#include "tests/keyboard/app/composite_editor_fixture.h"
#include "tests/keyboard/app/shaped_skin_check.h"
#include "tests/keyboard/app/window_exposed.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

class CompositeEditorOnX : public CompositeEditorTest {
protected:
    void SetUp() override {
        useGeneratedSkin = true;
        CompositeEditorTest::SetUp();
    }
};

TEST_F(CompositeEditorOnX, OpenedFromAKeyItShowsTheShapedSkin) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QImage back(program + QStringLiteral("Skins/Composite_back.jpg"));
    const QImage mask(program + QStringLiteral("Skins/Composite_mask.bmp"));
    ASSERT_FALSE(back.isNull() || mask.isNull());
    ASSERT_EQ(back.size(), mask.size());
    const QImage root = grabScreen(QGuiApplication::primaryScreen()->geometry());
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND hwnd) {
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hwnd); })) << "the attach opened it";
        ASSERT_TRUE(PumpUntil([&] { return WindowExposed(hwnd); }))
            << "the main window is not on the screen";
        int p = 0;
        while (p < kKeyListCount && !main.KeyButton(p).IsWindowEnabled())
            ++p;
        ASSERT_LT(p, kKeyListCount);
        CPngButton& key = main.KeyButton(p);

        Kelvrin_DlgComposite& e = main.CompositeEditor();
        bool checked = false;
        QTimer::singleShot(0, [&] {
            checked = true;
            if (!PumpUntil([&] { return e.IsWindow() && e.IsWindowVisible(); })) {
                ADD_FAILURE() << "the click opened no editor";
                return;
            }
            main.ShowWindow(SW_HIDE);
            Rect r;
            e.GetWindowRect(&r);
            EXPECT_EQ(r.Width(), back.width());
            EXPECT_EQ(r.Height(), back.height());
            // The controls paint themselves; the plate between them shows the background.
            std::vector<QRect> controls;
            for (const CompositeSkinItem& item : g_compositeSkinItems)
                controls.emplace_back(item.rect.x - 2, item.rect.y - 2, item.rect.w + 4,
                                      item.rect.h + 4);
            ShapedSkinCount count;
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
            e.CloseIfOpen();
        });
        Rect b;
        key.GetClientRect(&b);
        QTest::mouseClick(WidgetOf(key.GetSafeHwnd()), Qt::LeftButton, Qt::NoModifier,
                          QPoint(b.Width() / 2, b.Height() / 2));
        PumpUntil([&] { return checked && !e.IsWindow(); });
        EXPECT_TRUE(checked);
        EXPECT_EQ(Kelvrin_DlgComposite::OpenCount(), 0);
    });
}

}  // namespace
