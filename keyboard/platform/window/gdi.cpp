// Drawing objects and device contexts on QImage and QPainter.
#include "keyboard/platform/window/gdi.h"

#include "keyboard/platform/window/gdi_qt.h"
#include "keyboard/platform/window/qt_convert.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <mutex>
#include <unordered_set>

namespace {

enum class GdiKind { Bitmap, Region, Font };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    QImage image;
    // The size of a framed bitmap whose black surround is not made yet (image holds the shown
    // picture only); empty once image holds every pixel.
    QSize frame;

    // The rectangle of the bitmap's pixels.
    QRect Bounds() const { return frame.isEmpty() ? image.rect() : QRect(QPoint(0, 0), frame); }
    // Makes the black surround of a framed bitmap, so that image holds every pixel.
    void MakeWhole() {
        if (frame.isEmpty())
            return;
        QImage whole(frame, QImage::Format_RGB32);
        whole.fill(QColor(0, 0, 0));
        QPainter p(&whole);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), image);
        p.end();
        image = whole;
        frame = QSize();
    }
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(GdiKind::Region) {}
    QRegion region;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    LOGFONT lf;
};

std::mutex g_gdiMutex;
std::unordered_set<GdiObject*> g_live;
GdiCounters g_counters;

template <typename T>
T* Register(T* object) {
    std::lock_guard<std::mutex> lock(g_gdiMutex);
    g_live.insert(object);
    switch (object->kind) {
        case GdiKind::Bitmap:
            ++g_counters.liveBitmaps;
            break;
        case GdiKind::Region:
            ++g_counters.liveRegions;
            break;
        case GdiKind::Font:
            ++g_counters.liveFonts;
            break;
    }
    return object;
}

template <typename T>
T* Lookup(void* handle, GdiKind kind) {
    if (!handle)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_gdiMutex);
    auto* o = static_cast<GdiObject*>(handle);
    if (!g_live.count(o) || o->kind != kind)
        return nullptr;
    return static_cast<T*>(o);
}

constexpr int kMaxBitmapSide = 16384;

int QtWeight(int weight) {
    if (weight <= 0)
        return QFont::Normal;
    static const int points[][2] = {{100, 0},  {200, 12}, {300, 25}, {400, 50}, {500, 57},
                                    {600, 63}, {700, 75}, {800, 81}, {900, 87}, {1000, 99}};
    if (weight <= 100)
        return 0;
    for (size_t i = 1; i < std::size(points); ++i) {
        if (weight <= points[i][0]) {
            const int w0 = points[i - 1][0], q0 = points[i - 1][1];
            const int w1 = points[i][0], q1 = points[i][1];
            return q0 + (weight - w0) * (q1 - q0) / (w1 - w0);
        }
    }
    return 99;
}

LOGFONT DefaultLogFont() {
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfFaceName = u"MS Shell Dlg";
    return lf;
}

}  // namespace

// ---- Bitmaps ----------------------------------------------------------------------

HBITMAP AdoptImage(QImage image) {
    if (image.isNull())
        return nullptr;
    auto* b = new BitmapObject;
    b->image = image.format() == QImage::Format_RGB32 ? image
                                                      : image.convertToFormat(QImage::Format_RGB32);
    return reinterpret_cast<HBITMAP>(Register(b));
}

QImage* BitmapImage(HBITMAP bitmap) {
    auto* b = Lookup<BitmapObject>(bitmap, GdiKind::Bitmap);
    if (!b)
        return nullptr;
    b->MakeWhole();
    return &b->image;
}

namespace {

// The image of a live bitmap to copy pixels from, and in bounds the rectangle of the bitmap's
// pixels: those of it outside the image are black. Null for a dead or foreign handle.
const QImage* BitmapSource(HBITMAP bitmap, QRect* bounds) {
    auto* b = Lookup<BitmapObject>(bitmap, GdiKind::Bitmap);
    if (!b)
        return nullptr;
    *bounds = b->Bounds();
    return &b->image;
}

// Draws the part of source's pixels (within bounds, black outside image) that wanted covers
// at (x, y) of p, wanted's top-left corner there.
void CopyPixels(QPainter& p, int x, int y, const QImage& image, const QRect& bounds,
                const QRect& wanted) {
    const QRect part = wanted & bounds;
    if (part.isEmpty())
        return;
    const QPoint at = QPoint(x, y) + (part.topLeft() - wanted.topLeft());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect shown = part & image.rect();
    if (shown != part)
        p.fillRect(QRect(at, part.size()), QColor(0, 0, 0));
    if (!shown.isEmpty())
        p.drawImage(at + (shown.topLeft() - part.topLeft()), image, shown);
}

}  // namespace

HBITMAP CreateBitmap32(int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxBitmapSide || h > kMaxBitmapSide)
        return nullptr;
    QImage img(w, h, QImage::Format_RGB32);
    if (img.isNull())
        return nullptr;
    img.fill(QColor(0, 0, 0));
    return AdoptImage(img);
}

HBITMAP DuplicateBitmap(HBITMAP bitmap) {
    auto* from = Lookup<BitmapObject>(bitmap, GdiKind::Bitmap);
    if (!from)
        return nullptr;
    auto* b = new BitmapObject;
    b->image = from->image;
    b->frame = from->frame;
    return reinterpret_cast<HBITMAP>(Register(b));
}

HBITMAP FrameBitmap(HBITMAP picture, int w, int h) {
    auto* from = Lookup<BitmapObject>(picture, GdiKind::Bitmap);
    if (!from || w <= 0 || h <= 0 || w > kMaxBitmapSide || h > kMaxBitmapSide)
        return nullptr;
    auto* b = new BitmapObject;
    // Outside its image a framed picture is black, as the surround is: its image is enough.
    // A picture larger than the frame keeps only what the frame shows.
    const QRect kept = from->image.rect() & QRect(0, 0, w, h);
    b->image = kept == from->image.rect() ? from->image : from->image.copy(kept);
    if (b->image.size() != QSize(w, h))
        b->frame = QSize(w, h);
    return reinterpret_cast<HBITMAP>(Register(b));
}

BOOL GetBitmapInfo(HBITMAP bitmap, BITMAP* info) {
    QRect bounds;
    if (!BitmapSource(bitmap, &bounds) || !info)
        return FALSE;
    info->bmWidth = bounds.width();
    info->bmHeight = bounds.height();
    info->bmBitsPixel = 32;
    return TRUE;
}

BOOL GetBitmapPixels(HBITMAP bitmap, int* w, int* h, std::vector<uint32_t>* pixels) {
    QImage* img = BitmapImage(bitmap);
    if (!img)
        return FALSE;
    *w = img->width();
    *h = img->height();
    pixels->resize(static_cast<size_t>(*w) * *h);
    for (int y = 0; y < *h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img->constScanLine(y));
        for (int x = 0; x < *w; ++x)
            (*pixels)[static_cast<size_t>(y) * *w + x] = row[x] & 0x00FFFFFFu;
    }
    return TRUE;
}

BOOL ForEachBitmapRow(HBITMAP bitmap, int* w, int* h,
                      const std::function<void(int y, const uint32_t* pixels)>& row) {
    QImage* img = BitmapImage(bitmap);
    if (!img)
        return FALSE;
    *w = img->width();
    *h = img->height();
    std::vector<uint32_t> pixels(static_cast<size_t>(*w));
    for (int y = 0; y < *h; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(img->constScanLine(y));
        for (int x = 0; x < *w; ++x)
            pixels[static_cast<size_t>(x)] = line[x] & 0x00FFFFFFu;
        row(y, pixels.data());
    }
    return TRUE;
}

COLORREF GetBitmapPixel(HBITMAP bitmap, int x, int y) {
    QRect bounds;
    const QImage* img = BitmapSource(bitmap, &bounds);
    if (!img || !bounds.contains(x, y))
        return 0xFFFFFFFFu;
    if (!img->rect().contains(x, y))
        return RGB(0, 0, 0);
    const QRgb c = img->pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* o = static_cast<GdiObject*>(object);
    {
        std::lock_guard<std::mutex> lock(g_gdiMutex);
        if (!o || !g_live.count(o)) {
            ++g_counters.failedDeletes;
            return FALSE;
        }
        g_live.erase(o);
        switch (o->kind) {
            case GdiKind::Bitmap:
                --g_counters.liveBitmaps;
                break;
            case GdiKind::Region:
                --g_counters.liveRegions;
                break;
            case GdiKind::Font:
                --g_counters.liveFonts;
                break;
        }
    }
    delete o;
    return TRUE;
}

GdiCounters GetGdiCounters() {
    std::lock_guard<std::mutex> lock(g_gdiMutex);
    return g_counters;
}

// ---- Regions ----------------------------------------------------------------------

QRegion* RegionOf(HRGN region) {
    auto* r = Lookup<RegionObject>(region, GdiKind::Region);
    return r ? &r->region : nullptr;
}

static HRGN NewRegion(QRegion r) {
    auto* o = new RegionObject;
    o->region = std::move(r);
    return reinterpret_cast<HRGN>(Register(o));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return NewRegion(QRegion(QRect(left, top, right - left, bottom - top)));
}

// Rectangles in Y-X bands (sorted by top, then left; one top and bottom per band; no
// overlap within a band) can be handed to QRegion as they are.
static bool IsBanded(const Rect* rects, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (rects[i].IsEmpty())
            return false;
        if (i == 0)
            continue;
        const Rect& a = rects[i - 1];
        const Rect& b = rects[i];
        if (b.top == a.top) {
            if (b.bottom != a.bottom || b.left < a.right)
                return false;
        } else if (b.top < a.bottom) {
            return false;
        }
    }
    return true;
}

HRGN CreateRegionFromRects(const Rect* rects, size_t count) {
    QRegion r;
    if (count > 0 && IsBanded(rects, count)) {
        std::vector<QRect> q;
        q.reserve(count);
        for (size_t i = 0; i < count; ++i)
            q.push_back(ToQRect(rects[i]));
        r.setRects(q.data(), static_cast<int>(q.size()));
    } else {
        for (size_t i = 0; i < count; ++i) {
            if (!rects[i].IsEmpty())
                r += ToQRect(rects[i]);
        }
    }
    return NewRegion(r);
}

static int RegionType(const QRegion& r) {
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int op) {
    QRegion* d = RegionOf(dst);
    QRegion* ra = RegionOf(a);
    QRegion* rb = RegionOf(b);
    if (!d || !ra || (op != RGN_COPY && !rb))
        return RGN_ERROR;
    QRegion result;
    switch (op) {
        case RGN_AND:
            result = *ra & *rb;
            break;
        case RGN_OR:
            result = *ra | *rb;
            break;
        case RGN_XOR:
            result = *ra ^ *rb;
            break;
        case RGN_DIFF:
            result = *ra - *rb;
            break;
        case RGN_COPY:
            result = *ra;
            break;
        default:
            return RGN_ERROR;
    }
    *d = result;
    return RegionType(*d);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    QRegion* r = RegionOf(region);
    return r && r->contains(QPoint(x, y));
}

BOOL EqualRgn(HRGN a, HRGN b) {
    QRegion* ra = RegionOf(a);
    QRegion* rb = RegionOf(b);
    return ra && rb && (*ra ^ *rb).isEmpty();
}

BOOL IsRegionEmpty(HRGN region) {
    QRegion* r = RegionOf(region);
    return !r || r->isEmpty();
}

Rect GetRegionBox(HRGN region) {
    QRegion* r = RegionOf(region);
    return r ? FromQRect(r->boundingRect()) : Rect{};
}

// ---- Colours, pens, brushes, fonts ----------------------------------------------------

COLORREF GetSysColor(int index) {
    switch (index) {
        case COLOR_WINDOW:
            return RGB(255, 255, 255);
        case COLOR_WINDOWTEXT:
            return RGB(0, 0, 0);
        case COLOR_BTNFACE:
            return RGB(240, 240, 240);
        case COLOR_BTNSHADOW:
            return RGB(160, 160, 160);
        case COLOR_GRAYTEXT:
            return RGB(109, 109, 109);
        case COLOR_BTNTEXT:
            return RGB(0, 0, 0);
        case COLOR_BTNHIGHLIGHT:
            return RGB(255, 255, 255);
        case COLOR_HIGHLIGHT:
            return RGB(0, 120, 215);
        case COLOR_HIGHLIGHTTEXT:
            return RGB(255, 255, 255);
        default:
            return RGB(0, 0, 0);
    }
}

BOOL CPen::CreatePen(int s, int w, COLORREF c) {
    style = s;
    width = w;
    colour = c;
    created = true;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF c) {
    colour = c;
    null = false;
    return TRUE;
}

CFont::~CFont() {
    DeleteObject();
}

BOOL CFont::CreateFontIndirect(const LOGFONT& lf) {
    DeleteObject();
    auto* f = new FontObject;
    f->lf = lf;
    handle_ = reinterpret_cast<HFONT>(Register(f));
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                       const char16_t* faceName) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    lf.lfFaceName = faceName ? faceName : u"";
    return CreateFontIndirect(lf);
}

BOOL CFont::CreatePointFont(int tenthsOfPoint, const char16_t* faceName) {
    LOGFONT lf;
    lf.lfHeight = -MulDiv(tenthsOfPoint, 96, 720);
    lf.lfFaceName = faceName ? faceName : u"";
    return CreateFontIndirect(lf);
}

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long half = (c < 0 ? -static_cast<long long>(c) : c) / 2;
    const long long q = p >= 0 ? (p + half) : -(-p + half);
    return static_cast<int>(q / c);
}

BOOL CFont::DeleteObject() {
    if (!handle_)
        return FALSE;
    HFONT h = handle_;
    handle_ = nullptr;
    return ::DeleteObject(h);
}

BOOL CFont::GetLogFont(LOGFONT* lf) const {
    return GetFontLogFont(handle_, lf);
}

BOOL GetFontLogFont(HFONT font, LOGFONT* lf) {
    auto* f = Lookup<FontObject>(font, GdiKind::Font);
    if (!f || !lf)
        return FALSE;
    *lf = f->lf;
    return TRUE;
}

HFONT GetDefaultGuiFont() {
    static CFont font;
    if (!font.GetSafeHandle() || !Lookup<FontObject>(font.GetSafeHandle(), GdiKind::Font)) {
        font.CreateFontIndirect(DefaultLogFont());
    }
    return font.GetSafeHandle();
}

static QFont FontFromLogFont(const LOGFONT& lf) {
    QFont f(lf.lfFaceName.empty() ? QStringLiteral("Sans Serif") : ToQString(lf.lfFaceName));
    int pixels = 11;
    if (lf.lfHeight < 0)
        pixels = -lf.lfHeight;
    else if (lf.lfHeight > 0)
        pixels = std::max(1, lf.lfHeight * 4 / 5);
    f.setPixelSize(std::max(1, pixels));
    f.setWeight(QtWeight(lf.lfWeight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    if ((lf.lfPitchAndFamily & 0xF0) == FF_SWISS)
        f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont QtFontOf(HFONT font) {
    LOGFONT lf;
    if (!GetFontLogFont(font, &lf))
        GetFontLogFont(GetDefaultGuiFont(), &lf);
    return FontFromLogFont(lf);
}

// ---- Bitmap wrapper ----------------------------------------------------------------

BOOL CBitmap::Attach(HBITMAP bitmap) {
    if (handle_ || !bitmap)
        return FALSE;
    handle_ = bitmap;
    return TRUE;
}

HBITMAP CBitmap::Detach() {
    HBITMAP h = handle_;
    handle_ = nullptr;
    return h;
}

BOOL CBitmap::DeleteObject() {
    if (!handle_)
        return FALSE;
    HBITMAP h = handle_;
    handle_ = nullptr;
    return ::DeleteObject(h);
}

BOOL CBitmap::CreateBitmap32(int w, int h) {
    DeleteObject();
    handle_ = ::CreateBitmap32(w, h);
    return handle_ != nullptr;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int w, int h) {
    return CreateBitmap32(w, h);
}

// ---- Device contexts ---------------------------------------------------------------

struct DcState {
    bool memory = false;
    std::function<QImage*()> surface;  // what a DC that is not a memory DC draws on
    OpaqueFillObserver fillObserver;   // of the opaque fills written into surface's image
    HBITMAP bitmap = nullptr;
    std::function<HBITMAP()> makeBitmap;  // of a memory DC whose bitmap is made on first use
    // The maker of the bitmap made on first use, kept to make it again (ReturnToFirstUse), and
    // whether the DC has drawn on that bitmap since.
    std::function<HBITMAP()> remakeBitmap;
    bool drawnOn = false;
    CPen pen{PS_SOLID, 1, RGB(0, 0, 0)};
    CBrush brush{RGB(255, 255, 255)};
    HFONT font = nullptr;
    COLORREF text = RGB(0, 0, 0);
    COLORREF bk = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    QPoint origin;  // the window origin
    CPalette* palette = nullptr;

    // The bitmap of a memory DC, made now if it is made on first use.
    HBITMAP Bitmap() {
        if (makeBitmap) {
            remakeBitmap = std::move(makeBitmap);
            makeBitmap = nullptr;
            drawnOn = false;
            const std::function<HBITMAP()> make = remakeBitmap;
            bitmap = make();
        }
        return bitmap;
    }
    QImage* Target() {
        if (memory) {
            const HBITMAP drawn = Bitmap();
            drawnOn = true;
            return BitmapImage(drawn);
        }
        return surface ? surface() : nullptr;
    }
    // What to copy pixels from, and in bounds the rectangle of the pixels (black outside the
    // image); null when the DC has nothing to read.
    const QImage* Source(QRect* bounds) {
        if (memory)
            return BitmapSource(Bitmap(), bounds);
        QImage* img = surface ? surface() : nullptr;
        if (img)
            *bounds = img->rect();
        return img;
    }
    bool Begin(QPainter& p) {
        QImage* img = Target();
        if (!img || img->isNull())
            return false;
        p.begin(img);
        p.translate(-origin);
        return true;
    }
    QFont Font() const {
        LOGFONT lf;
        if (!GetFontLogFont(font, &lf))
            lf = DefaultLogFont();
        return FontFromLogFont(lf);
    }
    int Escapement() const {
        LOGFONT lf;
        return GetFontLogFont(font, &lf) ? lf.lfEscapement : 0;
    }
    QPen QtPen() const {
        if (!pen.created || pen.style == PS_NULL)
            return QPen(Qt::NoPen);
        QPen p(ToQColor(pen.colour));
        p.setWidth(std::max(1, pen.width));
        p.setJoinStyle(Qt::MiterJoin);
        p.setCapStyle(Qt::SquareCap);
        if (pen.style == PS_DASH)
            p.setStyle(Qt::DashLine);
        if (pen.style == PS_DOT)
            p.setStyle(Qt::DotLine);
        return p;
    }
    QBrush QtBrush() const {
        return brush.null ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush.colour));
    }
};

CDC::CDC() : state_(std::make_unique<DcState>()) {}
CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*) {
    *state_ = DcState{};
    state_->memory = true;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    *state_ = DcState{};
    return TRUE;
}

void CDC::SelectBitmapOnFirstUse(std::function<HBITMAP()> make) {
    *state_ = DcState{};
    state_->memory = true;
    state_->makeBitmap = std::move(make);
}

HBITMAP CDC::GetCurrentBitmap() {
    return state_->memory ? state_->Bitmap() : nullptr;
}

HBITMAP CDC::ReturnToFirstUse() {
    DcState& s = *state_;
    if (!s.memory || !s.remakeBitmap || s.makeBitmap || s.drawnOn || !s.bitmap)
        return nullptr;
    const HBITMAP made = s.bitmap;
    s.bitmap = nullptr;
    s.makeBitmap = s.remakeBitmap;
    return made;
}

HBITMAP CDC::SelectObject(HBITMAP bitmap) {
    if (!state_->memory)
        return nullptr;
    state_->makeBitmap = nullptr;
    state_->remakeBitmap = nullptr;
    HBITMAP old = state_->bitmap;
    state_->bitmap = bitmap;
    return old;
}

HFONT CDC::SelectObject(CFont* font) {
    return SelectFont(font ? font->GetSafeHandle() : nullptr);
}

HFONT CDC::SelectFont(HFONT font) {
    HFONT old = state_->font;
    state_->font = font;
    return old;
}

void CDC::SelectObject(const CPen* pen) {
    if (pen)
        state_->pen = *pen;
}

void CDC::SelectObject(const CBrush* brush) {
    if (brush)
        state_->brush = *brush;
}

void CDC::SelectStockObject(int object) {
    if (object == NULL_BRUSH)
        state_->brush = CBrush();
    if (object == NULL_PEN)
        state_->pen = CPen();
}

CBrush CDC::GetCurrentBrush() const {
    return state_->brush;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL) {
    CPalette* old = state_->palette;
    state_->palette = palette;
    return old;
}

UINT CDC::RealizePalette() {
    return 0;
}

int CDC::SetBkMode(int mode) {
    int old = state_->bkMode;
    state_->bkMode = mode;
    return old;
}

COLORREF CDC::SetTextColor(COLORREF colour) {
    COLORREF old = state_->text;
    state_->text = colour;
    return old;
}

int CDC::GetDeviceCaps(int index) const {
    if (index == LOGPIXELSX || index == LOGPIXELSY)
        return 96;
    if (index == BITSPIXEL)
        return 32;
    return 0;
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    if (rop != SRCCOPY || !src || w <= 0 || h <= 0)
        return FALSE;
    QRect bounds;
    const QImage* from = src->state_->Source(&bounds);
    if (!from || from->isNull())
        return FALSE;
    QPainter p;
    if (!state_->Begin(p))
        return FALSE;
    // Beginning to draw makes a framed bitmap whole: a DC drawing on its own source reads
    // the whole one.
    from = src->state_->Source(&bounds);
    const QRect wanted(QPoint(sx, sy) - src->state_->origin, QSize(w, h));
    if (from == state_->Target()) {
        const QImage copy = from->copy(wanted & bounds);
        CopyPixels(p, x, y, copy, QRect(QPoint(0, 0), copy.size()),
                   wanted.translated(-(wanted & bounds).topLeft()));
    } else {
        CopyPixels(p, x, y, *from, bounds, wanted);
    }
    return TRUE;
}

BOOL CDC::DrawBitmap(int x, int y, HBITMAP bitmap, int sx, int sy, int w, int h) {
    QRect bounds;
    if (!BitmapSource(bitmap, &bounds))
        return FALSE;
    QPainter p;
    if (!state_->Begin(p))
        return FALSE;
    const QImage* from = BitmapSource(bitmap, &bounds);
    if (from == state_->Target()) {
        const QImage copy = from->copy();
        CopyPixels(p, x, y, copy, bounds, QRect(sx, sy, w, h));
    } else {
        CopyPixels(p, x, y, *from, bounds, QRect(sx, sy, w, h));
    }
    return TRUE;
}

void CDC::FillSolidRect(const Rect& r, COLORREF colour) {
    QPainter p;
    if (!state_->Begin(p))
        return;
    p.setCompositionMode(QPainter::CompositionMode_Source);
    QRect q = ToQRect(r).normalized();
    p.fillRect(q, ToQColor(colour));
}

void CDC::FillRect(const Rect& r, const CBrush* brush) {
    if (brush && !brush->null)
        FillSolidRect(r, brush->colour);
}

void CDC::Draw3dRect(const Rect& r, COLORREF topLeft, COLORREF bottomRight) {
    const int x = r.left, y = r.top, cx = r.Width(), cy = r.Height();
    FillSolidRect(Rect{x, y, x + cx - 1, y + 1}, topLeft);
    FillSolidRect(Rect{x, y, x + 1, y + cy - 1}, topLeft);
    FillSolidRect(Rect{x + cx - 1, y, x + cx, y + cy}, bottomRight);
    FillSolidRect(Rect{x, y + cy - 1, x + cx, y + cy}, bottomRight);
}

namespace {

// Images whose opaque fills are written here as QPainter::fillRect writes them: 32-bit pixels
// where an opaque colour is stored as it is, at one device pixel a pixel.
bool FillsDirectly(const QImage& img) {
    const QImage::Format f = img.format();
    return (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
            f == QImage::Format_ARGB32_Premultiplied) &&
           img.devicePixelRatio() == 1.0;
}

// Fills the pixels of r (a valid rectangle) that lie in the image with the opaque colour;
// observer, when given, hears of the pixels written.
void FillOpaqueRect(QImage* img, const QRect& r, COLORREF colour,
                    const OpaqueFillObserver& observer) {
    const QRect clipped = r & img->rect();
    if (clipped.isEmpty())
        return;
    const qint64 keyBefore = img->cacheKey();
    const QRgb pixel = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    uchar* bits = img->bits();  // detaches once, where scanLine would ask on every line
    const qsizetype stride = img->bytesPerLine();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(line + clipped.left(), line + clipped.right() + 1, pixel);
    }
    if (observer)
        observer(img, keyBefore, clipped, colour);
}

// One solid fill of a drawing: the pixels of rect (inclusive corners) in colour.
struct SolidFill {
    QRect rect;
    COLORREF colour;
};

// The fills that draw a rectangle with the DC's brush and pen, in drawing order: the brush
// inside, then the pen's four sides. A wide pen is centred on the outline (the extra pixel of
// an even width goes up and left); a 1-pixel pen runs through left..right-1 and top..bottom-1.
size_t RectangleFills(const DcState& state, int left, int top, int right, int bottom,
                      std::array<SolidFill, 5>& fills) {
    size_t n = 0;
    if (!state.brush.null)
        fills[n++] = {QRect(left, top, right - left, bottom - top), state.brush.colour};
    const QPen pen = state.QtPen();
    if (pen.style() != Qt::NoPen) {
        const int w = pen.width();
        const COLORREF c = state.pen.colour;
        const int l = left - w / 2, t = top - w / 2;
        const int r = right - 1 + (w - 1) / 2, b = bottom - 1 + (w - 1) / 2;
        fills[n++] = {QRect(QPoint(l, t), QPoint(r, t + w - 1)), c};
        fills[n++] = {QRect(QPoint(l, b - w + 1), QPoint(r, b)), c};
        fills[n++] = {QRect(QPoint(l, t), QPoint(l + w - 1, b)), c};
        fills[n++] = {QRect(QPoint(r - w + 1, t), QPoint(r, b)), c};
    }
    return n;
}

}  // namespace

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    QImage* img = state_->Target();
    if (!img || img->isNull())
        return FALSE;
    std::array<SolidFill, 5> fills;
    const size_t count = RectangleFills(*state_, left, top, right, bottom, fills);
    // Without a painter where the pixels come out the same: a rectangle is drawn once per key
    // and tick by the lighting preview.
    const bool valid = std::all_of(fills.begin(), fills.begin() + count, [](const SolidFill& f) {
        return f.rect.width() >= 0 && f.rect.height() >= 0;
    });
    if (valid && FillsDirectly(*img)) {
        for (size_t i = 0; i < count; ++i)
            FillOpaqueRect(img, fills[i].rect.translated(-state_->origin), fills[i].colour,
                           state_->fillObserver);
        return TRUE;
    }
    QPainter p;
    if (!state_->Begin(p))
        return FALSE;
    for (size_t i = 0; i < count; ++i)
        p.fillRect(fills[i].rect, ToQColor(fills[i].colour));
    return TRUE;
}

BOOL CDC::Polygon(const Point* points, int count) {
    if (!points || count < 2)
        return FALSE;
    QPainter p;
    if (!state_->Begin(p))
        return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(points[i].x, points[i].y);
    p.setPen(state_->QtPen());
    p.setBrush(state_->QtBrush());
    p.drawPolygon(poly);
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour) {
    x -= state_->origin.x();
    y -= state_->origin.y();
    QImage* img = state_->Target();
    if (!img || !img->rect().contains(x, y))
        return 0xFFFFFFFFu;
    img->setPixel(x, y, ToQColor(colour).rgb());
    return colour;
}

COLORREF CDC::GetPixel(int x, int y) const {
    x -= state_->origin.x();
    y -= state_->origin.y();
    QRect bounds;
    const QImage* img = state_->Source(&bounds);
    if (!img || !bounds.contains(x, y))
        return 0xFFFFFFFFu;
    if (!img->rect().contains(x, y))
        return RGB(0, 0, 0);
    const QRgb c = img->pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

static int QtTextFlags(UINT format) {
    int f = 0;
    if (format & DT_CENTER)
        f |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        f |= Qt::AlignRight;
    else
        f |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        f |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            f |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            f |= Qt::AlignBottom;
        else
            f |= Qt::AlignTop;
    } else {
        f |= Qt::AlignTop;
    }
    if (format & DT_WORDBREAK)
        f |= Qt::TextWordWrap;
    if (!(format & DT_NOPREFIX))
        f |= Qt::TextShowMnemonic;
    if (format & DT_NOCLIP)
        f |= Qt::TextDontClip;
    return f;
}

int CDC::DrawText(const std::u16string& text, Rect* r, UINT format) {
    if (!r)
        return 0;
    const QFont font = state_->Font();
    const QString s = ToQString(text);
    const int flags = QtTextFlags(format);
    QImage* img = state_->Target();
    const QFontMetrics fm = img ? QFontMetrics(font, img) : QFontMetrics(font);
    const QRect area = ToQRect(*r);
    QRect bounds = fm.boundingRect(area, flags, s);
    if (format & DT_SINGLELINE)
        bounds.setWidth(fm.horizontalAdvance(s));
    if (format & DT_CALCRECT) {
        r->right = r->left + bounds.width();
        r->bottom = r->top + bounds.height();
        return bounds.height();
    }
    QPainter p;
    if (!state_->Begin(p))
        return 0;
    p.setFont(font);
    p.setPen(ToQColor(state_->text));
    if (state_->bkMode == OPAQUE) {
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(ToQColor(state_->bk));
    }
    const int esc = state_->Escapement();
    if (esc == 0) {
        p.drawText(area, flags, s);
    } else {
        // Rotated text starts where the unrotated text would and turns around that point.
        const int plain = flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
        p.translate(bounds.topLeft());
        p.rotate(-esc / 10.0);
        p.drawText(QRect(0, 0, bounds.width(), bounds.height()), plain | Qt::TextDontClip, s);
    }
    return bounds.height();
}

Size CDC::GetTextExtent(const std::u16string& text) const {
    const QFont font = state_->Font();
    QImage* img = state_->Target();
    const QFontMetrics fm = img ? QFontMetrics(font, img) : QFontMetrics(font);
    return Size{fm.horizontalAdvance(ToQString(text)), fm.height()};
}

void BindDcToSurface(DcState* state, std::function<QImage*()> surface, HFONT font,
                     OpaqueFillObserver observer) {
    *state = DcState{};
    state->surface = std::move(surface);
    state->fillObserver = std::move(observer);
    state->font = font;
}

// ---- Origin, clip box, shared surfaces ----------------------------------------------

COLORREF CDC::SetBkColor(COLORREF colour) {
    const COLORREF old = state_->bk;
    state_->bk = colour;
    return old;
}

Point CDC::SetWindowOrg(int x, int y) {
    const Point old = GetWindowOrg();
    state_->origin = QPoint(x, y);
    return old;
}

Point CDC::GetWindowOrg() const {
    return Point{state_->origin.x(), state_->origin.y()};
}

int CDC::GetClipBox(Rect* r) const {
    QRect bounds;
    const QImage* img = state_->Source(&bounds);
    if (!img || img->isNull()) {
        if (r)
            *r = Rect{};
        return NULLREGION;
    }
    if (r)
        *r = FromQRect(bounds.translated(state_->origin));
    return SIMPLEREGION;
}

void CDC::ShareSurface(const CDC* other) {
    // A bitmap made on first use is made once, for both DCs.
    if (other)
        other->state_->Bitmap();
    *state_ = other ? *other->state_ : DcState{};
}

void CDC::ReleaseSharedSurface() {
    *state_ = DcState{};
}

// ---- Palettes ----------------------------------------------------------------------

BOOL CPalette::CreatePalette(const std::vector<COLORREF>& entries) {
    if (created_ || entries.empty())
        return FALSE;
    entries_ = entries;
    created_ = true;
    return TRUE;
}

BOOL CPalette::DeleteObject() {
    if (!created_)
        return FALSE;
    entries_.clear();
    created_ = false;
    return TRUE;
}

COLORREF CPalette::GetEntry(int index) const {
    if (index < 0 || index >= GetEntryCount())
        return 0xFFFFFFFFu;
    return entries_[static_cast<size_t>(index)];
}
