// The image button: state table, source offset, border mode, null images, immediate
// paints, double clicks, hover and tool tips, the paint callback and caption geometry.
#include "keyboard/controls/png_button.h"

#include "keyboard/platform/window/dialog.h"
#include "keyboard/platform/window/message.h"
#include "tests/keyboard/controls/skin_fixture.h"
#include "tests/support/pump_until.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr UINT kButtonId = 1135;

// A whole-dialog state picture in a memory DC, one colour with an optional marked pixel.
struct StatePicture {
    CBitmap bitmap;
    CDC dc;
    explicit StatePicture(COLORREF colour) {
        bitmap.CreateBitmap32(300, 200);
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(Rect{0, 0, 300, 200}, colour);
    }
};

class Parent : public CWnd {
public:
    int clicks = 0;
    int doubleClicks = 0;

protected:
    BOOL OnCommand(WPARAM w, LPARAM) override {
        if (LOWORD(w) != kButtonId)
            return FALSE;
        if (HIWORD(w) == BN_CLICKED)
            ++clicks;
        if (HIWORD(w) == BN_DOUBLECLICKED)
            ++doubleClicks;
        return TRUE;
    }
};

struct Fixture {
    Parent parent;
    CPngButton button;
    StatePicture normal{RGB(10, 10, 10)}, hover{RGB(20, 20, 20)}, pressed{RGB(30, 30, 30)},
        disabled{RGB(40, 40, 40)}, checked{RGB(50, 50, 50)}, off{RGB(60, 60, 60)},
        on{RGB(70, 70, 70)};
    Fixture() {
        parent.CreateEx(0, u"", WS_POPUP, Rect{50, 50, 350, 250}, nullptr, 0);
        button.Create(u"Apply", WS_VISIBLE, Rect{120, 40, 180, 70}, &parent, kButtonId);
        parent.ShowWindow(SW_SHOW);
    }
    void SetImages() {
        button.SetStateImagesAt(120, 40, &normal.dc, &hover.dc, &pressed.dc, &disabled.dc,
                                &checked.dc, 0);
    }
    COLORREF Pixel(int x = 5, int y = 5) {
        HBITMAP b = button.CopyBackBuffer();
        const COLORREF c = GetBitmapPixel(b, x, y);
        DeleteObject(b);
        return c;
    }
    void Mouse(QEvent::Type type, Qt::MouseButtons buttons) {
        QWidget* w = WidgetOf(button.GetSafeHwnd());
        QMouseEvent e(type, QPointF(5, 5), w->mapToGlobal(QPoint(5, 5)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void Hover() {
        button.SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
        button.UpdateWindow();
    }
};

TEST(PngButton, CreatedOrBoundButtonsAreOwnerDrawn) {
    Fixture f;
    EXPECT_EQ(f.button.GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
    DialogTemplate t;
    t.id = 3122;
    t.width = 100;
    t.height = 50;
    t.items = {{kButtonId, DialogItemKind::Button, Rect{0, 0, 40, 20}, WS_VISIBLE, u"x"}};
    RegisterDialogTemplate(t);
    struct Dlg : CDialog {
        Dlg() : CDialog(3122) {}
        CPngButton b;
        DWORD style = 0;
        void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kButtonId, b); }
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            style = b.GetStyle();
            EndDialog(IDOK);
            return TRUE;
        }
    } dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.style & BS_TYPEMASK, BS_OWNERDRAW);
}

TEST(PngButton, StateTableFirstMatchWins) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> set;
        COLORREF expected;
    };
    const Case cases[] = {
        {"normal", [](Fixture&) {}, RGB(10, 10, 10)},
        {"checked", [](Fixture& f) { f.button.SetChecked(TRUE, TRUE); }, RGB(50, 50, 50)},
        {"hovered and checked",
         [](Fixture& f) {
             f.button.SetChecked(TRUE, FALSE);
             f.Hover();
         },
         RGB(20, 20, 20)},
        {"pressed and checked",
         [](Fixture& f) {
             f.button.SetChecked(TRUE, FALSE);
             f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
         },
         RGB(30, 30, 30)},
        {"pressed and hovered",
         [](Fixture& f) {
             f.Hover();
             f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
         },
         RGB(30, 30, 30)},
        {"disabled", [](Fixture& f) { f.button.EnableWindow(FALSE), f.button.Repaint(); },
         RGB(40, 40, 40)},
        {"toggle off",
         [](Fixture& f) { f.button.SetToggleImages(&f.off.dc, &f.on.dc, TRUE, FALSE, 0); },
         RGB(60, 60, 60)},
        {"toggle on and pressed",
         [](Fixture& f) {
             f.button.SetToggleImages(&f.off.dc, &f.on.dc, TRUE, TRUE, 0);
             f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
         },
         RGB(70, 70, 70)},
        {"new state images end the hover",
         [](Fixture& f) {
             f.Hover();
             f.SetImages();
         },
         RGB(10, 10, 10)},
        {"new toggle images end the press",
         [](Fixture& f) {
             f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
             f.button.SetToggleImages(&f.off.dc, &f.on.dc, FALSE, FALSE, 0);
         },
         RGB(10, 10, 10)},
        {"disabled in toggle mode",
         [](Fixture& f) {
             f.button.SetToggleImages(&f.off.dc, &f.on.dc, TRUE, TRUE, 0);
             f.button.EnableWindow(FALSE);
             f.button.Repaint();
         },
         RGB(40, 40, 40)},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.SetImages();
        c.set(f);
        EXPECT_EQ(f.Pixel(), c.expected) << c.what;
    }
}

TEST(PngButton, FaceIsCopiedFromOnePixelUpAndLeftOfTheOffset) {
    Fixture f;
    f.normal.dc.SetPixel(119, 39, RGB(200, 0, 0));
    f.normal.dc.SetPixel(120, 40, RGB(0, 200, 0));
    f.SetImages();
    EXPECT_EQ(f.Pixel(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(f.Pixel(1, 1), RGB(0, 200, 0));
}

TEST(PngButton, BorderModeDrawsOnlyAFrameOverThePreviousPixels) {
    Fixture f;
    f.SetImages();
    ASSERT_EQ(f.Pixel(30, 15), RGB(10, 10, 10));
    f.normal.dc.FillSolidRect(Rect{0, 0, 300, 200}, RGB(99, 99, 99));  // would show if copied
    f.button.SetBorder(RGB(255, 0, 0), 50, TRUE);
    EXPECT_EQ(f.Pixel(30, 15), RGB(10, 10, 10));
    EXPECT_EQ(f.Pixel(1, 15), RGB(255, 0, 0));
    EXPECT_EQ(f.Pixel(30, 1), RGB(255, 0, 0));
    EXPECT_EQ(f.Pixel(57, 15), RGB(255, 0, 0));
    EXPECT_EQ(f.Pixel(30, 27), RGB(255, 0, 0));
    f.button.SetBorder(RGB(255, 0, 0), 50, FALSE);
    EXPECT_EQ(f.Pixel(30, 15), RGB(99, 99, 99));
}

TEST(PngButton, NullImageKeepsThePixelsAndCheckedWithoutRepaintWaits) {
    Fixture f;
    f.SetImages();
    f.button.SetChecked(TRUE, FALSE);
    EXPECT_EQ(f.Pixel(), RGB(10, 10, 10));  // nothing changes until the next paint
    f.button.Repaint();
    EXPECT_EQ(f.Pixel(), RGB(50, 50, 50));
    f.button.SetStateImages(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(f.Pixel(), RGB(50, 50, 50));
    f.button.RedrawWindow();  // a real paint cycle erases nothing either
    EXPECT_EQ(f.Pixel(), RGB(50, 50, 50));
}

TEST(PngButton, ADoubleClickIsTwoPresses) {
    Fixture f;
    f.SetImages();
    f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    f.Mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    f.Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
    f.Mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(f.parent.clicks, 2);
    EXPECT_EQ(f.parent.doubleClicks, 0);
}

TEST(PngButton, HoverTracksTheMouseAndLeaveEndsIt) {
    Fixture f;
    f.SetImages();
    QWidget* w = WidgetOf(f.button.GetSafeHwnd());
    QCursor::setPos(w->mapToGlobal(QPoint(5, 5)));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPoint(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    // The hover message follows after 1 ms on the window's thread.
    PumpUntil([&] { return f.button.IsHover(); }, 2000);
    EXPECT_TRUE(f.button.IsHover());
    f.button.UpdateWindow();
    EXPECT_EQ(f.Pixel(), RGB(20, 20, 20));
    f.button.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(f.button.IsHover());
    f.button.UpdateWindow();
    EXPECT_EQ(f.Pixel(), RGB(10, 10, 10));
}

TEST(PngButton, TooltipTextRules) {
    Fixture f;
    f.SetImages();
    f.Hover();
    EXPECT_EQ(f.button.GetToolTip(), nullptr);  // no text: no tool tip
    f.button.SetTooltipText(u"Minimise", TRUE);
    ASSERT_NE(f.button.GetToolTip(), nullptr);
    EXPECT_EQ(f.button.GetToolTip()->GetToolCount(), 1);
    EXPECT_EQ(f.button.GetToolTip()->GetToolText(1), u"Minimise");
    EXPECT_EQ(f.button.GetToolTip()->GetDelayTime(), 300);
    EXPECT_TRUE(f.button.GetToolTip()->IsActive());
    f.button.SetTooltipText(u"", FALSE);  // an empty text changes nothing
    EXPECT_EQ(f.button.GetTooltipText(), u"Minimise");
    EXPECT_TRUE(f.button.GetToolTip()->IsActive());
    const HWND before = f.button.GetToolTip()->GetSafeHwnd();
    f.Hover();  // the tool tip is made anew with the stored text
    ASSERT_NE(f.button.GetToolTip(), nullptr);
    EXPECT_NE(f.button.GetToolTip()->GetSafeHwnd(), before);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_EQ(f.button.GetToolTip()->GetToolText(1), u"Minimise");
    f.button.SetTooltipText(u"Close", FALSE);
    EXPECT_EQ(f.button.GetToolTip()->GetToolCount(), 1);
    EXPECT_EQ(f.button.GetToolTip()->GetToolText(1), u"Close");
    EXPECT_FALSE(f.button.GetToolTip()->IsActive());
    f.button.DestroyTooltip();
    EXPECT_EQ(f.button.GetToolTip(), nullptr);
}

TEST(PngButton, TooltipTextSetBeforeTheButtonHasAWindowShowsFromTheFirstHover) {
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, u"", WS_POPUP, Rect{50, 50, 350, 250}, nullptr, 0));
    CPngButton button;
    button.SetTooltipText(u"Profile 1", TRUE);
    EXPECT_EQ(button.GetToolTip(), nullptr);
    EXPECT_EQ(button.GetTooltipText(), u"Profile 1");
    ASSERT_TRUE(button.Create(u"", WS_VISIBLE, Rect{120, 40, 180, 70}, &parent, kButtonId));
    button.SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
    ASSERT_NE(button.GetToolTip(), nullptr);
    EXPECT_EQ(button.GetToolTip()->GetToolText(1), u"Profile 1");
    EXPECT_TRUE(button.GetToolTip()->IsActive());
}

std::vector<std::pair<HWND, BOOL>> g_paints;
void RecordPaint(HWND h, BOOL normal) {
    g_paints.emplace_back(h, normal);
}

TEST(PngButton, PaintCallbackTellsWhetherTheNormalImageWasDrawn) {
    Fixture f;
    g_paints.clear();
    f.button.SetPaintCallback(&RecordPaint);
    // The hover image is the same DC as the normal one.
    f.button.SetStateImagesAt(120, 40, &f.normal.dc, &f.normal.dc, &f.pressed.dc, &f.disabled.dc,
                              &f.checked.dc, 0);
    ASSERT_FALSE(g_paints.empty());
    EXPECT_EQ(g_paints.back(), std::make_pair(f.button.GetSafeHwnd(), TRUE));
    f.Hover();
    EXPECT_TRUE(f.button.IsHover());
    EXPECT_EQ(g_paints.back().second, TRUE);
    f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(g_paints.back().second, FALSE);
    f.button.SetPaintCallback(nullptr);
}

TEST(PngButton, CaptionFontAndRotatedCaptionGeometry) {
    EXPECT_EQ(CPngButton::RotatedCaptionRect(Rect{0, 0, 100, 30}, Size{40, 16}, 0),
              (Rect{30, 0, 100, 23}));
    // Text wider than the button keeps its left edge; the bottom still moves by 8 - 5.
    EXPECT_EQ(CPngButton::RotatedCaptionRect(Rect{0, 0, 30, 10}, Size{40, 16}, 0),
              (Rect{0, 0, 30, 13}));
    // At 90 degrees: 3.1415927 is a little above pi, so sin x 16 x 0.5 truncates to 7 and
    // left = 50 - 7; cos x 40 truncates to 0 and the bottom moves by 0 - (50 - 39) / 2.
    const Rect up = CPngButton::RotatedCaptionRect(Rect{0, 0, 100, 50}, Size{40, 16}, 900);
    EXPECT_EQ(up.left, 43);
    EXPECT_EQ(up.bottom, 45);

    Fixture f;
    f.button.SetCaptionStyle(TRUE, 10, u"Arial Unicode MS", 0xFFFFFF, 0x0082FF, 0x049BFF, 0x7F7F7F,
                             0xFFFFFF, 37);
    LOGFONT plain = f.button.CaptionLogFont(96);
    EXPECT_EQ(plain.lfHeight, -13);
    EXPECT_EQ(plain.lfWeight, 400);
    EXPECT_EQ(plain.lfFaceName, u"Arial Unicode MS");
    EXPECT_EQ(plain.lfCharSet, ANSI_CHARSET);
    f.button.SetCaptionRotation(0, TRUE);
    EXPECT_EQ(f.button.CaptionLogFont(96).lfWeight, 956);
    f.button.SetCaptionRotation(900, FALSE);
    EXPECT_EQ(f.button.CaptionLogFont(96).lfEscapement, 900);
    // A caption in the normal colour lands on the face.
    f.SetImages();
    f.button.Repaint();
    int white = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (f.Pixel(x, y) != RGB(10, 10, 10))
                ++white;
    EXPECT_GT(white, 10);
}

}  // namespace
