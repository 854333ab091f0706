#include "mouse/editors/vel_list_item.h"

#include "mouse/platform/debug_log.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_line_edit.h"

#include <QDebug>
#include <QIntValidator>

namespace {

constexpr int kMinDelayUnits = 1;
constexpr int kMaxDelayUnits = 6553;

}  // namespace

VelListItem::VelListItem(QWidget* parent) : QWidget(parent) {
    const double s = ScaleFactor();
    resize(scaledLength(100, s), scaledLength(50, s));
    const QRect place(scaledLength(50, s), scaledLength(1, s), scaledLength(160, s),
                      scaledLength(20, s));
    m_pLabel = new VelLabel(this);
    m_pLabel->setFixedSize(place.size());
    m_pLabel->m_iAlignment = Qt::AlignLeft;
    m_pLabel->move(place.topLeft());
}

void VelListItem::createEdit() {
    m_pEdit = new VelLineEdit(this);
    m_pEdit->setGeometry(m_pLabel->geometry());
    m_pEdit->setFixedSize(m_pLabel->size());
    m_pEdit->hide();
    m_pEdit->setValidator(new QIntValidator(1, 99999, m_pEdit));
    m_pEdit->setStyleSheet(QStringLiteral("color:black"));
    connect(m_pEdit, &QLineEdit::returnPressed, this, &VelListItem::editPressSlot);
    connect(m_pEdit, &VelLineEdit::velLostFocus, this, &VelListItem::lostFocusSlot);
}

void VelListItem::setText(const QString& text) {
    m_strText = text;
    m_pLabel->m_strText = text;
    m_pLabel->update();
    update();
}

bool VelListItem::isEditing() const {
    return m_pEdit && !m_pEdit->isHidden();
}

void VelListItem::setEditing(bool editing) {
    if (!m_Event.isDelay() || (!editing && !m_pEdit))
        return;
    if (!m_pEdit)
        createEdit();
    m_pEdit->setText(QString::number(m_Event.delayUnits() * 10));
    m_pLabel->setVisible(!editing);
    m_pEdit->setVisible(editing);
    if (editing) {
        m_pEdit->setFocus(Qt::OtherFocusReason);
        m_pEdit->end(false);
    }
}

void VelListItem::editPressSlot() {
    if (!m_pEdit)
        return;
    if (m_Event.isDelay()) {
        const int units = m_pEdit->text().toInt() / 10;
        const int kept = units < kMinDelayUnits   ? kMinDelayUnits
                         : units > kMaxDelayUnits ? kMaxDelayUnits
                                                  : units;
        m_Event.DataH = static_cast<std::uint8_t>(kept / 256);
        m_Event.DataL = static_cast<std::uint8_t>(kept % 256);
        setText(QString::asprintf("%d", kept * 10) + QStringLiteral(" ms"));
    }
    setEditing(false);
    giveFocusToParent();
}

void VelListItem::lostFocusSlot() {
    if (!isEditing())
        return;
    qCDebug(murionLog, "lostFocusSlot\n");
    setEditing(false);
    giveFocusToParent();
}

void VelListItem::giveFocusToParent() {
    if (QWidget* parent = parentWidget())
        parent->setFocus(Qt::OtherFocusReason);
}
