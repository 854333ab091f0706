// On a real X server with the generated skins: the progress picture of Apply on the screen while
// it is shown, and gone once it is hidden.
#include "tests/keyboard/app/apply_fixture.h"
#include "tests/keyboard/app/window_exposed.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

class ApplyOnX : public ApplyTest {
protected:
    void SetUp() override {
        useGeneratedSkin = true;
        ApplyTest::SetUp();
    }
};

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// The frame (1 to 10) the shot shows, its pixels nearly all alike; 0 for none.
int FrameOnScreen(const QImage& shot, const std::vector<QImage>& frames) {
    for (size_t n = 0; n < frames.size(); ++n) {
        const QImage& frame = frames[n];
        int alike = 0, all = 0;
        for (int y = 0; y < std::min(shot.height(), frame.height()); y += 2)
            for (int x = 0; x < std::min(shot.width(), frame.width()); x += 2, ++all)
                alike += Near(shot.pixel(x, y), frame.pixel(x, y));
        if (all > 0 && alike * 10 >= all * 9)
            return static_cast<int>(n) + 1;
    }
    return 0;
}

TEST_F(ApplyOnX, TheProgressPictureIsOnTheScreenOnlyWhileItIsShown) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    std::vector<QImage> frames;
    for (int n = 1; n <= kProgressFrameCount; ++n) {
        frames.emplace_back(program + QStringLiteral("Skins/jdt%1.bmp").arg(n));
        ASSERT_FALSE(frames.back().isNull()) << n;
    }
    Plug(0);
    Run([&](CKelvrinDlg& dlg, HWND hwnd) {
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(hwnd); })) << "the attach opened it";
        ASSERT_TRUE(PumpUntil([&] { return WindowExposed(hwnd); }))
            << "the main window is not on the screen";
        // The first Apply makes the progress thread; the picture is then held up by the show
        // alone, and hidden by the hide, as Apply posts them.
        ProgressWatch watch(dlg);
        Click(dlg, IDC_APPLY);
        ASSERT_TRUE(watch.WaitForHides(1));
        Rect r;
        dlg.ProgressPicture().GetWindowRect(&r);
        ASSERT_GT(r.Width(), 0);
        // The first Apply's frame off the screen first, so that only this show can put one there.
        ASSERT_TRUE(PumpUntil([&] { return FrameOnScreen(grabScreen(ToQRect(r)), frames) == 0; },
                              kLongWaitMs))
            << "the first Apply's frame stayed on the screen after its hide";
        int shown = 0;
        ASSERT_TRUE(PostProgressMessage(PROGRESS_SHOW));
        EXPECT_TRUE(PumpUntil(
            [&] {
                if (!dlg.ProgressPicture().IsWindowVisible())
                    return false;
                shown = FrameOnScreen(grabScreen(ToQRect(r)), frames);
                return shown != 0;
            },
            30000))
            << "no frame on the screen while the picture is shown";
        ASSERT_TRUE(PostProgressMessage(PROGRESS_HIDE));
        ASSERT_TRUE(watch.WaitForHides(2));
        EXPECT_TRUE(PumpUntil([&] { return FrameOnScreen(grabScreen(ToQRect(r)), frames) == 0; },
                              kLongWaitMs))
            << "frame " << shown << " stayed on the screen after the hide";
    });
}

}  // namespace
