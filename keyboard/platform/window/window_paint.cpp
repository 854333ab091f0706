// Painting of windows: every window keeps its client pixels in a retained back buffer. A
// paint (WM_ERASEBKGND, then WM_PAINT) draws into the buffer through the window DCs, and
// the widget shows the buffer.
#include "keyboard/platform/window/gdi_qt.h"
#include "keyboard/platform/window/layer_widget.h"
#include "keyboard/platform/window/window_dc.h"
#include "keyboard/platform/window/window_qt.h"

#include <QBackingStore>
#include <QPainter>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Open paint batches (CPaintBatch) and the top-level windows whose children's areas they
// marked.
int g_paintBatchDepth = 0;
std::vector<QPointer<QWidget>> g_batchedTops;
int g_childFillsOnlyPaints = 0;

}  // namespace

void EnsureBackBuffer(WindowRecord* rec, QSize size) {
    size = size.expandedTo(QSize(1, 1));
    if (rec->buffer.size() == size)
        return;
    QImage next(size, QImage::Format_ARGB32_Premultiplied);
    next.fill(rec->child ? QColor(0, 0, 0, 0) : ToQColor(GetSysColor(COLOR_BTNFACE)));
    if (!rec->buffer.isNull()) {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, rec->buffer);
    }
    rec->buffer = next;
}

void PaintIntoBackBuffer(WindowRecord* rec) {
    if (!rec || !rec->needsPaint || rec->destroying)
        return;
    const HWND hwnd = rec->hwnd;
    EnsureBackBuffer(rec, rec->widget->size());
    rec->needsPaint = false;
    if (rec->needsErase) {
        rec->needsErase = false;
        CClientDC dc(CWnd::FromHandle(hwnd));
        DispatchToWindow(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
    }
    if (FindWindowRecord(hwnd))
        DispatchToWindow(hwnd, WM_PAINT, 0, 0);
}

void ShowBackBuffer(QWidget* widget) {
    QWidget* top = widget->window();
    if (top == widget || widget->internalWinId()) {
        widget->update();
        return;
    }
    // The child's area is marked on its top-level window: the keys that one step redraws are
    // then shown in one repaint of the top level, where each child marked on its own would cost
    // Qt a pass over its siblings and the top level's shape. The mark is one rectangle round the
    // children marked since the last paint, so that the repaint and its copy to the X server
    // take one rectangle, not one for each key.
    const QRect area(widget->mapTo(top, QPoint(0, 0)), widget->size());
    auto* layer = dynamic_cast<LayerWidget*>(top);
    WindowRecord* topRec = layer ? layer->Record() : nullptr;
    if (!topRec) {
        top->update(area);
        return;
    }
    topRec->childAreaMarked |= area;
    if (g_paintBatchDepth > 0) {
        if (std::find(g_batchedTops.begin(), g_batchedTops.end(), top) == g_batchedTops.end())
            g_batchedTops.emplace_back(top);
        return;
    }
    top->update(topRec->childAreaMarked);
}

CPaintBatch::CPaintBatch() {
    ++g_paintBatchDepth;
}

CPaintBatch::~CPaintBatch() {
    if (--g_paintBatchDepth > 0)
        return;
    std::vector<QPointer<QWidget>> tops;
    tops.swap(g_batchedTops);
    for (const QPointer<QWidget>& top : tops) {
        auto* layer = dynamic_cast<LayerWidget*>(top.data());
        WindowRecord* rec = layer ? layer->Record() : nullptr;
        if (!rec || rec->childAreaMarked.isEmpty())
            continue;
        // Frames alone go to the backing store and the screen at once; else its paint takes
        // the marks (LayerWidget::paintEvent), and a window that cannot paint now gets them as
        // a repaint for later, as without a batch.
        if (ShowChildFillsOnly(top))
            continue;
        if (top->isVisible() && top->updatesEnabled())
            top->repaint(rec->childAreaMarked);
        else
            top->update(rec->childAreaMarked);
    }
}

void MarkForRepaint(WindowRecord* rec) {
    if (!rec->drawnByTop) {
        rec->widget->update();
        return;
    }
    if (rec->widget->isVisible())
        ShowBackBuffer(rec->widget);
}

void MarkChildAreaOnTopLevel(WindowRecord* rec, const QRect& area) {
    QWidget* parent = rec->widget->parentWidget();
    if (rec->drawnByTop && parent && parent->isVisible())
        parent->update(area);
}

namespace {

// Whether the top level may take over the painting of its child window: one drawn into its
// back buffer only, nothing of Qt inside it, no shape of its own to clip it.
bool DrawableByTop(const QWidget* w, const WindowRecord* rec) {
    if (!rec->child || rec->destroying || rec->hasShape || w->internalWinId())
        return false;
    for (const QObject* o : w->children())
        if (o->isWidgetType() && !static_cast<const QWidget*>(o)->isWindow())
            return false;
    return true;
}

// Chooses, in stacking order, the children that the top level draws: those that overlap no
// shown child below them that Qt paints, since Qt paints its children after the top level.
// Qt's painting of a chosen child is held back, and given back to one no longer chosen (the
// top level's record topRec, when given, notes the change). The records of the chosen
// children that are shown, bottom first (alive until a message is dispatched); paintedByQt gets
// the areas of the shown children that Qt paints.
std::vector<WindowRecord*> ChooseChildrenDrawnByTop(QWidget* top, WindowRecord* topRec,
                                                    std::vector<QRect>& paintedByQt) {
    std::vector<WindowRecord*> drawn;
    paintedByQt.clear();
    for (QObject* o : top->children()) {
        if (!o->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow())
            continue;
        const QRect area = w->geometry();
        const bool shown = !w->isHidden();
        auto* layer = dynamic_cast<LayerWidget*>(w);
        WindowRecord* rec = layer ? layer->Record() : nullptr;
        bool byTop = rec && DrawableByTop(w, rec);
        for (const QRect& r : paintedByQt)
            if (byTop && r.intersects(area))
                byTop = false;
        if (rec && byTop != rec->drawnByTop) {
            rec->drawnByTop = byTop;
            w->setUpdatesEnabled(!byTop);
            if (topRec)
                topRec->childLayoutChanged = true;
        } else if (byTop && w->updatesEnabled()) {
            w->setUpdatesEnabled(false);  // a lock's release gave Qt the child back
        }
        if (byTop && shown)
            drawn.push_back(rec);
        else if (!byTop && shown)
            paintedByQt.push_back(area);
    }
    return drawn;
}

// The record of a top-level window of the layer; null for another widget.
WindowRecord* TopLevelRecord(QWidget* top) {
    auto* layer = dynamic_cast<LayerWidget*>(top);
    WindowRecord* rec = layer ? layer->Record() : nullptr;
    return rec && !rec->child ? rec : nullptr;
}

// The child's pixels on screen are those of its buffer now.
void MarkChildShown(WindowRecord* rec) {
    rec->shownKey = rec->buffer.cacheKey();
    rec->fillsSinceShown.clear();
    rec->fillsOverflow = false;
}

// Whether two of the areas overlap.
bool AnyOverlap(std::vector<QRect> areas) {
    std::sort(areas.begin(), areas.end(),
              [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size() && areas[j].left() <= areas[i].right(); ++j)
            if (areas[i].intersects(areas[j]))
                return true;
    return false;
}

// The image that the top level's widgets paint into, when its window is opaque (the pixels
// then stay as painted until painted again: a paint does not clear them first); null
// otherwise.
const QImage* OpaqueStoreImage(QWidget* top) {
    QBackingStore* store = top->backingStore();
    const QWindow* window = top->windowHandle();
    if (!store || !window || window->format().hasAlpha() ||
        top->testAttribute(Qt::WA_TranslucentBackground))
        return nullptr;
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    return static_cast<const QImage*>(device);
}

// The fills kept for a child between two paints of its top level.
constexpr size_t kMaxFillsSinceShown = 32;

// A DC's opaque fill into the buffer of the window of rec.
void NoteOpaqueFill(WindowRecord* rec, qint64 keyBefore, const QRect& pixels, COLORREF colour) {
    if (!rec->child || rec->fillsOverflow)
        return;
    const qint64 expected = rec->fillsSinceShown.empty() ? rec->shownKey : rec->fillsKey;
    if (keyBefore != expected || rec->fillsSinceShown.size() >= kMaxFillsSinceShown) {
        rec->fillsSinceShown = {};
        rec->fillsOverflow = true;
        return;
    }
    rec->fillsSinceShown.emplace_back(
        pixels, qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    rec->fillsKey = rec->buffer.cacheKey();
}

}  // namespace

void NoteChildLayoutChanged(WindowRecord* rec) {
    if (WindowRecord* top = rec->child ? TopLevelRecord(rec->widget->window()) : rec)
        top->childLayoutChanged = true;
}

namespace {

// The drawn children of the top level (record rec) whose pixels in bounds changed since its
// last paint into its backing store by opaque fills only, and nothing else there; nullopt when
// anything else may have changed there.
std::optional<std::vector<WindowRecord*>> ChildrenChangedByFillsOnly(QWidget* top,
                                                                     WindowRecord* rec,
                                                                     const QRect& bounds) {
    if (rec->needsPaint || rec->childLayoutChanged || rec->drawnChildrenOverlap ||
        rec->buffer.cacheKey() != rec->composedKey || bounds.isEmpty())
        return std::nullopt;
    const QImage* store = OpaqueStoreImage(top);
    if (!store || store->size() != rec->composedStoreSize || !store->rect().contains(bounds))
        return std::nullopt;
    std::vector<QRect> paintedByQt;
    const std::vector<WindowRecord*> drawn = ChooseChildrenDrawnByTop(top, rec, paintedByQt);
    if (rec->childLayoutChanged || paintedByQt != rec->composedQtChildren)
        return std::nullopt;
    for (const QRect& area : paintedByQt)
        if (area.intersects(bounds))
            return std::nullopt;
    std::vector<WindowRecord*> changed;
    for (WindowRecord* child : drawn) {
        const QRect area = child->widget->geometry();
        if (!area.intersects(bounds))
            continue;
        if (child->needsPaint || child->buffer.size() != area.size())
            return std::nullopt;
        const qint64 key = child->buffer.cacheKey();
        if (key == child->shownKey)
            continue;
        if (child->fillsOverflow || child->fillsSinceShown.empty() || key != child->fillsKey ||
            !bounds.contains(area))
            return std::nullopt;
        changed.push_back(child);
    }
    return changed;
}

// Writes the changed children's fills, inside bounds, into the backing store's picture
// (device, being painted): opaque pixels of children that nothing covers are on screen the
// child's own. A 32-bit picture at one device pixel a pixel takes them as they are, as a
// painter's fill would write them; painter, when given, is active on the picture.
void WriteChildFills(QPaintDevice* device, QPainter* painter,
                     const std::vector<WindowRecord*>& changed, const QRect& bounds) {
    QImage* image = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const bool direct = image &&
                        (image->format() == QImage::Format_RGB32 ||
                         image->format() == QImage::Format_ARGB32_Premultiplied) &&
                        image->devicePixelRatio() == 1.0;
    std::optional<QPainter> own;
    if (!direct && !painter)
        painter = &own.emplace(device);
    if (painter)
        painter->setCompositionMode(QPainter::CompositionMode_Source);
    uchar* bits = direct ? image->bits() : nullptr;
    const qsizetype stride = direct ? image->bytesPerLine() : 0;
    const QRect inside = direct ? bounds & image->rect() : bounds;
    for (WindowRecord* child : changed) {
        const QPoint at = child->widget->pos();
        for (const auto& [pixels, colour] : child->fillsSinceShown) {
            const QRect r = pixels.translated(at) & inside;
            if (!bits) {
                painter->fillRect(r, QColor::fromRgb(colour));
                continue;
            }
            for (int y = r.top(); y <= r.bottom(); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride);
                std::fill(line + r.left(), line + r.right() + 1, colour);
            }
        }
        MarkChildShown(child);
    }
}

}  // namespace

bool PaintChildFillsOnly(QWidget* top, QPainter& painter, const QRegion& region) {
    WindowRecord* rec = TopLevelRecord(top);
    if (!rec || region.rectCount() != 1 || region.boundingRect() != rec->childAreaMarked)
        return false;
    const QRect bounds = region.boundingRect();
    const std::optional<std::vector<WindowRecord*>> changed =
        ChildrenChangedByFillsOnly(top, rec, bounds);
    if (!changed)
        return false;
    WriteChildFills(top->backingStore()->paintDevice(), &painter, *changed, bounds);
    rec->childAreaMarked = QRect();
    ++g_childFillsOnlyPaints;
    return true;
}

bool ShowChildFillsOnly(QWidget* top) {
    WindowRecord* rec = TopLevelRecord(top);
    if (!rec || !top->isVisible() || !top->updatesEnabled() ||
        top->testAttribute(Qt::WA_WState_InPaintEvent))
        return false;
    const QRect bounds = rec->childAreaMarked;
    if (bounds != (bounds & top->rect()))
        return false;
    const std::optional<std::vector<WindowRecord*>> changed =
        ChildrenChangedByFillsOnly(top, rec, bounds);
    QWindow* window = top->windowHandle();
    if (!changed || !window)
        return false;
    QBackingStore* store = top->backingStore();
    store->beginPaint(bounds);
    WriteChildFills(store->paintDevice(), nullptr, *changed, bounds);
    store->endPaint();
    store->flush(bounds, window);
    rec->childAreaMarked = QRect();
    ++g_childFillsOnlyPaints;
    return true;
}

int ChildFillsOnlyPaints() {
    return g_childFillsOnlyPaints;
}

void PaintChildrenOfTopLevel(QWidget* top, QPainter& painter, const QRegion& region,
                             bool onScreen) {
    const QRect bounds = region.boundingRect();
    WindowRecord* layerTop = TopLevelRecord(top);
    std::vector<QRect> paintedByQt;
    // By handle: the children's pending paints below may end windows.
    std::vector<HWND> drawn;
    for (WindowRecord* rec : ChooseChildrenDrawnByTop(top, layerTop, paintedByQt))
        drawn.push_back(rec->hwnd);
    // What this paint puts in the backing store, noted as it is drawn: a change made while the
    // children paint (their pending paints run here) is left for the next paint.
    WindowRecord* topRec = onScreen ? layerTop : nullptr;
    const bool layoutChanged = topRec && topRec->childLayoutChanged;
    if (topRec) {
        topRec->childLayoutChanged = false;
        topRec->composedKey = topRec->buffer.cacheKey();
        const QImage* store = OpaqueStoreImage(top);
        topRec->composedStoreSize = store ? store->size() : QSize();
        topRec->composedQtChildren = paintedByQt;
    }
    std::vector<QRect> drawnAreas;
    for (HWND hwnd : drawn) {
        WindowRecord* rec = FindWindowRecord(hwnd);
        if (rec && layoutChanged)
            drawnAreas.push_back(rec->widget->geometry());
        if (!rec || !rec->drawnByTop || !bounds.intersects(rec->widget->geometry()))
            continue;
        // What Qt's paint of the child would do first: its pending paint into its buffer.
        if (rec->needsPaint || rec->buffer.size() != rec->widget->size()) {
            rec->needsPaint = true;
            PaintIntoBackBuffer(rec);
            rec = FindWindowRecord(hwnd);
            if (!rec || !rec->drawnByTop || rec->widget->isHidden())
                continue;
        }
        const QRect area = rec->widget->geometry();
        if (rec->buffer.size() == area.size())
            painter.drawImage(area.topLeft(), rec->buffer);
        else
            painter.drawImage(area.topLeft(), rec->buffer, QRect(QPoint(0, 0), area.size()));
        if (topRec && (region.rectCount() == 1 ? bounds.contains(area)
                                               : QRegion(area).subtracted(region).isEmpty()))
            MarkChildShown(rec);
    }
    if (layoutChanged)
        topRec->drawnChildrenOverlap = AnyOverlap(std::move(drawnAreas));
}

void ReleaseBufferOfHiddenTopLevel(WindowRecord* rec) {
    if (!rec || rec->child || rec->destroying || rec->widget->isVisible() || rec->buffer.isNull())
        return;
    rec->buffer = QImage();
    rec->needsPaint = true;
    rec->needsErase = true;
    // Shown again, it is painted whole: its children's fills are not needed.
    for (HWND hwnd : rec->children)
        if (WindowRecord* child = FindWindowRecord(hwnd)) {
            child->fillsSinceShown = {};
            child->fillsOverflow = true;
        }
#if defined(__GLIBC__)
    // A buffer of a window's size is freed into the heap, where it would stay counted.
    malloc_trim(0);
#endif
}

// ---- Window DCs ------------------------------------------------------------------------

CWindowBufferDC::CWindowBufferDC(CWnd* wnd) : hwnd_(wnd ? wnd->GetSafeHwnd() : nullptr) {
    WindowRecord* rec = FindWindowRecord(hwnd_);
    // A DC draws on the window as large as it is now, also before its first paint after a
    // move or resize.
    if (rec && rec->widget && !rec->destroying)
        EnsureBackBuffer(rec, rec->widget->size());
    BindDcToSurface(
        state_.get(),
        [this]() -> QImage* {
            WindowRecord* r = FindWindowRecord(hwnd_);
            drawnRec_ = (r && !r->buffer.isNull()) ? r : nullptr;
            return drawnRec_ ? &drawnRec_->buffer : nullptr;
        },
        rec ? rec->font : nullptr,
        // Told within the drawing call that found the record: it is alive.
        [this](QImage* image, qint64 keyBefore, const QRect& pixels, COLORREF colour) {
            if (drawnRec_ && &drawnRec_->buffer == image)
                NoteOpaqueFill(drawnRec_, keyBefore, pixels, colour);
        });
}

CWindowBufferDC::~CWindowBufferDC() {
    WindowRecord* rec = FindWindowRecord(hwnd_);
    if (rec && rec->widget && rec->widget->isVisible())
        ShowBackBuffer(rec->widget);
}

CPaintDC::CPaintDC(CWnd* wnd) : CWindowBufferDC(wnd) {
    if (wnd)
        wnd->GetClientRect(&rcPaint);
}
