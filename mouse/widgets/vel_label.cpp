#include "mouse/widgets/vel_label.h"

#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/ui_scale.h"

#include <QPainter>
#include <QPaintEvent>

VelLabel::VelLabel(QWidget* parent) : VelLabel(QString(), parent) {}

VelLabel::VelLabel(const QString& text, QWidget* parent) : QLabel(parent), m_strText(text) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_TranslucentBackground);
}

void VelLabel::setDarkBackground() {
    m_bDarkBackground = true;
}

void VelLabel::setFontSizeReduction(int pixels) {
    m_bSizeReduction = true;
    m_iSizeReduction = pixels;
}

void VelLabel::setNumber(int number) {
    m_strText = QString::asprintf("%d", number);
    update();
}

QFont VelLabel::paintFont() const {
    const ConfiguredFontInfo configured = configuredFont();
    int size = int(configured.pixelSize);
    if (m_bSizeReduction)
        size -= m_iSizeReduction;
    return fontWithPixelSize(configured.family, scaledLength(size, ScaleFactor()));
}

void VelLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setFont(paintFont());
    if (m_bDarkBackground)
        painter.fillRect(rect(), QColor(30, 30, 30));
    painter.drawText(event->rect(), m_iAlignment, m_strText);
}
