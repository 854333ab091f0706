// Window state: text, font, extended style, minimising, activation, coordinates and the
// cursor position.
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"

#include <QApplication>
#include <QCursor>

#include <functional>
#include <gtest/gtest.h>

namespace {

struct StateCase {
    const char* name;
    DWORD exStyle;  // of the top-level window the case gets, shown at (100, 100)
    std::function<void(CWnd&)> check;
};

TEST(WindowState, TextFontStyleMinimisingAndActivation) {
    const StateCase cases[] = {
        {"SetWindowText gives the text and the title", 0,
         [](CWnd& w) {
             w.SetWindowText(u"Klavion");
             EXPECT_EQ(w.GetWindowText(), u"Klavion");
             EXPECT_EQ(WidgetOf(w)->windowTitle(), QStringLiteral("Klavion"));
             w.SetWindowText(u"");
             EXPECT_EQ(w.GetWindowText(), u"");
         }},
        {"SetFont is the font that the window's DCs start with", 0,
         [](CWnd& w) {
             CFont large;
             ASSERT_TRUE(large.CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                          FF_SWISS, u"Sans Serif"));
             const Size plain = CClientDC(&w).GetTextExtent(u"Fn");
             w.SetFont(&large);
             EXPECT_EQ(w.GetFontHandle(), large.GetSafeHandle());
             const Size big = CClientDC(&w).GetTextExtent(u"Fn");
             EXPECT_GE(big.cy, 24);
             EXPECT_GT(big.cx, plain.cx);
             w.SetFont(nullptr, FALSE);
             EXPECT_EQ(w.GetFontHandle(), nullptr);
             EXPECT_EQ(CClientDC(&w).GetTextExtent(u"Fn"), plain);
         }},
        {"ModifyStyleEx makes a tool window an ordinary one, in place and shown", WS_EX_TOOLWINDOW,
         [](CWnd& w) {
             QWidget* widget = WidgetOf(w);
             ASSERT_EQ(widget->windowType(), Qt::Tool);
             const QPoint at = widget->pos();
             EXPECT_TRUE(w.ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW));
             EXPECT_EQ(w.GetExStyle(), WS_EX_APPWINDOW);
             EXPECT_EQ(widget->windowType(), Qt::Window);
             EXPECT_EQ(widget->pos(), at);
             EXPECT_TRUE(w.IsWindowVisible());
             EXPECT_FALSE(w.ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW));  // no change
         }},
        {"IsIconic follows minimising and restoring", 0,
         [](CWnd& w) {
             EXPECT_FALSE(w.IsIconic());
             w.ShowWindow(SW_MINIMIZE);
             EXPECT_TRUE(w.IsIconic());
             w.ShowWindow(SW_RESTORE);
             EXPECT_FALSE(w.IsIconic());
         }},
        {"SetForegroundWindow makes the window the active one", 0,
         [](CWnd& w) {
             RecordingWnd other;
             ASSERT_TRUE(MakeTopLevel(other, Rect{400, 100, 500, 200}));
             other.ShowWindow(SW_SHOW);
             other.SetForegroundWindow();
             ASSERT_TRUE(
                 PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(other); }));
             w.SetForegroundWindow();
             EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(w); }));
         }},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(c.exStyle, u"", WS_POPUP, Rect{100, 100, 300, 250}, nullptr, 0));
        wnd.ShowWindow(SW_SHOW);
        c.check(wnd);
    }
}

struct CoordinateCase {
    const char* name;
    bool child;  // the child at (10, 20) inside the top-level window at (100, 100)
    Point client;
    Point screen;
};

TEST(WindowState, ClientAndScreenCoordinatesBothWays) {
    RecordingWnd top, child;
    ASSERT_TRUE(MakeTopLevel(top, Rect{100, 100, 300, 250}));
    ASSERT_TRUE(child.Create(u"", WS_CHILD | WS_VISIBLE, Rect{10, 20, 60, 50}, &top, 5));
    top.ShowWindow(SW_SHOW);
    const CoordinateCase cases[] = {
        {"top-level origin", false, {0, 0}, {100, 100}},
        {"top-level point", false, {7, 3}, {107, 103}},
        {"child origin", true, {0, 0}, {110, 120}},
        {"child point", true, {5, 6}, {115, 126}},
        {"left of and above the child", true, {-15, -25}, {95, 95}},
    };
    for (const CoordinateCase& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd& w = c.child ? static_cast<CWnd&>(child) : top;
        Point p = c.client;
        w.ClientToScreen(&p);
        EXPECT_EQ(p, c.screen);
        w.ScreenToClient(&p);
        EXPECT_EQ(p, c.client);
        // Rectangles move by their top-left corner and keep their size.
        Rect r{c.client.x, c.client.y, c.client.x + 4, c.client.y + 3};
        w.ClientToScreen(&r);
        EXPECT_EQ(r, (Rect{c.screen.x, c.screen.y, c.screen.x + 4, c.screen.y + 3}));
        w.ScreenToClient(&r);
        EXPECT_EQ(r, (Rect{c.client.x, c.client.y, c.client.x + 4, c.client.y + 3}));
    }
    // A window that is gone leaves the values as they are.
    child.DestroyWindow();
    Point p{5, 6};
    child.ClientToScreen(&p);
    EXPECT_EQ(p, (Point{5, 6}));
}

TEST(WindowState, TheCursorPositionIsInScreenCoordinates) {
    for (const QPoint at : {QPoint(321, 123), QPoint(0, 0), QPoint(640, 480)}) {
        QCursor::setPos(at);
        EXPECT_EQ(GetCursorPos(), (Point{at.x(), at.y()}));
    }
}

TEST(WindowPlacement, CentredInTheAreaAndNeverBeyondItsTopLeft) {
    struct Case {
        const char* what;
        Rect area;
        int w, h;
        Point at;
    };
    const Case cases[] = {
        {"fits", {0, 0, 1366, 768}, 1260, 440, {53, 164}},
        {"fits exactly", {0, 0, 1260, 440}, 1260, 440, {0, 0}},
        {"area below a panel on a second screen", {1920, 30, 3840, 1080}, 1260, 440, {2250, 335}},
        {"wider than the area", {0, 0, 1024, 768}, 1260, 440, {0, 164}},
        {"taller than the area", {10, 20, 1366, 420}, 600, 440, {388, 20}},
        {"no screen", {0, 0, 0, 0}, 300, 200, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceInArea(c.area, c.w, c.h), c.at);
    }
}

TEST(WindowPlacement, ATopLevelWindowIsCentredOnThePointersScreen) {
    RecordingWnd top;
    ASSERT_TRUE(MakeTopLevel(top, Rect{5, 5, 205, 105}));
    QCursor::setPos(QPoint(10, 10));
    const Rect area = PointerScreenArea();
    ASSERT_GT(area.Width(), 200);
    ASSERT_GT(area.Height(), 100);
    top.CenterOnPointerScreen();
    Rect r;
    top.GetWindowRect(&r);
    const Point at = PlaceInArea(area, 200, 100);
    EXPECT_EQ(r, (Rect{at.x, at.y, at.x + 200, at.y + 100}));
    EXPECT_EQ(r.left - area.left, area.right - r.right);
}

}  // namespace
