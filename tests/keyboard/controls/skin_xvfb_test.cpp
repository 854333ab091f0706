// On a real X server: a shaped skinned dialog with an image button, checked from a
// screenshot of the screen.
#include "keyboard/controls/base_dialog.h"
#include "keyboard/controls/png_button.h"
#include "keyboard/platform/window/message.h"
#include "tests/keyboard/controls/skin_fixture.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

constexpr UINT kTemplate = 3199;
constexpr UINT kButton = 1006;
constexpr int kX = 100, kY = 100, kW = 200, kH = 120;
const Rect kButtonRect{130, 80, 190, 110};

bool Cut(int x, int y) {
    // Outside the window: the top-left corner and a hole in the middle.
    return (x < 40 && y < 40) || (x >= 80 && x < 120 && y >= 45 && y < 70);
}

QImage Grab() {
    return grabScreen(QRect(kX, kY, kW, kH));
}

class ShapedDialog : public CBaseDialog {
public:
    ShapedDialog(const std::u16string& ini, const std::u16string& folder)
        : CBaseDialog(kTemplate, nullptr, ini.c_str(), folder.c_str()) {
        picture.CreateBitmap32(kW, kH);
        face.CreateCompatibleDC(nullptr);
        face.SelectObject(&picture);
        face.FillSolidRect(Rect{0, 0, kW, kH}, RGB(0, 180, 0));
        face.SetPixel(kButtonRect.left - 1, kButtonRect.top - 1, RGB(0, 0, 250));
    }
    CPngButton button;
    CBitmap picture;
    CDC face;
    std::function<void(ShapedDialog&)> inLoop;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        CBaseDialog::DoDataExchange(dx);
        DDX_Control(dx, kButton, button);
    }
    BOOL OnInitDialog() override {
        CBaseDialog::OnInitDialog();
        button.SetStateImagesAt(kButtonRect.left, kButtonRect.top, &face, &face, &face, &face,
                                &face, 0);
        MoveWindow(kX, kY, kW, kH);
        PostToWindowThread(m_hWnd, [this] { inLoop(*this); });
        return TRUE;
    }
};

TEST(SkinOnX, ShapedDialogWithImageButtonShowsOnlyItsMask) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    DialogTemplate t;
    t.id = kTemplate;
    t.width = kW;
    t.height = kH;
    t.items = {{kButton, DialogItemKind::Button, kButtonRect, WS_VISIBLE, u""}};
    RegisterDialogTemplate(t);

    SkinFixture f;
    f.WritePicture("Main.bmp",
                   SkinFixture::Image(kW, kH, [](int, int) { return QColor(200, 30, 30); }));
    f.WritePicture("Mask.bmp", SkinFixture::Image(kW, kH, [](int x, int y) {
                       return Cut(x, y) ? QColor(255, 255, 255) : QColor(0, 0, 0);
                   }));
    f.WriteIni("Main.ini", "[SCREEN]\nMain=Main.bmp\nMask=Mask.bmp\n");

    const QImage before = Grab();
    QImage shown;
    ShapedDialog dlg(f.iniPath, f.folderPath);
    dlg.inLoop = [&](ShapedDialog& d) {
        // Wait until the server shows the dialog's pixels.
        PumpUntil(
            [&] {
                shown = Grab();
                return shown.pixelColor(60, 20) == QColor(200, 30, 30) &&
                       shown.pixelColor(kButtonRect.left + 10, kButtonRect.top + 10) ==
                           QColor(0, 180, 0);
            },
            20000);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_FALSE(shown.isNull());

    int wrongInside = 0, wrongOutside = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (Cut(x, y)) {
                if (c != before.pixelColor(x, y))
                    ++wrongOutside;  // what was behind shows through
            } else {
                const bool onButton = kButtonRect.Contains(Point{x, y});
                QColor expected = onButton ? QColor(0, 180, 0) : QColor(200, 30, 30);
                if (x == kButtonRect.left && y == kButtonRect.top)
                    expected = QColor(0, 0, 250);
                if (c != expected)
                    ++wrongInside;
            }
        }
    }
    EXPECT_EQ(wrongInside, 0);
    EXPECT_EQ(wrongOutside, 0);
}

}  // namespace
