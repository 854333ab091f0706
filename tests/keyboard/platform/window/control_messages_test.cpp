// What the window layer gives the link, colour-button and combo controls: cursors, fonts, the
// message position, F1, notifying statics, notifications offered to the child, partial
// invalidation, modeless creation that fails, dialog units and the combo box.
#include "keyboard/platform/window/combo_box.h"
#include "keyboard/platform/window/cursor.h"
#include "keyboard/platform/window/dialog.h"
#include "keyboard/platform/window/dialog_units.h"
#include "keyboard/platform/window/help.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/static_styles.h"
#include "keyboard/platform/window/window_fonts.h"
#include "keyboard/platform/window/window_invalidate.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Family {
    RecordingWnd parent;
    RecordingWnd child;
    Family() {
        MakeTopLevel(parent);
        child.Create(u"", WS_CHILD | WS_VISIBLE, Rect{10, 10, 60, 30}, &parent, 7);
        parent.ShowWindow(SW_SHOW);
    }
    void MoveOverChild(QPoint at = {5, 5}) {
        QWidget* w = WidgetOf(child.GetSafeHwnd());
        QCursor::setPos(w->mapToGlobal(at));
        QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

TEST(ControlMessages, CursorIsAskedOfTheChildThenItsParent) {
    struct Case {
        const char* what;
        bool childAnswers;
        bool parentAnswers;
        UINT expected;  // IDC_* shown, 0: left as it was
    };
    const Case cases[] = {
        {"child sets the hand", true, false, IDC_HAND},
        {"parent decides for the child", false, true, IDC_WAIT},
        {"nobody: the arrow", false, false, IDC_ARROW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Family f;
        std::vector<HWND> asked;
        f.child.handler = [&](UINT msg, WPARAM w, LPARAM l, LRESULT* r) {
            if (msg != WM_SETCURSOR)
                return false;
            asked.push_back(f.child.GetSafeHwnd());
            EXPECT_EQ(reinterpret_cast<HWND>(w), f.child.GetSafeHwnd());
            EXPECT_EQ(LOWORD(static_cast<uintptr_t>(l)), HTCLIENT);
            EXPECT_EQ(HIWORD(static_cast<uintptr_t>(l)), WM_MOUSEMOVE);
            if (!c.childAnswers)
                return false;
            SetCursor(LoadSystemCursor(IDC_HAND));
            *r = TRUE;
            return true;
        };
        f.parent.handler = [&](UINT msg, WPARAM, LPARAM, LRESULT* r) {
            if (msg != WM_SETCURSOR)
                return false;
            asked.push_back(f.parent.GetSafeHwnd());
            if (!c.parentAnswers)
                return false;
            SetCursor(LoadSystemCursor(IDC_WAIT));
            *r = TRUE;
            return true;
        };
        SetCursor(nullptr);
        f.MoveOverChild();
        EXPECT_EQ(asked.size(), c.childAnswers ? 1u : 2u);
        EXPECT_EQ(GetCursor(), LoadSystemCursor(c.expected));
        const Qt::CursorShape shape = c.expected == IDC_HAND   ? Qt::PointingHandCursor
                                      : c.expected == IDC_WAIT ? Qt::WaitCursor
                                                               : Qt::ArrowCursor;
        EXPECT_EQ(WidgetOf(f.child.GetSafeHwnd())->cursor().shape(), shape);
    }
}

TEST(ControlMessages, CursorCopiesAreTheCallersAndSystemCursorsStay) {
    const HCURSOR hand = LoadSystemCursor(IDC_HAND);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(LoadSystemCursor(IDC_HAND), hand);
    const HCURSOR copy = CopyCursor(hand);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, hand);
    EXPECT_FALSE(DestroyCursor(hand));
    EXPECT_TRUE(DestroyCursor(copy));
    EXPECT_FALSE(DestroyCursor(copy));
    EXPECT_EQ(CopyCursor(copy), nullptr);
    SetSystemCursorMissing(IDC_HAND, true);
    EXPECT_EQ(LoadSystemCursor(IDC_HAND), nullptr);
    SetSystemCursorMissing(IDC_HAND, false);
    EXPECT_EQ(LoadSystemCursor(IDC_HAND), hand);
}

TEST(ControlMessages, FontMessagesAndStockFonts) {
    Family f;
    std::vector<std::pair<WPARAM, LPARAM>> setFonts;
    f.child.handler = [&](UINT msg, WPARAM w, LPARAM l, LRESULT*) {
        if (msg == WM_SETFONT)
            setFonts.push_back({w, l});
        return false;
    };
    EXPECT_EQ(f.child.SendMessage(WM_GETFONT), 0) << "no font of its own at first";
    CFont font;
    LOGFONT lf;
    lf.lfHeight = -14;
    lf.lfFaceName = u"Sans";
    font.CreateFontIndirect(lf);
    f.child.SetFont(&font, FALSE);
    ASSERT_EQ(setFonts.size(), 1u) << "SetFont is WM_SETFONT";
    EXPECT_EQ(setFonts[0].first, reinterpret_cast<WPARAM>(font.GetSafeHandle()));
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(setFonts[0].second)), 0);
    EXPECT_EQ(reinterpret_cast<HFONT>(f.child.SendMessage(WM_GETFONT)), font.GetSafeHandle());
    EXPECT_EQ(f.child.GetFontHandle(), font.GetSafeHandle());

    const HFONT gui = GetStockFont(DEFAULT_GUI_FONT);
    const HFONT ansi = GetStockFont(ANSI_VAR_FONT);
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(ansi, nullptr);
    EXPECT_NE(gui, ansi);
    EXPECT_EQ(GetStockFont(DEFAULT_GUI_FONT), gui);
    EXPECT_EQ(GetStockFont(ANSI_VAR_FONT), ansi);
    EXPECT_EQ(GetStockFont(99), nullptr);
    LOGFONT stock;
    EXPECT_TRUE(GetFontLogFont(ansi, &stock));
}

// A message takes the pointer position that the last input event carried (no message asks the
// X server), and GetMessagePos gives it while the message is handled, wherever the pointer goes.
TEST(ControlMessages, MessagePosIsThePointerWhenTheMessageWasQueued) {
    Family f;
    Point seen{-1, -1};
    f.child.handler = [&](UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_USER + 5) {
            QCursor::setPos(400, 300);  // the pointer moves on while the message is handled
            const DWORD pos = GetMessagePos();
            seen = Point{GET_X_LPARAM(static_cast<LPARAM>(pos)),
                         GET_Y_LPARAM(static_cast<LPARAM>(pos))};
        }
        return false;
    };
    f.MoveOverChild({3, 4});
    const QPoint queued = WidgetOf(f.child.GetSafeHwnd())->mapToGlobal(QPoint(3, 4));
    f.child.PostMessage(WM_USER + 5);
    ASSERT_TRUE(PumpUntil([&] { return seen.x != -1; }));
    EXPECT_EQ(seen, (Point{queued.x(), queued.y()}));

    // An event's position, not the server's: the event says (222, 111), the pointer is elsewhere.
    QWidget* w = WidgetOf(f.child.GetSafeHwnd());
    QMouseEvent e(QEvent::MouseMove, QPointF(1, 1), QPointF(222, 111), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    EXPECT_EQ(MakeMessage(f.child.GetSafeHwnd(), WM_USER, 0, 0).pt, (Point{222, 111}));
}

TEST(ControlMessages, F1GivesHelpThatClimbsToTheTopLevelWindow) {
    Family f;
    std::vector<HWND> helped;
    HELPINFO info;
    auto record = [&](RecordingWnd& w) {
        return [&, hwnd = &w](UINT msg, WPARAM, LPARAM l, LRESULT* r) {
            if (msg != WM_HELP)
                return false;
            helped.push_back(hwnd->GetSafeHwnd());
            info = *reinterpret_cast<const HELPINFO*>(l);
            if (hwnd == &f.parent) {
                *r = TRUE;
                return true;
            }
            return false;
        };
    };
    f.child.handler = record(f.child);
    f.parent.handler = record(f.parent);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(f.child.GetSafeHwnd()), &f1);
    ASSERT_EQ(helped.size(), 2u);
    EXPECT_EQ(helped[0], f.child.GetSafeHwnd());
    EXPECT_EQ(helped[1], f.parent.GetSafeHwnd());
    EXPECT_EQ(info.hItemHandle, f.child.GetSafeHwnd());
    EXPECT_EQ(info.iCtrlId, 7);

    helped.clear();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(f.child.GetSafeHwnd()), &f2);
    EXPECT_TRUE(helped.empty());
}

class CommandParent : public RecordingWnd {
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM w, LPARAM) override {
        commands.push_back(HIWORD(w));
        return TRUE;
    }
};

class AnsweringStatic : public CStatic {
public:
    HBRUSH brush = nullptr;
    int asked = 0;
    HBRUSH CtlColor(CDC*, UINT kind) override {
        ++asked;
        EXPECT_EQ(kind, CTLCOLOR_STATIC);
        return brush;
    }
};

TEST(ControlMessages, AlignedStaticTakesItsColoursFromTheParentOrItself) {
    struct Case {
        const char* what;
        bool parentAnswers;
        HBRUSH staticBrush;
        COLORREF background;  // at a pixel without text
        int staticAsked;
    };
    const Case cases[] = {
        {"the parent's brush", true, nullptr, RGB(255, 255, 255), 0},
        {"the static's own brush", false, GetSysColorBrush(COLOR_HIGHLIGHT), RGB(0, 120, 215), 1},
        {"nobody: the dialog face", false, nullptr, RGB(240, 240, 240), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandParent parent;
        MakeTopLevel(parent);
        parent.handler = [&](UINT msg, WPARAM, LPARAM, LRESULT* r) {
            if (msg != WM_CTLCOLORSTATIC || !c.parentAnswers)
                return false;
            *r = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_HIGHLIGHTTEXT));
            return true;
        };
        AnsweringStatic label;
        label.brush = c.staticBrush;
        label.Create(u"x", WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE, Rect{10, 10, 110, 40}, &parent,
                     9);
        parent.ShowWindow(SW_SHOW);
        label.RedrawWindow();
        HBITMAP b = label.CopyBackBuffer();
        EXPECT_EQ(GetBitmapPixel(b, 5, 3), c.background);
        // Right-aligned and centred vertically: the glyph lies at the right, mid-height.
        bool inkRight = false, inkLeft = false, inkTop = false;
        for (int x = 0; x < 100; ++x) {
            for (int y = 0; y < 30; ++y) {
                if (GetBitmapPixel(b, x, y) == c.background)
                    continue;
                (x >= 80 ? inkRight : inkLeft) = true;
                if (y < 5)
                    inkTop = true;
            }
        }
        DeleteObject(b);
        EXPECT_TRUE(inkRight);
        EXPECT_FALSE(inkLeft);
        EXPECT_FALSE(inkTop);
        EXPECT_EQ(label.asked, c.staticAsked);
    }
}

TEST(ControlMessages, NotifyingStaticReportsPressesToItsParent) {
    for (DWORD style : {DWORD{0}, SS_NOTIFY}) {
        CommandParent parent;
        MakeTopLevel(parent);
        CStatic label;
        label.Create(u"x", WS_VISIBLE | style, Rect{10, 10, 110, 40}, &parent, 9);
        parent.ShowWindow(SW_SHOW);
        QWidget* w = WidgetOf(label.GetSafeHwnd());
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(parent.commands, style ? std::vector<UINT>{STN_CLICKED} : std::vector<UINT>{});
    }
}

TEST(ControlMessages, InvalidatingBeyondAChildMarksItsParent) {
    struct Painting : RecordingWnd {
        int paints = 0;
        void OnPaint() override {
            ++paints;
            CWnd::OnPaint();
        }
    };
    struct Case {
        Rect rect;
        bool child;
        bool parent;
    };
    const Case cases[] = {
        {{0, 0, 50, 20}, true, false},
        {{0, 0, 50, 30}, true, true},
        {{0, 25, 50, 30}, false, true},
    };
    for (const Case& c : cases) {
        Painting parent, child;
        MakeTopLevel(parent);
        child.Create(u"", WS_CHILD | WS_VISIBLE, Rect{10, 10, 60, 30}, &parent, 1);
        parent.ShowWindow(SW_SHOW);
        parent.UpdateWindow();
        child.UpdateWindow();
        const int parentBefore = parent.paints, childBefore = child.paints;
        EXPECT_TRUE(InvalidateRect(child.GetSafeHwnd(), &c.rect, TRUE));
        parent.UpdateWindow();  // each paints now only when it was invalidated
        child.UpdateWindow();
        EXPECT_EQ(child.paints > childBefore, c.child);
        EXPECT_EQ(parent.paints > parentBefore, c.parent);
    }
    EXPECT_FALSE(InvalidateRect(nullptr, nullptr, TRUE));
}

TEST(ControlMessages, ModelessDialogIsNotMadeWhenItsCreationIsRefused) {
    DialogTemplate t;
    t.id = 4191;
    t.width = 100;
    t.height = 50;
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    RegisterDialogTemplate(t);
    struct Dlg : CDialog {
        Dlg() : CDialog(4191) {}
        bool refuse = false;
        int inits = 0;
        int OnCreate() override { return refuse ? -1 : 0; }
        BOOL OnInitDialog() override {
            ++inits;
            return CDialog::OnInitDialog();
        }
    } dlg;
    dlg.refuse = true;
    EXPECT_FALSE(dlg.Create(4191));
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_EQ(dlg.inits, 0);
    dlg.refuse = false;
    ASSERT_TRUE(dlg.Create(4191));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.inits, 1);
    const HWND first = dlg.GetSafeHwnd();
    EXPECT_FALSE(dlg.Create(4191)) << "one window at a time";
    EXPECT_EQ(dlg.GetSafeHwnd(), first);
}

TEST(ControlMessages, DialogUnitsOfTheEightPointShellFont) {
    struct Case {
        int x, y, cx, cy;
        Rect pixels;
    };
    const Case cases[] = {
        {11, 17, 20, 20, {17, 28, 47, 61}},    // 16.5 and 27.625 round to 17 and 28
        {40, 39, 114, 8, {60, 63, 231, 76}},   // 63.375 and 13
        {201, 7, 50, 14, {302, 11, 377, 34}},  // 301.5, 11.375, 75, 22.75
        {0, 0, 258, 61, {0, 0, 387, 99}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogUnitRect(c.x, c.y, c.cx, c.cy), c.pixels) << c.x << "," << c.y;
    EXPECT_EQ(DialogUnitsToPixelsX(-3), -5);  // -4.5 rounds away from zero
}

TEST(ControlMessages, ComboTellsTheParentOfUserChoicesOnly) {
    CommandParent parent;
    MakeTopLevel(parent);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, Rect{10, 10, 110, 100}, &parent, 3));
    parent.ShowWindow(SW_SHOW);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.AddString(u"one"), 0);
    EXPECT_EQ(combo.AddString(u"two"), 1);
    EXPECT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.SetCurSel(0), 0);
    EXPECT_EQ(combo.SetCurSel(5), CB_ERR);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(combo.GetLBText(1), u"two");
    EXPECT_TRUE(parent.commands.empty()) << "SetCurSel is no choice";

    QComboBox* box = WidgetOf(combo.GetSafeHwnd())->findChild<QComboBox*>();
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(parent.commands, std::vector<UINT>{CBN_SELCHANGE});
    EXPECT_EQ(combo.GetCurSel(), 0);

    parent.commands.clear();
    combo.ShowDropDown(TRUE);
    combo.ShowDropDown(FALSE);
    EXPECT_EQ(parent.commands, (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP}));
    // The window below the selection field takes no input (the list's height only).
    Rect r;
    combo.GetClientRect(&r);
    EXPECT_EQ(r.Height(), 90);
    EXPECT_LT(box->height(), 90);
    EXPECT_FALSE(WidgetOf(combo.GetSafeHwnd())->mask().contains(QPoint(5, 80)));
}

TEST(ControlMessages, ComboDestroyedFromInsideItsNotificationsEndsSafely) {
    for (UINT code : {CBN_SELCHANGE, CBN_CLOSEUP, CBN_DROPDOWN}) {
        SCOPED_TRACE(code);
        struct Owner : CommandParent {
            CComboBox* combo = nullptr;
            UINT destroyOn = 0;
            BOOL OnCommand(WPARAM w, LPARAM l) override {
                CommandParent::OnCommand(w, l);
                if (HIWORD(w) == destroyOn)
                    combo->DestroyWindow();
                return TRUE;
            }
        } owner;
        MakeTopLevel(owner);
        CComboBox combo;
        owner.combo = &combo;
        owner.destroyOn = code;
        combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, Rect{10, 10, 110, 100}, &owner, 3);
        combo.AddString(u"one");
        combo.AddString(u"two");
        owner.ShowWindow(SW_SHOW);
        QComboBox* box = WidgetOf(combo.GetSafeHwnd())->findChild<QComboBox*>();
        combo.ShowDropDown(TRUE);
        if (combo.IsWindow()) {
            QTest::keyClick(box->view(), Qt::Key_Down);
            QTest::keyClick(box->view(), Qt::Key_Return);
        }
        PumpFor(30);
        EXPECT_FALSE(combo.IsWindow());
        EXPECT_EQ(owner.commands.back(), code) << "nothing after the window ended";
        EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    }
}

// The drop-down with an edit field, bound from a template: the user's typing is told and is
// the window text; inserting and deleting items keeps the typed text and cursor.
TEST(ControlMessages, EditableComboFromATemplateKeepsTheTypedTextAcrossItemChanges) {
    DialogTemplate t;
    t.id = 4126;
    t.width = 240;
    t.height = 160;
    t.items = {
        {1198, DialogItemKind::Custom, Rect{10, 10, 170, 150},
         WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, u""},
        {1146, DialogItemKind::Custom, Rect{10, 40, 170, 150}, WS_VISIBLE | CBS_DROPDOWNLIST, u""}};
    RegisterDialogTemplate(t);
    struct Dlg : CDialog {
        Dlg() : CDialog(4126) {}
        CComboBox modes, list;
        std::vector<std::pair<UINT, UINT>> seen;  // id, code
        void DoDataExchange(CDataExchange* dx) override {
            DDX_Control(dx, 1198, modes);
            DDX_Control(dx, 1146, list);
        }
        BOOL OnCommand(WPARAM w, LPARAM) override {
            seen.emplace_back(LOWORD(w), HIWORD(w));
            return TRUE;
        }
    } dlg;
    ASSERT_TRUE(dlg.Create(4126));
    dlg.ShowWindow(SW_SHOW);
    QApplication::processEvents();
    for (CComboBox* c : {&dlg.modes, &dlg.list}) {
        for (const char16_t* name : {u"zero", u"one", u"two"})
            c->AddString(name);
        EXPECT_EQ(c->GetCount(), 3) << "the bound window has its parts";
        EXPECT_EQ(c->GetCurSel(), CB_ERR) << "adding selects nothing";
    }
    EXPECT_EQ(dlg.modes.InsertString(1, u"half"), 1);
    EXPECT_EQ(dlg.modes.InsertString(9, u"far"), CB_ERR);
    EXPECT_EQ(dlg.modes.InsertString(-1, u"last"), 4);
    EXPECT_EQ(dlg.modes.GetLBText(4), u"last");
    EXPECT_EQ(dlg.modes.DeleteString(4), 4);
    EXPECT_EQ(dlg.modes.DeleteString(4), CB_ERR);
    EXPECT_TRUE(dlg.seen.empty()) << "changes of the program are no notifications";

    dlg.modes.SetCurSel(2);
    EXPECT_EQ(dlg.modes.GetWindowText(), u"one");
    QComboBox* box = WidgetOf(dlg.modes.GetSafeHwnd())->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isEditable());
    QLineEdit* line = box->lineEdit();
    line->setCursorPosition(1);
    QTest::keyClick(line, Qt::Key_X);
    EXPECT_EQ(dlg.modes.GetWindowText(), u"oxne");
    ASSERT_EQ(dlg.seen.size(), 1u);
    EXPECT_EQ(dlg.seen[0], (std::pair<UINT, UINT>{1198, CBN_EDITCHANGE}));

    // The rename of the selected item: delete it, insert the edit text at its place.
    EXPECT_EQ(dlg.modes.DeleteString(2), 3);
    EXPECT_EQ(dlg.modes.GetWindowText(), u"oxne") << "deleting keeps the typed text";
    EXPECT_EQ(dlg.modes.GetCurSel(), CB_ERR) << "the deleted item was the selection";
    EXPECT_EQ(dlg.modes.InsertString(2, dlg.modes.GetWindowText()), 2);
    EXPECT_EQ(dlg.modes.GetWindowText(), u"oxne");
    EXPECT_EQ(line->cursorPosition(), 2) << "the cursor stays where the user typed";
    EXPECT_EQ(dlg.modes.GetLBText(2), u"oxne");
    EXPECT_EQ(dlg.modes.GetLBText(3), u"two");
    EXPECT_EQ(dlg.modes.GetCount(), 4);

    QComboBox* listBox = WidgetOf(dlg.list.GetSafeHwnd())->findChild<QComboBox*>();
    ASSERT_NE(listBox, nullptr);
    EXPECT_FALSE(listBox->isEditable());
    dlg.list.SetCurSel(1);
    EXPECT_EQ(dlg.list.GetWindowText(), u"one");
    dlg.DestroyWindow();
}

}  // namespace
