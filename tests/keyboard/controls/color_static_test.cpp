// Coloured text: its colour after a change, and nothing of its own under the glyphs in a
// skinned dialog.
#include "keyboard/controls/color_static.h"

#include "keyboard/controls/base_dialog.h"
#include "keyboard/platform/window/gdi_qt.h"
#include "keyboard/platform/window/message.h"
#include "tests/keyboard/controls/skin_fixture.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

constexpr UINT kTemplate = 3102;
constexpr UINT kLabel = 1120;
const Rect kLabelRect{20, 20, 180, 50};

QColor Skin(int x, int y) {
    return ((x / 4 + y / 4) % 2) ? QColor(0, 200, 0) : QColor(0, 120, 0);
}

// The label's pixels in a picture of the whole window: each is the skin's own, or part of
// a glyph in red (blended with the skin: some red, no blue). Returns the glyph pixels.
int ExpectSkinAroundRedGlyphs(const QImage& shot, const Rect& r) {
    int glyph = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c == Skin(x, y))
                continue;
            EXPECT_TRUE(c.red() > 0 && c.blue() == 0)
                << "pixel " << x << "," << y << " is " << c.red() << "," << c.green() << ","
                << c.blue();
            if (c.red() == 0 || c.blue() != 0)
                return -1;
            ++glyph;
        }
    }
    return glyph;
}

class LabelDialog : public CBaseDialog {
public:
    LabelDialog(const std::u16string& ini, const std::u16string& folder)
        : CBaseDialog(kTemplate, nullptr, ini.c_str(), folder.c_str()) {}
    ColorStatic label;
    std::function<void(LabelDialog&)> inLoop;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        CBaseDialog::DoDataExchange(dx);
        DDX_Control(dx, kLabel, label);
    }
    BOOL OnInitDialog() override {
        CBaseDialog::OnInitDialog();
        label.SetTextColor(RGB(255, 0, 0));
        PostToWindowThread(m_hWnd, [this] { inLoop(*this); });
        return TRUE;
    }
};

TEST(ColorStatic, SkinShowsAroundTheGlyphsInADialog) {
    DialogTemplate t;
    t.id = kTemplate;
    t.width = 200;
    t.height = 80;
    t.items = {{kLabel, DialogItemKind::Static, kLabelRect, WS_VISIBLE, u"Lighting HHH"}};
    RegisterDialogTemplate(t);
    SkinFixture f;
    f.WritePicture("back.bmp", SkinFixture::Image(200, 80, Skin));
    f.WriteIni("Dlg.ini", "[SCREEN]\nMain=back.bmp\n");
    LabelDialog dlg(f.iniPath, f.folderPath);
    int glyph = 0;
    dlg.inLoop = [&](LabelDialog& d) {
        d.RedrawWindow();
        QWidget* w = WidgetOf(d.GetSafeHwnd());
        const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        glyph = ExpectSkinAroundRedGlyphs(shot, kLabelRect);
        // The text changes: the new glyphs, and none of the old, on the skin.
        d.label.SetWindowText(u"I");
        d.label.UpdateWindow();
        const QImage later = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int fewer = ExpectSkinAroundRedGlyphs(later, kLabelRect);
        EXPECT_GT(fewer, 0);
        EXPECT_LT(fewer, glyph / 3);
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_GT(glyph, 30) << "the text was drawn";
}

TEST(ColorStatic, TextSetAfterAColourChangeHasTheNewColour) {
    CWnd parent;
    parent.CreateEx(0, u"", WS_POPUP, Rect{50, 50, 250, 150}, nullptr, 0);
    ColorStatic label;
    label.Create(u"Speed", WS_VISIBLE, Rect{10, 10, 150, 40}, &parent, kLabel);
    parent.ShowWindow(SW_SHOW);
    label.UpdateWindow();
    EXPECT_EQ(label.GetTextColor(), RGB(255, 255, 255));
    label.SetTextColor(RGB(0, 0, 255));
    label.SetWindowText(u"Brightness");
    label.UpdateWindow();
    // The label's own pixels: the glyphs only (blue, partly covering), nothing else.
    HBITMAP own = label.CopyBackBuffer();
    const QImage* img = BitmapImage(own);
    ASSERT_NE(img, nullptr);
    QImage alpha = img->copy();
    int blue = 0;
    for (int y = 0; y < alpha.height(); ++y) {
        for (int x = 0; x < alpha.width(); ++x) {
            const QColor c = alpha.pixelColor(x, y);
            EXPECT_TRUE(c.red() == 0 && c.green() == 0) << x << "," << y;
            if (c.blue() > 100)
                ++blue;
        }
    }
    DeleteObject(own);
    EXPECT_GT(blue, 20);
}

TEST(ColorStatic, OtherKindsGetTheNullBrushWithoutColours) {
    ColorStatic label;
    CBitmap b;
    b.CreateBitmap32(4, 4);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&b);
    EXPECT_EQ(label.CtlColor(&dc, CTLCOLOR_BTN), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(label.CtlColor(&dc, CTLCOLOR_STATIC), GetStockObject(NULL_BRUSH));
}

}  // namespace
