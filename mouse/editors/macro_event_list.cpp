#include "mouse/editors/macro_event_list.h"

#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <vector>

// The style's text rectangle of a row, relative to the row, for each kind of row met: every row
// is as large as the others and carries one of a few icons, so a layout of many rows asks the
// style a few times instead of once for each row.
class MacroEventList::RowWidgetPlaces : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        const QRect rect = row.rect;
        row.rect.moveTopLeft(QPoint(0, 0));
        // Kept options hold no index: their rows may be gone by the next layout.
        const Qt::ItemFlags flags = index.flags();
        row.index = QModelIndex();
        for (const Place& place : places_) {
            if (place.flags == flags && sameRow(place.row, row)) {
                editor->setGeometry(place.text.translated(rect.topLeft()));
                return;
            }
        }
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        if (places_.size() >= kMaxPlaces)
            places_.clear();
        places_.push_back({row, flags, editor->geometry().translated(-rect.topLeft())});
        editor->setGeometry(places_.back().text.translated(rect.topLeft()));
    }

    // The style, font or direction of the view changed: every place is asked for again.
    void forget() { places_.clear(); }

private:
    struct Place {
        QStyleOptionViewItem row;  // at (0, 0)
        Qt::ItemFlags flags;
        QRect text;  // relative to the row
    };
    static constexpr size_t kMaxPlaces = 16;

    // Whether the style gives both rows the same text rectangle: all that it reads of them
    // but the row's position.
    static bool sameRow(const QStyleOptionViewItem& a, const QStyleOptionViewItem& b) {
        return a.rect == b.rect && a.state == b.state && a.direction == b.direction &&
               a.features == b.features && a.decorationSize == b.decorationSize &&
               a.decorationPosition == b.decorationPosition &&
               a.decorationAlignment == b.decorationAlignment &&
               a.displayAlignment == b.displayAlignment && a.textElideMode == b.textElideMode &&
               a.showDecorationSelected == b.showDecorationSelected &&
               a.checkState == b.checkState && a.viewItemPosition == b.viewItemPosition &&
               a.icon.cacheKey() == b.icon.cacheKey() && a.text == b.text && a.font == b.font &&
               a.widget == b.widget && a.styleObject == b.styleObject;
    }

    mutable std::vector<Place> places_;
};

MacroEventList::MacroEventList(QWidget* parent)
    : QListWidget(parent), m_pPlaces(new RowWidgetPlaces(this)) {
    setItemDelegate(m_pPlaces);
    const auto moved = [this] { m_bLaidOut = false; };
    m_Moved[0] = connect(model(), &QAbstractItemModel::layoutAboutToBeChanged, this, moved);
    m_Moved[1] = connect(model(), &QAbstractItemModel::rowsAboutToBeMoved, this, moved);
    m_Moved[2] = connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, moved);
    updateViewportOpacity();
}

// The base class resets and deletes the model after this part is gone: the model's signals
// must not reach the handler by then.
MacroEventList::~MacroEventList() {
    for (const QMetaObject::Connection& connection : m_Moved)
        disconnect(connection);
}

void MacroEventList::rowsInserted(const QModelIndex& parent, int start, int end) {
    if (parent.isValid() || end != model()->rowCount() - 1 || !m_bLaidOut)
        m_bLaidOut = false;
    else if (m_iFirstAdded < 0)
        m_iFirstAdded = start;
    // The view schedules a layout of every row and would then run it at once to place the row
    // widgets; left scheduled, a run of insertions costs one layout.
    m_bInserting = true;
    QListWidget::rowsInserted(parent, start, end);
    m_bInserting = false;
}

void MacroEventList::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    m_bLaidOut = false;
    QListWidget::rowsAboutToBeRemoved(parent, start, end);
}

void MacroEventList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QVector<int>& roles) {
    // A row added since the last layout is laid out and painted whole; it gets its row widget
    // this way.
    if (m_iFirstAdded < 0 || topLeft.row() < m_iFirstAdded)
        m_bLaidOut = false;
    QListWidget::dataChanged(topLeft, bottomRight, roles);
}

void MacroEventList::reset() {
    m_bLaidOut = false;
    QListWidget::reset();
}

void MacroEventList::resizeEvent(QResizeEvent* event) {
    m_bLaidOut = false;
    QListWidget::resizeEvent(event);
}

void MacroEventList::doItemsLayout() {
    // The base class repaints the whole view after each layout. Rows added at the end move no
    // other row: only they are painted, unless the view's size or scroll position changed
    // meanwhile. Updates are held back, not disabled: enabling them again repaints everything.
    QWidget* port = viewport();
    const bool onlyAdded = m_bLaidOut && m_iFirstAdded >= 0 && port->updatesEnabled();
    const int firstAdded = m_iFirstAdded;
    const QSize size = port->size();
    // The scroll bars' values, not the offsets: before the layout, the offsets of a list that
    // scrolls by rows are not yet those of the rows' places.
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    m_iFirstAdded = -1;
    m_bLaidOut = true;  // left false by what the layout itself moves
    if (!onlyAdded) {
        QListWidget::doItemsLayout();
        return;
    }
    port->setAttribute(Qt::WA_UpdatesDisabled, true);
    m_bHoldingPlaces = true;
    QListWidget::doItemsLayout();
    m_bHoldingPlaces = false;
    port->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (port->size() != size ||
        QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()) != scrolled ||
        !m_bLaidOut) {
        updateEditorGeometries();
        port->update();
        return;
    }
    // A new row made current is scrolled to once the selection change that asked for this
    // layout is over. Scrolled to now, before the new rows' widgets move into the shown area,
    // the scroll moves the shown pixels: a widget's move marks its old and new places stale,
    // and a scroll over stale pixels repaints the whole view.
    const QModelIndex current = currentIndex();
    if (m_bSelecting && hasAutoScroll() && isVisible() && current.row() >= firstAdded)
        scrollTo(current);
    // Every other row widget stays where it was, or moved with the scroll.
    QStyleOptionViewItem option = viewOptions();
    for (int row = firstAdded; row < count(); ++row) {
        const QModelIndex index = model()->index(row, 0);
        option.rect = visualRect(index);
        if (QWidget* widget = indexWidget(index)) {
            widget->setVisible(option.rect.isValid());
            if (option.rect.isValid())
                itemDelegate(index)->updateEditorGeometry(widget, option, index);
        }
        port->update(option.rect);
    }
}

void MacroEventList::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
    m_bSelecting = true;
    QListWidget::selectionChanged(selected, deselected);
    m_bSelecting = false;
}

void MacroEventList::setRowWidget(QListWidgetItem* item, QWidget* widget) {
    // Shown where it was made, at the top left, a new row widget's first move would mark the
    // rows there stale: it waits below the shown rows until a layout places it.
    widget->move(0, viewport()->height());
    setItemWidget(item, widget);
}

void MacroEventList::updateEditorGeometries() {
    if (m_bInserting || m_bHoldingPlaces)
        return;
    QListWidget::updateEditorGeometries();
}

void MacroEventList::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::PaletteChange:
            m_pPlaces->forget();
            m_bLaidOut = false;
            break;
        default:
            break;
    }
    QListWidget::changeEvent(event);
}

bool MacroEventList::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
            updateViewportOpacity();
            break;
        default:
            break;
    }
    return QListWidget::viewportEvent(event);
}

void MacroEventList::updateViewportOpacity() {
    QWidget* port = viewport();
    const QBrush brush = port->palette().brush(port->backgroundRole());
    port->setAttribute(Qt::WA_OpaquePaintEvent,
                       brush.style() == Qt::SolidPattern && brush.isOpaque());
}

void MacroEventList::paintEvent(QPaintEvent* event) {
    QWidget* port = viewport();
    if (port->testAttribute(Qt::WA_OpaquePaintEvent)) {
        QPainter painter(port);
        painter.fillRect(event->rect(), port->palette().brush(port->backgroundRole()));
    }
    QListWidget::paintEvent(event);
}
