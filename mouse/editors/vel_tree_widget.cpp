#include "mouse/editors/vel_tree_widget.h"

#include "mouse/widgets/ui_scale.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The pictures of rows 0..4, relative to the working directory; suffix 1, 2, 3 = normal, hover,
// pressed.
constexpr std::array<const char*, VelTreeWidget::kPictureRows> kRowPictures = {
    "./skin/left_click", "./skin/mid_click", "./skin/right_click", "./skin/forward", "./skin/back"};

struct TreeStyle {
    int fontPixels;
    int itemHeight;
};

TreeStyle treeStyleOfScale(double scale) {
    if (scale == 1.0)
        return {10, 30};
    if (scale == 1.25)
        return {12, 38};
    if (scale == 1.5)
        return {15, 45};
    return {17, 53};
}

}  // namespace

VelTreeWidget::VelTreeWidget(QWidget* parent) : QTreeWidget(parent) {
    for (size_t row = 0; row < kRowPictures.size(); ++row) {
        for (size_t look = 0; look < 3; ++look)
            m_Pixmaps[row][look] = QPixmap(QString::fromLatin1(kRowPictures[row]) +
                                           QString::number(look + 1) + ".png");
    }
    headerItem()->setData(0, Qt::TextAlignmentRole, 132);
    header()->setStyleSheet(
        QStringLiteral("QHeaderView::section{background-color:rgb(50,50,50);color:white;}"
                       "QHeaderView::section{border:0px}"));
    applyFontStyle();
    setExpandsOnDoubleClick(false);
    setRootIsDecorated(false);
}

void VelTreeWidget::applyFontStyle() {
    const TreeStyle style = treeStyleOfScale(ScaleFactor());
    setStyleSheet(QStringLiteral("QTreeWidget{background-color:rgb(30,30,30);font-size:%1px;}"
                                 "*{outline:0px;}QTreeWidget{border:0px white; color:white;}"
                                 "QTreeWidget::Item{height:%2;border:0px white;}"
                                 "QTreeWidget::Item:hover{color:white;}"
                                 "QTreeWidget::item:selected{border-width:0px;color:white;}"
                                 "QTreeWidget::item:selected:!active{border-width:0px;color:white;}"
                                 "QTreeView::item{margin:0px;}")
                      .arg(style.fontPixels)
                      .arg(style.itemHeight));
}

void VelTreeWidget::clearRowLooks() {
    m_iRowLook.fill(0);
    m_iChildLook.fill(0);
    viewport()->update();
}

void VelTreeWidget::enterEvent(QEvent* event) {
    setAttribute(Qt::WA_MouseTracking, true);
    viewport()->setMouseTracking(true);
    QTreeWidget::enterEvent(event);
}

void VelTreeWidget::leaveEvent(QEvent* event) {
    setAttribute(Qt::WA_MouseTracking, false);
    viewport()->setMouseTracking(false);
    clearRowLooks();
    QTreeWidget::leaveEvent(event);
}

void VelTreeWidget::setLookAt(const QPointF& position, int look) {
    const QModelIndex index = indexAt(position.toPoint());
    m_iRowLook.fill(0);
    m_iChildLook.fill(0);
    if (index.isValid()) {
        if (index.parent().isValid()) {
            if (index.row() >= 0 && index.row() < int(m_iChildLook.size()))
                m_iChildLook[size_t(index.row())] = look;
        } else if (index.row() >= 0 && index.row() < kTopRows) {
            m_iRowLook[size_t(index.row())] = look;
        }
    }
    viewport()->update();
}

void VelTreeWidget::mouseMoveEvent(QMouseEvent* event) {
    setLookAt(event->localPos(), 1);
}

void VelTreeWidget::mousePressEvent(QMouseEvent* event) {
    setLookAt(event->localPos(), 2);
    QTreeWidget::mousePressEvent(event);
}

void VelTreeWidget::mouseReleaseEvent(QMouseEvent* event) {
    setLookAt(event->localPos(), 1);
    QTreeWidget::mouseReleaseEvent(event);
}

void VelTreeWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const QRect r = option.rect;
    const QModelIndex parent = index.parent();
    if (parent.isValid()) {
        const int row = parent.row(), child = index.row();
        if (row >= 0 && row < kPictureRows && child >= 0 && child < int(m_iChildLook.size())) {
            const QPixmap& picture = m_Pixmaps[size_t(row)][size_t(m_iChildLook[size_t(child)])];
            painter->drawPixmap(QRect(r.left() + 10, r.top() + 3, r.width() - 20, r.height() - 6),
                                picture);
        }
    } else if (index.row() >= 0 && index.row() < kPictureRows) {
        const QPixmap& picture =
            m_Pixmaps[size_t(index.row())][size_t(m_iRowLook[size_t(index.row())])];
        painter->drawPixmap(QRect(r.left(), r.top() + 3, r.width(), r.height() - 6), picture);
    }
    QTreeWidget::drawRow(painter, option, index);
}
