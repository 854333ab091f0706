#pragma once
// On a real X server: a skinned dialog of the keyboard program, opened by a click on a button
// of the shown main dialog, shows its generated skin shaped by its mask.

#include "keyboard/app/kelvrin_dlg.h"
#include "keyboard/controls/png_button.h"
#include "tests/keyboard/app/shaped_skin_check.h"
#include "tests/keyboard/app/window_exposed.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <vector>

// The skin's pictures and the root window alone, grabbed before any window of the test opens.
struct SkinnedDialogShape {
    QImage back;
    QImage mask;
    QImage root;

    // `name` is the skin's ("Profile" for Skins/Profile_back.jpg and Skins/Profile_mask.bmp).
    static SkinnedDialogShape Before(const QString& program, const char* name) {
        EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        SkinnedDialogShape shape;
        const QString skin = program + QStringLiteral("Skins/") + QLatin1String(name);
        shape.back = QImage(skin + QStringLiteral("_back.jpg"));
        shape.mask = QImage(skin + QStringLiteral("_mask.bmp"));
        shape.root = grabScreen(QGuiApplication::primaryScreen()->geometry());
        return shape;
    }
    bool Loaded() const { return !back.isNull() && !mask.isNull() && back.size() == mask.size(); }
};

// The rectangles of a layout's controls, two pixels wider on each side: they paint themselves.
template <class Items>
std::vector<QRect> SkinControlRects(const Items& items) {
    std::vector<QRect> controls;
    for (const auto& item : items)
        controls.emplace_back(item.rect.x - 2, item.rect.y - 2, item.rect.w + 4, item.rect.h + 4);
    return controls;
}

// The main dialog's window shown (the attach opens it) and exposed on the screen.
inline void AssertMainDialogOnScreen(HWND hwnd) {
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hwnd); })) << "the attach opened it";
    ASSERT_TRUE(PumpUntil([&] { return WindowExposed(hwnd); }))
        << "the main window is not on the screen";
}

// Inside a Run of the main dialog `main`, once it is on the screen: clicks `opener`, waits for
// `dialog` to show, hides the main dialog and checks the dialog's size and shape against
// `shape`; then closes the dialog and checks that it closed. `what` names the dialog in the
// failure of a click that opened nothing.
template <class Dialog>
void ExpectClickShowsShapedDialog(CKelvrinDlg& main, CPngButton& opener, Dialog& dialog,
                                  const SkinnedDialogShape& shape,
                                  const std::vector<QRect>& controls, const char* what) {
    bool checked = false;
    QTimer::singleShot(0, [&] {
        checked = true;
        if (!PumpUntil([&] { return dialog.IsWindow() && dialog.IsWindowVisible(); })) {
            ADD_FAILURE() << "the click opened no " << what;
            return;
        }
        // Only the dialog on the root window: the main window steps aside.
        main.ShowWindow(SW_HIDE);
        Rect r;
        dialog.GetWindowRect(&r);
        EXPECT_EQ(r.Width(), shape.back.width());
        EXPECT_EQ(r.Height(), shape.back.height());
        ShapedSkinCount count;
        // The server shows the window (and hides the main one) a moment after the calls.
        PumpUntil(
            [&] {
                count = CompareShapedSkin(grabScreen(ToQRect(r)), shape.root, shape.back,
                                          shape.mask, QPoint(r.left, r.top), controls);
                return count.Matches();
            },
            kLongWaitMs);
        EXPECT_GT(count.outside, 20) << "the mask cuts the corners";
        EXPECT_GT(count.inside, 1000);
        EXPECT_EQ(count.wrongOutside, 0) << "the root window shows outside the mask";
        EXPECT_EQ(count.wrongInside, 0) << "the skin shows inside it";
        dialog.CloseIfOpen();
    });
    Rect b;
    opener.GetClientRect(&b);
    QTest::mouseClick(WidgetOf(opener.GetSafeHwnd()), Qt::LeftButton, Qt::NoModifier,
                      QPoint(b.Width() / 2, b.Height() / 2));
    PumpUntil([&] { return checked && !dialog.IsWindow(); });
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog.OpenCount(), 0);
}
