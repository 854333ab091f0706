// The picture slider: pointer mapping, posts on press and release, keys, the wheel gate,
// the dialog code with and without Tab, immediate pictures and borrowed pictures.
#include "keyboard/controls/bitmap_slider.h"

#include "keyboard/platform/window/dialog.h"
#include "keyboard/platform/window/input_state.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr UINT kSliderId = 1178;
constexpr int kWidth = 100;
constexpr int kHeight = 12;

COLORREF ValueColour(int v) {
    return RGB(40 * v, 255 - 40 * v, 7);
}

// The owner's pictures, one per value 0 to 5, each of one colour.
struct Pictures {
    HBITMAP of[6] = {};
    Pictures() {
        for (int v = 0; v < 6; ++v) {
            of[v] = CreateBitmap32(kWidth, kHeight);
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(of[v]);
            dc.FillSolidRect(Rect{0, 0, kWidth, kHeight}, ValueColour(v));
        }
    }
    ~Pictures() {
        for (HBITMAP b : of)
            DeleteObject(b);
    }
};

struct Fixture {
    RecordingWnd parent;
    CBitmapSlider slider;
    Pictures pictures;

    explicit Fixture(bool create = true) {
        if (!create)
            return;
        parent.CreateEx(0, u"", WS_POPUP, Rect{50, 50, 350, 250}, nullptr, 0);
        slider.Create(u"", WS_VISIBLE | SS_BITMAP | SS_NOTIFY, Rect{20, 30, 21, 31}, &parent,
                      kSliderId);
        parent.ShowWindow(SW_SHOW);
        SetUp(&slider, pictures);
    }
    static void SetUp(CBitmapSlider* s, const Pictures& p) {
        s->SetBitmap(p.of[0]);
        s->SetRange(0, 5);
        s->SetPageSize(10);
        s->SetPos(0);
        s->ChangeBitmap(p.of[0]);
    }

    QWidget* Widget() { return WidgetOf(slider.GetSafeHwnd()); }
    void Mouse(QEvent::Type type, int x, Qt::MouseButtons buttons) {
        QWidget* w = Widget();
        const QPointF at(x, 5);
        QMouseEvent e(type, at, w->mapToGlobal(at.toPoint()), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void Press(int x) { Mouse(QEvent::MouseButtonPress, x, Qt::LeftButton); }
    void Drag(int x) { Mouse(QEvent::MouseMove, x, Qt::LeftButton); }
    void Release(int x) { Mouse(QEvent::MouseButtonRelease, x, Qt::NoButton); }
    void Click(int x) {
        Press(x);
        Release(x);
    }
    void Key(int qtKey, QEvent::Type type = QEvent::KeyPress) {
        QKeyEvent e(type, qtKey, Qt::NoModifier);
        QApplication::sendEvent(Widget(), &e);
    }
    void Wheel(int delta) {
        QWidget* w = Widget();
        const QPointF at(5, 5);
        QWheelEvent e(at, w->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
    // The posted positions that arrived since the last call.
    std::vector<LPARAM> Posts() {
        PumpFor(20);
        std::vector<LPARAM> out;
        for (const Seen& s : parent.Of(WM_BITMAPSLIDER_POS)) {
            EXPECT_EQ(s.w, kSliderId);
            out.push_back(s.l);
        }
        std::lock_guard<std::mutex> lock(parent.mutex);
        parent.seen.clear();
        return out;
    }
    COLORREF Shown(int x = 5) {
        HBITMAP b = slider.CopyBackBuffer();
        const COLORREF c = GetBitmapPixel(b, x, 5);
        DeleteObject(b);
        return c;
    }
};

using Posts = std::vector<LPARAM>;

TEST(BitmapSlider, TakesThePictureSizeWithoutMoving) {
    Fixture f;
    Rect r;
    f.slider.GetClientRect(&r);
    EXPECT_EQ(r, (Rect{0, 0, kWidth, kHeight}));
    f.slider.GetWindowRect(&r);
    Rect parent;
    f.parent.GetWindowRect(&parent);
    EXPECT_EQ(r.left - parent.left, 20);
    EXPECT_EQ(r.top - parent.top, 30);
}

TEST(BitmapSlider, DragMapsEveryPixelBandAndClampsBeyondTheEnds) {
    // 100 pixels, 0 to 5: each value's band begins 10 pixels before k * 20.
    struct Case {
        int x;
        int value;
    };
    const Case cases[] = {{-300, 0}, {-1, 0}, {9, 0},  {10, 1}, {29, 1}, {30, 2},  {49, 2}, {50, 3},
                          {69, 3},   {70, 4}, {89, 4}, {90, 5}, {99, 5}, {101, 5}, {400, 5}};
    for (const Case& c : cases) {
        Fixture f;
        // Start from 3 (its own pixel is 60, which no case uses), pressed at 60.
        f.slider.SetPos(3);
        f.Press(60);
        EXPECT_EQ(f.Posts(), Posts{}) << "the press on the value's own pixel";
        f.Drag(c.x);
        EXPECT_EQ(f.slider.GetPos(), c.value) << "x " << c.x;
        EXPECT_EQ(f.Posts(), Posts{c.value}) << "x " << c.x;
        f.Release(c.x);
        EXPECT_EQ(f.Posts(), Posts{c.value}) << "x " << c.x;
    }
}

TEST(BitmapSlider, ClickOnANewValuePostsTwiceOnItsOwnPixelOnce) {
    Fixture f;
    f.Click(50);
    EXPECT_EQ(f.Posts(), (Posts{3, 3}));
    // The pixels of the values 0 to 5 are 0, 20, ..., 100: a click there changes nothing.
    for (int v = 0; v <= 5; ++v) {
        f.slider.SetPos(v);
        f.Click(20 * v);
        EXPECT_EQ(f.Posts(), Posts{v}) << "value " << v;
        EXPECT_EQ(f.slider.GetPos(), v);
    }
    EXPECT_FALSE(f.slider.IsDragging());
}

TEST(BitmapSlider, MovesWithoutAPressChangeNothing) {
    Fixture f;
    f.Mouse(QEvent::MouseMove, 90, Qt::NoButton);
    EXPECT_EQ(f.Posts(), Posts{});
    EXPECT_EQ(f.slider.GetPos(), 0);
}

TEST(BitmapSlider, KeysStepAndPostEvenAtTheEnds) {
    struct Case {
        const char* what;
        int from;
        int key;
        int to;
    };
    const Case cases[] = {
        {"Home at the minimum", 0, Qt::Key_Home, 0},
        {"PgUp at the minimum", 0, Qt::Key_PageUp, 0},
        {"End at the maximum", 5, Qt::Key_End, 5},
        {"PgDn at the maximum", 5, Qt::Key_PageDown, 5},
        {"PgUp by the page", 2, Qt::Key_PageUp, 0},
        {"PgDn by the page", 2, Qt::Key_PageDown, 5},
        {"Home", 4, Qt::Key_Home, 0},
        {"End", 1, Qt::Key_End, 5},
        {"Left", 3, Qt::Key_Left, 2},
        {"Up", 3, Qt::Key_Up, 2},
        {"Right", 3, Qt::Key_Right, 4},
        {"Down", 3, Qt::Key_Down, 4},
        {"Left at the minimum", 0, Qt::Key_Left, 0},
        {"Right at the maximum", 5, Qt::Key_Right, 5},
    };
    Fixture f;
    for (const Case& c : cases) {
        f.slider.SetPos(c.from);
        f.Key(c.key);
        EXPECT_EQ(f.slider.GetPos(), c.to) << c.what;
        EXPECT_EQ(f.Posts(), Posts{c.to}) << c.what;
    }
    f.Key(Qt::Key_A);
    EXPECT_EQ(f.Posts(), Posts{}) << "a key outside the table";
}

TEST(BitmapSlider, WheelActsOnlyAfterAClickAndBeforeThePointerLeaves) {
    Fixture f;
    f.slider.SetPos(2);
    f.Wheel(120);
    EXPECT_EQ(f.Posts(), Posts{}) << "before any click";
    EXPECT_EQ(f.slider.GetPos(), 2);

    f.Click(40);  // its own pixel: the value stays
    EXPECT_EQ(f.Posts(), Posts{2});
    struct Case {
        int delta;
        int to;
    };
    // One notch forward lowers, anything above a notch raises (a backward notch reads
    // 65416), less than a notch changes nothing; every one posts.
    const Case cases[] = {{120, 1}, {240, 2}, {60, 2}, {-120, 3}, {-30, 4}, {120, 3}};
    for (const Case& c : cases) {
        f.Wheel(c.delta);
        EXPECT_EQ(f.slider.GetPos(), c.to) << "delta " << c.delta;
        EXPECT_EQ(f.Posts(), Posts{c.to}) << "delta " << c.delta;
    }

    // Leaving ends it, though the control keeps the keyboard focus.
    f.Mouse(QEvent::MouseMove, 40, Qt::NoButton);  // asks for the leave
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.Widget(), &leave);
    EXPECT_TRUE(PumpUntil([&] { return !f.slider.HasClickFocus(); }));
    f.Posts();
    f.Wheel(120);
    EXPECT_EQ(f.Posts(), Posts{});
    EXPECT_EQ(f.slider.GetPos(), 3);
}

TEST(BitmapSlider, NewPictureShowsAtOnceAndPicturesStayTheOwners) {
    const GdiCounters before = GetGdiCounters();
    {
        Fixture f;
        EXPECT_EQ(f.Shown(), ValueColour(0));
        // No paint cycle runs between these calls and the check.
        f.slider.SetPos(4);
        f.slider.ChangeBitmap(f.pictures.of[4]);
        EXPECT_EQ(f.Shown(), ValueColour(4));
        EXPECT_EQ(f.slider.ChangeBitmap(f.pictures.of[2]), f.pictures.of[2]);
        EXPECT_EQ(f.Shown(50), ValueColour(2));
        // A later full paint shows the same picture.
        f.slider.RedrawWindow();
        EXPECT_EQ(f.Shown(), ValueColour(2));
        f.slider.DestroyWindow();
        for (HBITMAP b : f.pictures.of) {
            BITMAP info;
            EXPECT_TRUE(GetBitmapInfo(b, &info)) << "the owner's picture is alive";
        }
    }
    const GdiCounters after = GetGdiCounters();
    EXPECT_EQ(after.failedDeletes, before.failedDeletes);
    EXPECT_EQ(after.liveBitmaps, before.liveBitmaps);
}

TEST(BitmapSlider, SetPosClampsToTheMaximumThenTheMinimum) {
    Fixture f;
    f.slider.SetPos(9);
    EXPECT_EQ(f.slider.GetPos(), 5);
    f.slider.SetPos(-9);
    EXPECT_EQ(f.slider.GetPos(), 0);
    f.slider.SetRange(5, 0);  // inverted: the minimum wins
    f.slider.SetPos(3);
    EXPECT_EQ(f.slider.GetPos(), 5);
    EXPECT_EQ(f.slider.SetPageSize(3), 10);
    EXPECT_EQ(f.Posts(), Posts{}) << "SetPos posts nothing";
}

TEST(BitmapSlider, RangeWithoutWidthIgnoresThePointer) {
    Fixture f;
    f.slider.SetRange(3, 3);
    f.slider.SetPos(3);
    f.Press(90);
    f.Drag(-20);
    EXPECT_EQ(f.slider.GetPos(), 3);
    f.Release(-20);
    EXPECT_EQ(f.Posts(), Posts{3}) << "only the release posts";
    f.Key(Qt::Key_End);
    EXPECT_EQ(f.Posts(), Posts{3});
}

// In a dialog: the slider wants every key unless Tab is down, so Esc reaches it; with Tab
// held the dialog takes the keys (Esc cancels, Tab moves the focus on).
class SliderDialog : public CDialog {
public:
    SliderDialog() : CDialog(3101) {}
    CBitmapSlider slider;
    Pictures pictures;
    std::function<void(SliderDialog&)> inLoop;
    bool cancelled = false;
    void ActivateForTest() {
        QWidget* w = WidgetOf(m_hWnd);
        w->activateWindow();
        PumpUntil([w] { return w->isActiveWindow(); });
    }

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kSliderId, slider); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        Fixture::SetUp(&slider, pictures);
        PostToWindowThread(m_hWnd, [this] { inLoop(*this); });
        return TRUE;
    }
    void OnCancel() override {
        cancelled = true;
        CDialog::OnCancel();
    }
};

TEST(BitmapSlider, TabHeldDownLetsTheDialogHaveTheKeys) {
    DialogTemplate t;
    t.id = 3101;
    t.width = 200;
    t.height = 100;
    t.items = {
        {kSliderId, DialogItemKind::Static, Rect{10, 10, 20, 20},
         WS_VISIBLE | WS_TABSTOP | SS_BITMAP | SS_NOTIFY, u""},
        {1001, DialogItemKind::Button, Rect{10, 40, 60, 60}, WS_VISIBLE | WS_TABSTOP, u"Other"}};
    RegisterDialogTemplate(t);
    SliderDialog dlg;
    dlg.inLoop = [](SliderDialog& d) {
        QWidget* w = WidgetOf(d.slider.GetSafeHwnd());
        auto key = [w](int k, QEvent::Type type) {
            QKeyEvent e(type, k, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        d.slider.SetPos(2);
        key(Qt::Key_Escape, QEvent::KeyPress);
        key(Qt::Key_Escape, QEvent::KeyRelease);
        EXPECT_FALSE(d.cancelled) << "Esc without Tab belongs to the slider";
        EXPECT_EQ(GetKeyState(VK_TAB) & 0x8000, 0);

        d.ActivateForTest();
        d.slider.SetFocus();
        ASSERT_TRUE(PumpUntil([w] { return QApplication::focusWidget() == w; }));
        key(Qt::Key_Tab, QEvent::KeyPress);
        EXPECT_NE(GetKeyState(VK_TAB) & 0x8000, 0);
        EXPECT_NE(QApplication::focusWidget(), w) << "Tab moved the focus on";
        key(Qt::Key_Escape, QEvent::KeyPress);
        EXPECT_TRUE(d.cancelled) << "with Tab held the dialog takes Esc";
        key(Qt::Key_Tab, QEvent::KeyRelease);
        EXPECT_EQ(GetKeyState(VK_TAB) & 0x8000, 0);
        d.EndDialog(IDOK);
    };
    dlg.DoModal();
    EXPECT_TRUE(dlg.cancelled);
}

}  // namespace
