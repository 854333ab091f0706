// Dialogs: modal loops, fresh windows per showing, OK/Cancel/close, buttons, modeless.
#include "keyboard/platform/window/dialog.h"

#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr UINT kTemplate = 900;
constexpr UINT kButton = 1001;

void RegisterTestTemplate() {
    DialogTemplate t;
    t.id = kTemplate;
    t.width = 200;
    t.height = 120;
    t.style = WS_POPUP | WS_VISIBLE;
    t.items = {
        {IDOK, DialogItemKind::Button, Rect{10, 80, 60, 100}, WS_VISIBLE | WS_TABSTOP, u"OK"},
        {IDCANCEL, DialogItemKind::Button, Rect{70, 80, 120, 100}, WS_VISIBLE, u"Cancel"},
        {kButton, DialogItemKind::Button, Rect{10, 10, 60, 30}, WS_VISIBLE | BS_OWNERDRAW, u"Go"},
        {1002, DialogItemKind::Static, Rect{70, 10, 190, 30}, WS_VISIBLE, u"label"}};
    RegisterDialogTemplate(t);
}

class CountingButton : public CButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        ++draws;
        lastState = dis->itemState;
    }
    void PreSubclassWindow() override { ++subclassed; }
    int draws = 0;
    int subclassed = 0;
    UINT lastState = 0;
};

class TestDialog : public CDialog {
public:
    explicit TestDialog(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
    std::function<void(TestDialog&)> onInit;
    std::vector<HWND> windows;
    int inits = 0, oks = 0, cancels = 0, clicks = 0, doubleClicks = 0;
    CountingButton button;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kButton, button); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ++inits;
        windows.push_back(m_hWnd);
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    void OnOK() override {
        ++oks;
        CDialog::OnOK();
    }
    void OnCancel() override {
        ++cancels;
        CDialog::OnCancel();
    }
    BOOL OnCommand(WPARAM w, LPARAM l) override {
        if (LOWORD(w) == kButton) {
            if (HIWORD(w) == BN_CLICKED)
                ++clicks;
            if (HIWORD(w) == BN_DOUBLECLICKED)
                ++doubleClicks;
            return TRUE;
        }
        return CDialog::OnCommand(w, l);
    }
};

TEST(Dialogs, UnknownTemplateFails) {
    CDialog dlg(12345);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.Create(12345));
}

TEST(Dialogs, ModalLoopRunsPostedWorkAndTimersAndEndsWithTheResult) {
    RegisterTestTemplate();
    TestDialog dlg;
    bool visibleInLoop = false;
    bool boundInInit = false;
    dlg.onInit = [&](TestDialog& d) {
        const HWND h = d.m_hWnd;
        boundInInit = d.button.GetSafeHwnd() != nullptr;
        PostToWindowThread(h, [&visibleInLoop, h] { visibleInLoop = IsWindowVisible(h) != FALSE; });
        d.SetTimer(3, 10);  // ends the dialog from a timer tick inside the loop
    };
    int ticks = 0;
    struct TimerDialog : TestDialog {
        int* ticks = nullptr;
        void OnTimer(UINT_PTR id) override {
            if (id == 3) {
                ++*ticks;
                KillTimer(3);
                EndDialog(77);
            }
        }
    } timed;
    timed.ticks = &ticks;
    timed.onInit = dlg.onInit;
    EXPECT_EQ(timed.DoModal(), 77);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(visibleInLoop);
    EXPECT_TRUE(boundInInit);
    EXPECT_FALSE(timed.IsWindow());
    EXPECT_EQ(timed.button.GetSafeHwnd(), nullptr);  // the member outlives its window
}

TEST(Dialogs, ShownTwiceGetsANewWindowAndRebindsItsMembers) {
    RegisterTestTemplate();
    TestDialog dlg;
    dlg.onInit = [](TestDialog& d) {
        PostToWindowThread(d.m_hWnd, [&d] { d.EndDialog(IDCANCEL); });
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(dlg.windows.size(), 2u);
    EXPECT_NE(dlg.windows[0], dlg.windows[1]);
    EXPECT_EQ(dlg.inits, 2);
    EXPECT_EQ(dlg.button.subclassed, 2);
}

TEST(Dialogs, OkCancelCloseEnterAndEscape) {
    RegisterTestTemplate();
    struct Case {
        const char* what;
        std::function<void(TestDialog&)> act;
        intptr_t result;
    };
    const Case cases[] = {
        {"OK button",
         [](TestDialog& d) {
             QTest::mouseClick(WidgetOf(d.GetDlgItem(IDOK)->m_hWnd), Qt::LeftButton);
         },
         IDOK},
        {"Cancel button",
         [](TestDialog& d) {
             QTest::mouseClick(WidgetOf(d.GetDlgItem(IDCANCEL)->m_hWnd), Qt::LeftButton);
         },
         IDCANCEL},
        {"title-bar close", [](TestDialog& d) { WidgetOf(d.m_hWnd)->close(); }, IDCANCEL},
        {"WM_CLOSE", [](TestDialog& d) { d.PostMessage(WM_CLOSE); }, IDCANCEL},
        {"Enter", [](TestDialog& d) { QTest::keyClick(WidgetOf(d.m_hWnd), Qt::Key_Return); }, IDOK},
        {"Escape", [](TestDialog& d) { QTest::keyClick(WidgetOf(d.m_hWnd), Qt::Key_Escape); },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        TestDialog dlg;
        dlg.onInit = [&](TestDialog& d) { PostToWindowThread(d.m_hWnd, [&d, &c] { c.act(d); }); };
        EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
        EXPECT_EQ(dlg.oks + dlg.cancels, 1) << c.what;
    }
}

TEST(Dialogs, OwnerDrawButtonPaintsPressedStateAndReportsClicks) {
    RegisterTestTemplate();
    TestDialog dlg;
    UINT stateWhilePressed = 0;
    dlg.onInit = [&](TestDialog& d) {
        PostToWindowThread(d.m_hWnd, [&] {
            QWidget* w = WidgetOf(d.button.m_hWnd);
            auto send = [w](QEvent::Type type) {
                QMouseEvent e(type, QPointF(5, 5), w->mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
                QApplication::sendEvent(w, &e);
            };
            send(QEvent::MouseButtonPress);
            stateWhilePressed = d.button.lastState;
            send(QEvent::MouseButtonRelease);
            send(QEvent::MouseButtonDblClick);  // the second press of a double click
            send(QEvent::MouseButtonRelease);
            d.EndDialog(IDOK);
        });
    };
    dlg.DoModal();
    EXPECT_TRUE(stateWhilePressed & ODS_SELECTED);
    EXPECT_FALSE(dlg.button.lastState & ODS_SELECTED);
    // An owner-drawn button reports the second press as a double click, not a click.
    EXPECT_EQ(dlg.clicks, 1);
    EXPECT_EQ(dlg.doubleClicks, 1);
    EXPECT_GE(dlg.button.draws, 2);
}

TEST(Dialogs, ModalDisablesTheOwnerAndEnablesItAgain) {
    RegisterTestTemplate();
    RecordingWnd owner;
    ASSERT_TRUE(MakeTopLevel(owner));
    owner.ShowWindow(SW_SHOW);
    TestDialog dlg(&owner);
    bool ownerEnabledInLoop = true;
    HWND parentInLoop = nullptr;
    dlg.onInit = [&](TestDialog& d) {
        PostToWindowThread(d.m_hWnd, [&] {
            ownerEnabledInLoop = owner.IsWindowEnabled() != FALSE;
            parentInLoop = GetParent(d.m_hWnd);
            d.EndDialog(IDOK);
        });
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(ownerEnabledInLoop);
    EXPECT_EQ(parentInLoop, owner.GetSafeHwnd());
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(Dialogs, ModelessDialogShowsHidesAndIsDestroyed) {
    RegisterTestTemplate();
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(kTemplate));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.inits, 1);
    QTest::mouseClick(WidgetOf(dlg.GetDlgItem(IDCANCEL)->m_hWnd), Qt::LeftButton);
    EXPECT_EQ(dlg.cancels, 1);
    EXPECT_TRUE(dlg.IsWindow());
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_FALSE(dlg.Create(kTemplate));  // one window at a time
    dlg.DestroyWindow();
    EXPECT_FALSE(dlg.IsWindow());
    ASSERT_TRUE(dlg.Create(kTemplate));
    EXPECT_EQ(dlg.inits, 2);
}

}  // namespace
