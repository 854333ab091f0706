// The skinned dialog base, its INI reader, picture loading and the mask region rule.
#include "keyboard/controls/base_dialog.h"

#include "keyboard/platform/window/gdi_qt.h"
#include "keyboard/platform/window/message.h"
#include "tests/keyboard/controls/skin_fixture.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QRandomGenerator>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr UINT kTemplate = 3121;

// ---- CIniFile --------------------------------------------------------------------------

TEST(IniReader, ValuesDefaultsAndEmptyResults) {
    SkinFixture f;
    f.WriteIni("Main.ini", "[SCREEN]\nMain = back.bmp\nEmpty=\nLink=\"http://example.com\"\n");
    CIniFile ini;
    EXPECT_EQ(ini.GetString(u"SCREEN", u"Main", u"x"), nullptr);  // no path yet
    ini.SetPath(f.iniPath.c_str());
    struct Case {
        const char16_t* key;
        const char16_t* def;
        const char16_t* expected;  // null: no value
    };
    const Case cases[] = {
        {u"Main", u"", u"back.bmp"},
        {u"main", nullptr, u"back.bmp"},      // keys compare without case
        {u"Mask", u"back.bmp", u"back.bmp"},  // missing key: the default
        {u"Mask", u"", nullptr},
        {u"Mask", nullptr, nullptr},  // a null default counts as empty
        {u"Empty", u"unused", nullptr},
        {u"Link", u"", u"http://example.com"},
    };
    for (const Case& c : cases) {
        IniString v = ini.GetString(u"SCREEN", c.key, c.def);
        if (!c.expected) {
            EXPECT_EQ(v, nullptr) << std::string(c.key,
                                                 c.key + std::char_traits<char16_t>::length(c.key));
        } else {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(std::u16string(v.get()), c.expected);
        }
    }
    EXPECT_EQ(ini.GetString(u"OTHER", u"Main", u""), nullptr);
}

TEST(IniReader, PathIsCutTo259CharactersAndValuesTo2046) {
    CIniFile ini;
    const std::u16string longPath(400, u'a');
    ini.SetPath(longPath.c_str());
    EXPECT_EQ(std::u16string(ini.GetPath()), std::u16string(259, u'a'));
    SkinFixture f;
    f.WriteIni("Long.ini", "[S]\nK=" + QString(3000, 'v') + "\n");
    ini.SetPath(f.iniPath.c_str());
    IniString v = ini.GetString(u"S", u"K", u"");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::u16string(v.get()).size(), 2046u);
}

// ---- RegionFromBitmap ------------------------------------------------------------------

HBITMAP BitmapOf(const QImage& img) {
    return AdoptImage(img);
}

bool IsWhite(const QImage& img, int x, int y) {
    return img.pixelColor(x, y) == QColor(255, 255, 255);
}

// Every pixel of the bitmap's grid lies inside the region exactly when it is not white,
// and nothing outside the grid is inside.
void ExpectRegionIsNonWhite(HRGN region, const QImage& img, const char* what) {
    ASSERT_NE(region, nullptr) << what;
    int wrong = 0;
    for (int y = -1; y <= img.height(); ++y)
        for (int x = -1; x <= img.width(); ++x) {
            const bool inGrid = x >= 0 && y >= 0 && x < img.width() && y < img.height();
            const bool expected = inGrid && !IsWhite(img, x, y);
            if ((PtInRegion(region, x, y) != FALSE) != expected)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0) << what;
}

TEST(RegionFromBitmap, MaskTableCheckedPixelByPixel) {
    auto rng = QRandomGenerator(7);
    struct Case {
        const char* what;
        QImage img;
    };
    const Case cases[] = {
        {"no white pixel",
         SkinFixture::Image(7, 5, [&](int x, int y) { return QColor(x * 30, y * 40, 200); })},
        {"near white inside, white outside",
         SkinFixture::Image(4, 2,
                            [](int x, int y) {
                                static const QColor row0[] = {{254, 255, 255},
                                                              {255, 255, 255},
                                                              {255, 254, 255},
                                                              {255, 255, 254}};
                                return y == 0 ? row0[x] : QColor(255, 255, 255);
                            })},
        {"all white", SkinFixture::Image(6, 6, [](int, int) { return QColor(255, 255, 255); })},
        {"stripes and holes", SkinFixture::Image(13, 9,
                                                 [](int x, int y) {
                                                     return ((x + y) % 3 == 0 || x == 12)
                                                                ? QColor(255, 255, 255)
                                                                : QColor(10, 10, 10);
                                                 })},
        {"random", SkinFixture::Image(40, 30,
                                      [&](int, int) {
                                          return rng.bounded(3) == 0 ? QColor(255, 255, 255)
                                                                     : QColor(0, 128, 0);
                                      })},
    };
    for (const Case& c : cases) {
        HBITMAP b = BitmapOf(c.img);
        HRGN r = RegionFromBitmap(b, RGB(255, 255, 255), 0);
        ExpectRegionIsNonWhite(r, c.img, c.what);
        DeleteObject(r);
        DeleteObject(b);
    }
}

TEST(RegionFromBitmap, RowsWithoutWhiteGiveOneFullRunPerRow) {
    const QImage img = SkinFixture::Image(9, 4, [](int x, int) { return QColor(x, 0, 0); });
    HBITMAP b = BitmapOf(img);
    const std::vector<Rect> runs = MaskRunsFromBitmap(b, RGB(255, 255, 255), 0);
    ASSERT_EQ(runs.size(), 4u);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(runs[static_cast<size_t>(y)], (Rect{0, y, 9, y + 1}));
    DeleteObject(b);
}

TEST(RegionFromBitmap, AllWhiteGivesAnEmptyRegionThatHidesTheWindow) {
    HBITMAP b =
        BitmapOf(SkinFixture::Image(20, 10, [](int, int) { return QColor(255, 255, 255); }));
    HRGN r = RegionFromBitmap(b, RGB(255, 255, 255), 0);
    ASSERT_NE(r, nullptr);  // empty, not null
    EXPECT_TRUE(IsRegionEmpty(r));
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, u"", WS_POPUP, Rect{0, 0, 20, 10}, nullptr, 0));
    wnd.SetWindowRgn(r, TRUE);
    wnd.ShowWindow(SW_SHOW);
    const QRegion mask = WidgetOf(wnd.GetSafeHwnd())->mask();
    EXPECT_FALSE(mask.isEmpty());
    EXPECT_TRUE((mask & QRegion(0, 0, 20, 10)).isEmpty());
    DeleteObject(b);
}

TEST(RegionFromBitmap, MoreThan2000RunsEqualTheRegionBuiltAtOnce) {
    // A checkerboard of 2-pixel cells: 60 runs per row, 6000 in all.
    const QImage img = SkinFixture::Image(240, 100, [](int x, int y) {
        return ((x / 2 + y) % 2) ? QColor(255, 255, 255) : QColor(0, 0, 255);
    });
    HBITMAP b = BitmapOf(img);
    const std::vector<Rect> runs = MaskRunsFromBitmap(b, RGB(255, 255, 255), 0);
    ASSERT_GT(runs.size(), 2000u * 2);
    HRGN batched = RegionFromBitmap(b, RGB(255, 255, 255), 0);
    HRGN once = CreateRegionFromRects(runs.data(), runs.size());
    EXPECT_TRUE(EqualRgn(batched, once));
    ExpectRegionIsNonWhite(batched, img, "checkerboard");
    DeleteObject(batched);
    DeleteObject(once);
    DeleteObject(b);
}

TEST(RegionFromBitmap, ToleranceWidensTheKeyAndBadBitmapsGiveNull) {
    const QImage img =
        SkinFixture::Image(3, 1, [](int x, int) { return QColor(250 + x * 2, 255, 255); });
    HBITMAP b = BitmapOf(img);
    // Key (251,255,255) with tolerance 2 on every byte: 250 stays inside, 252 and 254 match.
    HRGN r = RegionFromBitmap(b, RGB(251, 251, 251), RGB(4, 4, 4));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    EXPECT_FALSE(PtInRegion(r, 1, 0));
    EXPECT_FALSE(PtInRegion(r, 2, 0));
    DeleteObject(r);
    DeleteObject(b);
    // Byte i of the key is compared with byte i of the pixel in memory (blue, green, red).
    const QImage order = SkinFixture::Image(
        2, 1, [](int x, int) { return x == 0 ? QColor(30, 20, 10) : QColor(10, 20, 30); });
    HBITMAP ob = BitmapOf(order);
    HRGN orderRegion = RegionFromBitmap(ob, RGB(10, 20, 30), 0);
    EXPECT_FALSE(PtInRegion(orderRegion, 0, 0));
    EXPECT_TRUE(PtInRegion(orderRegion, 1, 0));
    DeleteObject(orderRegion);
    DeleteObject(ob);
    EXPECT_EQ(RegionFromBitmap(nullptr, RGB(255, 255, 255), 0), nullptr);
    EXPECT_EQ(RegionFromBitmap(b, RGB(255, 255, 255), 0), nullptr);  // deleted
}

// ---- CBaseDialog -------------------------------------------------------------------

class SkinDialog : public CBaseDialog {
public:
    SkinDialog(const std::u16string& ini, const std::u16string& folder)
        : CBaseDialog(kTemplate, nullptr, ini.c_str(), folder.c_str()) {}
    std::function<void(SkinDialog&)> inLoop;
    int inits = 0;
    std::vector<HWND> windows;
    std::vector<HBITMAP> backgrounds;

protected:
    BOOL OnInitDialog() override {
        CBaseDialog::OnInitDialog();
        ++inits;
        windows.push_back(m_hWnd);
        backgrounds.push_back(m_hBackground);
        PostToWindowThread(m_hWnd, [this] {
            if (inLoop)
                inLoop(*this);
        });
        return TRUE;
    }
};

void RegisterTemplate() {
    RegisterSkinTemplate(kTemplate, 1001, Rect{5, 5, 25, 15});
}

QImage Background() {
    return SkinFixture::Image(120, 80, [](int x, int y) {
        // White corners: a skin without a mask key is shaped by these.
        if ((x < 10 && y < 10) || (x >= 110 && y >= 70))
            return QColor(255, 255, 255);
        return QColor(40 + x, 60, 90 + y);
    });
}

QImage Mask(int w, int h) {
    return SkinFixture::Image(
        w, h, [](int x, int y) { return (x + y < 20) ? QColor(255, 255, 255) : QColor(0, 0, 0); });
}

void Cancel(SkinDialog& d) {
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST(BaseDialog, ShownTwiceLoadsTheSkinTwiceAndFreesEachBitmapOnce) {
    RegisterTemplate();
    SkinFixture f;
    f.WritePicture("back.bmp", Background());
    f.WritePicture("mask.bmp", Mask(120, 80));
    f.WriteIni("Dlg.ini", "[SCREEN]\nMain=back.bmp\nMask=mask.bmp\n");
    const GdiCounters before = GetGdiCounters();
    SkinDialog dlg(f.iniPath, f.folderPath);
    std::vector<Rect> sizes;
    std::vector<long> liveInLoop;
    std::vector<QImage> painted;
    dlg.inLoop = [&](SkinDialog& d) {
        Rect r;
        d.GetWindowRect(&r);
        sizes.push_back(r);
        liveInLoop.push_back(GetGdiCounters().liveBitmaps);
        d.RedrawWindow();
        HBITMAP shown = d.CopyBackBuffer();
        painted.push_back(BitmapImage(shown)->copy());
        DeleteObject(shown);
        Cancel(d);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetBackgroundBitmap(), nullptr);
    EXPECT_EQ(dlg.GetMaskBitmap(), nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.inits, 2);
    ASSERT_EQ(dlg.windows.size(), 2u);
    EXPECT_NE(dlg.windows[0], dlg.windows[1]);
    ASSERT_EQ(sizes.size(), 2u);
    for (const Rect& r : sizes) {
        EXPECT_EQ(r.Width(), 120);
        EXPECT_EQ(r.Height(), 80);
    }
    for (long live : liveInLoop)
        EXPECT_EQ(live, before.liveBitmaps + 2);
    for (const QImage& img : painted)
        EXPECT_EQ(img.pixelColor(50, 40), Background().pixelColor(50, 40));
    const GdiCounters after = GetGdiCounters();
    EXPECT_EQ(after.liveBitmaps, before.liveBitmaps);
    EXPECT_EQ(after.failedDeletes, before.failedDeletes);
    dlg.FreeSkinBitmaps();  // nothing held: nothing deleted
    EXPECT_EQ(GetGdiCounters().failedDeletes, before.failedDeletes);
}

TEST(BaseDialog, WindowIsShapedByTheMaskOrWithoutAMaskKeyByTheBackground) {
    RegisterTemplate();
    struct Case {
        const char* what;
        QString ini;
        QImage shapeSource;
    };
    SkinFixture f;
    f.WritePicture("back.bmp", Background());
    f.WritePicture("mask.bmp", Mask(120, 80));
    f.WritePicture("small.bmp", Mask(50, 30));
    const Case cases[] = {
        {"mask key", "[SCREEN]\nMain=back.bmp\nMask=mask.bmp\n", Mask(120, 80)},
        {"no mask key", "[SCREEN]\nMain=back.bmp\n", Background()},
        {"smaller mask", "[SCREEN]\nMain=back.bmp\nMask=small.bmp\n", Mask(50, 30)},
    };
    for (const Case& c : cases) {
        f.WriteIni("Dlg.ini", c.ini);
        SkinDialog dlg(f.iniPath, f.folderPath);
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        int type = RGN_ERROR;
        Rect size;
        dlg.inLoop = [&](SkinDialog& d) {
            type = GetWindowRgn(d.GetSafeHwnd(), shape);
            d.GetWindowRect(&size);
            Cancel(d);
        };
        dlg.DoModal();
        EXPECT_EQ(type, COMPLEXREGION) << c.what;
        EXPECT_EQ(size.Width(), 120) << c.what;  // the size comes from the background alone
        EXPECT_EQ(size.Height(), 80) << c.what;
        ExpectRegionIsNonWhite(shape, c.shapeSource, c.what);
        DeleteObject(shape);
    }
}

TEST(BaseDialog, PlacedCentredForTheSkinsSizeNeverBeyondTheScreen) {
    RegisterTemplate();  // 300 x 200
    SkinFixture f;
    const Rect area = PointerScreenArea();
    ASSERT_GT(area.Width(), 0);
    struct Case {
        const char* what;
        int w, h;
    };
    const Case cases[] = {
        {"smaller than the template", 120, 80},
        {"larger than the template", 500, 300},
        {"wider than the screen", area.Width() + 200, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.WritePicture("back.bmp",
                       SkinFixture::Image(c.w, c.h, [](int, int) { return QColor(10, 20, 30); }));
        f.WriteIni("Dlg.ini", "[SCREEN]\nMain=back.bmp\n");
        SkinDialog dlg(f.iniPath, f.folderPath);
        Rect at;
        dlg.inLoop = [&](SkinDialog& d) {
            d.GetWindowRect(&at);
            Cancel(d);
        };
        dlg.DoModal();
        EXPECT_EQ(at.Width(), c.w);
        EXPECT_EQ(at.Height(), c.h);
        EXPECT_GE(at.left, area.left);
        EXPECT_GE(at.top, area.top);
        if (c.w <= area.Width()) {
            EXPECT_LE(at.right, area.right);
            EXPECT_LE(std::abs((at.left - area.left) - (area.right - at.right)), 1);
            EXPECT_LE(std::abs((at.top - area.top) - (area.bottom - at.bottom)), 1);
        } else {
            EXPECT_EQ(at.left, area.left);
        }
    }
}

TEST(BaseDialog, FolderWithoutTrailingSeparatorGetsABackslash) {
    RegisterTemplate();
    SkinFixture f;
    f.WritePicture("back.bmp", Background());
    f.WriteIni("Dlg.ini", "[SCREEN]\nMain=back.bmp\n");
    std::u16string folder = f.folderPath;
    folder.pop_back();  // "/home/.../Skins"
    SkinDialog dlg(f.iniPath, folder);
    bool loaded = false;
    dlg.inLoop = [&](SkinDialog& d) {
        loaded = d.GetBackgroundBitmap() != nullptr;
        Cancel(d);
    };
    dlg.DoModal();
    EXPECT_TRUE(loaded);
}

TEST(BaseDialog, AShowingEndedWithoutFreeingLeaksNothingAtTheNextShowing) {
    RegisterTemplate();
    SkinFixture f;
    f.WritePicture("back.bmp", Background());
    f.WriteIni("Dlg.ini", "[SCREEN]\nMain=back.bmp\n");
    const GdiCounters before = GetGdiCounters();
    {
        SkinDialog dlg(f.iniPath, f.folderPath);
        dlg.inLoop = [](SkinDialog& d) { d.EndDialog(5); };  // skips OnOK/OnCancel
        EXPECT_EQ(dlg.DoModal(), 5);
        EXPECT_EQ(GetGdiCounters().liveBitmaps, before.liveBitmaps + 2);
        EXPECT_EQ(dlg.DoModal(), 5);
        EXPECT_EQ(GetGdiCounters().liveBitmaps, before.liveBitmaps + 2);
    }
    EXPECT_EQ(GetGdiCounters().liveBitmaps, before.liveBitmaps);  // the destructor frees them
    EXPECT_EQ(GetGdiCounters().failedDeletes, before.failedDeletes);
}

TEST(BaseDialog, PressAnywhereDragsTheDialog) {
    RegisterTemplate();
    SkinFixture f;
    f.WritePicture("back.bmp", Background());
    f.WriteIni("Dlg.ini", "[SCREEN]\nMain=back.bmp\n");
    SkinDialog dlg(f.iniPath, f.folderPath);
    QPoint moved;
    QPoint start;
    dlg.inLoop = [&](SkinDialog& d) {
        QWidget* w = WidgetOf(d.GetSafeHwnd());
        start = w->pos();
        auto send = [w](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
            QMouseEvent e(type, local, w->mapToGlobal(local), Qt::LeftButton, buttons,
                          Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        QCursor::setPos(w->mapToGlobal(QPoint(60, 40)));
        send(QEvent::MouseButtonPress, QPoint(60, 40), Qt::LeftButton);
        QCursor::setPos(w->mapToGlobal(QPoint(60, 40)) + QPoint(-30, 12));
        send(QEvent::MouseMove, QPoint(30, 52), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(30, 52), Qt::NoButton);
        moved = w->pos();
        Cancel(d);
    };
    dlg.DoModal();
    EXPECT_EQ(moved, start + QPoint(-30, 12));
}

// ---- Missing pictures end the process ------------------------------------------------

TEST(BaseDialogDeathTest, UnreadablePicturesEndTheProcessWithCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SkinFixture f;
    QFile empty(f.folder + "empty.bmp");
    empty.open(QIODevice::WriteOnly);
    empty.close();
    QFile junk(f.folder + "junk.bmp");
    junk.open(QIODevice::WriteOnly);
    junk.write("BM not really");
    junk.close();
    HBITMAP b = nullptr;
    EXPECT_EXIT(LoadPictureFile(u"/no/such/skin.bmp", &b), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(LoadPictureFile(FromQString(f.folder + "empty.bmp").c_str(), &b),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(LoadPictureFile(FromQString(f.folder + "junk.bmp").c_str(), &b),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(LoadPictureFile(nullptr, &b), ::testing::ExitedWithCode(0), "");
}

TEST(BaseDialogDeathTest, ASkinWithoutMainKeyOrWithAMissingMaskEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RegisterTemplate();
    SkinFixture f;
    f.WritePicture("back.bmp", Background());
    f.WriteIni("NoMain.ini", "[SCREEN]\nMask=back.bmp\n");
    const std::u16string noMain = f.iniPath;
    f.WriteIni("NoMask.ini", "[SCREEN]\nMain=back.bmp\nMask=gone.bmp\n");
    const std::u16string noMask = f.iniPath;
    EXPECT_EXIT(
        {
            SkinDialog dlg(noMain, f.folderPath);
            dlg.DoModal();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            SkinDialog dlg(noMask, f.folderPath);
            dlg.DoModal();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
