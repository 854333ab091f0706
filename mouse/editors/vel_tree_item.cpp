#include "mouse/editors/vel_tree_item.h"

#include "mouse/editors/macro_event_codes.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>

VelTreeItem::VelTreeItem(const QString& normalPicture, const QString& hoverPicture,
                         const QString& pressedPicture, QWidget* parent)
    : QWidget(parent),
      m_Pixmaps{QPixmap(normalPicture), QPixmap(hoverPicture), QPixmap(pressedPicture)} {
    m_pLblText = new VelLabel(this);
    m_pLblText->m_iAlignment = Qt::AlignVCenter;
    setStyleSheet(QStringLiteral("color:white;"));
    m_pEditDistance = new QLineEdit(this);
    m_pEditDistance->setMaxLength(3);
    m_pEditDistance->setValidator(new QIntValidator(1, kMaxMoveDistance, m_pEditDistance));
    m_pEditDistance->setStyleSheet(QStringLiteral("background-color:rgb(30,30,30)"));
    m_pEditDistance->setText(QStringLiteral("1"));
    layoutForScale();
}

void VelTreeItem::layoutForScale() {
    const double s = ScaleFactor();
    resize(scaledLength(148, s), scaledLength(30, s));
    m_pLblText->setFixedSize(scaledLength(75, s), scaledLength(30, s));
    m_pLblText->move(scaledLength(31, s), 0);
    m_pEditDistance->setGeometry(scaledLength(108, s), scaledLength(5, s), scaledLength(28, s),
                                 scaledLength(20, s));
    update();
}

void VelTreeItem::setText(const QString& text) {
    m_pLblText->m_strText = text;
    m_pLblText->update();
}

void VelTreeItem::setLook(std::uint8_t look) {
    m_iLook = look;
    update();
}

void VelTreeItem::paintEvent(QPaintEvent*) {
    const double s = ScaleFactor();
    QPainter painter(this);
    painter.drawPixmap(QRect(0, scaledLength(3, s), scaledLength(148, s), scaledLength(24, s)),
                       m_Pixmaps[m_iLook]);
}

void VelTreeItem::enterEvent(QEvent* event) {
    setLook(1);
    emit MouseInSignal();
    QWidget::enterEvent(event);
}

void VelTreeItem::leaveEvent(QEvent* event) {
    setLook(0);
    QWidget::leaveEvent(event);
}

void VelTreeItem::mousePressEvent(QMouseEvent* event) {
    setLook(2);
    QWidget::mousePressEvent(event);
}

void VelTreeItem::mouseReleaseEvent(QMouseEvent* event) {
    setLook(1);
    QWidget::mouseReleaseEvent(event);
}
