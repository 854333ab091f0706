#include "mouse/widgets/vel_push_button.h"

#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/ui_scale.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

VelPushButton::VelPushButton(const QVector<QString>& picturePaths, QWidget* parent,
                             const QString& iconPath)
    : QPushButton(parent),
      m_TextColors{QColor(200, 200, 200), QColor(225, 225, 225), QColor(255, 255, 255),
                   QColor(100, 100, 100)} {
    setPixmaps(picturePaths);
    if (!iconPath.isEmpty())
        m_pIconPixmap = std::make_unique<LazyPixmap>(iconPath);
}

VelPushButton::~VelPushButton() = default;

void VelPushButton::setPixmaps(const QVector<QString>& picturePaths) {
    if (picturePaths.isEmpty())
        return;
    m_Pixmaps.clear();
    for (const QString& path : picturePaths)
        m_Pixmaps.append(LazyPixmap(path));
}

void VelPushButton::setSelectable(bool selectable) {
    m_bSelectable = selectable;
    setLook(kLookNormal);
}

void VelPushButton::setSelected(bool selected) {
    m_bPressed = selected;
    setLook(selected ? kLookHover : kLookNormal);
}

void VelPushButton::setButtonEnabled(bool enabled) {
    m_bEnabled = enabled;
    int look = enabled ? kLookNormal : kLookDisabled;
    if (m_bSelectable && m_bPressed)
        look = kLookHover;
    m_iLook = look;
    setEnabled(enabled);
    update();
}

void VelPushButton::setFontPixelSize(int pixelSize) {
    m_iFontPixelSize = pixelSize;
    update();
}

void VelPushButton::setDropDownPictures(bool dropDown) {
    m_bDropDown = dropDown;
    update();
}

QSize VelPushButton::sizeHint() const {
    if (m_pIconPixmap)
        return m_pIconPixmap->pixmap().size();
    return m_Pixmaps.isEmpty() ? QSize() : m_Pixmaps.first().pixmap().size();
}

QFont VelPushButton::captionFont() const {
    const ConfiguredFontInfo configured = configuredFont();
    const int size = m_iFontPixelSize != 0 ? m_iFontPixelSize : int(configured.pixelSize);
    return fontWithPixelSize(configured.family, scaledLength(size, ScaleFactor()));
}

int VelPushButton::captionWidth() const {
    // The drop-down pictures hold their arrow in their right 18 pixels.
    const QPixmap* picture = currentPixmap();
    if (!m_bDropDown || !picture || picture->width() <= 0)
        return width();
    return width() - 2 * (width() * 18 / picture->width());
}

FittedText VelPushButton::fittedCaption() const {
    return m_FittedCaption.fit(m_strCaption, captionFont(), QSize(captionWidth(), height()));
}

const QPixmap* VelPushButton::currentPixmap() const {
    if (m_Pixmaps.isEmpty())
        return nullptr;
    const int index = m_iLook == kLookDisabled ? 0 : m_iLook;
    return index < m_Pixmaps.size() ? &m_Pixmaps.at(index).pixmap() : &m_Pixmaps.first().pixmap();
}

void VelPushButton::setLook(int look) {
    m_iLook = look;
    update();
}

void VelPushButton::mousePressEvent(QMouseEvent* event) {
    if (!m_bEnabled)
        return;
    if (event->button() == Qt::LeftButton) {
        m_bPressed = !m_bPressed;
        if (m_Pixmaps.size() > 2)
            setLook(m_bPressed ? kLookPressed : kLookNormal);
        emit EnterSignal(this);
    }
    QPushButton::mousePressEvent(event);
}

void VelPushButton::mouseReleaseEvent(QMouseEvent* event) {
    if (m_bEnabled)
        QPushButton::mouseReleaseEvent(event);
}

void VelPushButton::enterEvent(QEvent* event) {
    if (m_bSelectable || !m_bEnabled)
        return;
    setLook(m_Pixmaps.size() >= 2 ? kLookHover : kLookNormal);
    QWidget::enterEvent(event);
}

void VelPushButton::leaveEvent(QEvent* event) {
    if (m_bSelectable || !m_bEnabled)
        return;
    setLook(kLookNormal);
    QWidget::leaveEvent(event);
}

namespace {

// Runs `handle` with the widget's repaints held back, as far as they were not held already.
template <typename Handle>
void withoutRepaint(QWidget* widget, Handle handle) {
    const bool held = widget->testAttribute(Qt::WA_UpdatesDisabled);
    widget->setAttribute(Qt::WA_UpdatesDisabled, true);
    handle();
    widget->setAttribute(Qt::WA_UpdatesDisabled, held);
}

}  // namespace

void VelPushButton::focusInEvent(QFocusEvent* event) {
    withoutRepaint(this, [&] { QPushButton::focusInEvent(event); });
}

void VelPushButton::focusOutEvent(QFocusEvent* event) {
    withoutRepaint(this, [&] { QPushButton::focusOutEvent(event); });
}

void VelPushButton::paintEvent(QPaintEvent*) {
    // The whole button each time: a partial repaint clips to its region.
    QPainter painter(this);
    const QRect area = rect();
    if (const QPixmap* picture = currentPixmap())
        painter.drawPixmap(area, *picture, picture->rect());
    const FittedText caption = fittedCaption();
    painter.setFont(caption.font);
    painter.setPen(captionColor());
    const int margin = (width() - captionWidth()) / 2;
    painter.drawText(area.adjusted(margin, 0, -margin, 0), Qt::AlignCenter | caption.flags,
                     caption.text);
}

bool VelPushButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip &&
        showWholeTextTip(this, event, fittedCaption(), m_strCaption))
        return true;
    return QPushButton::event(event);
}
