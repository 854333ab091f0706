// The off-screen DC: the target changes only at the end and only in the covered
// rectangle, drawing uses the target's coordinates, an empty rectangle covers the clip
// box, and a printing target is drawn on directly.
#include "keyboard/app/my_mem_dc.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A 100 x 80 memory DC filled white.
struct Target {
    CBitmap bitmap;
    CDC dc;
    Target() {
        bitmap.CreateBitmap32(100, 80);
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(Rect{0, 0, 100, 80}, kWhite);
    }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
    int CountOf(COLORREF c) {
        int n = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 100; ++x)
                n += At(x, y) == c;
        }
        return n;
    }
};

TEST(MyMemDC, TargetChangesOnlyAtTheEndInsideTheRectangle) {
    Target t;
    const Rect r{10, 20, 40, 50};
    {
        CMyMemDC mem(&t.dc, r, TRUE);
        EXPECT_TRUE(mem.IsOffScreen());
        mem.FillSolidRect(Rect{0, 0, 100, 80}, kRed);  // reaches beyond the rectangle
        mem.SetPixel(10, 20, kBlue);                   // the target's coordinates
        mem.SetPixel(39, 49, kBlue);
        EXPECT_EQ(mem.GetPixel(10, 20), kBlue);
        EXPECT_EQ(t.CountOf(kWhite), 100 * 80) << "nothing reaches the target yet";
    }
    EXPECT_EQ(t.At(10, 20), kBlue);
    EXPECT_EQ(t.At(39, 49), kBlue);
    EXPECT_EQ(t.At(11, 20), kRed);
    EXPECT_EQ(t.CountOf(kRed), 30 * 30 - 2);
    EXPECT_EQ(t.At(9, 20), kWhite);
    EXPECT_EQ(t.At(40, 49), kWhite);
    EXPECT_EQ(t.At(39, 50), kWhite);
}

TEST(MyMemDC, BackgroundIsCopiedOnlyWhenAsked) {
    for (BOOL copy : {TRUE, FALSE}) {
        Target t;
        t.dc.SetPixel(15, 25, kBlue);
        { CMyMemDC mem(&t.dc, Rect{10, 20, 40, 50}, copy); }
        EXPECT_EQ(t.At(15, 25), copy ? kBlue : RGB(0, 0, 0)) << "copy " << copy;
        EXPECT_EQ(t.At(20, 30), copy ? kWhite : RGB(0, 0, 0)) << "copy " << copy;
    }
}

TEST(MyMemDC, EmptyRectangleCoversTheClipBox) {
    Target t;
    {
        CMyMemDC mem(&t.dc, Rect{}, FALSE);
        EXPECT_EQ(mem.GetRect(), (Rect{0, 0, 100, 80}));
        mem.FillSolidRect(Rect{0, 0, 100, 80}, kRed);
    }
    EXPECT_EQ(t.CountOf(kRed), 100 * 80);

    // A target whose origin is moved: the clip box is in its logical coordinates.
    Target moved;
    moved.dc.SetWindowOrg(5, 7);
    {
        CMyMemDC mem(&moved.dc, Rect{}, FALSE);
        EXPECT_EQ(mem.GetRect(), (Rect{5, 7, 105, 87}));
        mem.SetPixel(5, 7, kBlue);
    }
    EXPECT_EQ(moved.At(5, 7), kBlue);
    moved.dc.SetWindowOrg(0, 0);
    EXPECT_EQ(moved.At(0, 0), kBlue);
}

TEST(MyMemDC, PrintingTargetIsDrawnOnDirectlyAndLeftAloneAtTheEnd) {
    Target t;
    t.dc.m_bPrinting = TRUE;
    const long bitmaps = GetGdiCounters().liveBitmaps;
    {
        CMyMemDC mem(&t.dc, Rect{10, 20, 40, 50}, TRUE);
        EXPECT_FALSE(mem.IsOffScreen());
        EXPECT_TRUE(mem.IsPrinting());
        EXPECT_EQ(GetGdiCounters().liveBitmaps, bitmaps) << "no off-screen bitmap";
        mem.FillSolidRect(Rect{0, 0, 5, 5}, kRed);
        EXPECT_EQ(t.At(2, 2), kRed) << "drawn on the target at once";
        t.dc.FillSolidRect(Rect{10, 20, 40, 50}, kBlue);  // the target draws too
    }
    EXPECT_EQ(t.At(20, 30), kBlue) << "the end copies nothing back";
    EXPECT_EQ(t.At(2, 2), kRed);
    t.dc.FillSolidRect(Rect{0, 0, 1, 1}, kBlue);
    EXPECT_EQ(t.At(0, 0), kBlue) << "the target still draws";
}

TEST(MyMemDC, FreesItsBitmapAndRestoresTheSelection) {
    Target t;
    const GdiCounters before = GetGdiCounters();
    { CMyMemDC mem(&t.dc, Rect{0, 0, 10, 10}, FALSE); }
    const GdiCounters after = GetGdiCounters();
    EXPECT_EQ(after.liveBitmaps, before.liveBitmaps);
    EXPECT_EQ(after.failedDeletes, before.failedDeletes);
}

}  // namespace
