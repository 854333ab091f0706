// On a real X server: the drawn keys' hover faces around the key editor's modal run.
#include "tests/keyboard/app/composite_editor_fixture.h"
#include "tests/keyboard/app/window_exposed.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace {

class CompositeEditorHoverOnX : public CompositeEditorTest {
protected:
    void SetUp() override {
        useGeneratedSkin = true;
        CompositeEditorTest::SetUp();
    }
};

QPoint ScreenCentre(CWnd& w) {
    Rect r;
    w.GetWindowRect(&r);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

bool Hovered(CPngButton& key) {
    key.Repaint();
    return key.IsHover() && key.GetLastImage() == &g_skinDCs[DC_OVER];
}
bool Plain(CPngButton& key) {
    key.Repaint();
    return !key.IsHover() && key.GetLastImage() == &g_skinDCs[DC_NORMAL];
}

// The ways the editor goes while the pointer is where the user left it: its Cancel clicked, a
// window manager's close request with the pointer on the editor, and one with the pointer back
// on the clicked key.
enum class CloseWay { CancelClick, CloseRequest, CloseRequestOverKey };

// Hover faces before and after the editor's modal run: the clicked key shows its normal face
// once the editor has gone, and later hovers of it and of another key come and go.
TEST_F(CompositeEditorHoverOnX, AfterTheEditorTheKeysHoverAndLeaveAgain) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Plug(0);
    Run([&](CKelvrinDlg& main, HWND hwnd) {
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hwnd); })) << "the attach opened it";
        ASSERT_TRUE(PumpUntil([&] { return WindowExposed(hwnd); }))
            << "the main window is not on the screen";
        std::vector<int> plain;
        for (int p = 0; p < kKeyListCount; ++p) {
            if (!main.KeyButton(p).IsWindowEnabled())
                continue;
            SetRecord(0, KeyRow(p), KeyAssignment{});  // no checked face
            plain.push_back(p);
        }
        main.RefreshKeyTooltips();
        ASSERT_GE(plain.size(), 3u);
        CPngButton& a = main.KeyButton(plain[0]);
        CPngButton& b = main.KeyButton(plain[2]);
        const QPoint pa = ScreenCentre(a), pb = ScreenCentre(b);
        Rect window;
        main.GetWindowRect(&window);
        const QPoint outside(window.left - 20 > 0 ? window.left - 20 : 5, 5);
        Kelvrin_DlgComposite& e = main.CompositeEditor();

        for (CloseWay way :
             {CloseWay::CancelClick, CloseWay::CloseRequest, CloseWay::CloseRequestOverKey}) {
            SCOPED_TRACE(static_cast<int>(way));
            xTestMove(outside.x(), outside.y());
            ASSERT_TRUE(PumpUntil([&] { return Plain(a) && Plain(b); }));
            // The click comes with its move, as a user's does: A's hover is still due when
            // the editor opens.
            bool opened = false;
            QTimer inside;
            inside.setInterval(10);
            QObject::connect(&inside, &QTimer::timeout, [&] {
                if (opened || !(e.IsWindow() && e.IsWindowVisible()))
                    return;
                opened = true;
                inside.stop();
                CWnd* cancel = e.GetDlgItem(IDCANCEL);
                const QPoint pc = ScreenCentre(*cancel);
                auto* cancelKey = static_cast<CPngButton*>(cancel);
                xTestMove(pc.x(), pc.y());
                EXPECT_TRUE(PumpUntil([&] { return cancelKey->IsHover(); }, kLongWaitMs))
                    << "the editor's Cancel showed no hover";
                EXPECT_FALSE(a.IsHover()) << "the clicked key still hovers under the editor";
                switch (way) {
                    case CloseWay::CancelClick:
                        xTestClick(pc.x(), pc.y());
                        break;
                    case CloseWay::CloseRequest:
                        SendMessage(e.GetSafeHwnd(), WM_CLOSE, 0, 0);
                        break;
                    case CloseWay::CloseRequestOverKey:
                        xTestMove(pa.x(), pa.y());
                        EXPECT_TRUE(PumpUntil([&] { return !cancelKey->IsHover(); }));
                        SendMessage(e.GetSafeHwnd(), WM_CLOSE, 0, 0);
                        break;
                }
                // The editor's loop ends once this returns.
            });
            inside.start();
            xTestClick(pa.x(), pa.y());
            ASSERT_TRUE(PumpUntil([&] { return opened && !e.IsWindow(); }, kLongWaitMs))
                << "the editor did not open and close";
            EXPECT_EQ(Kelvrin_DlgComposite::OpenCount(), 0);
            a.Repaint();
            EXPECT_EQ(a.GetLastImage(), &g_skinDCs[DC_NORMAL]) << "normal faces again";

            // Another key hovers and leaves; by then A has handled what was due to it.
            xTestMove(pb.x(), pb.y());
            xTestMove(pb.x() + 2, pb.y() + 1);
            EXPECT_TRUE(PumpUntil([&] { return Hovered(b); }, kLongWaitMs)) << "B: no hover";
            EXPECT_TRUE(Plain(a)) << "A kept a hover face";
            // A hovers and leaves.
            xTestMove(pa.x(), pa.y());
            xTestMove(pa.x() + 2, pa.y() + 1);
            EXPECT_TRUE(PumpUntil([&] { return Hovered(a) && Plain(b); }, kLongWaitMs))
                << "A: no hover, or B kept its hover";
            xTestMove(outside.x(), outside.y());
            EXPECT_TRUE(PumpUntil([&] { return Plain(a) && Plain(b); }, kLongWaitMs))
                << "a hover stayed after the pointer left the window";
        }
    });
}

}  // namespace
