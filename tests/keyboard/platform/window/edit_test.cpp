// The edit box: text as the window text, what typing may add (digits only, the limit, the
// box's width), selection, alignment, change notices and keys through the parents' hooks.
#include "keyboard/platform/window/edit.h"

#include "keyboard/platform/window/dialog.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Fixture {
    RecordingWnd parent;
    CEdit edit;
    explicit Fixture(DWORD style = ES_AUTOHSCROLL, Rect rect = Rect{10, 10, 210, 34}) {
        MakeTopLevel(parent, Rect{100, 100, 400, 300});
        edit.Create(style | WS_VISIBLE | WS_BORDER, rect, &parent, 42);
        parent.ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }
    QLineEdit* Line() const { return WidgetOf(edit.GetSafeHwnd())->findChild<QLineEdit*>(); }
    // Keys as the window system delivers them: to the window, then the focused widget.
    void Type(const QString& keys) {
        for (QChar c : keys)
            QTest::keyClick(Line()->window()->windowHandle(), c.toLatin1());
    }
};

TEST(Edit, TypingKeepsWhatTheStylesAllow) {
    struct Case {
        const char* what;
        DWORD style;
        UINT limit;  // 0: none set
        std::u16string start;
        QString typed;
        std::u16string result;
    };
    const Case cases[] = {
        {"plain box takes anything", ES_AUTOHSCROLL, 0, u"", "a1 b", u"a1 b"},
        {"ES_NUMBER takes digits only", ES_AUTOHSCROLL | ES_NUMBER, 0, u"", "1a2-3 ", u"123"},
        {"ES_NUMBER leaves set text alone", ES_AUTOHSCROLL | ES_NUMBER, 0, u"x", "a7", u"x7"},
        {"limit stops typing", ES_AUTOHSCROLL, 5, u"", "abcdefgh", u"abcde"},
        {"longer set text stays", ES_AUTOHSCROLL, 3, u"abcdef", "gh", u"abcdef"},
        {"without ES_AUTOHSCROLL the width stops typing", 0, 0, u"", QString(200, 'W'), u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(c.style);
        if (c.limit)
            f.edit.SendMessage(EM_LIMITTEXT, c.limit, 0);
        f.edit.SetWindowText(c.start);
        f.edit.SetFocus();
        f.Line()->end(false);
        f.Type(c.typed);
        if (c.style & ES_AUTOHSCROLL) {
            EXPECT_EQ(f.edit.GetWindowText(), c.result);
        } else {
            // Fewer than typed, and what was kept fits the box.
            const std::u16string text = f.edit.GetWindowText();
            EXPECT_GT(text.size(), 0u);
            EXPECT_LT(text.size(), 200u);
            EXPECT_LE(QFontMetrics(f.Line()->font()).horizontalAdvance(f.Line()->text()),
                      f.Line()->width());
        }
    }
}

TEST(Edit, SelectionAlignmentAndChangeNotices) {
    Fixture f(ES_AUTOHSCROLL | ES_RIGHT);
    EXPECT_EQ(f.Line()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    f.edit.SetWindowText(u"12345");
    // A text the program sets notifies once; the same text again notifies nothing.
    ASSERT_EQ(f.parent.Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(f.parent.Of(WM_COMMAND)[0].w, MAKEWPARAM(42, EN_CHANGE));
    f.edit.SetWindowText(u"12345");
    EXPECT_EQ(f.parent.Of(WM_COMMAND).size(), 1u);
    f.parent.seen.clear();
    f.edit.SendMessage(EM_SETSEL, 0, -1);
    int start = -1, end = -1;
    f.edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    f.edit.SetSel(1, 3);
    f.edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    f.edit.SetFocus();
    f.Type("9");
    EXPECT_EQ(f.edit.GetWindowText(), u"1945");
    auto notes = f.parent.Of(WM_COMMAND);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].w, MAKEWPARAM(42, EN_CHANGE));
    EXPECT_EQ(notes[0].l, reinterpret_cast<LPARAM>(f.edit.GetSafeHwnd()));
    EXPECT_EQ(CWnd::GetFocus(), &f.edit);

    Fixture centred(ES_CENTER);
    EXPECT_EQ(centred.Line()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(Edit, KeysPassTheParentsHooksFirst) {
    Fixture f;
    std::vector<WPARAM> seen;
    f.parent.preTranslate = [&](MSG* m) {
        if (m->message != WM_KEYDOWN)
            return FALSE;
        seen.push_back(m->wParam);
        return m->wParam == VK_RETURN || m->wParam == 'B' ? TRUE : FALSE;
    };
    f.edit.SetFocus();
    f.Type("ab");
    QTest::keyClick(f.Line()->window()->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(seen, (std::vector<WPARAM>{'A', 'B', VK_RETURN}));
    EXPECT_EQ(f.edit.GetWindowText(), u"a");  // the eaten key never reached the box
}

TEST(Edit, ABoxBoundFromADialogTemplateKeepsItsTextAndStyle) {
    DialogTemplate t;
    t.id = 4125;
    t.width = 200;
    t.height = 100;
    t.items = {
        {1125, DialogItemKind::Custom, Rect{10, 10, 110, 34}, WS_VISIBLE | ES_NUMBER, u"12"}};
    RegisterDialogTemplate(t);
    struct Dlg : CDialog {
        Dlg() : CDialog(4125) {}
        CEdit edit;
        void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 1125, edit); }
    } dlg;
    ASSERT_TRUE(dlg.Create(4125));
    QApplication::processEvents();
    EXPECT_EQ(dlg.edit.GetWindowText(), u"12");
    QLineEdit* line = WidgetOf(dlg.edit.GetSafeHwnd())->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    dlg.edit.SetFocus();
    line->end(false);
    for (char c : {'3', 'x', '4'})
        QTest::keyClick(line->window()->windowHandle(), c);
    EXPECT_EQ(dlg.edit.GetWindowText(), u"1234");
    dlg.DestroyWindow();
}

TEST(Edit, BoxesMadeHiddenGetTheirLineEditsWhenShownInTheirFocusOrder) {
    DialogTemplate t;
    t.id = 4126;
    t.width = 300;
    t.height = 100;
    t.items = {{1131, DialogItemKind::Custom, Rect{10, 10, 110, 34}, ES_AUTOHSCROLL, u""},
               {1132, DialogItemKind::Custom, Rect{120, 10, 220, 34}, ES_AUTOHSCROLL, u"b"},
               {1133, DialogItemKind::Custom, Rect{10, 50, 110, 74}, WS_VISIBLE, u"c"}};
    RegisterDialogTemplate(t);
    struct Dlg : CDialog {
        Dlg() : CDialog(4126) {}
        CEdit first, second, third;
        std::vector<WPARAM> notices;
        void DoDataExchange(CDataExchange* dx) override {
            DDX_Control(dx, 1131, first);
            DDX_Control(dx, 1132, second);
            DDX_Control(dx, 1133, third);
        }
        BOOL OnCommand(WPARAM w, LPARAM l) override {
            notices.push_back(w);
            return CDialog::OnCommand(w, l);
        }
    } dlg;
    ASSERT_TRUE(dlg.Create(4126));
    dlg.ShowWindow(SW_SHOW);
    QApplication::processEvents();
    auto line = [](CEdit& e) { return WidgetOf(e.GetSafeHwnd())->findChild<QLineEdit*>(); };
    // Text, notices, limit and caret of a box still hidden behave as the shown box's.
    dlg.first.SetLimitText(3);
    dlg.first.SetWindowText(u"12");
    dlg.first.SetWindowText(u"12");
    EXPECT_EQ(dlg.notices, (std::vector<WPARAM>{MAKEWPARAM(1131, EN_CHANGE)}));
    int start = -1, end = -1;
    dlg.first.GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(dlg.second.GetWindowText(), u"b");

    // Shown in the other order, the boxes keep the focus order of their creation.
    dlg.second.ShowWindow(SW_SHOW);
    dlg.first.ShowWindow(SW_SHOW);
    QApplication::processEvents();
    QLineEdit* lines[] = {line(dlg.first), line(dlg.second), line(dlg.third)};
    for (QLineEdit* l : lines)
        ASSERT_NE(l, nullptr);
    EXPECT_EQ(lines[0]->text(), QStringLiteral("12"));
    EXPECT_EQ(lines[1]->text(), QStringLiteral("b"));
    std::vector<QLineEdit*> order;
    QWidget* w = lines[0];
    do {
        if (auto* l = qobject_cast<QLineEdit*>(w))
            order.push_back(l);
        w = w->nextInFocusChain();
    } while (w != lines[0]);
    EXPECT_EQ(order, (std::vector<QLineEdit*>{lines[0], lines[1], lines[2]}));

    dlg.first.SetFocus();
    lines[0]->end(false);
    for (char c : {'3', '4'})
        QTest::keyClick(lines[0]->window()->windowHandle(), c);
    EXPECT_EQ(dlg.first.GetWindowText(), u"123");
    dlg.DestroyWindow();
}

}  // namespace
