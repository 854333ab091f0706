// Drawing: bitmaps, memory DCs, blits, text, pens, retained back buffers, regions and
// window shapes, picture files, dragging a frameless window.
#include "keyboard/platform/window/gdi.h"
#include "keyboard/platform/window/picture.h"
#include "keyboard/platform/window/window_dc.h"
#include "keyboard/platform/window/window_qt.h"
#include "tests/keyboard/platform/window/window_test_util.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

COLORREF PixelOf(HBITMAP b, int x, int y) {
    return GetBitmapPixel(b, x, y);
}

TEST(Bitmaps, DeleteFreesOnceAndRefusesDeadHandles) {
    const GdiCounters before = GetGdiCounters();
    HBITMAP b = CreateBitmap32(4, 3);
    ASSERT_NE(b, nullptr);
    BITMAP info;
    ASSERT_TRUE(GetBitmapInfo(b, &info));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(GetGdiCounters().liveBitmaps, before.liveBitmaps + 1);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_FALSE(DeleteObject(b));
    EXPECT_FALSE(GetBitmapInfo(b, &info));
    EXPECT_EQ(GetGdiCounters().liveBitmaps, before.liveBitmaps);
    EXPECT_EQ(GetGdiCounters().failedDeletes, before.failedDeletes + 1);
    EXPECT_EQ(CreateBitmap32(0, 5), nullptr);
    EXPECT_EQ(CreateBitmap32(100000, 5), nullptr);
}

TEST(MemoryDC, FillBlitAndPixelsOutsideTheSourceStayUnchanged) {
    CBitmap src, dst;
    ASSERT_TRUE(src.CreateBitmap32(10, 10));
    ASSERT_TRUE(dst.CreateBitmap32(10, 10));
    CDC a, b;
    a.CreateCompatibleDC(nullptr);
    b.CreateCompatibleDC(nullptr);
    a.SelectObject(&src);
    b.SelectObject(&dst);
    a.FillSolidRect(Rect{0, 0, 10, 10}, RGB(200, 0, 0));
    a.FillSolidRect(Rect{8, 8, 10, 10}, RGB(0, 0, 200));
    b.FillSolidRect(Rect{0, 0, 10, 10}, RGB(0, 100, 0));
    // From (7, 7) a 5 x 5 block reaches past the source's edge.
    EXPECT_TRUE(b.BitBlt(0, 0, 5, 5, &a, 7, 7, SRCCOPY));
    EXPECT_EQ(PixelOf(dst, 0, 0), RGB(200, 0, 0));
    EXPECT_EQ(PixelOf(dst, 1, 1), RGB(0, 0, 200));
    EXPECT_EQ(PixelOf(dst, 2, 2), RGB(0, 0, 200));
    EXPECT_EQ(PixelOf(dst, 3, 3), RGB(0, 100, 0));  // outside the source: unchanged
    EXPECT_EQ(PixelOf(dst, 6, 6), RGB(0, 100, 0));
    // A DC without a bitmap has nothing to read.
    CDC empty;
    empty.CreateCompatibleDC(nullptr);
    EXPECT_FALSE(b.BitBlt(0, 0, 2, 2, &empty, 0, 0, SRCCOPY));
    // A deleted bitmap is never drawn into.
    HBITMAP gone = CreateBitmap32(2, 2);
    CDC c;
    c.CreateCompatibleDC(nullptr);
    c.SelectObject(gone);
    DeleteObject(gone);
    c.FillSolidRect(Rect{0, 0, 2, 2}, RGB(1, 2, 3));
    EXPECT_EQ(c.GetPixel(0, 0), 0xFFFFFFFFu);
}

// A picture of w x h whose every pixel has its own colour.
HBITMAP PatternPicture(int w, int h) {
    HBITMAP b = CreateBitmap32(w, h);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(b);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dc.SetPixel(x, y, RGB(10 + x, 20 + y, 200));
    return b;
}

// What the block of src at (sx, sy) of w x h copies onto a green 16 x 16 bitmap at (1, 1).
std::vector<uint32_t> CopiedBlock(HBITMAP src, int sx, int sy, int w, int h) {
    CDC from, to;
    from.CreateCompatibleDC(nullptr);
    from.SelectObject(src);
    CBitmap canvas;
    canvas.CreateBitmap32(16, 16);
    to.CreateCompatibleDC(nullptr);
    to.SelectObject(&canvas);
    to.FillSolidRect(Rect{0, 0, 16, 16}, RGB(0, 150, 0));
    to.BitBlt(1, 1, w, h, &from, sx, sy, SRCCOPY);
    int cw = 0, ch = 0;
    std::vector<uint32_t> pixels;
    GetBitmapPixels(canvas, &cw, &ch, &pixels);
    return pixels;
}

// A framed picture reads as a bitmap of the frame with the picture drawn at (0, 0) on black,
// whether the picture is smaller than the frame, larger (cropped) or both, and becomes that
// bitmap when drawn on, leaving the picture as it was.
TEST(Bitmaps, AFramedPictureIsThePictureOnBlackCroppedToTheFrame) {
    struct Case {
        const char* what;
        int pw, ph, fw, fh;
    };
    const Case kCases[] = {
        {"smaller", 6, 4, 10, 8}, {"wider, lower", 12, 5, 8, 8}, {"the same size", 5, 5, 5, 5}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        HBITMAP picture = PatternPicture(c.pw, c.ph);
        HBITMAP framed = FrameBitmap(picture, c.fw, c.fh);
        ASSERT_NE(framed, nullptr);
        HBITMAP expected = CreateBitmap32(c.fw, c.fh);
        {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(expected);
            dc.DrawBitmap(0, 0, picture, 0, 0, c.pw, c.ph);
        }
        BITMAP info;
        ASSERT_TRUE(GetBitmapInfo(framed, &info));
        EXPECT_EQ(info.bmWidth, c.fw);
        EXPECT_EQ(info.bmHeight, c.fh);
        for (int y = -1; y <= c.fh; ++y)
            for (int x = -1; x <= c.fw; ++x)
                ASSERT_EQ(PixelOf(framed, x, y), PixelOf(expected, x, y)) << x << "," << y;
        // Blocks inside, across the picture's edge, across the frame's edge and outside it.
        const Rect kBlocks[] = {
            {0, 0, 3, 3}, {3, 2, 12, 9}, {-2, -1, 5, 4}, {7, 6, 14, 13}, {20, 20, 24, 24}};
        for (const Rect& b : kBlocks) {
            EXPECT_EQ(CopiedBlock(framed, b.left, b.top, b.Width(), b.Height()),
                      CopiedBlock(expected, b.left, b.top, b.Width(), b.Height()))
                << b.left << "," << b.top;
        }
        {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(framed);
            dc.SetPixel(c.fw - 1, c.fh - 1, RGB(255, 255, 0));
        }
        {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(expected);
            dc.SetPixel(c.fw - 1, c.fh - 1, RGB(255, 255, 0));
        }
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        std::vector<uint32_t> got, want;
        ASSERT_TRUE(GetBitmapPixels(framed, &w1, &h1, &got));
        ASSERT_TRUE(GetBitmapPixels(expected, &w2, &h2, &want));
        EXPECT_EQ(w1, w2);
        EXPECT_EQ(h1, h2);
        EXPECT_EQ(got, want);
        EXPECT_EQ(PixelOf(picture, c.pw - 1, c.ph - 1), RGB(10 + c.pw - 1, 20 + c.ph - 1, 200))
            << "the picture is not drawn on";
        // A copy of a framed bitmap reads the same.
        HBITMAP copy = DuplicateBitmap(framed);
        EXPECT_EQ(CopiedBlock(copy, 0, 0, 14, 14), CopiedBlock(framed, 0, 0, 14, 14));
        for (HBITMAP b : {picture, framed, expected, copy})
            EXPECT_TRUE(DeleteObject(b));
    }
    HBITMAP picture = PatternPicture(2, 2);
    EXPECT_EQ(FrameBitmap(picture, 0, 4), nullptr);
    EXPECT_EQ(FrameBitmap(picture, 4, 100000), nullptr);
    DeleteObject(picture);
    EXPECT_EQ(FrameBitmap(picture, 4, 4), nullptr) << "a deleted picture";
}

// A DC whose bitmap is made on first use makes it once, when it is first read or drawn on,
// and never when a bitmap is selected before.
TEST(MemoryDC, ABitmapMadeOnFirstUseIsMadeOnceWhenFirstUsed) {
    int made = 0;
    HBITMAP bitmap = PatternPicture(4, 4);
    CDC lazy;
    lazy.SelectBitmapOnFirstUse([&] {
        ++made;
        return bitmap;
    });
    CDC shared;
    shared.CreateCompatibleDC(nullptr);
    EXPECT_EQ(made, 0);
    shared.ShareSurface(&lazy);
    EXPECT_EQ(made, 1) << "the sharer draws on what the DC holds";
    CBitmap canvas;
    canvas.CreateBitmap32(4, 4);
    CDC to;
    to.CreateCompatibleDC(nullptr);
    to.SelectObject(&canvas);
    EXPECT_TRUE(to.BitBlt(0, 0, 4, 4, &lazy, 0, 0, SRCCOPY));
    EXPECT_EQ(PixelOf(canvas, 3, 2), RGB(13, 22, 200));
    EXPECT_EQ(lazy.GetCurrentBitmap(), bitmap);
    EXPECT_EQ(made, 1);

    // Each way of using the DC makes the bitmap.
    const std::function<void(CDC&)> kUses[] = {
        [](CDC& dc) { dc.GetPixel(0, 0); },
        [](CDC& dc) {
            dc.FillSolidRect(Rect{0, 0, 1, 1}, RGB(1, 1, 1));
        },
        [](CDC& dc) {
            Rect r;
            dc.GetClipBox(&r);
        },
        [](CDC& dc) { dc.GetCurrentBitmap(); },
    };
    for (const auto& use : kUses) {
        int count = 0;
        CDC dc;
        dc.SelectBitmapOnFirstUse([&] {
            ++count;
            return bitmap;
        });
        use(dc);
        use(dc);
        EXPECT_EQ(count, 1);
    }

    int dropped = 0;
    CDC replaced;
    replaced.SelectBitmapOnFirstUse([&] {
        ++dropped;
        return bitmap;
    });
    EXPECT_EQ(replaced.SelectObject(canvas.GetSafeHandle()), nullptr);
    replaced.GetPixel(0, 0);
    EXPECT_EQ(replaced.GetCurrentBitmap(), canvas.GetSafeHandle());
    EXPECT_EQ(dropped, 0);
    shared.ReleaseSharedSurface();
    DeleteObject(bitmap);
}

// A DC that made its bitmap on first use gives it back and makes it again, with the same
// maker, at its next use; one drawn on, given a bitmap, or not yet used keeps what it holds.
TEST(MemoryDC, ABitmapMadeOnFirstUseIsGivenBackAndMadeAgainUnlessDrawnOn) {
    int made = 0;
    auto lazy = [&](CDC& dc) {
        dc.SelectBitmapOnFirstUse([&] {
            ++made;
            return PatternPicture(4, 4);
        });
    };
    CDC dc;
    lazy(dc);
    EXPECT_EQ(dc.ReturnToFirstUse(), nullptr) << "not made yet";
    const COLORREF pixel = dc.GetPixel(3, 2);
    HBITMAP first = dc.GetCurrentBitmap();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dc.ReturnToFirstUse(), first);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(dc.ReturnToFirstUse(), nullptr) << "given back already";
    EXPECT_EQ(dc.GetPixel(3, 2), pixel) << "made again at the next read";
    EXPECT_EQ(made, 2);
    HBITMAP second = dc.GetCurrentBitmap();
    EXPECT_EQ(dc.ReturnToFirstUse(), second) << "and given back again";
    DeleteObject(second);

    CBitmap canvas;
    canvas.CreateBitmap32(4, 4);
    const std::function<void(CDC&)> kKept[] = {
        [](CDC& d) {
            d.FillSolidRect(Rect{0, 0, 1, 1}, RGB(1, 1, 1));
        },
        [](CDC& d) { d.SetPixel(0, 0, RGB(1, 1, 1)); },
        [&](CDC& d) {
            d.GetPixel(0, 0);
            DeleteObject(d.SelectObject(canvas.GetSafeHandle()));
        },
    };
    for (const auto& use : kKept) {
        CDC kept;
        lazy(kept);
        use(kept);
        const HBITMAP held = kept.GetCurrentBitmap();
        EXPECT_EQ(kept.ReturnToFirstUse(), nullptr);
        EXPECT_EQ(kept.GetCurrentBitmap(), held);
        if (held != canvas.GetSafeHandle())
            DeleteObject(held);
    }
    CDC plain;
    plain.CreateCompatibleDC(nullptr);
    plain.SelectObject(&canvas);
    EXPECT_EQ(plain.ReturnToFirstUse(), nullptr);
    EXPECT_EQ(plain.GetCurrentBitmap(), canvas.GetSafeHandle());
}

TEST(MemoryDC, PenRectangleWithNullBrushDrawsOnlyTheFrame) {
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap32(20, 12));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bmp);
    dc.FillSolidRect(Rect{0, 0, 20, 12}, RGB(9, 9, 9));
    CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
    dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(1, 1, 19, 11);
    EXPECT_EQ(PixelOf(bmp, 1, 5), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(bmp, 18, 5), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(bmp, 10, 1), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(bmp, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(bmp, 10, 5), RGB(9, 9, 9));  // inside untouched
    EXPECT_EQ(PixelOf(bmp, 19, 11), RGB(9, 9, 9));
}

// Rectangles of every pen width on a 16 x 12 bitmap: the pixels they leave, as fills over the
// ground in order (inclusive corners in the bitmap), whether drawn straight into the pixels or
// by a painter.
TEST(MemoryDC, RectanglesLeaveTheirOutlineAndInsideWhereverTheyLie) {
    constexpr COLORREF kBack = RGB(9, 9, 9), kPen = RGB(250, 10, 20), kFill = RGB(30, 200, 40);
    struct Case {
        const char* what;
        int penWidth;  // 0: NULL_PEN
        bool brush;
        Point origin;
        Rect rect;
        std::vector<std::pair<QRect, COLORREF>> fills;
    };
    const Case cases[] = {
        {"2-pixel frame, no brush",
         2,
         false,
         {0, 0},
         {1, 1, 9, 7},
         {{QRect(QPoint(0, 0), QPoint(8, 6)), kPen}, {QRect(QPoint(2, 2), QPoint(6, 4)), kBack}}},
        {"1-pixel frame",
         1,
         false,
         {0, 0},
         {2, 2, 8, 6},
         {{QRect(QPoint(2, 2), QPoint(7, 5)), kPen}, {QRect(QPoint(3, 3), QPoint(6, 4)), kBack}}},
        {"3-pixel frame round a brush",
         3,
         true,
         {0, 0},
         {3, 3, 10, 9},
         {{QRect(QPoint(2, 2), QPoint(10, 9)), kPen}, {QRect(QPoint(5, 5), QPoint(7, 6)), kFill}}},
        {"brush alone",
         0,
         true,
         {0, 0},
         {4, 2, 7, 5},
         {{QRect(QPoint(4, 2), QPoint(6, 4)), kFill}}},
        {"frame over the bitmap's edges",
         2,
         false,
         {0, 0},
         {-3, -3, 5, 20},
         {{QRect(QPoint(3, 0), QPoint(4, 11)), kPen}}},
        {"frame wholly outside", 2, true, {0, 0}, {20, 20, 30, 30}, {}},
        {"window origin moved",
         1,
         false,
         {2, 1},
         {2, 1, 6, 4},
         {{QRect(QPoint(0, 0), QPoint(3, 2)), kPen}, {QRect(QPoint(1, 1), QPoint(2, 1)), kBack}}},
        {"empty brush rectangle, frame of its outline",
         1,
         true,
         {0, 0},
         {5, 5, 6, 6},
         {{QRect(QPoint(5, 5), QPoint(5, 5)), kPen}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBitmap bmp;
        ASSERT_TRUE(bmp.CreateBitmap32(16, 12));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bmp);
        dc.FillSolidRect(Rect{0, 0, 16, 12}, kBack);
        CPen pen(PS_SOLID, c.penWidth, kPen);
        CBrush brush(kFill);
        if (c.penWidth > 0)
            dc.SelectObject(&pen);
        else
            dc.SelectStockObject(NULL_PEN);
        if (c.brush)
            dc.SelectObject(&brush);
        else
            dc.SelectStockObject(NULL_BRUSH);
        dc.SetWindowOrg(c.origin.x, c.origin.y);
        EXPECT_TRUE(dc.Rectangle(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom));
        QImage expected(16, 12, QImage::Format_RGB32);
        expected.fill(ToQColor(kBack));
        for (const auto& [r, colour] : c.fills)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    expected.setPixel(x, y, ToQColor(colour).rgb());
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(PixelOf(bmp, x, y),
                          RGB(qRed(expected.pixel(x, y)), qGreen(expected.pixel(x, y)),
                              qBlue(expected.pixel(x, y))))
                    << "at " << x << "," << y;
    }
}

// On a drawn child window's back buffer, which starts transparent, a frame is opaque and what
// it encloses stays transparent: the parent shows through.
TEST(BackBuffer, AFrameOnAChildLeavesItsInsideTransparent) {
    CWnd parent;
    ASSERT_TRUE(MakeTopLevel(parent, Rect{0, 0, 60, 40}));
    CWnd child;
    ASSERT_TRUE(child.Create(u"", WS_CHILD | WS_VISIBLE, Rect{10, 10, 30, 30}, &parent, 5));
    {
        CClientDC dc(&child);
        CPen pen(PS_SOLID, 2, RGB(0, 0, 255));
        dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(1, 1, 19, 19);
    }
    const QImage& buffer = FindWindowRecord(child.GetSafeHwnd())->buffer;
    ASSERT_EQ(buffer.size(), QSize(20, 20));
    EXPECT_EQ(buffer.pixel(0, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(buffer.pixel(18, 10), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(buffer.pixel(19, 10)), 0);  // the right edge is outside the frame
    EXPECT_EQ(qAlpha(buffer.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(buffer.pixel(10, 10)), 0);
}

struct DrawCase {
    const char* name;
    std::function<BOOL(CDC&)> draw;
    BOOL result;
    std::vector<std::pair<Point, COLORREF>> pixels;  // on a 12 x 10 bitmap, kGround before
};

constexpr COLORREF kGround = RGB(9, 9, 9);

TEST(MemoryDC, BrushFillsPolygonsBitmapDrawsAndADeletedDC) {
    // A 4 x 4 green source with a red pixel at (3, 3).
    CBitmap source;
    ASSERT_TRUE(source.CreateBitmap32(4, 4));
    {
        CDC s;
        s.CreateCompatibleDC(nullptr);
        s.SelectObject(&source);
        s.FillSolidRect(Rect{0, 0, 4, 4}, RGB(0, 160, 0));
        s.SetPixel(3, 3, RGB(255, 0, 0));
    }
    const HBITMAP src = source;
    const DrawCase cases[] = {
        {"FillRect with a solid brush, right and bottom exclusive",
         [](CDC& dc) {
             const CBrush blue(RGB(0, 0, 200));
             dc.FillRect(Rect{2, 2, 6, 5}, &blue);
             return TRUE;
         },
         TRUE,
         {{{2, 2}, RGB(0, 0, 200)},
          {{5, 4}, RGB(0, 0, 200)},
          {{6, 4}, kGround},
          {{5, 5}, kGround},
          {{1, 2}, kGround}}},
        {"FillRect with a null brush or none fills nothing",
         [](CDC& dc) {
             const CBrush none;
             dc.FillRect(Rect{0, 0, 12, 10}, &none);
             dc.FillRect(Rect{0, 0, 12, 10}, nullptr);
             return TRUE;
         },
         TRUE,
         {{{0, 0}, kGround}, {{6, 5}, kGround}}},
        {"Polygon outlines with the pen and fills with the brush",
         [](CDC& dc) {
             const CPen red(PS_SOLID, 1, RGB(255, 0, 0));
             const CBrush black(RGB(0, 0, 0));
             dc.SelectObject(&red);
             dc.SelectObject(&black);
             const Point triangle[] = {{2, 2}, {8, 2}, {5, 5}};
             return dc.Polygon(triangle, 3);
         },
         TRUE,
         {{{2, 2}, RGB(255, 0, 0)},
          {{5, 2}, RGB(255, 0, 0)},
          {{8, 2}, RGB(255, 0, 0)},
          {{5, 5}, RGB(255, 0, 0)},
          {{5, 3}, RGB(0, 0, 0)},
          {{2, 5}, kGround},
          {{8, 4}, kGround},
          {{5, 6}, kGround}}},
        {"Polygon of one point draws nothing",
         [](CDC& dc) {
             const Point one[] = {{3, 3}};
             return dc.Polygon(one, 1);
         },
         FALSE,
         {{{3, 3}, kGround}}},
        {"DrawBitmap copies only the part inside the source",
         [src](CDC& dc) { return dc.DrawBitmap(5, 5, src, 2, 2, 4, 4); },
         TRUE,
         {{{5, 5}, RGB(0, 160, 0)},
          {{6, 6}, RGB(255, 0, 0)},
          {{7, 7}, kGround},
          {{4, 4}, kGround},
          {{8, 5}, kGround}}},
        {"DrawBitmap of a dead bitmap draws nothing",
         [](CDC& dc) {
             const HBITMAP gone = CreateBitmap32(2, 2);
             DeleteObject(gone);
             return dc.DrawBitmap(0, 0, gone, 0, 0, 2, 2);
         },
         FALSE,
         {{{0, 0}, kGround}}},
        {"a deleted DC draws nowhere",
         [src](CDC& dc) {
             dc.DeleteDC();
             dc.FillSolidRect(Rect{0, 0, 12, 10}, RGB(255, 255, 255));
             return dc.DrawBitmap(0, 0, src, 0, 0, 1, 1);
         },
         FALSE,
         {{{0, 0}, kGround}, {{11, 9}, kGround}}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBitmap target;
        CDC dc;
        ASSERT_TRUE(target.CreateCompatibleBitmap(&dc, 12, 10));
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&target);
        dc.FillSolidRect(Rect{0, 0, 12, 10}, kGround);
        EXPECT_EQ(c.draw(dc), c.result);
        for (const auto& [at, colour] : c.pixels)
            EXPECT_EQ(PixelOf(target, at.x, at.y), colour) << "at " << at.x << "," << at.y;
    }
}

TEST(Bitmaps, CompatibleBitmapsAndAttachDetachOwnership) {
    const long live = GetGdiCounters().liveBitmaps;
    CBitmap made;
    ASSERT_TRUE(made.CreateCompatibleBitmap(nullptr, 7, 3));
    BITMAP info;
    ASSERT_TRUE(GetBitmapInfo(made, &info));
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(PixelOf(made, 6, 2), RGB(0, 0, 0));
    EXPECT_FALSE(made.CreateCompatibleBitmap(nullptr, 0, 3));
    EXPECT_EQ(made.GetSafeHandle(), nullptr);  // the old one went with the failed remake
    EXPECT_EQ(GetGdiCounters().liveBitmaps, live);

    const HBITMAP a = CreateBitmap32(2, 2);
    const HBITMAP b = CreateBitmap32(2, 2);
    {
        CBitmap holder;
        EXPECT_FALSE(holder.Attach(nullptr));
        EXPECT_TRUE(holder.Attach(a));
        EXPECT_FALSE(holder.Attach(b));  // holds one already
        EXPECT_EQ(holder.GetSafeHandle(), a);
        EXPECT_EQ(holder.Detach(), a);
        EXPECT_EQ(holder.Detach(), nullptr);
        EXPECT_TRUE(holder.Attach(b));
    }  // b goes with the holder, a stays its owner's
    EXPECT_TRUE(GetBitmapInfo(a, &info));
    EXPECT_FALSE(GetBitmapInfo(b, &info));
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_EQ(GetGdiCounters().liveBitmaps, live);
}

TEST(Text, TheDefaultGuiFontIsOneHandleAndTheDCsDefault) {
    const HFONT font = GetDefaultGuiFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetDefaultGuiFont(), font);
    LOGFONT lf;
    ASSERT_TRUE(GetFontLogFont(font, &lf));
    EXPECT_EQ(lf.lfHeight, -11);  // 8 points at 96 dpi
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap32(100, 20));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bmp);
    const Size plain = dc.GetTextExtent(u"Profile");
    dc.SelectFont(font);
    EXPECT_EQ(dc.GetTextExtent(u"Profile"), plain);
    // Deleted by someone, it is made again.
    DeleteObject(font);
    const HFONT again = GetDefaultGuiFont();
    EXPECT_TRUE(GetFontLogFont(again, &lf));
    EXPECT_EQ(lf.lfHeight, -11);
}

TEST(Text, FontsAreMeasuredAtNinetySixDpi) {
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap32(200, 50));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bmp);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    CFont small, large;
    small.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS,
                     u"Tahoma Unicode MS");
    large.CreateFont(-20, 0, 0, 0, 956, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS,
                     u"Tahoma Unicode MS");
    dc.SelectObject(&small);
    const Size a = dc.GetTextExtent(u"Profile");
    dc.SelectObject(&large);
    const Size b = dc.GetTextExtent(u"Profile");
    EXPECT_GT(a.cx, 0);
    EXPECT_GT(b.cx, a.cx);
    EXPECT_GE(a.cy, 10);
    EXPECT_GE(b.cy, 20);
    LOGFONT lf;
    ASSERT_TRUE(large.GetLogFont(&lf));
    EXPECT_EQ(lf.lfWeight, 956);
    // Text in a colour lands inside its rectangle.
    dc.FillSolidRect(Rect{0, 0, 200, 50}, RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    Rect r{0, 0, 200, 50};
    EXPECT_GT(dc.DrawText(u"WWWW", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    const Size extent = dc.GetTextExtent(u"WWWW");
    const int left = (200 - extent.cx) / 2 - 2, right = (200 + extent.cx) / 2 + 2;
    int lit = 0, litOutside = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x)
            if (PixelOf(bmp, x, y) != RGB(0, 0, 0))
                (x >= left && x < right ? lit : litOutside)++;
    EXPECT_GT(lit, 20);
    EXPECT_EQ(litOutside, 0);
    Rect calc{0, 0, 0, 0};
    dc.DrawText(u"WWWW", &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc.Width(), dc.GetTextExtent(u"WWWW").cx);
}

class PaintCounter : public CWnd {
public:
    int paints = 0;

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        ++paints;
        dc.FillSolidRect(dc.rcPaint, RGB(10, 20, 30));
    }
};

TEST(BackBuffer, ClientDCPixelsStayWithoutAPaintAndPaintsFillIt) {
    PaintCounter wnd;
    ASSERT_TRUE(MakeTopLevel(wnd, Rect{0, 0, 40, 30}));
    wnd.UpdateWindow();  // a pending paint runs even while the window is hidden
    EXPECT_EQ(wnd.paints, 1);
    wnd.ShowWindow(SW_SHOW);  // showing a hidden window paints it again
    ASSERT_TRUE(PumpUntil([&] { return wnd.paints == 2; }));
    {
        CClientDC dc(&wnd);
        dc.FillSolidRect(Rect{0, 0, 5, 5}, RGB(250, 0, 0));
    }
    PumpFor(30);
    EXPECT_EQ(wnd.paints, 2);  // drawing outside the paint cycle asks for no paint
    HBITMAP shown = wnd.CopyBackBuffer();
    EXPECT_EQ(PixelOf(shown, 2, 2), RGB(250, 0, 0));
    EXPECT_EQ(PixelOf(shown, 20, 20), RGB(10, 20, 30));
    DeleteObject(shown);
    const QImage grabbed = WidgetOf(wnd.GetSafeHwnd())->grab().toImage();
    EXPECT_EQ(grabbed.pixelColor(2, 2), QColor(250, 0, 0));
    wnd.RedrawWindow();
    EXPECT_EQ(wnd.paints, 3);
    HBITMAP again = wnd.CopyBackBuffer();
    EXPECT_EQ(PixelOf(again, 2, 2), RGB(10, 20, 30));
    DeleteObject(again);
}

TEST(BackBuffer, AWindowSizedBeforeItsFirstDrawingHasItsBufferAtTheNewSize) {
    CWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd, Rect{0, 0, 40, 30}));
    wnd.SetWindowPos(nullptr, 0, 0, 70, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_HIDEWINDOW);
    HBITMAP untouched = wnd.CopyBackBuffer();
    BITMAP info{};
    ASSERT_TRUE(GetBitmapInfo(untouched, &info));
    EXPECT_EQ(info.bmWidth, 70);
    EXPECT_EQ(info.bmHeight, 50);
    EXPECT_EQ(PixelOf(untouched, 65, 45), GetSysColor(COLOR_BTNFACE));
    DeleteObject(untouched);
    {
        CClientDC dc(&wnd);
        dc.FillSolidRect(Rect{60, 40, 70, 50}, RGB(0, 250, 0));
    }
    HBITMAP drawn = wnd.CopyBackBuffer();
    EXPECT_EQ(PixelOf(drawn, 65, 45), RGB(0, 250, 0));
    EXPECT_EQ(PixelOf(drawn, 5, 5), GetSysColor(COLOR_BTNFACE));
    DeleteObject(drawn);
}

// A child that paints a 2-pixel frame, what it encloses left transparent, or fills itself.
class DrawnChild : public CWnd {
public:
    explicit DrawnChild(COLORREF colour, bool filled = false) : colour_(colour), filled_(filled) {}
    int paints = 0;

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        ++paints;
        if (filled_) {
            dc.FillSolidRect(dc.rcPaint, colour_);
            return;
        }
        CPen pen(PS_SOLID, 2, colour_);
        dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(1, 1, dc.rcPaint.Width() - 1, dc.rcPaint.Height() - 1);
    }

private:
    COLORREF colour_;
    bool filled_;
};

// What the top-level window shows on the screen (its backing store), as colours.
QColor Shown(CWnd& top, int x, int y) {
    QWidget* w = WidgetOf(top.GetSafeHwnd());
    return QGuiApplication::primaryScreen()
        ->grabWindow(w->winId(), x, y, 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

constexpr COLORREF kFrame = RGB(0, 0, 250), kWidgetRed = RGB(240, 0, 0), kFilled = RGB(0, 230, 0);
const QColor kTopColour(10, 20, 30);

// A top level with a framed drawn child, a child holding a Qt widget, and a filled drawn child
// stacked above that one where they overlap.
struct ThreeChildren {
    PaintCounter top;
    DrawnChild framed{kFrame};
    CWnd holder;
    DrawnChild filled{kFilled, true};

    bool Make() {
        if (!MakeTopLevel(top, Rect{0, 0, 80, 50}) ||
            !framed.Create(u"", WS_CHILD | WS_VISIBLE, Rect{5, 5, 25, 25}, &top, 1) ||
            !holder.Create(u"", WS_CHILD | WS_VISIBLE, Rect{30, 5, 50, 25}, &top, 2))
            return false;
        auto* inside = new QWidget(WidgetOf(holder.GetSafeHwnd()));
        inside->setGeometry(0, 0, 20, 20);
        inside->setAutoFillBackground(true);
        QPalette palette = inside->palette();
        palette.setColor(QPalette::Window, ToQColor(kWidgetRed));
        inside->setPalette(palette);
        inside->show();
        if (!filled.Create(u"", WS_CHILD | WS_VISIBLE, Rect{40, 15, 60, 35}, &top, 3))
            return false;
        top.ShowWindow(SW_SHOW);
        return PumpUntil([&] { return Shown(top, 5, 15) == ToQColor(kFrame); });
    }
};

TEST(BackBuffer, TopLevelsDrawTheirDrawnChildrenAndQtThoseAboveItsWidgets) {
    ThreeChildren w;
    ASSERT_TRUE(w.Make()) << "the framed child's left edge on the screen";
    EXPECT_TRUE(FindWindowRecord(w.framed.GetSafeHwnd())->drawnByTop);
    EXPECT_FALSE(FindWindowRecord(w.holder.GetSafeHwnd())->drawnByTop);
    // Above the Qt widget it overlaps, the filled child is painted by Qt after it.
    EXPECT_FALSE(FindWindowRecord(w.filled.GetSafeHwnd())->drawnByTop);
    const QImage rendered = WidgetOf(w.top.GetSafeHwnd())->grab().toImage();
    for (const QImage& shot : {QGuiApplication::primaryScreen()
                                   ->grabWindow(WidgetOf(w.top.GetSafeHwnd())->winId())
                                   .toImage(),
                               rendered}) {
        EXPECT_EQ(shot.pixelColor(5, 15), ToQColor(kFrame));
        EXPECT_EQ(shot.pixelColor(23, 15), ToQColor(kFrame));
        EXPECT_EQ(shot.pixelColor(24, 15), kTopColour);  // the frame's right edge is x 23
        EXPECT_EQ(shot.pixelColor(15, 15), kTopColour) << "the frame's inside shows the top";
        EXPECT_EQ(shot.pixelColor(35, 10), ToQColor(kWidgetRed));
        EXPECT_EQ(shot.pixelColor(45, 20), ToQColor(kFilled)) << "stacked above the widget";
        EXPECT_EQ(shot.pixelColor(55, 30), ToQColor(kFilled));
        EXPECT_EQ(shot.pixelColor(70, 45), kTopColour);
    }
}

// Qt marks nothing for a child it does not paint: its moves, hides, shows and invalidations
// reach the screen through its top level.
TEST(BackBuffer, ADrawnChildMovedHiddenShownOrInvalidatedIsShownSo) {
    ThreeChildren w;
    ASSERT_TRUE(w.Make());
    ASSERT_TRUE(FindWindowRecord(w.framed.GetSafeHwnd())->drawnByTop);
    w.framed.MoveWindow(5, 28, 20, 20);
    EXPECT_TRUE(PumpUntil([&] {
        return Shown(w.top, 5, 15) == kTopColour && Shown(w.top, 5, 38) == ToQColor(kFrame);
    })) << "moved down";
    w.framed.ShowWindow(SW_HIDE);
    EXPECT_TRUE(PumpUntil([&] { return Shown(w.top, 5, 38) == kTopColour; })) << "hidden";
    w.framed.ShowWindow(SW_SHOW);
    EXPECT_TRUE(PumpUntil([&] { return Shown(w.top, 5, 38) == ToQColor(kFrame); })) << "shown";
    w.framed.MoveWindow(5, 28, 30, 20);
    EXPECT_TRUE(PumpUntil([&] { return Shown(w.top, 33, 38) == ToQColor(kFrame); })) << "wider";
    {
        CClientDC dc(&w.framed);
        dc.FillSolidRect(Rect{0, 0, 30, 20}, RGB(200, 200, 0));
    }
    ASSERT_TRUE(PumpUntil([&] { return Shown(w.top, 15, 38) == QColor(200, 200, 0); }))
        << "drawn on outside a paint";
    const int paints = w.framed.paints;
    w.framed.Invalidate(TRUE);
    EXPECT_TRUE(PumpUntil([&] {
        return w.framed.paints > paints && Shown(w.top, 5, 38) == ToQColor(kFrame);
    })) << "painted again: its frame over the fill";
    // Shaped, it is Qt's to paint, inside its shape only.
    w.framed.SetWindowRgn(CreateRectRgn(0, 0, 10, 20), TRUE);
    EXPECT_TRUE(PumpUntil([&] {
        return Shown(w.top, 5, 38) == ToQColor(kFrame) && Shown(w.top, 33, 38) == kTopColour;
    })) << "shaped";
    EXPECT_FALSE(FindWindowRecord(w.framed.GetSafeHwnd())->drawnByTop);
    // A Qt widget inside a drawn child gives it back to Qt too, and shows.
    DrawnChild later{kFrame};
    ASSERT_TRUE(later.Create(u"", WS_CHILD | WS_VISIBLE, Rect{62, 2, 78, 18}, &w.top, 4));
    ASSERT_TRUE(PumpUntil([&] { return Shown(w.top, 62, 10) == ToQColor(kFrame); }));
    ASSERT_TRUE(FindWindowRecord(later.GetSafeHwnd())->drawnByTop);
    auto* inside = new QWidget(WidgetOf(later.GetSafeHwnd()));
    inside->setGeometry(4, 4, 8, 8);
    inside->setAutoFillBackground(true);
    QPalette palette = inside->palette();
    palette.setColor(QPalette::Window, ToQColor(kWidgetRed));
    inside->setPalette(palette);
    inside->show();
    EXPECT_TRUE(PumpUntil([&] { return Shown(w.top, 70, 10) == ToQColor(kWidgetRed); }))
        << "the widget inside shown";
    EXPECT_EQ(Shown(w.top, 62, 10), ToQColor(kFrame));
    EXPECT_FALSE(FindWindowRecord(later.GetSafeHwnd())->drawnByTop);
}

// Hidden, a top level holds no back buffer of its own; its children keep theirs. Shown again,
// it is painted whole, its children are not, and the screen shows what it showed before.
TEST(BackBuffer, AHiddenTopLevelGivesUpItsBufferAndShowsTheSameWhenShownAgain) {
    ThreeChildren w;
    ASSERT_TRUE(w.Make());
    const QImage before = WidgetOf(w.top.GetSafeHwnd())->grab().toImage();
    const int topPaints = w.top.paints, childPaints = w.framed.paints;
    w.top.ShowWindow(SW_HIDE);
    EXPECT_TRUE(FindWindowRecord(w.top.GetSafeHwnd())->buffer.isNull());
    for (CWnd* child : {static_cast<CWnd*>(&w.framed), static_cast<CWnd*>(&w.filled)})
        EXPECT_FALSE(FindWindowRecord(child->GetSafeHwnd())->buffer.isNull());
    w.top.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return w.top.paints > topPaints; })) << "painted again";
    EXPECT_FALSE(FindWindowRecord(w.top.GetSafeHwnd())->buffer.isNull());
    EXPECT_EQ(WidgetOf(w.top.GetSafeHwnd())->grab().toImage(), before);
    EXPECT_EQ(Shown(w.top, 5, 15), ToQColor(kFrame));
    EXPECT_EQ(Shown(w.top, 45, 20), ToQColor(kFilled));
    EXPECT_EQ(Shown(w.top, 70, 45), kTopColour);
    EXPECT_EQ(w.framed.paints, childPaints) << "the children show the buffers they kept";
    // A DC drawing on the hidden top level draws on a buffer made for it.
    w.top.ShowWindow(SW_HIDE);
    {
        CClientDC dc(&w.top);
        dc.FillSolidRect(Rect{60, 40, 80, 50}, RGB(200, 200, 0));
        EXPECT_EQ(dc.GetPixel(70, 45), RGB(200, 200, 0));
    }
    const int drawnPaints = w.top.paints;
    w.top.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return w.top.paints > drawnPaints; }));
    EXPECT_TRUE(PumpUntil([&] { return Shown(w.top, 70, 45) == kTopColour; }))
        << "painted whole over the fill";
}

// Drawings of a batch reach the screen in one immediate paint when the outermost batch ends,
// not when an inner one does; a window gone before the end is left out.
TEST(BackBuffer, APaintBatchShowsItsDrawingsWhenTheOutermostOneEnds) {
    ThreeChildren w;
    ASSERT_TRUE(w.Make());
    ASSERT_TRUE(FindWindowRecord(w.framed.GetSafeHwnd())->drawnByTop);
    const QColor yellow(200, 200, 0);
    {
        CPaintBatch outer;
        {
            CPaintBatch inner;
            CClientDC dc(&w.framed);
            dc.FillSolidRect(Rect{0, 0, 20, 20}, RGB(200, 200, 0));
        }
        EXPECT_EQ(Shown(w.top, 15, 15), kTopColour) << "held back until the outer batch ends";
        CClientDC dc(&w.filled);
        dc.FillSolidRect(Rect{0, 0, 30, 30}, RGB(0, 0, 90));
    }
    // Painted as the batch ends, with no loop turn in between.
    EXPECT_EQ(Shown(w.top, 15, 15), yellow);
    EXPECT_EQ(Shown(w.top, 55, 30), QColor(0, 0, 90));
    EXPECT_EQ(Shown(w.top, 70, 45), kTopColour);

    std::optional<ThreeChildren> gone(std::in_place);
    ASSERT_TRUE(gone->Make());
    {
        CPaintBatch batch;
        CClientDC(&gone->framed).FillSolidRect(Rect{0, 0, 20, 20}, RGB(200, 200, 0));
        gone.reset();
    }
    // Later drawings outside a batch are shown as before.
    {
        CClientDC dc(&w.framed);
        dc.FillSolidRect(Rect{0, 0, 20, 20}, RGB(0, 90, 0));
    }
    EXPECT_TRUE(PumpUntil([&] { return Shown(w.top, 15, 15) == QColor(0, 90, 0); }));
}

// The frames of a lighting step, drawn on drawn children in one batch or in the window's next
// paint, reach the screen as a whole paint of the window shows them, also when a drawing of the
// window's own picture or of a child, a move or an overlap of the children comes with them.
// Frames alone are painted alone.
TEST(BackBuffer, FramesOfABatchShowAsAWholePaintOfTheWindowDoes) {
    PaintCounter top;
    ASSERT_TRUE(MakeTopLevel(top, Rect{0, 0, 110, 40}));
    std::vector<std::unique_ptr<DrawnChild>> keys;
    for (int i = 0; i < 4; ++i) {
        keys.push_back(std::make_unique<DrawnChild>(kFrame));
        const int x = 5 + 25 * i;
        ASSERT_TRUE(keys.back()->Create(u"", WS_CHILD | WS_VISIBLE, Rect{x, 5, x + 20, 25}, &top,
                                        static_cast<UINT>(10 + i)));
    }
    top.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return Shown(top, 5, 15) == ToQColor(kFrame); }));
    QWidget* widget = WidgetOf(top.GetSafeHwnd());
    auto screen = [&] {
        return QGuiApplication::primaryScreen()
            ->grabWindow(widget->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    auto whole = [&] { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    struct Step {
        const char* what;
        std::function<void()> also;
        bool framesAlone;
        bool batched = true;
    };
    const Step steps[] = {
        {"frames", {}, true},
        {"frames again", {}, true},
        {"the window's picture under a key",
         [&] {
             CClientDC(&top).FillSolidRect(Rect{30, 10, 40, 20}, RGB(90, 0, 90));
         },
         false},
        {"a key's inside filled",
         [&] {
             CClientDC(keys[2].get()).FillSolidRect(Rect{5, 5, 15, 15}, RGB(0, 90, 90));
         },
         false},
        {"frames after those", {}, true},
        {"frames outside a batch", {}, true, false},
        {"a key moved over another", [&] { keys[3]->MoveWindow(60, 10, 20, 20); }, false},
        {"frames of overlapping keys", {}, false},
    };
    int tick = 0;
    for (const Step& step : steps) {
        ++tick;
        const int fillsOnly = ChildFillsOnlyPaints();
        {
            std::optional<CPaintBatch> batch;
            if (step.batched)
                batch.emplace();
            if (step.also)
                step.also();
            for (size_t i = 0; i < keys.size(); ++i) {
                CClientDC dc(keys[i].get());
                CPen pen(PS_SOLID, 2,
                         RGB(30 * tick, 200 - 20 * tick, 60 * static_cast<int>(i) + tick));
                dc.SelectObject(&pen);
                dc.SelectStockObject(NULL_BRUSH);
                dc.Rectangle(1, 1, 19, 19);
            }
        }
        EXPECT_TRUE(PumpUntil([&] { return screen() == whole(); })) << step.what;
        EXPECT_EQ(ChildFillsOnlyPaints() > fillsOnly, step.framesAlone) << step.what;
        EXPECT_EQ(Shown(top, 30, 15).rgb(), qRgb(30 * tick, 200 - 20 * tick, 60 + tick))
            << step.what << ": the second key's frame";
    }
}

TEST(Regions, CombineCompareAndBands) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN u = CreateRectRgn(0, 0, 0, 0);
    EXPECT_TRUE(IsRegionEmpty(u));
    EXPECT_EQ(CombineRgn(u, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(u, 12, 12));
    EXPECT_FALSE(PtInRegion(u, 12, 2));
    EXPECT_EQ(GetRegionBox(u), (Rect{0, 0, 15, 15}));
    const Rect parts[] = {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}};
    HRGN v = CreateRegionFromRects(parts, 3);
    EXPECT_TRUE(EqualRgn(u, v));
    EXPECT_EQ(CombineRgn(v, v, a, RGN_DIFF), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(v, 2, 2));
    const Rect overlapping[] = {{0, 0, 10, 10}, {5, 5, 15, 15}};  // not banded: united one by one
    HRGN w = CreateRegionFromRects(overlapping, 2);
    EXPECT_TRUE(EqualRgn(u, w));
    for (HRGN r : {a, b, u, v, w})
        EXPECT_TRUE(DeleteObject(r));
    EXPECT_EQ(CombineRgn(a, b, u, RGN_OR), RGN_ERROR);  // dead handles
}

TEST(WindowShape, RegionShapesTheWindowAndAnEmptyRegionHidesItAll) {
    CWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd, Rect{0, 0, 50, 40}));
    wnd.ShowWindow(SW_SHOW);
    QWidget* w = WidgetOf(wnd.GetSafeHwnd());
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(wnd.GetSafeHwnd(), copy), RGN_ERROR);  // no shape yet

    HRGN shape = CreateRectRgn(10, 10, 30, 20);
    const long live = GetGdiCounters().liveRegions;
    EXPECT_TRUE(wnd.SetWindowRgn(shape, TRUE));
    EXPECT_EQ(GetGdiCounters().liveRegions, live - 1);  // the window took it
    EXPECT_FALSE(DeleteObject(shape));
    EXPECT_EQ(GetWindowRgn(wnd.GetSafeHwnd(), copy), SIMPLEREGION);
    EXPECT_TRUE(w->mask().contains(QPoint(15, 15)));
    EXPECT_FALSE(w->mask().contains(QPoint(5, 5)));

    EXPECT_TRUE(wnd.SetWindowRgn(CreateRectRgn(0, 0, 0, 0), TRUE));
    EXPECT_EQ(GetWindowRgn(wnd.GetSafeHwnd(), copy), NULLREGION);
    ASSERT_FALSE(w->mask().isEmpty());  // Qt would read an empty mask as no shape at all
    EXPECT_TRUE((w->mask() & QRegion(w->rect())).isEmpty());

    EXPECT_TRUE(wnd.SetWindowRgn(nullptr, TRUE));
    EXPECT_TRUE(w->mask().isEmpty());
    DeleteObject(copy);
}

TEST(Dragging, ACaptionDragMovesAFramelessWindowWithThePointer) {
    struct DragWnd : CWnd {
        void OnLButtonDown(UINT, Point) override { SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 2); }
    } wnd;
    ASSERT_TRUE(MakeTopLevel(wnd, Rect{100, 100, 200, 180}));
    wnd.ShowWindow(SW_SHOW);
    QWidget* w = WidgetOf(wnd.GetSafeHwnd());
    const QPoint start = w->pos();
    auto send = [w](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent e(type, local, w->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    QCursor::setPos(w->mapToGlobal(QPoint(30, 30)));
    send(QEvent::MouseButtonPress, QPoint(30, 30), Qt::LeftButton);
    QCursor::setPos(w->mapToGlobal(QPoint(30, 30)) + QPoint(25, 15));
    send(QEvent::MouseMove, QPoint(55, 45), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(55, 45), Qt::NoButton);
    EXPECT_EQ(w->pos(), start + QPoint(25, 15));
}

// A GIF of the image's pixels, black or white, in a two-colour palette. Qt reads GIF but
// cannot write it; the LZW stream restarts after every two codes so codes stay 3 bits.
QByteArray EncodeGif(const QImage& img) {
    QByteArray g("GIF89a");
    auto u16 = [&g](int v) {
        g.append(char(v & 0xFF));
        g.append(char((v >> 8) & 0xFF));
    };
    u16(img.width());
    u16(img.height());
    g.append(char(0x80));  // global palette of 2 entries
    g.append(char(0));
    g.append(char(0));
    g.append(QByteArray("\x00\x00\x00\xff\xff\xff", 6));
    g.append(',');
    u16(0);
    u16(0);
    u16(img.width());
    u16(img.height());
    g.append(char(0));
    g.append(char(2));  // minimum code size
    std::vector<int> codes;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (n++ % 2 == 0)
                codes.push_back(4);  // clear
            codes.push_back(qGray(img.pixel(x, y)) > 127 ? 1 : 0);
        }
    codes.push_back(5);  // end
    QByteArray data;
    uint32_t acc = 0;
    int bits = 0;
    for (int c : codes) {
        acc |= static_cast<uint32_t>(c) << bits;
        bits += 3;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        data.append(char(acc & 0xFF));
    for (int i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        g.append(char(block.size()));
        g.append(block);
    }
    g.append(char(0));
    g.append(';');
    return g;
}

struct PictureCase {
    const char* file;
    const char* format;
};

TEST(Pictures, BmpJpegGifAndPngDecodeIntoBitmaps) {
    const QString dir =
        QDir::tempPath() + "/kb_pictures_" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    for (int x = 0; x < 8; ++x)
        img.setPixelColor(x, 2, QColor(0, 0, 0));
    const PictureCase cases[] = {
        {"a.bmp", "BMP"}, {"a.jpg", "JPEG"}, {"a.gif", "GIF"}, {"a.png", "PNG"}};
    for (const PictureCase& c : cases) {
        const QString path = dir + "/" + c.file;
        if (QByteArray(c.format) == "GIF") {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(EncodeGif(img));
        } else {
            ASSERT_TRUE(img.save(path, c.format)) << c.file;
        }
        HBITMAP b = LoadPictureFromFile(FromQString(path));
        ASSERT_NE(b, nullptr) << c.file;
        BITMAP info;
        GetBitmapInfo(b, &info);
        EXPECT_EQ(info.bmWidth, 8) << c.file;
        EXPECT_EQ(info.bmHeight, 6) << c.file;
        const COLORREF dark = PixelOf(b, 3, 2);
        EXPECT_LT(GetRValue(dark) + GetGValue(dark) + GetBValue(dark), 100) << c.file;
        DeleteObject(b);
    }
    // Backslashes separate folders as in the skin files.
    QString back = dir + "/a.bmp";
    back.replace('/', '\\');
    HBITMAP b = LoadPictureFromFile(FromQString(back));
    EXPECT_NE(b, nullptr);
    DeleteObject(b);
    // Missing, empty and undecodable files give null.
    EXPECT_EQ(LoadPictureFromFile(FromQString(dir + "/missing.bmp")), nullptr);
    QFile empty(dir + "/empty.bmp");
    empty.open(QIODevice::WriteOnly);
    empty.close();
    EXPECT_EQ(LoadPictureFromFile(FromQString(dir + "/empty.bmp")), nullptr);
    QFile junk(dir + "/junk.png");
    junk.open(QIODevice::WriteOnly);
    junk.write("not a picture at all");
    junk.close();
    EXPECT_EQ(LoadPictureFromFile(FromQString(dir + "/junk.png")), nullptr);
    EXPECT_EQ(LoadPictureFromFile(FromQString(dir)), nullptr);  // a folder
    QDir(dir).removeRecursively();
}

// An 8 x 6 picture filled with one colour.
QImage Filled(QColor colour) {
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

std::vector<uint32_t> PixelsOf(HBITMAP b) {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    GetBitmapPixels(b, &w, &h, &pixels);
    return pixels;
}

// Loads path and gives its pixels; empty when it loads nothing.
std::vector<uint32_t> LoadedPixels(const QString& path) {
    HBITMAP b = LoadPictureFromFile(FromQString(path));
    if (!b)
        return {};
    std::vector<uint32_t> pixels = PixelsOf(b);
    DeleteObject(b);
    return pixels;
}

TEST(Pictures, PrefetchedFilesLoadAsDecodedOnceEach) {
    const QString dir =
        QDir::tempPath() + "/kb_prefetch_" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    const QString bmp = dir + "/a.bmp";
    const QString misnamed = dir + "/b.jpg";  // a PNG: told from its content
    ASSERT_TRUE(Filled(QColor(200, 10, 10)).save(bmp, "BMP"));
    ASSERT_TRUE(Filled(QColor(10, 200, 10)).save(misnamed, "PNG"));
    const std::vector<uint32_t> red = LoadedPixels(bmp);
    const std::vector<uint32_t> green = LoadedPixels(misnamed);
    ASSERT_EQ(red.size(), 48u);
    ASSERT_EQ(green.size(), 48u);

    // The prefetched picture is the file's, also when one path has backslashes; a path
    // prefetched twice is decoded once.
    QString backslashed = bmp;
    backslashed.replace('/', '\\');
    PrefetchPictureFile(FromQString(backslashed));
    PrefetchPictureFile(FromQString(bmp));
    PrefetchPictureFile(FromQString(misnamed));
    EXPECT_EQ(LoadedPixels(bmp), red);
    EXPECT_EQ(LoadedPixels(misnamed), green);

    // A prefetch serves one load: the next reads the file as it is now.
    ASSERT_TRUE(Filled(QColor(10, 10, 200)).save(bmp, "BMP"));
    const std::vector<uint32_t> blue = LoadedPixels(bmp);
    ASSERT_EQ(blue.size(), 48u);
    EXPECT_NE(blue, red);

    // Dropped prefetches are not taken.
    PrefetchPictureFile(FromQString(bmp));
    DropPicturePrefetches();
    ASSERT_TRUE(Filled(QColor(200, 10, 10)).save(bmp, "BMP"));
    EXPECT_EQ(LoadedPixels(bmp), red);

    // What cannot be decoded loads nothing, prefetched or not.
    QFile junk(dir + "/junk.png");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
    junk.close();
    for (const QString& path : {dir + "/junk.png", dir + "/missing.bmp"}) {
        PrefetchPictureFile(FromQString(path));
        EXPECT_TRUE(LoadedPixels(path).empty()) << path.toStdString();
    }
    QDir(dir).removeRecursively();
}

}  // namespace

namespace {

LRESULT CountingProc(HWND h, UINT msg, WPARAM w, LPARAM l);
WNDPROC g_previous = nullptr;
std::vector<UINT> g_hooked;

LRESULT CountingProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    g_hooked.push_back(msg);
    if (msg == WM_USER + 1)
        return 99;  // handled by the hook alone
    return CallWindowProc(g_previous, h, msg, w, l);
}

TEST(WindowProc, AHookSeesEveryMessageFirstIncludingTheLastOne) {
    g_hooked.clear();
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd));
    g_previous = SetWindowProc(wnd.GetSafeHwnd(), &CountingProc);
    ASSERT_NE(g_previous, nullptr);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1), 99);
    EXPECT_TRUE(wnd.Of(WM_USER + 1).empty());
    wnd.SendMessage(WM_USER + 2);
    EXPECT_EQ(wnd.Of(WM_USER + 2).size(), 1u);  // passed on to the window
    wnd.DestroyWindow();
    ASSERT_FALSE(g_hooked.empty());
    EXPECT_EQ(g_hooked.back(), WM_NCDESTROY);
}

TEST(Keys, KeyPressesBecomeKeyDownCharAndKeyUpWithTheirFlags) {
    RecordingWnd wnd;
    ASSERT_TRUE(MakeTopLevel(wnd));
    wnd.ShowWindow(SW_SHOW);
    QWidget* w = WidgetOf(wnd.GetSafeHwnd());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a");
    QApplication::sendEvent(w, &press);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a", true);
    QApplication::sendEvent(w, &repeat);
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a", true);
    QApplication::sendEvent(w, &repeatUp);  // repeats are further key-downs only
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a");
    QApplication::sendEvent(w, &release);
    const auto downs = wnd.Of(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].w, static_cast<WPARAM>('A'));
    EXPECT_EQ((downs[0].l >> 16) & 0xFF, 30);  // set-1 scan code of A
    EXPECT_EQ(downs[0].l & (1 << 30), 0);
    EXPECT_NE(downs[1].l & (1 << 30), 0);  // the key was already down
    const auto chars = wnd.Of(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].w, static_cast<WPARAM>('a'));
    const auto ups = wnd.Of(WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_NE(static_cast<uint32_t>(ups[0].l) & (1u << 31), 0u);
}

TEST(Windows, DestroyingAnOwnerEndsItsChildrenAndOwnedWindows) {
    RecordingWnd owner;
    ASSERT_TRUE(MakeTopLevel(owner));
    RecordingWnd child, owned;
    ASSERT_TRUE(child.Create(u"", WS_CHILD | WS_VISIBLE, Rect{0, 0, 10, 10}, &owner, 3));
    ASSERT_TRUE(owned.CreateEx(0, u"", WS_POPUP, Rect{0, 0, 10, 10}, &child, 0));
    EXPECT_EQ(owned.GetParent(), &owner);  // owned by the child's top-level window
    EXPECT_EQ(owner.GetDlgItem(3), &child);
    owner.DestroyWindow();
    EXPECT_FALSE(child.IsWindow());
    EXPECT_FALSE(owned.IsWindow());
    // The objects outlive their windows and can make new ones.
    EXPECT_TRUE(MakeTopLevel(owner));
}

}  // namespace
