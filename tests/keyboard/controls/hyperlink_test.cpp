// The web link: what a click opens and refuses, the colour after each click, the failure
// texts, hover through the timer, sizing with the underlined font, the link cursor, and
// the state that outlives the window.
#include "keyboard/controls/hyperlink.h"

#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_fonts.h"
#include "keyboard/platform/window/window_qt.h"
#include "keyboard/program/program_paths.h"
#include "tests/keyboard/platform/window/window_test_util.h"
#include "tests/support/keyboard/recording_desktop_opener.h"
#include "tests/support/keyboard/scripted_message_box_service.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr UINT kLinkId = 1124;
constexpr COLORREF kLinkColour = RGB(0, 0, 238);
constexpr COLORREF kVisitedColour = RGB(85, 26, 139);
constexpr COLORREF kHoverColour = RGB(255, 0, 0);

class Parent : public CWnd {
public:
    int linkCommands = 0;
    int paints = 0;

protected:
    BOOL OnCommand(WPARAM w, LPARAM) override {
        if (LOWORD(w) == kLinkId)
            ++linkCommands;
        return TRUE;
    }
    void OnPaint() override {
        ++paints;
        CWnd::OnPaint();
    }
};

class CountingLink : public CHyperLink {
public:
    int paints = 0;

protected:
    void OnPaint() override {
        ++paints;
        CHyperLink::OnPaint();
    }
};

struct Fixture {
    Parent parent;
    CountingLink link;
    RecordingDesktopOpener opener;
    ScriptedMessageBoxService boxes;
    MessageBoxService* previousBoxes = SetMessageBoxService(&boxes);

    Fixture() { parent.CreateEx(0, u"", WS_POPUP, Rect{50, 50, 450, 250}, nullptr, 0); }
    ~Fixture() { SetMessageBoxService(previousBoxes); }
    void MakeLink(const char16_t* text, DWORD style = 0, Rect r = Rect{60, 58, 231, 71}) {
        ASSERT_TRUE(link.Create(text, WS_VISIBLE | style, r, &parent, kLinkId));
        parent.ShowWindow(SW_SHOW);
        link.UpdateWindow();
    }
    QWidget* Widget() { return WidgetOf(link.GetSafeHwnd()); }
    void Mouse(QEvent::Type type, QPoint at) {
        QWidget* w = Widget();
        QCursor::setPos(w->mapToGlobal(at));
        const bool press = type == QEvent::MouseButtonPress;
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void Click() {
        Mouse(QEvent::MouseButtonPress, {3, 3});
        Mouse(QEvent::MouseButtonRelease, {3, 3});
    }
    // The text colour the link asks for now.
    COLORREF TextColour() {
        CDC dc;
        link.CtlColor(&dc, CTLCOLOR_STATIC);
        return dc.SetTextColor(0);
    }
    Rect WindowRect() {
        Rect r;
        link.GetWindowRect(&r);
        parent.ScreenToClient(&r);
        return r;
    }
};

TEST(HyperLink, ColourFollowsEachClickResult) {
    Fixture f;
    f.MakeLink(u"https://example.org/support");
    EXPECT_EQ(f.TextColour(), kLinkColour);

    f.Click();
    ASSERT_EQ(f.opener.Arguments(), std::vector<std::u16string>{u"https://example.org/support"});
    EXPECT_TRUE(f.link.IsVisited());
    EXPECT_EQ(f.TextColour(), kVisitedColour);
    EXPECT_TRUE(f.boxes.Calls().empty());
    EXPECT_EQ(f.boxes.BeepCount(), 0);
    EXPECT_EQ(f.parent.linkCommands, 0) << "the click is the link's own";

    f.opener.SetResult(false);
    f.link.UpdateWindow();  // the visited colour's paint
    const int paints = f.link.paints;
    f.Click();
    EXPECT_FALSE(f.link.IsVisited());
    EXPECT_EQ(f.TextColour(), kLinkColour);
    EXPECT_EQ(f.boxes.BeepCount(), 1);
    ASSERT_EQ(f.boxes.Calls().size(), 1u);
    EXPECT_EQ(f.boxes.Calls()[0].text,
              u"Unable to open hyperlink:\n\nThe specified file was not found.");
    EXPECT_EQ(f.boxes.Calls()[0].caption, kAppTitle);
    EXPECT_EQ(f.boxes.Calls()[0].type & MB_ICONMASK, MB_ICONWARNING);
    f.link.UpdateWindow();  // paints only what was invalidated
    EXPECT_EQ(f.link.paints, paints) << "a failure does not repaint";
    EXPECT_EQ(f.parent.linkCommands, 0);
}

TEST(HyperLink, OnlyWebAddressesAreOpened) {
    const char16_t* refused[] = {
        u"file:///etc/passwd",   u"javascript:x",
        u"Help/index.html",      u"/usr/bin/xterm",
        u" https://example.org", u"https://example.org/a b",
        u"https://example.org ", u"",
    };
    for (const char16_t* address : refused) {
        SCOPED_TRACE(std::string(QString::fromStdU16String(address).toUtf8()));
        Fixture f;
        f.MakeLink(u"link");
        f.link.SetLinkAddress(address);
        EXPECT_EQ(f.link.OpenLink(address, SW_SHOW), SE_ERR_NOASSOC);
        f.Click();
        EXPECT_TRUE(f.opener.Arguments().empty());
        EXPECT_FALSE(f.link.IsVisited());
        ASSERT_EQ(f.boxes.Calls().size(), 1u);
        EXPECT_EQ(f.boxes.Calls()[0].text,
                  u"Unable to open hyperlink:\n\nThere is no application "
                  u"associated\nwith the given filename extension.");
    }
    Fixture f;
    EXPECT_GT(f.link.OpenLink(u"http://example.org/a?b=1&c=$(id);d", SW_SHOW), 32);
    EXPECT_EQ(f.opener.Arguments(),
              std::vector<std::u16string>{u"http://example.org/a?b=1&c=$(id);d"});
}

TEST(HyperLink, FailureTexts) {
    struct Case {
        int code;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, u"The operating system is out\nof memory or resources."},
        {2, u"The specified file was not found."},
        {3, u"The specified path was not found."},
        {5, u"The operating system denied\naccess to the specified file."},
        {8, u"There was not enough memory to complete the operation."},
        {11, u"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, u"A sharing violation occurred. "},
        {27, u"The filename association is\nincomplete or invalid."},
        {28, u"The DDE transaction could not\nbe completed because the request timed out."},
        {29, u"The DDE transaction failed."},
        {30,
         u"The DDE transaction could not\nbe completed because other DDE transactions\nwere "
         u"being processed."},
        {31, u"There is no application associated\nwith the given filename extension."},
        {32, u"The specified dynamic-link library was not found."},
        {1, u"Unknown Error (1) occurred."},
        {33, u"Unknown Error (33) occurred."},
        {-7, u"Unknown Error (-7) occurred."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHyperLink::OpenFailureText(c.code), c.text) << c.code;

    Fixture f;
    f.link.ShowOpenFailure(1234);
    ASSERT_EQ(f.boxes.Calls().size(), 1u);
    EXPECT_EQ(f.boxes.Calls()[0].text,
              u"Unable to open hyperlink:\n\nUnknown Error (1234) occurred.");
}

TEST(HyperLink, HoverUnderlinesUntilATimerTickFindsThePointerOutside) {
    Fixture f;
    f.MakeLink(u"https://example.org/");
    const Rect fitted = f.WindowRect();
    f.Mouse(QEvent::MouseMove, {2, 2});
    EXPECT_TRUE(f.link.IsHovering());
    EXPECT_EQ(f.TextColour(), kHoverColour);
    EXPECT_EQ(reinterpret_cast<HFONT>(f.link.SendMessage(WM_GETFONT)), f.link.GetUnderlineFont());
    EXPECT_EQ(f.WindowRect(), fitted) << "measured with the underlined font already";

    // Ticks while the pointer stays over the text change nothing.
    PumpFor(250);
    EXPECT_TRUE(f.link.IsHovering());

    const int parentPaints = f.parent.paints;
    QCursor::setPos(f.Widget()->mapToGlobal(QPoint(2, fitted.Height() + 30)));
    ASSERT_TRUE(PumpUntil([&] { return !f.link.IsHovering(); }));
    EXPECT_EQ(reinterpret_cast<HFONT>(f.link.SendMessage(WM_GETFONT)), f.link.GetNormalFont());
    EXPECT_EQ(f.TextColour(), kLinkColour);
    EXPECT_EQ(f.WindowRect(), fitted);
    // The 10 pixels below the text lie on the parent, which paints them again.
    ASSERT_TRUE(PumpUntil([&] { return f.parent.paints > parentPaints; }));
    EXPECT_FALSE(f.link.KillTimer(CHyperLink::kHoverTimer)) << "timer 100 ended";
}

TEST(HyperLink, SizedToTextKeepingItsAlignment) {
    struct Case {
        const char* what;
        DWORD style;
    };
    const Case cases[] = {
        {"left", SS_LEFT},
        {"centre", SS_CENTER},
        {"right", SS_RIGHT},
        {"centred vertically", SS_CENTERIMAGE},
        {"both centred", SS_CENTER | SS_CENTERIMAGE},
    };
    const Rect start{40, 40, 300, 80};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.MakeLink(u"https://example.org/", c.style, start);
        CClientDC dc(&f.link);
        dc.SelectFont(f.link.GetUnderlineFont());
        const Size text = dc.GetTextExtent(u"https://example.org/");
        const Rect r = f.WindowRect();
        EXPECT_EQ(r.Width(),
                  c.style & SS_CENTER ? text.cx + (start.Width() - text.cx) % 2 : text.cx);
        if (c.style & SS_CENTERIMAGE) {
            EXPECT_EQ(r.top - start.top, start.bottom - r.bottom);
            EXPECT_LE(r.Height() - text.cy, 1);
        } else {
            EXPECT_EQ(r.top, start.top);
            EXPECT_EQ(r.Height(), text.cy);
        }
        switch (c.style & SS_TYPEMASK) {
            case SS_CENTER:
                EXPECT_EQ(r.left - start.left, start.right - r.right);
                break;
            case SS_RIGHT:
                EXPECT_EQ(r.right, start.right);
                break;
            default:
                EXPECT_EQ(r.left, start.left);
                break;
        }
    }
}

TEST(HyperLink, PointingHandOverTheLinkOrThePointerAsItWas) {
    {
        Fixture f;
        f.MakeLink(u"https://example.org/");
        ASSERT_NE(f.link.GetLinkCursor(), nullptr);
        EXPECT_NE(f.link.GetLinkCursor(), LoadSystemCursor(IDC_HAND)) << "a copy of its own";
        f.Mouse(QEvent::MouseMove, {2, 2});
        EXPECT_EQ(GetCursor(), f.link.GetLinkCursor());
        EXPECT_EQ(f.Widget()->cursor().shape(), Qt::PointingHandCursor);
    }
    SetSystemCursorMissing(IDC_HAND, true);
    {
        Fixture f;
        f.MakeLink(u"https://example.org/");
        EXPECT_EQ(f.link.GetLinkCursor(), nullptr);
        SetCursor(LoadSystemCursor(IDC_WAIT));
        EXPECT_EQ(f.link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(f.link.GetSafeHwnd()),
                                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
                  FALSE);
        f.Mouse(QEvent::MouseMove, {2, 2});
        EXPECT_EQ(GetCursor(), LoadSystemCursor(IDC_WAIT)) << "the pointer keeps its shape";
    }
    SetSystemCursorMissing(IDC_HAND, false);
}

TEST(HyperLink, StateOutlivesTheWindowAndTheToolTipIsMadeAnew) {
    Fixture f;
    f.MakeLink(u"https://example.org/");
    const HFONT underline = f.link.GetUnderlineFont();
    const HCURSOR cursor = f.link.GetLinkCursor();
    EXPECT_EQ(f.link.GetToolTip().GetToolCount(), 1);
    EXPECT_EQ(f.link.GetToolTip().GetToolText(CHyperLink::kToolId), u"https://example.org/");
    f.Click();
    ASSERT_TRUE(f.link.IsVisited());

    f.link.DestroyWindow();
    f.MakeLink(u"");
    EXPECT_TRUE(f.link.IsVisited());
    EXPECT_EQ(f.TextColour(), kVisitedColour);
    EXPECT_EQ(f.link.GetUnderlineFont(), underline);
    EXPECT_EQ(f.link.GetLinkCursor(), cursor);
    EXPECT_EQ(f.link.GetWindowText(), u"https://example.org/") << "an empty text takes the URL";
    EXPECT_EQ(f.link.GetToolTip().GetToolCount(), 1);

    f.link.SetLinkAddress(u"https://example.net/other");
    EXPECT_EQ(f.link.GetToolTip().GetToolText(CHyperLink::kToolId), u"https://example.net/other");
    EXPECT_EQ(f.link.GetWindowText(), u"https://example.org/") << "the text is the caller's";
}

}  // namespace
