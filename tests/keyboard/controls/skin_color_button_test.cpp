// The lighting editor's colour button: face geometry and pixels, the popup and its click
// to the parent, hover leave repaints, and the state a focus loss clears.
#include "keyboard/controls/skin_color_button.h"

#include "keyboard/platform/window/input_state.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"
#include "tests/support/keyboard/scripted_color_popup.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr UINT kButtonId = 1152;
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kPanel = RGB(148, 146, 139);

class Parent : public CWnd {
public:
    int clicks = 0;

protected:
    BOOL OnCommand(WPARAM w, LPARAM) override {
        if (LOWORD(w) == kButtonId && HIWORD(w) == BN_CLICKED)
            ++clicks;
        return TRUE;
    }
};

// Counts the face drawings.
class CountingButton : public CSkinColorBtn {
public:
    int draws = 0;

protected:
    void OnDraw(CDC* dc, const Rect& rect, UINT state) override {
        ++draws;
        CSkinColorBtn::OnDraw(dc, rect, state);
    }
};

struct Fixture {
    Parent parent;
    CountingButton button;
    // The button is 64 x 24 with a 2-pixel border: the content rectangle is (2, 2, 62, 22).
    Fixture() {
        parent.CreateEx(0, u"", WS_POPUP, Rect{50, 50, 250, 150}, nullptr, 0);
        button.Create(u"", WS_VISIBLE, Rect{20, 30, 84, 54}, &parent, kButtonId);
        parent.ShowWindow(SW_SHOW);
        button.UpdateWindow();
    }
    COLORREF Pixel(int x, int y) {
        button.RedrawWindow();
        HBITMAP b = button.CopyBackBuffer();
        const COLORREF c = GetBitmapPixel(b, x, y);
        DeleteObject(b);
        return c;
    }
    QWidget* Widget() { return WidgetOf(button.GetSafeHwnd()); }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QWidget* w = Widget();
        QCursor::setPos(w->mapToGlobal(at));
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void Click(QPoint downAt = {10, 10}, QPoint upAt = {10, 10}) {
        Mouse(QEvent::MouseButtonPress, downAt, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, upAt, Qt::NoButton);
    }
    void Leave() {
        QCursor::setPos(Widget()->mapToGlobal(QPoint(-30, -30)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Widget(), &leave);
    }
};

TEST(SkinColorButton, FaceGeometryFollowsTheContentRectangle) {
    struct Case {
        Rect content;
        Rect swatch;
        Rect panel;
        Point triangle[3];
    };
    const Case cases[] = {
        {{0, 0, 60, 20}, {-1, -1, 35, 21}, {32, -2, 61, 22}, {{50, 9}, {56, 9}, {53, 12}}},
        // The button's own content rectangle; the triangle's height ignores the top.
        {{2, 2, 62, 22}, {1, 1, 36, 23}, {35, 0, 63, 24}, {{52, 9}, {58, 9}, {55, 12}}},
        // Halving truncates: (61 + 1) / 2 and (24 - -1) / 2.
        {{0, 0, 61, 23}, {-1, -1, 36, 24}, {33, -2, 62, 25}, {{51, 10}, {57, 10}, {54, 13}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSkinColorBtn::SwatchRect(c.content), c.swatch);
        EXPECT_EQ(CSkinColorBtn::PanelRect(c.content), c.panel);
        Point t[3];
        CSkinColorBtn::TrianglePoints(c.content, t);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t[i], c.triangle[i]) << "point " << i;
    }
}

TEST(SkinColorButton, SwatchFillFollowsColourAutomaticColourAndEnabledState) {
    struct Case {
        const char* what;
        COLORREF colour;
        COLORREF automatic;
        bool enabled;
        COLORREF swatchInside;
    };
    const Case cases[] = {
        {"colour", RGB(200, 10, 20), kNoColour, true, RGB(200, 10, 20)},
        {"no colour: the automatic one", kNoColour, RGB(0, 90, 0), true, RGB(0, 90, 0)},
        {"neither: bare frame", kNoColour, kNoColour, true, kFace},
        {"disabled: no fill", RGB(200, 10, 20), kNoColour, false, kFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.button.EnableAutomaticButton(u"auto", c.automatic, TRUE);
        f.button.SetColor(c.colour);
        f.button.EnableWindow(c.enabled ? TRUE : FALSE);
        EXPECT_EQ(f.Pixel(10, 10), c.swatchInside);
        // Swatch (1, 1, 36, 23): without a fill its highlight frame shows.
        EXPECT_EQ(f.Pixel(1, 10), c.swatchInside == kFace ? RGB(255, 255, 255) : c.swatchInside);
        EXPECT_EQ(f.Pixel(20, 22), c.swatchInside == kFace ? RGB(255, 255, 255) : c.swatchInside);
        // Panel (35, 0, 63, 24) and the black triangle (52, 9) (58, 9) (55, 12) always.
        EXPECT_EQ(f.Pixel(40, 3), kPanel);
        EXPECT_EQ(f.Pixel(62, 23), kPanel);
        EXPECT_EQ(f.Pixel(55, 10), RGB(0, 0, 0));
        EXPECT_EQ(f.Pixel(60, 10), kPanel);
    }
}

TEST(SkinColorButton, ParentHearsOfAClickOnlyAfterAPick) {
    Fixture f;
    ScriptedColorPopup popup;
    f.button.EnableOtherButton(u"other", TRUE, TRUE);
    f.button.SetColumnsNumber(10);
    f.button.SetColor(RGB(1, 1, 1));

    popup.QueueAnswer(RGB(10, 20, 30));
    f.Click();
    ASSERT_EQ(popup.Requests().size(), 1u);
    const ColorPopupRequest& r = popup.Requests()[0];
    EXPECT_EQ(r.columns, 10);
    EXPECT_TRUE(r.otherEnabled);
    EXPECT_EQ(r.otherLabel, u"other");
    EXPECT_EQ(r.colours.size(), 40u);
    EXPECT_EQ(r.current, RGB(1, 1, 1));
    EXPECT_EQ(f.parent.clicks, 1);
    EXPECT_EQ(f.button.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(f.Pixel(10, 10), RGB(10, 20, 30));

    popup.QueueAnswer(std::nullopt);  // dismissed
    f.Click();
    EXPECT_EQ(popup.Requests().size(), 2u);
    EXPECT_EQ(f.parent.clicks, 1);
    EXPECT_EQ(f.button.GetColor(), RGB(10, 20, 30));

    // A press that is released outside opens nothing.
    f.Click({10, 10}, {100, 10});
    EXPECT_EQ(popup.Requests().size(), 2u);
    EXPECT_EQ(f.parent.clicks, 1);
}

TEST(SkinColorButton, RealPopupShowsSwatchesInColumnsAndTakesAPick) {
    Fixture f;
    f.button.SetColumnsNumber(10);
    f.button.EnableOtherButton(u"other", TRUE, TRUE);
    bool laidOut = false;
    QTimer::singleShot(50, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        const QList<QToolButton*> swatches = popup->findChildren<QToolButton*>();
        ASSERT_EQ(swatches.size(), 40);
        const QList<QPushButton*> others = popup->findChildren<QPushButton*>();
        ASSERT_EQ(others.size(), 1);
        EXPECT_EQ(others[0]->text(), QString("other"));
        // Ten to a row: the eleventh starts the second row under the first.
        laidOut = swatches[10]->x() == swatches[0]->x() && swatches[10]->y() > swatches[0]->y() &&
                  swatches[9]->y() == swatches[0]->y();
        swatches[12]->click();
    });
    f.Click();
    EXPECT_TRUE(laidOut);
    EXPECT_EQ(f.button.GetColor(), DefaultSwatchColours()[12]);
    EXPECT_EQ(f.parent.clicks, 1);

    QTimer::singleShot(50, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    f.Click();
    EXPECT_EQ(f.parent.clicks, 1) << "a dismissed popup is no click";
    EXPECT_EQ(f.button.GetColor(), DefaultSwatchColours()[12]);
}

TEST(SkinColorButton, ParentMayDestroyTheButtonWhileThePopupIsOpen) {
    Fixture f;
    ScriptedColorPopup popup;
    popup.SetWhileOpen([&] { f.button.DestroyWindow(); });
    popup.QueueAnswer(RGB(5, 5, 5));
    f.Click();
    EXPECT_FALSE(f.button.IsWindow());
    EXPECT_EQ(f.parent.clicks, 0);
}

TEST(SkinColorButton, LeavingAfterAnyMoveRepaints) {
    Fixture f;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        f.Mouse(QEvent::MouseMove, {10, 10}, Qt::NoButton);
        f.Mouse(QEvent::MouseMove, {12, 10}, Qt::NoButton);
        PumpFor(20);
        f.button.UpdateWindow();
        const int before = f.button.draws;
        f.Leave();
        ASSERT_TRUE(PumpUntil([&] { return f.button.draws > before; }));
        EXPECT_FALSE(f.button.IsHighlighted());
    }
}

TEST(SkinColorButton, LosingTheFocusClearsPressAndHighlight) {
    Fixture f;
    f.Mouse(QEvent::MouseMove, {10, 10}, Qt::NoButton);
    EXPECT_TRUE(f.button.IsHighlighted());
    f.Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    EXPECT_TRUE(f.button.IsPushed());
    EXPECT_TRUE(f.button.IsCaptured());
    EXPECT_EQ(GetCapture(), f.button.GetSafeHwnd());
    const int before = f.button.draws;

    f.button.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(f.button.IsPushed());
    EXPECT_FALSE(f.button.IsHighlighted());
    EXPECT_FALSE(f.button.IsCaptured());
    EXPECT_EQ(GetCapture(), nullptr) << "the capture is released";
    EXPECT_GT(f.button.draws, before) << "repainted at once";

    // The release that follows is no click.
    ScriptedColorPopup popup;
    popup.QueueAnswer(RGB(9, 9, 9));
    f.Mouse(QEvent::MouseButtonRelease, {10, 10}, Qt::NoButton);
    EXPECT_TRUE(popup.Requests().empty());
    EXPECT_EQ(f.parent.clicks, 0);
}

}  // namespace
