// What the window layer gives the key editor: check boxes, read-only edits, combo item data,
// point fonts, the screen size and the window DC that copies a parent's pixels.
#include "keyboard/platform/window/combo_box.h"
#include "keyboard/platform/window/edit.h"
#include "keyboard/platform/window/gdi.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace {

class ClickParent : public RecordingWnd {
public:
    std::vector<int> checksAtClick;  // the box's check as each BN_CLICKED arrived
    CButton* box = nullptr;
    // The parent's colour answer for its check boxes: copies its own pixels under the box
    // into the box's DC (through a window DC) and paints no background.
    bool copyUnder = false;

protected:
    BOOL OnCommand(WPARAM w, LPARAM) override {
        if (HIWORD(w) == BN_CLICKED && box)
            checksAtClick.push_back(box->GetCheck());
        return TRUE;
    }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override {
        if (!copyUnder || kind != CTLCOLOR_STATIC)
            return CWnd::OnCtlColor(dc, wnd, kind);
        Rect r;
        wnd->GetWindowRect(&r);
        ScreenToClient(&r);
        CWindowDC under(this);
        dc->BitBlt(0, 0, r.Width(), r.Height(), &under, r.left, r.top, SRCCOPY);
        dc->SetBkMode(TRANSPARENT);
        return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
};

void ClickAt(CWnd& w, QPoint at = {6, 6}) {
    QTest::mouseClick(WidgetOf(w.GetSafeHwnd()), Qt::LeftButton, {}, at);
}

TEST(EditorControls, CheckBoxesKeepTheirCheckAndOnlyAutoOnesTurnItOver) {
    struct Case {
        const char* what;
        DWORD style;
        std::vector<int> afterClicks;  // the check at BN_CLICKED of two clicks
    };
    const Case cases[] = {
        {"auto check box", BS_AUTOCHECKBOX, {1, 0}},
        {"check box the parent checks", BS_CHECKBOX, {0, 0}},
        {"push button", BS_PUSHBUTTON, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickParent parent;
        MakeTopLevel(parent);
        CButton box;
        ASSERT_TRUE(box.Create(u"KB", WS_VISIBLE | c.style, Rect{10, 10, 110, 30}, &parent, 5));
        parent.box = &box;
        parent.ShowWindow(SW_SHOW);
        EXPECT_EQ(box.GetCheck(), static_cast<int>(BST_UNCHECKED));
        ClickAt(box);
        ClickAt(box);
        EXPECT_EQ(parent.checksAtClick, c.afterClicks);
        box.SetCheck(BST_CHECKED);
        const bool checkBox = c.style != BS_PUSHBUTTON;
        EXPECT_EQ(box.SendMessage(BM_GETCHECK), checkBox ? BST_CHECKED : BST_UNCHECKED);
        box.SendMessage(BM_SETCHECK, BST_UNCHECKED);
        EXPECT_EQ(box.GetCheck(), static_cast<int>(BST_UNCHECKED));
    }
}

TEST(EditorControls, CheckBoxShowsThePixelsItsParentCopiesUnderIt) {
    ClickParent parent;
    parent.copyUnder = true;
    MakeTopLevel(parent);
    parent.ShowWindow(SW_SHOW);
    {
        CClientDC dc(&parent);
        dc.FillSolidRect(Rect{0, 0, 200, 150}, RGB(10, 200, 30));
        dc.FillSolidRect(Rect{60, 10, 110, 30}, RGB(200, 20, 140));
    }
    CButton box;
    ASSERT_TRUE(box.Create(u"", WS_VISIBLE | BS_AUTOCHECKBOX, Rect{10, 10, 110, 30}, &parent, 5));
    box.RedrawWindow();
    HBITMAP b = box.CopyBackBuffer();
    // Right of the box the parent's two colours show where they lie under the check box.
    EXPECT_EQ(GetBitmapPixel(b, 30, 10), RGB(10, 200, 30));
    EXPECT_EQ(GetBitmapPixel(b, 70, 10), RGB(200, 20, 140));
    // The box itself is drawn over them, unchecked: its inside is the window colour.
    EXPECT_EQ(GetBitmapPixel(b, 3, 6), GetSysColor(COLOR_WINDOW));
    DeleteObject(b);
    box.SetCheck(BST_CHECKED);
    box.RedrawWindow();
    b = box.CopyBackBuffer();
    int ink = 0;
    for (int x = 2; x < 11; ++x)
        for (int y = 5; y < 15; ++y)
            ink += GetBitmapPixel(b, x, y) == GetSysColor(COLOR_WINDOWTEXT) ? 1 : 0;
    DeleteObject(b);
    EXPECT_GT(ink, 8) << "the tick";
}

TEST(EditorControls, ReadOnlyEditTakesTheProgramsTextButNoTyping) {
    RecordingWnd parent;
    MakeTopLevel(parent);
    for (DWORD style : {DWORD{0}, ES_READONLY}) {
        SCOPED_TRACE(style);
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_VISIBLE | style, Rect{10, 10, 150, 34}, &parent, 3));
        parent.ShowWindow(SW_SHOW);
        edit.SetWindowText(u"Esc");
        QLineEdit* line = WidgetOf(edit.GetSafeHwnd())->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->setFocus();
        line->end(false);
        QTest::keyClicks(line, QStringLiteral("ab"));
        EXPECT_EQ(edit.GetWindowText(), style ? u"Esc" : u"Escab");
        edit.DestroyWindow();
    }
}

TEST(EditorControls, ComboItemDataMovesWithItsItem) {
    RecordingWnd parent;
    MakeTopLevel(parent);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN, Rect{10, 10, 150, 120}, &parent, 4));
    EXPECT_EQ(combo.SetItemData(0, 7), CB_ERR) << "no item yet";
    combo.AddString(u"a");
    combo.AddString(u"c");
    EXPECT_EQ(combo.GetItemData(0), 0u);
    combo.SetItemData(0, 0xA);
    combo.SetItemData(1, 0xC);
    combo.InsertString(1, u"b");
    combo.SetItemData(1, 0xB);
    EXPECT_EQ(combo.GetItemData(0), 0xAu);
    EXPECT_EQ(combo.GetItemData(1), 0xBu);
    EXPECT_EQ(combo.GetItemData(2), 0xCu);
    combo.DeleteString(0);
    EXPECT_EQ(combo.GetItemData(0), 0xBu);
    EXPECT_EQ(combo.GetItemData(1), 0xCu);
    EXPECT_EQ(static_cast<int>(static_cast<intptr_t>(combo.GetItemData(2))), CB_ERR);
    EXPECT_EQ(static_cast<int>(static_cast<intptr_t>(combo.GetItemData(-1))), CB_ERR);
}

TEST(EditorControls, ComboFindsItemsByPrefixIgnoringCaseAndWrapsRound) {
    RecordingWnd parent;
    MakeTopLevel(parent);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN, Rect{10, 10, 150, 120}, &parent, 4));
    EXPECT_EQ(combo.FindString(-1, u"a"), CB_ERR) << "no items";
    for (const char16_t* text : {u"Macro1", u"other", u"macro12", u"Macro2"})
        combo.AddString(text);
    struct Case {
        int after;
        const char16_t* prefix;
        int found;
    };
    const Case cases[] = {
        {-1, u"MACRO1", 0},      {0, u"macro1", 2}, {2, u"macro1", 0}, {-1, u"macro2", 3},
        {-1, u"macro3", CB_ERR}, {-1, u"", 0},      {3, u"OTH", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(combo.FindString(c.after, c.prefix), c.found)
            << c.after << " " << QString::fromStdU16String(c.prefix).toStdString();
}

// An owner that renames the chosen item on every edit by deleting it and inserting the edit
// text in its place, as the macro list does; the field must stay as the user types it.
TEST(EditorControls, ComboRenameInsideEditChangeKeepsTextAndCaret) {
    RecordingWnd parent;
    MakeTopLevel(parent, Rect{100, 100, 400, 300});
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN, Rect{10, 10, 250, 120}, &parent, 4));
    combo.AddString(u"first");
    combo.AddString(u"ab");
    combo.AddString(u"last");
    combo.SetCurSel(1);
    EXPECT_EQ(combo.GetWindowText(), u"ab");
    int renames = 0;
    parent.handler = [&](UINT msg, WPARAM w, LPARAM, LRESULT*) {
        if (msg != WM_COMMAND || HIWORD(w) != CBN_EDITCHANGE)
            return false;
        ++renames;
        combo.DeleteString(1);
        combo.InsertString(1, combo.GetWindowText() + u"!");
        return true;
    };
    parent.ShowWindow(SW_SHOW);
    combo.SetFocus();
    QLineEdit* line = WidgetOf(combo.GetSafeHwnd())->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setCursorPosition(1);
    QTest::keyClicks(line, QStringLiteral("xy"));
    EXPECT_EQ(renames, 2);
    EXPECT_EQ(combo.GetWindowText(), u"axyb");
    EXPECT_EQ(line->text(), QStringLiteral("axyb"));
    EXPECT_EQ(line->cursorPosition(), 3);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetLBText(1), u"axyb!");
    EXPECT_EQ(combo.GetLBText(0), u"first");
    EXPECT_EQ(combo.GetLBText(2), u"last");
}

TEST(EditorControls, ComboTextLimitStopsTypingAndCutsSetText) {
    RecordingWnd parent;
    MakeTopLevel(parent, Rect{100, 100, 400, 300});
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL, Rect{10, 10, 250, 120},
                             &parent, 4));
    EXPECT_TRUE(combo.LimitText(5));
    parent.ShowWindow(SW_SHOW);
    combo.SetFocus();
    QLineEdit* line = WidgetOf(combo.GetSafeHwnd())->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("abcdefg"));
    EXPECT_EQ(combo.GetWindowText(), u"abcde");
    combo.AddString(u"0123456789");
    combo.SetCurSel(0);
    EXPECT_EQ(line->text(), QStringLiteral("01234"));
    EXPECT_TRUE(combo.LimitText(0));
    QTest::keyClicks(line, QStringLiteral("xyz"));
    EXPECT_EQ(line->text(), QStringLiteral("01234xyz"));
}

TEST(EditorControls, PointFontsAndMulDivAtNinetySixDpi) {
    struct Case {
        int a, b, c, result;
    };
    const Case cases[] = {
        {18, 96, 72, 24}, {12, 96, 72, 16}, {8, 96, 72, 11}, {7, 1, 2, 4},
        {-7, 1, 2, -4},   {7, 1, -2, -4},   {5, 3, 0, -1},   {108, 96, 720, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(108, u"Arial Unicode MS"));
    LOGFONT lf;
    ASSERT_TRUE(font.GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, -14);
    EXPECT_EQ(lf.lfFaceName, u"Arial Unicode MS");
}

TEST(EditorControls, ScreenMetricsAreThePrimaryScreensSize) {
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), g.width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), g.height());
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(42), 0);
}

}  // namespace
