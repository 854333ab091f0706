// The widget behind every window.
#include "keyboard/platform/window/layer_widget.h"

#include "keyboard/platform/window/message.h"

#include <QBackingStore>
#include <QEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QTimer>

LayerWidget::~LayerWidget() {
    if (!rec_)
        return;
    // Qt destroyed the widget under a live window (its parent went first): the window ends
    // without its handlers.
    WindowRecord* rec = rec_;
    rec_ = nullptr;
    UnregisterWindowRecord(rec);
    if (rec->object)
        rec->object->m_hWnd = nullptr;
    if (rec->autoDelete)
        delete rec->object;
    delete rec;
}

void LayerWidget::paintEvent(QPaintEvent* e) {
    if (!rec_)
        return;
    WindowRecord* rec = rec_;
    if (rec->needsPaint || rec->buffer.size() != size()) {
        rec->needsPaint = true;
        PaintIntoBackBuffer(rec);
    }
    if (!rec_)
        return;
    QPainter p(this);
    if (rec->child) {
        p.drawImage(0, 0, rec->buffer);
        return;
    }
    // Painted into the window's backing store, not into a grab's or a render's picture.
    QPoint offset;
    QBackingStore* store = backingStore();
    const bool onScreen = store && redirected(&offset) == store->paintDevice() && offset.isNull();
    if (onScreen && PaintChildFillsOnly(this, p, e->region()))
        return;
    if (onScreen)
        rec->childAreaMarked = QRect();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, rec->buffer);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    PaintChildrenOfTopLevel(this, p, e->region(), onScreen);
}

bool LayerWidget::event(QEvent* e) {
    if (!rec_)
        return QWidget::event(e);
    const HWND hwnd = rec_->hwnd;
    switch (e->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::ZOrderChange:
            NoteChildLayoutChanged(rec_);
            break;
        default:
            break;
    }
    switch (e->type()) {
        case QEvent::Resize: {
            const QSize old = static_cast<QResizeEvent*>(e)->oldSize();
            MarkChildAreaOnTopLevel(rec_, QRect(pos(), old.expandedTo(QSize(0, 0))) | geometry());
            EnsureBackBuffer(rec_, size());
            rec_->needsPaint = true;
            rec_->needsErase = true;
            DispatchToWindow(hwnd, WM_SIZE, 0, MAKELPARAM(width(), height()));
            return true;
        }
        case QEvent::Move: {
            MarkChildAreaOnTopLevel(
                rec_, QRect(static_cast<QMoveEvent*>(e)->oldPos(), size()) | geometry());
            QPoint p = rec_->child ? pos() : geometry().topLeft();
            DispatchToWindow(hwnd, WM_MOVE, 0, MAKELPARAM(p.x(), p.y()));
            return QWidget::event(e);
        }
        case QEvent::Close: {
            e->ignore();
            DispatchToWindow(hwnd, WM_CLOSE, 0, 0);
            return true;
        }
        case QEvent::FocusIn:
            DispatchToWindow(hwnd, WM_SETFOCUS, 0, 0);
            return true;
        case QEvent::FocusOut:
            DispatchToWindow(hwnd, WM_KILLFOCUS, 0, 0);
            return true;
        case QEvent::Leave:
            if (rec_->trackFlags & TME_LEAVE) {
                rec_->trackFlags &= ~(TME_LEAVE | TME_HOVER);
                if (rec_->hoverTimer)
                    rec_->hoverTimer->stop();
                PostMessage(hwnd, WM_MOUSELEAVE, 0, 0);
            }
            return QWidget::event(e);
        case QEvent::Hide:
        case QEvent::ChildAdded:  // a Qt widget inside gives the child back to Qt's painting
            MarkChildAreaOnTopLevel(rec_, geometry());
            return QWidget::event(e);
        case QEvent::Show:
            MarkChildAreaOnTopLevel(rec_, geometry());
            if (!rec_->child)
                DispatchToWindow(hwnd, WM_NCPAINT, 1, 0);
            return QWidget::event(e);
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (!rec_->child && isVisible())
                DispatchToWindow(hwnd, WM_NCPAINT, 1, 0);
            return QWidget::event(e);
        default:
            return QWidget::event(e);
    }
}
