#pragma once
// Drawing objects of the window layer: bitmaps, regions, pens, brushes, fonts and device
// contexts. Bitmaps are 32-bit images owned by whoever created them; a memory device
// context draws into the bitmap selected into it (the DCs of windows: window_dc.h). Text
// is measured and drawn at a fixed 96 dpi. GUI thread only, except where noted.

#include "keyboard/platform/window/window_constants.h"
#include "keyboard/platform/window/window_types.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// ---- Bitmaps -------------------------------------------------------------------------

struct BITMAP {
    int bmWidth = 0;
    int bmHeight = 0;
    int bmBitsPixel = 32;
};

// A new 32-bit bitmap of w x h pixels filled with black; null when w or h is not positive
// or too large. Any thread.
HBITMAP CreateBitmap32(int w, int h);
// A new bitmap with the same pixels, owned by the caller: the pixels are shared until either
// bitmap is drawn on, so a copy costs nothing for bitmaps that are only read. Null for null or
// a deleted handle.
HBITMAP DuplicateBitmap(HBITMAP bitmap);
// A new w x h bitmap, owned by the caller, that shows picture at (0, 0), cropped to w x h, and
// black everywhere else. It shares the picture's pixels and holds no black ones until it is
// drawn on or its pixels are asked for: read only as a copy source, it costs no memory of its
// own. Null for null or a deleted picture, or when w or h is not positive or too large.
HBITMAP FrameBitmap(HBITMAP picture, int w, int h);
// Width and height of a live bitmap; FALSE for null or a deleted handle.
BOOL GetBitmapInfo(HBITMAP bitmap, BITMAP* info);
// A copy of the pixels, each 32-bit value in memory order B, G, R, X, rows from the top;
// FALSE for null or a deleted handle.
BOOL GetBitmapPixels(HBITMAP bitmap, int* w, int* h, std::vector<uint32_t>* pixels);
// The same pixels one row at a time, without a copy of the whole bitmap: row(y, pixels) for
// each row from the top, pixels holding the row's w values. FALSE for null or a deleted handle.
BOOL ForEachBitmapRow(HBITMAP bitmap, int* w, int* h,
                      const std::function<void(int y, const uint32_t* pixels)>& row);
// The colour of one pixel, or 0xFFFFFFFF (CLR_INVALID) outside the bitmap.
COLORREF GetBitmapPixel(HBITMAP bitmap, int x, int y);

// Deletes a bitmap, region or font handle. FALSE for null, for a handle that was never
// made here and for one already deleted (a second delete never frees anything twice).
BOOL DeleteObject(HGDIOBJ object);

// Counters of the drawing objects, for leak and double-free checks.
struct GdiCounters {
    long liveBitmaps = 0;
    long liveRegions = 0;
    long liveFonts = 0;
    long failedDeletes = 0;  // DeleteObject calls on dead or unknown handles
};
GdiCounters GetGdiCounters();

// ---- Regions -------------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom);
// A region of the union of the rectangles (ExtCreateRegion from RGNDATA rectangles).
HRGN CreateRegionFromRects(const Rect* rects, size_t count);
// dst = a (op) b; RGN_COPY copies a. Returns NULLREGION, SIMPLEREGION, COMPLEXREGION or
// RGN_ERROR. dst may be a or b.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int op);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL IsRegionEmpty(HRGN region);
// The region's bounding box; empty for a dead handle.
Rect GetRegionBox(HRGN region);

// ---- Colours -------------------------------------------------------------------------

// The classic default system colours (a fixed table).
COLORREF GetSysColor(int index);

// ---- Pens, brushes, fonts ------------------------------------------------------------

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour);
    int style = PS_NULL;
    int width = 0;
    COLORREF colour = 0;
    bool created = false;
};

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF c) { CreateSolidBrush(c); }
    BOOL CreateSolidBrush(COLORREF c);
    COLORREF colour = 0;
    bool null = true;
};

struct LOGFONT {
    int lfHeight = 0;  // negative: character height in pixels; positive: cell height
    int lfWidth = 0;
    int lfEscapement = 0;  // tenths of a degree, counter-clockwise
    int lfOrientation = 0;
    int lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
    BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
    BYTE lfQuality = DEFAULT_QUALITY;
    BYTE lfPitchAndFamily = 0;
    std::u16string lfFaceName;
};

class CFont {
public:
    CFont() = default;
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    BOOL CreateFontIndirect(const LOGFONT& lf);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                    const char16_t* faceName);
    // A font of the given size in tenths of a point at the fixed 96 dpi.
    BOOL CreatePointFont(int tenthsOfPoint, const char16_t* faceName);
    BOOL DeleteObject();
    HFONT GetSafeHandle() const { return handle_; }
    BOOL GetLogFont(LOGFONT* lf) const;

private:
    HFONT handle_ = nullptr;
};

// a * b / c rounded to the nearest integer, halves away from zero; -1 for c = 0.
int MulDiv(int a, int b, int c);

// The logical font behind a font handle; FALSE for a dead handle.
BOOL GetFontLogFont(HFONT font, LOGFONT* lf);
// The default GUI font (8 points of a sans-serif face), the layer's own: the same handle on
// every call, made again should someone delete it.
HFONT GetDefaultGuiFont();

// ---- Bitmap wrapper ------------------------------------------------------------------

class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap() { DeleteObject(); }
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    // Takes the bitmap over (deleted with the object); FALSE when the object already holds
    // one or bitmap is null.
    BOOL Attach(HBITMAP bitmap);
    // Gives the bitmap up without deleting it; null when the object holds none.
    HBITMAP Detach();
    BOOL DeleteObject();
    HBITMAP GetSafeHandle() const { return handle_; }
    operator HBITMAP() const { return handle_; }
    BOOL CreateBitmap32(int w, int h);
    // A new black bitmap of w x h (the DC does not matter: every bitmap has 32 bits).
    BOOL CreateCompatibleBitmap(class CDC* dc, int w, int h);

private:
    HBITMAP handle_ = nullptr;
};

// ---- Palettes ------------------------------------------------------------------------

// A logical palette: a list of colours. Only 8-bit screens use one; screens here have 32
// bits, so selecting and realising a palette changes no pixel.
class CPalette {
public:
    BOOL CreatePalette(const std::vector<COLORREF>& entries);
    BOOL DeleteObject();
    BOOL IsCreated() const { return created_; }
    int GetEntryCount() const { return static_cast<int>(entries_.size()); }
    // The colour at the index, or CLR_INVALID outside the palette.
    COLORREF GetEntry(int index) const;

private:
    std::vector<COLORREF> entries_;
    bool created_ = false;
};

// ---- Device contexts -----------------------------------------------------------------

struct DcState;

// A drawing surface: the bitmap selected into a memory DC, or the retained back buffer of
// a window (client, window and paint DCs, window_dc.h). Objects selected into a DC are borrowed:
// the DC keeps copies of pens and brushes and the handle of fonts and bitmaps.
class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Makes this a memory DC. It draws into the bitmap selected into it; with none it
    // draws nowhere.
    BOOL CreateCompatibleDC(CDC* reference);
    // Back to a DC that draws nowhere, nothing selected.
    BOOL DeleteDC();

    // Makes this a memory DC with no bitmap yet: make runs once, the first time the DC is
    // drawn on or read (as a copy source too), and what it returns is selected then. The DC
    // keeps ownership of nothing; selecting a bitmap before that drops make unrun.
    void SelectBitmapOnFirstUse(std::function<HBITMAP()> make);
    // The bitmap selected into a memory DC, made now if it is made on first use; null for
    // none.
    HBITMAP GetCurrentBitmap();
    // A memory DC whose bitmap was made on first use and not drawn on since goes back to
    // making it at its next use, with the same maker. The bitmap it held (for its owner to
    // delete), or null when the DC keeps what it holds.
    HBITMAP ReturnToFirstUse();
    // Selection returns what was selected before (the DC keeps ownership of nothing).
    HBITMAP SelectObject(HBITMAP bitmap);
    HBITMAP SelectObject(CBitmap* bitmap) {
        return SelectObject(bitmap ? bitmap->GetSafeHandle() : nullptr);
    }
    HFONT SelectObject(CFont* font);
    HFONT SelectFont(HFONT font);
    void SelectObject(const CPen* pen);
    void SelectObject(const CBrush* brush);
    // NULL_BRUSH and NULL_PEN.
    void SelectStockObject(int object);
    // A copy of the brush selected now (to select it again after a change).
    CBrush GetCurrentBrush() const;
    // Selects the palette (borrowed) and returns the one selected before (null at first).
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    // The number of entries mapped into the system palette: 0 on screens without one.
    UINT RealizePalette();

    int SetBkMode(int mode);
    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    int GetDeviceCaps(int index) const;  // LOGPIXELSX/Y: 96

    // The window origin: the point (x, y) of every drawing call (a BitBlt source's too) is
    // the pixel (x - origin.x, y - origin.y) of what the DC draws on. Returns the old one.
    Point SetWindowOrg(int x, int y);
    Point GetWindowOrg() const;
    // The area the DC can draw on, in its logical coordinates: SIMPLEREGION, or NULLREGION
    // with an empty rectangle when it draws nowhere.
    int GetClipBox(Rect* r) const;
    // Draws on what other draws on, with a copy of its attributes and origin, until
    // ReleaseSharedSurface; nothing of other is freed by either.
    void ShareSurface(const CDC* other);
    // Back to a DC that draws nowhere.
    void ReleaseSharedSurface();
    BOOL IsPrinting() const { return m_bPrinting; }
    // TRUE for a DC that prints. Nothing prints here, but a DC can be marked as printing.
    BOOL m_bPrinting = FALSE;

    // Copies w x h pixels from src at (sx, sy) to (x, y); only SRCCOPY. Pixels outside the
    // source are left unchanged. FALSE when either DC has nothing to draw on or read.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop);
    // Copies w x h pixels of a bitmap from (sx, sy) to (x, y), as BitBlt from a memory DC
    // holding it would; FALSE for a dead bitmap or when this DC has nothing to draw on.
    BOOL DrawBitmap(int x, int y, HBITMAP bitmap, int sx, int sy, int w, int h);

    void FillSolidRect(const Rect& r, COLORREF colour);
    // Fills with the brush's colour; a null brush fills nothing.
    void FillRect(const Rect& r, const CBrush* brush);
    void Draw3dRect(const Rect& r, COLORREF topLeft, COLORREF bottomRight);
    // Outline with the current pen, inside filled with the current brush (GDI geometry:
    // right and bottom exclusive).
    BOOL Rectangle(int left, int top, int right, int bottom);
    // A closed polygon through the points (at least 2), outlined with the current pen and
    // filled with the current brush.
    BOOL Polygon(const Point* points, int count);
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF GetPixel(int x, int y) const;

    // Text in the selected font (the default GUI font when none), colour and background
    // mode. Returns the height of the text drawn; DT_CALCRECT measures into r only.
    int DrawText(const std::u16string& text, Rect* r, UINT format);
    Size GetTextExtent(const std::u16string& text) const;

protected:
    std::unique_ptr<DcState> state_;
};
