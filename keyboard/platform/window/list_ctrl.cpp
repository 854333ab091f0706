// The report-view list on a Qt table view. The table only draws: the rows, their states and
// the columns live in the model below, mouse input on the rows and wheel turns become the
// list's own messages, scroll-bar requests pass the window procedure as WM_VSCROLL, and
// the list's default processing changes selection, focus and checks itself.
#include "keyboard/platform/window/list_ctrl.h"

#include "keyboard/platform/window/gdi_qt.h"
#include "keyboard/platform/window/message.h"
#include "keyboard/platform/window/window_qt.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr int kStateIconWidth = 16;
constexpr int kCheckBoxSize = 13;
constexpr int kTextPadding = 3;

struct ListCell {
    std::u16string text;
    int image = -1;
};

struct ListItem {
    std::vector<ListCell> cells;  // one per column (column 0 is the item itself)
    UINT state = 0;
    LPARAM param = 0;
};

struct ListColumn {
    std::u16string text;
    int fmt = LVCFMT_LEFT;
    int width = 0;
    int subItem = 0;
};

Qt::Alignment AlignmentOf(int fmt) {
    switch (fmt & LVCFMT_JUSTIFYMASK) {
        case LVCFMT_RIGHT:
            return Qt::AlignRight | Qt::AlignVCenter;
        case LVCFMT_CENTER:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A heading wider than its column, broken at its spaces into lines that fit the column (a
// word wider than the column stays whole on its line, cut, and the heading's tooltip tells it);
// a heading that fits stays one line.
QString HeaderLines(const QString& text, const QHeaderView& header, int section) {
    const QFontMetrics fm(header.font());
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int room = header.sectionSize(section) - 2 * margin;
    if (fm.horizontalAdvance(text) <= room || !text.contains(QLatin1Char(' ')))
        return text;
    QStringList lines;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() &&
            fm.horizontalAdvance(lines.back() + QLatin1Char(' ') + word) <= room)
            lines.back() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines.join(QLatin1Char('\n'));
}

// Whether every line of the heading, as HeaderLines breaks it, fits its column.
bool HeadingFits(const QString& text, const QHeaderView& header, int section) {
    const QFontMetrics fm(header.font());
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int room = header.sectionSize(section) - 2 * margin;
    for (const QString& line : HeaderLines(text, header, section).split(QLatin1Char('\n')))
        if (fm.horizontalAdvance(line) > room)
            return false;
    return true;
}

// Rows and columns as the table sees them. The data is the list's; the table asks only
// for counts and headings, the delegate draws the cells from the rows.
class ListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    std::vector<ListColumn> columns;
    std::vector<ListItem> items;

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(items.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return ToQString(items[static_cast<size_t>(index.row())]
                             .cells[static_cast<size_t>(index.column())]
                             .text);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size()))
            return {};
        const ListColumn& c = columns[static_cast<size_t>(section)];
        if (role == Qt::DisplayRole)
            return header ? HeaderLines(ToQString(c.text), *header, section) : ToQString(c.text);
        if (role == Qt::ToolTipRole && header && !HeadingFits(ToQString(c.text), *header, section))
            return ToQString(c.text);
        if (role == Qt::TextAlignmentRole)
            return static_cast<int>(AlignmentOf(c.fmt));
        return {};
    }
    void InsertRow(int at, ListItem item) {
        beginInsertRows(QModelIndex(), at, at);
        items.insert(items.begin() + at, std::move(item));
        endInsertRows();
    }
    void InsertRows(int at, std::vector<ListItem> rows) {
        beginInsertRows(QModelIndex(), at, at + static_cast<int>(rows.size()) - 1);
        items.insert(items.begin() + at, std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
        endInsertRows();
    }
    void RemoveRow(int at) {
        beginRemoveRows(QModelIndex(), at, at);
        items.erase(items.begin() + at);
        endRemoveRows();
    }
    void RemoveAll() {
        beginResetModel();
        items.clear();
        endResetModel();
    }
    void InsertColumn(int at, ListColumn c) {
        // Rows keep one cell while there is no column: the first column shows it.
        const bool first = columns.empty();
        beginInsertColumns(QModelIndex(), at, at);
        columns.insert(columns.begin() + at, std::move(c));
        if (!first) {
            for (ListItem& it : items)
                it.cells.insert(it.cells.begin() + at, ListCell{});
        }
        endInsertColumns();
    }
    void RemoveColumn(int at) {
        beginRemoveColumns(QModelIndex(), at, at);
        columns.erase(columns.begin() + at);
        if (!columns.empty()) {
            for (ListItem& it : items)
                it.cells.erase(it.cells.begin() + at);
        }
        endRemoveColumns();
    }
    void RowChanged(int row) {
        if (columns.empty())
            return;
        emit dataChanged(index(row, 0), index(row, static_cast<int>(columns.size()) - 1));
    }
    void CellChanged(int row, int column) {
        emit dataChanged(index(row, column), index(row, column));
    }
    // The headings follow a new width or font of the header.
    void HeadingsChanged() {
        if (!columns.empty())
            emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns.size()) - 1);
    }

    // The header the headings are drawn in (owned by the table), or null.
    const QHeaderView* header = nullptr;
};

}  // namespace

// The Qt side of one list window.
struct ListViewState {
    ~ListViewState();
    HWND hwnd = nullptr;
    CListCtrl* list = nullptr;
    QPointer<QTableView> table;
    ListModel* model = nullptr;  // owned by the table
    QAbstractItemDelegate* delegate = nullptr;
    QObject* filter = nullptr;
    HFONT font = nullptr;
    // The custom-draw pass of the paint now running.
    LRESULT prepaintResult = CDRF_DODEFAULT;
    int passRow = -1;
    LRESULT itemResult = CDRF_DODEFAULT;
    COLORREF itemText = CLR_DEFAULT;
    COLORREF itemBack = CLR_DEFAULT;

    bool Valid(int row) const { return row >= 0 && row < static_cast<int>(model->items.size()); }
    bool ValidColumn(int column) const {
        return column >= 0 && column < static_cast<int>(model->columns.size());
    }
    int RowHeight() const { return table->verticalHeader()->defaultSectionSize(); }
    QPoint ViewportOrigin() const {
        return table->viewport()->mapTo(table->parentWidget(), QPoint(0, 0));
    }

    LRESULT CustomDraw(NMLVCUSTOMDRAW* cd) {
        cd->nmcd.hdr.hwndFrom = hwnd;
        cd->nmcd.hdr.idFrom = list->GetDlgCtrlID();
        cd->nmcd.hdr.code = NM_CUSTOMDRAW;
        LRESULT result = CDRF_DODEFAULT;
        list->OnCustomDraw(&cd->nmcd.hdr, &result);
        return result;
    }
    void BeginPaintPass() {
        NMLVCUSTOMDRAW cd;
        cd.nmcd.dwDrawStage = CDDS_PREPAINT;
        prepaintResult = CustomDraw(&cd);
        passRow = -1;
    }
    // The colours of a cell for this paint: the item stage once per row, then the sub-item
    // stage, each only when the stage before asked for it.
    void CellColours(int row, int column, COLORREF* text, COLORREF* back) {
        const ListItem& item = model->items[static_cast<size_t>(row)];
        if (row != passRow) {
            passRow = row;
            itemResult = CDRF_DODEFAULT;
            itemText = itemBack = CLR_DEFAULT;
            if (prepaintResult & CDRF_NOTIFYITEMDRAW) {
                NMLVCUSTOMDRAW cd;
                cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
                cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
                cd.nmcd.uItemState = item.state;
                cd.nmcd.lItemlParam = item.param;
                itemResult = CustomDraw(&cd);
                itemText = cd.clrText;
                itemBack = cd.clrTextBk;
            }
        }
        *text = itemText;
        *back = itemBack;
        if (itemResult & CDRF_NOTIFYSUBITEMDRAW) {
            NMLVCUSTOMDRAW cd;
            cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
            cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
            cd.nmcd.uItemState = item.state;
            cd.nmcd.lItemlParam = item.param;
            cd.iSubItem = column;
            cd.clrText = itemText;
            cd.clrTextBk = itemBack;
            CustomDraw(&cd);
            *text = cd.clrText;
            *back = cd.clrTextBk;
        }
    }

    // Cell geometry in viewport coordinates.
    QRect CellRect(int row, int column) const {
        return table->visualRect(model->index(row, column));
    }
    bool HasCheckBoxes() const { return list->GetExtendedStyle() & LVS_EX_CHECKBOXES; }
    int ImageWidth() const {
        int cx = 0, cy = 0;
        const CImageList* images = list->GetImageList(LVSIL_SMALL);
        return images && images->GetImageSize(&cx, &cy) ? cx : 0;
    }
    QRect StateIconRect(const QRect& cell) const {
        return QRect(cell.left(), cell.top(), HasCheckBoxes() ? kStateIconWidth : 0, cell.height());
    }
    QRect IconRect(int column, const QRect& cell) const {
        int left = cell.left();
        if (column == 0) {
            left += StateIconRect(cell).width();
            return QRect(left, cell.top(), ImageWidth(), cell.height());
        }
        const bool subImages = list->GetExtendedStyle() & LVS_EX_SUBITEMIMAGES;
        return QRect(left, cell.top(), subImages ? ImageWidth() : 0, cell.height());
    }
    QRect LabelRect(int column, const QRect& cell) const {
        if (column != 0)
            return cell;
        const QRect icon = IconRect(0, cell);
        return QRect(icon.right() + 1, cell.top(), cell.right() - icon.right(), cell.height());
    }
    // Brings the table in line with the window before a paint.
    void Refresh() { list->View(); }
    // Follows the window's font and header style, which the window base keeps.
    void SyncWithWindow(const WindowRecord* rec) {
        if (rec->font != font)
            ApplyFont(rec->font);
        QHeaderView* header = table->horizontalHeader();
        const bool shown = !(rec->style & LVS_NOCOLUMNHEADER);
        if (header->isVisibleTo(table) != shown)
            header->setVisible(shown);
    }
    void ApplyFont(HFONT f) {
        font = f;
        const QFont qf = QtFontOf(f);
        table->setFont(qf);
        model->HeadingsChanged();
        int cx = 0, cy = 0;
        const CImageList* images = list->GetImageList(LVSIL_SMALL);
        if (!images || !images->GetImageSize(&cx, &cy))
            cy = 0;
        const int h = std::max({QFontMetrics(qf).height(), cy, kCheckBoxSize}) + 3;
        table->verticalHeader()->setMinimumSectionSize(1);
        table->verticalHeader()->setDefaultSectionSize(h);
    }
};

namespace {

// Draws one cell: background, check box, image and text, with the list's colours, the
// custom-draw colours and the selection.
class ListDelegate : public QStyledItemDelegate {
public:
    ListDelegate(ListViewState* state, QObject* parent)
        : QStyledItemDelegate(parent), state_(state) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        ListViewState* s = state_;
        const int row = index.row();
        const int column = index.column();
        if (!s->Valid(row) || !s->ValidColumn(column))
            return;
        const ListItem& item = s->model->items[static_cast<size_t>(row)];
        const ListCell& cell = item.cells[static_cast<size_t>(column)];
        COLORREF text = CLR_DEFAULT, back = CLR_DEFAULT;
        s->CellColours(row, column, &text, &back);
        const DWORD style = s->list->GetStyle();
        const bool focused = s->table->parentWidget()->hasFocus();
        const bool fullRow = s->list->GetExtendedStyle() & LVS_EX_FULLROWSELECT;
        const bool selectedLook = (item.state & LVIS_SELECTED) && (fullRow || column == 0) &&
                                  (focused || (style & LVS_SHOWSELALWAYS));
        const QRect r = option.rect;
        if (selectedLook) {
            back = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
            text = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        }
        p->fillRect(r, ToQColor(back == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : back));
        if (column == 0 && s->HasCheckBoxes()) {
            const QRect state = s->StateIconRect(r);
            QStyleOptionButton box;
            box.rect = QRect(state.left() + (state.width() - kCheckBoxSize) / 2,
                             state.top() + (state.height() - kCheckBoxSize) / 2, kCheckBoxSize,
                             kCheckBoxSize);
            const UINT image = (item.state & LVIS_STATEIMAGEMASK) >> 12;
            box.state = QStyle::State_Enabled | (image >= 2 ? QStyle::State_On : QStyle::State_Off);
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p);
        }
        const QRect icon = s->IconRect(column, r);
        if (icon.width() > 0 && cell.image >= 0) {
            if (const CImageList* images = s->list->GetImageList(LVSIL_SMALL)) {
                if (const QImage* img = BitmapImage(images->GetImage(cell.image)))
                    p->drawImage(icon.left(), icon.top() + (icon.height() - img->height()) / 2,
                                 *img);
            }
        }
        const QRect label = TextRect(column, r, cell);
        p->setPen(ToQColor(text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : text));
        const QString shown =
            option.fontMetrics.elidedText(ToQString(cell.text), Qt::ElideRight, label.width());
        const int fmt = s->model->columns[static_cast<size_t>(column)].fmt;
        p->drawText(label, static_cast<int>(AlignmentOf(fmt)), shown);
        if (column == 0 && (item.state & LVIS_FOCUSED) && focused) {
            const QRect rowRect(r.left(), r.top(), s->table->viewport()->width(), r.height());
            p->setPen(QPen(ToQColor(GetSysColor(COLOR_WINDOWTEXT)), 1, Qt::DotLine));
            p->drawRect(rowRect.adjusted(0, 0, -1, -1));
        }
    }

    // A cell whose text the paint elides tells its whole text as a tooltip.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        ListViewState* s = state_;
        if (e->type() != QEvent::ToolTip || !index.isValid() || !s->Valid(index.row()) ||
            !s->ValidColumn(index.column()))
            return QStyledItemDelegate::helpEvent(e, view, option, index);
        const ListCell& cell = s->model->items[static_cast<size_t>(index.row())]
                                   .cells[static_cast<size_t>(index.column())];
        const QString text = ToQString(cell.text);
        if (option.fontMetrics.horizontalAdvance(text) >
            TextRect(index.column(), option.rect, cell).width()) {
            QToolTip::showText(e->globalPos(), text, view->viewport(), option.rect);
        } else {
            QToolTip::hideText();
            e->ignore();
        }
        return true;
    }

private:
    // Where the cell's text is drawn: right of its check box and image, inside the padding.
    QRect TextRect(int column, const QRect& r, const ListCell& cell) const {
        QRect label = state_->LabelRect(column, r);
        const QRect icon = state_->IconRect(column, r);
        if (column != 0 && icon.width() > 0 && cell.image >= 0)
            label.setLeft(icon.right() + 1);
        return label.adjusted(kTextPadding, 0, -kTextPadding, 0);
    }

    ListViewState* state_;
};

// On the table's viewport: starts the custom-draw pass of each paint, and hands mouse and
// wheel input (which the pre-translate hooks have already seen) to the list's window
// procedure instead of the table.
class ViewportFilter : public QObject {
public:
    ViewportFilter(ListViewState* state, QObject* parent) : QObject(parent), state_(state) {}
    bool eventFilter(QObject*, QEvent* e) override {
        const HWND hwnd = state_->hwnd;
        switch (e->type()) {
            case QEvent::Paint:
                state_->Refresh();
                state_->BeginPaintPass();
                return false;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove: {
                auto* me = static_cast<QMouseEvent*>(e);
                const UINT msg = MouseMessage(e->type(), me->button());
                if (msg == 0)
                    return true;
                const QPoint p = WidgetOf(hwnd)->mapFromGlobal(me->globalPos());
                DispatchToWindow(hwnd, msg, MouseKeyFlags(me->buttons(), me->modifiers()),
                                 MAKELPARAM(p.x(), p.y()));
                return true;
            }
            case QEvent::Wheel: {
                auto* we = static_cast<QWheelEvent*>(e);
                const int delta = we->angleDelta().y();
                if (delta != 0) {
                    const QPoint g = we->globalPosition().toPoint();
                    DispatchToWindow(hwnd, WM_MOUSEWHEEL,
                                     MAKEWPARAM(MouseKeyFlags(we->buttons(), we->modifiers()),
                                                static_cast<uint16_t>(delta)),
                                     MAKELPARAM(g.x(), g.y()));
                }
                return true;
            }
            default:
                return false;
        }
    }

private:
    ListViewState* state_;
};

UINT ScrollCode(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINEUP;
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGEDOWN;
        case QAbstractSlider::SliderToMinimum:
            return SB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return SB_BOTTOM;
        default:
            return SB_THUMBTRACK;
    }
}

}  // namespace

// A table outliving its state (its window ended, and Qt deletes it later) no longer draws
// from the state nor hands it input.
ListViewState::~ListViewState() {
    if (!table)
        return;
    table->viewport()->removeEventFilter(filter);
    table->setItemDelegate(nullptr);
    // Either may be on the stack now (a handler that ended the window).
    delegate->deleteLater();
    filter->deleteLater();
    QObject::disconnect(table->verticalScrollBar(), nullptr, table, nullptr);
}

// ---- CHeaderCtrl -----------------------------------------------------------------------

int CHeaderCtrl::GetItemCount() const {
    ListViewState* s = list_->View();
    return s ? static_cast<int>(s->model->columns.size()) : 0;
}

BOOL CHeaderCtrl::GetItem(int index, HDITEM* item) const {
    ListViewState* s = list_->View();
    if (!s || !item || !s->ValidColumn(index))
        return FALSE;
    const ListColumn& c = s->model->columns[static_cast<size_t>(index)];
    if (item->mask & HDI_FORMAT)
        item->fmt = c.fmt & HDF_JUSTIFYMASK;
    if (item->mask & HDI_WIDTH)
        item->cxy = s->table->horizontalHeader()->sectionSize(index);
    if (item->mask & HDI_TEXT)
        item->text = c.text;
    return TRUE;
}

DWORD CHeaderCtrl::GetStyle() const {
    ListViewState* s = list_->View();
    if (!s)
        return 0;
    const QHeaderView* h = s->table->horizontalHeader();
    return WS_CHILD | (h->isVisibleTo(s->table) ? WS_VISIBLE : 0) |
           (h->sectionsClickable() ? HDS_BUTTONS : 0);
}

BOOL CHeaderCtrl::ModifyStyle(DWORD remove, DWORD add) {
    ListViewState* s = list_->View();
    if (!s)
        return FALSE;
    const DWORD before = GetStyle();
    const DWORD after = (before & ~remove) | add;
    s->table->horizontalHeader()->setSectionsClickable(after & HDS_BUTTONS);
    return before != after;
}

void CHeaderCtrl::RedrawWindow() {
    if (ListViewState* s = list_->View())
        s->table->horizontalHeader()->viewport()->repaint();
}

// ---- CListCtrl -------------------------------------------------------------------------

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl() {
    // The window ends with the object; its table, which Qt deletes later, is detached.
    DestroyWindow();
    view_.reset();
}

BOOL CListCtrl::Create(DWORD style, const Rect& rect, CWnd* parent, UINT id) {
    return CWnd::Create(u"", style | WS_CHILD, rect, parent, id);
}

ListViewState* CListCtrl::View() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    if (!rec) {
        view_.reset();
        return nullptr;
    }
    if (view_ && view_->hwnd == m_hWnd && view_->table) {
        view_->SyncWithWindow(rec);
        return view_.get();
    }
    auto s = std::make_unique<ListViewState>();
    s->hwnd = m_hWnd;
    s->list = const_cast<CListCtrl*>(this);
    auto* table = new QTableView(rec->widget);
    s->table = table;
    s->model = new ListModel(table);
    s->model->header = table->horizontalHeader();
    table->setModel(s->model);
    s->delegate = new ListDelegate(s.get(), table);
    table->setItemDelegate(s->delegate);
    table->setFrameShape(QFrame::NoFrame);
    table->setFocusPolicy(Qt::NoFocus);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setShowGrid(false);
    table->setGridStyle(Qt::SolidLine);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setFocusPolicy(Qt::NoFocus);
    header->setVisible(!(rec->style & LVS_NOCOLUMNHEADER));
    s->filter = new ViewportFilter(s.get(), table);
    table->viewport()->installEventFilter(s->filter);
    table->viewport()->setMouseTracking(true);
    table->setGeometry(0, 0, rec->widget->width(), rec->widget->height());
    ListViewState* raw = s.get();
    QScrollBar* bar = table->verticalScrollBar();
    QObject::connect(bar, &QAbstractSlider::actionTriggered, table, [raw, bar](int action) {
        // The request becomes WM_VSCROLL; it scrolls only when the default processing
        // carries it out.
        const int wanted = bar->sliderPosition();
        bar->setSliderPosition(bar->value());
        DispatchToWindow(raw->hwnd, WM_VSCROLL, MAKEWPARAM(ScrollCode(action), wanted), 0);
    });
    table->show();
    view_ = std::move(s);
    view_->ApplyFont(rec->font);
    return view_.get();
}

DWORD CListCtrl::GetExtendedStyle() const {
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    return rec ? rec->exStyle : 0;
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
    ListViewState* s = View();
    if (!s)
        return 0;
    WindowRecord* rec = FindWindowRecord(m_hWnd);
    const DWORD before = rec->exStyle;
    rec->exStyle = exStyle;
    if ((before ^ exStyle) & LVS_EX_CHECKBOXES) {
        const bool on = exStyle & LVS_EX_CHECKBOXES;
        for (ListItem& it : s->model->items) {
            if (!on)
                it.state &= ~LVIS_STATEIMAGEMASK;
            else if (!(it.state & LVIS_STATEIMAGEMASK))
                it.state |= INDEXTOSTATEIMAGEMASK(1);
        }
    }
    s->table->setShowGrid(exStyle & LVS_EX_GRIDLINES);
    s->table->viewport()->update();
    return before;
}

CImageList* CListCtrl::SetImageList(CImageList* list, int which) {
    if (which != LVSIL_SMALL)
        return nullptr;
    CImageList* before = smallImages_;
    smallImages_ = list;
    if (ListViewState* s = View()) {
        s->ApplyFont(s->font);
        s->table->viewport()->update();
    }
    return before;
}

CImageList* CListCtrl::GetImageList(int which) const {
    return which == LVSIL_SMALL ? smallImages_ : nullptr;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    return View() ? const_cast<CHeaderCtrl*>(&header_) : nullptr;
}

int CListCtrl::InsertColumn(int column, const char16_t* heading, int format, int width,
                            int subItem) {
    ListViewState* s = View();
    if (!s || column < 0)
        return -1;
    const int n = static_cast<int>(s->model->columns.size());
    const int at = std::min(column, n);
    ListColumn c;
    c.text = heading ? heading : u"";
    c.fmt = format;
    c.subItem = subItem < 0 ? at : subItem;
    if (width < 0)
        width = QFontMetrics(s->table->font()).horizontalAdvance(ToQString(c.text)) + 12;
    c.width = width;
    s->model->InsertColumn(at, std::move(c));
    s->table->horizontalHeader()->resizeSection(at, width);
    s->model->HeadingsChanged();
    return at;
}

BOOL CListCtrl::DeleteColumn(int column) {
    ListViewState* s = View();
    if (!s || !s->ValidColumn(column))
        return FALSE;
    s->model->RemoveColumn(column);
    return TRUE;
}

BOOL CListCtrl::GetColumn(int column, LVCOLUMN* col) const {
    ListViewState* s = View();
    if (!s || !col || !s->ValidColumn(column))
        return FALSE;
    const ListColumn& c = s->model->columns[static_cast<size_t>(column)];
    if (col->mask & LVCF_FMT)
        col->fmt = c.fmt;
    if (col->mask & LVCF_WIDTH)
        col->cx = s->table->horizontalHeader()->sectionSize(column);
    if (col->mask & LVCF_TEXT)
        col->text = c.text;
    if (col->mask & LVCF_SUBITEM)
        col->iSubItem = c.subItem;
    return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const {
    ListViewState* s = View();
    return s && s->ValidColumn(column) ? s->table->horizontalHeader()->sectionSize(column) : 0;
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
    ListViewState* s = View();
    if (!s || !s->ValidColumn(column) || width < 0)
        return FALSE;
    s->table->horizontalHeader()->resizeSection(column, width);
    s->model->HeadingsChanged();
    return TRUE;
}

int CListCtrl::GetItemCount() const {
    ListViewState* s = View();
    return s ? static_cast<int>(s->model->items.size()) : 0;
}

int CListCtrl::InsertItem(int item, const char16_t* text) {
    LVITEM it;
    it.mask = LVIF_TEXT;
    it.iItem = item;
    it.text = text ? text : u"";
    return InsertItem(&it);
}

int CListCtrl::InsertItem(const LVITEM* item) {
    ListViewState* s = View();
    if (!s || !item || item->iItem < 0 || item->iSubItem != 0)
        return -1;
    const int at = std::min(item->iItem, GetItemCount());
    ListItem row;
    row.cells.resize(std::max<size_t>(s->model->columns.size(), 1));
    if (item->mask & LVIF_TEXT)
        row.cells[0].text = item->text;
    if (item->mask & LVIF_IMAGE)
        row.cells[0].image = item->iImage;
    if (item->mask & LVIF_PARAM)
        row.param = item->lParam;
    if (item->mask & LVIF_STATE)
        row.state = item->state & item->stateMask & ~LVIS_FOCUSED;
    if ((GetExtendedStyle() & LVS_EX_CHECKBOXES) && !(row.state & LVIS_STATEIMAGEMASK))
        row.state |= INDEXTOSTATEIMAGEMASK(1);
    s->model->InsertRow(at, std::move(row));
    if ((item->mask & LVIF_STATE) && (item->state & item->stateMask & LVIS_FOCUSED))
        SetItemState(at, LVIS_FOCUSED, LVIS_FOCUSED);
    return at;
}

int CListCtrl::InsertItems(int item, std::vector<LVROW> rows) {
    ListViewState* s = View();
    if (!s || item < 0 || rows.empty())
        return -1;
    const int at = std::min(item, static_cast<int>(s->model->items.size()));
    const size_t cells = std::max<size_t>(s->model->columns.size(), 1);
    const UINT state = (GetExtendedStyle() & LVS_EX_CHECKBOXES) ? INDEXTOSTATEIMAGEMASK(1) : 0;
    std::vector<ListItem> items(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        ListItem& row = items[i];
        row.cells.resize(cells);
        for (size_t c = 0; c < cells && c < rows[i].texts.size(); ++c)
            row.cells[c].text = std::move(rows[i].texts[c]);
        row.param = rows[i].lParam;
        row.state = state;
    }
    s->model->InsertRows(at, std::move(items));
    return at;
}

BOOL CListCtrl::DeleteItem(int item) {
    ListViewState* s = View();
    if (!s || !s->Valid(item))
        return FALSE;
    s->model->RemoveRow(item);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    ListViewState* s = View();
    if (!s)
        return FALSE;
    s->model->RemoveAll();
    return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* item) {
    ListViewState* s = View();
    if (!s || !item || !s->Valid(item->iItem))
        return FALSE;
    ListItem& row = s->model->items[static_cast<size_t>(item->iItem)];
    if ((item->mask & (LVIF_TEXT | LVIF_IMAGE)) && !s->ValidColumn(item->iSubItem) &&
        !(item->iSubItem == 0 && row.cells.size() == 1))
        return FALSE;
    if ((item->mask & (LVIF_PARAM | LVIF_STATE)) && item->iSubItem != 0)
        return FALSE;
    if (item->mask & LVIF_TEXT)
        row.cells[static_cast<size_t>(item->iSubItem)].text = item->text;
    if (item->mask & LVIF_IMAGE)
        row.cells[static_cast<size_t>(item->iSubItem)].image = item->iImage;
    if (item->mask & LVIF_PARAM)
        row.param = item->lParam;
    if (item->mask & LVIF_STATE)
        SetItemState(item->iItem, item->state, item->stateMask);
    if (item->mask & (LVIF_TEXT | LVIF_IMAGE))
        s->model->CellChanged(item->iItem, std::max(item->iSubItem, 0));
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* item) const {
    ListViewState* s = View();
    if (!s || !item || !s->Valid(item->iItem))
        return FALSE;
    const ListItem& row = s->model->items[static_cast<size_t>(item->iItem)];
    const size_t sub = static_cast<size_t>(item->iSubItem);
    if ((item->mask & (LVIF_TEXT | LVIF_IMAGE)) && (item->iSubItem < 0 || sub >= row.cells.size()))
        return FALSE;
    if (item->mask & LVIF_TEXT)
        item->text = row.cells[sub].text;
    if (item->mask & LVIF_IMAGE)
        item->iImage = row.cells[sub].image;
    if (item->mask & LVIF_PARAM)
        item->lParam = row.param;
    if (item->mask & LVIF_STATE)
        item->state = row.state & item->stateMask;
    return TRUE;
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char16_t* text) {
    LVITEM it;
    it.mask = LVIF_TEXT;
    it.iItem = item;
    it.iSubItem = subItem;
    it.text = text ? text : u"";
    return SetItem(&it);
}

std::u16string CListCtrl::GetItemText(int item, int subItem) const {
    LVITEM it;
    it.mask = LVIF_TEXT;
    it.iItem = item;
    it.iSubItem = subItem;
    return GetItem(&it) ? it.text : std::u16string();
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
    ListViewState* s = View();
    if (!s || !s->Valid(item))
        return FALSE;
    s->model->items[static_cast<size_t>(item)].param = static_cast<LPARAM>(data);
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
    ListViewState* s = View();
    if (!s || !s->Valid(item))
        return 0;
    return static_cast<DWORD_PTR>(s->model->items[static_cast<size_t>(item)].param);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    ListViewState* s = View();
    if (!s || !s->Valid(item))
        return FALSE;
    ListItem& row = s->model->items[static_cast<size_t>(item)];
    const UINT before = row.state;
    row.state = (row.state & ~mask) | (state & mask);
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
        for (size_t i = 0; i < s->model->items.size(); ++i) {
            ListItem& other = s->model->items[i];
            if (static_cast<int>(i) != item && (other.state & LVIS_FOCUSED)) {
                other.state &= ~LVIS_FOCUSED;
                s->model->RowChanged(static_cast<int>(i));
            }
        }
    }
    if (row.state != before)
        s->model->RowChanged(item);
    return TRUE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
    ListViewState* s = View();
    if (!s || !s->Valid(item))
        return 0;
    return s->model->items[static_cast<size_t>(item)].state & mask;
}

BOOL CListCtrl::GetCheck(int item) const {
    return (GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) >= 2;
}

BOOL CListCtrl::SetCheck(int item, BOOL check) {
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
    ListViewState* s = View();
    if (!info)
        return -1;
    info->iItem = info->iSubItem = -1;
    info->flags = LVHT_NOWHERE;
    if (!s)
        return -1;
    const QPoint p = QPoint(info->pt.x, info->pt.y) - s->ViewportOrigin();
    if (!s->table->viewport()->rect().contains(p))
        return -1;
    const int row = s->table->rowAt(p.y());
    if (!s->Valid(row))
        return -1;
    const int column = s->table->columnAt(p.x());
    info->iItem = row;
    info->iSubItem = column;
    info->flags = LVHT_ONITEMLABEL;
    if (column == 0) {
        const QRect cell = s->CellRect(row, 0);
        if (s->StateIconRect(cell).contains(p))
            info->flags = LVHT_ONITEMSTATEICON;
        else if (s->IconRect(0, cell).contains(p))
            info->flags = LVHT_ONITEMICON;
    }
    return row;
}

BOOL CListCtrl::GetSubItemRect(int item, int subItem, int area, Rect& rect) const {
    ListViewState* s = View();
    if (!s || !s->Valid(item) || !s->ValidColumn(subItem))
        return FALSE;
    QRect cell = s->CellRect(item, subItem);
    QRect r = cell;
    if (area == LVIR_LABEL) {
        r = s->LabelRect(subItem, cell);
    } else if (area == LVIR_ICON) {
        r = s->IconRect(subItem, cell);
    } else if (subItem == 0) {
        r = QRect(cell.left(), cell.top(), s->table->horizontalHeader()->length(), cell.height());
    }
    rect = FromQRect(r.translated(s->ViewportOrigin()));
    return TRUE;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL) {
    ListViewState* s = View();
    if (!s || !s->Valid(item))
        return FALSE;
    s->table->scrollTo(s->model->index(item, 0));
    return TRUE;
}

int CListCtrl::GetTopIndex() const {
    ListViewState* s = View();
    return s ? s->table->verticalScrollBar()->value() : 0;
}

int CListCtrl::GetCountPerPage() const {
    ListViewState* s = View();
    return s ? std::max(1, s->table->viewport()->height() / std::max(1, s->RowHeight())) : 0;
}

void CListCtrl::RedrawWindow() {
    CWnd::RedrawWindow();
    if (ListViewState* s = View()) {
        s->table->viewport()->repaint();
        s->table->horizontalHeader()->viewport()->repaint();
    }
}

LRESULT CListCtrl::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    ListViewState* s = View();
    switch (msg) {
        case WM_SIZE:
            if (s)
                s->table->setGeometry(0, 0, LOWORD(l), HIWORD(l));
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (s)
                s->table->viewport()->update();
            break;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_VSCROLL:
            // No On... handler of their own in the window base.
            return DefWindowProc(msg, w, l);
        default:
            break;
    }
    return CWnd::WindowProc(msg, w, l);
}

LRESULT CListCtrl::DefWindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            DefaultMouseButton(msg, w, l);
            return 0;
        case WM_KEYDOWN:
            DefaultKeyDown(static_cast<UINT>(w));
            return 0;
        case WM_VSCROLL:
            DefaultVScroll(LOWORD(w), HIWORD(w));
            return 0;
        case WM_MOUSEWHEEL: {
            // Three rows a notch, each row as one line request of its own.
            wheelRemainder_ += static_cast<short>(HIWORD(w));
            const int lines = wheelRemainder_ / 40;
            wheelRemainder_ -= lines * 40;
            // A request the control drops ends the turn.
            const HWND self = m_hWnd;
            for (int i = 0; i < std::abs(lines) && ::IsWindow(self); ++i) {
                scrolled_ = false;
                DispatchToWindow(self, WM_VSCROLL, lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
                if (!scrolled_)
                    break;
            }
            return 1;
        }
        default:
            return CWnd::DefWindowProc(msg, w, l);
    }
}

void CListCtrl::SelectOnly(int item) {
    ListViewState* s = View();
    for (int i = 0; i < static_cast<int>(s->model->items.size()); ++i) {
        if (i != item && (s->model->items[static_cast<size_t>(i)].state & LVIS_SELECTED))
            SetItemState(i, 0, LVIS_SELECTED);
    }
    if (item >= 0)
        SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CListCtrl::DefaultMouseButton(UINT msg, WPARAM w, LPARAM l) {
    ListViewState* s = View();
    if (!s)
        return;
    SetFocus();
    if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK)
        return;
    LVHITTESTINFO hit;
    hit.pt = Point{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    const int row = SubItemHitTest(&hit);
    const bool left = msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK;
    if (GetStyle() & LVS_SINGLESEL)
        w &= ~static_cast<WPARAM>(MK_CONTROL | MK_SHIFT);
    if (row < 0) {
        if (!(w & (MK_CONTROL | MK_SHIFT)))
            SelectOnly(-1);
        return;
    }
    if (left && (w & MK_CONTROL)) {
        SetItemState(row, GetItemState(row, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
        SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (left && (w & MK_SHIFT)) {
        int anchor = row;
        for (int i = 0; i < GetItemCount(); ++i) {
            if (GetItemState(i, LVIS_FOCUSED))
                anchor = i;
        }
        const int lo = std::min(anchor, row), hi = std::max(anchor, row);
        for (int i = 0; i < GetItemCount(); ++i)
            SetItemState(i, (i >= lo && i <= hi) ? LVIS_SELECTED : 0, LVIS_SELECTED);
        SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (!left && GetItemState(row, LVIS_SELECTED)) {
        SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        SelectOnly(row);
    }
    if (left && (hit.flags & LVHT_ONITEMSTATEICON) && (GetExtendedStyle() & LVS_EX_CHECKBOXES))
        SetCheck(row, !GetCheck(row));
}

void CListCtrl::DefaultKeyDown(UINT vk) {
    ListViewState* s = View();
    const int n = GetItemCount();
    if (!s || n == 0)
        return;
    int focused = -1;
    for (int i = 0; i < n && focused < 0; ++i) {
        if (GetItemState(i, LVIS_FOCUSED))
            focused = i;
    }
    if (vk == VK_SPACE) {
        if (focused >= 0 && (GetExtendedStyle() & LVS_EX_CHECKBOXES))
            SetCheck(focused, !GetCheck(focused));
        return;
    }
    const int page = std::max(1, GetCountPerPage() - 1);
    int to = focused;
    switch (vk) {
        case VK_UP:
            to = focused < 0 ? 0 : focused - 1;
            break;
        case VK_DOWN:
            to = focused < 0 ? 0 : focused + 1;
            break;
        case VK_PRIOR:
            to = focused - page;
            break;
        case VK_NEXT:
            to = focused + page;
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = n - 1;
            break;
        default:
            return;
    }
    to = std::clamp(to, 0, n - 1);
    SelectOnly(to);
    EnsureVisible(to, FALSE);
}

void CListCtrl::DefaultVScroll(UINT code, int thumb) {
    ListViewState* s = View();
    if (!s)
        return;
    scrolled_ = true;
    QScrollBar* bar = s->table->verticalScrollBar();
    const int page = std::max(1, GetCountPerPage());
    int to = bar->value();
    switch (code) {
        case SB_LINEUP:
            to -= 1;
            break;
        case SB_LINEDOWN:
            to += 1;
            break;
        case SB_PAGEUP:
            to -= page;
            break;
        case SB_PAGEDOWN:
            to += page;
            break;
        case SB_TOP:
            to = bar->minimum();
            break;
        case SB_BOTTOM:
            to = bar->maximum();
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            to = thumb;
            break;
        default:
            return;
    }
    bar->setValue(std::clamp(to, bar->minimum(), bar->maximum()));
}
