#include "mouse/widgets/vel_label.h"

#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/ui_scale.h"

#include <QEvent>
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

FittedText VelLabel::fittedText() const {
    return m_FittedText.fit(m_strText, paintFont(), size());
}

void VelLabel::paintEvent(QPaintEvent*) {
    // The whole label each time: a partial repaint clips to its region.
    QPainter painter(this);
    const FittedText text = fittedText();
    painter.setFont(text.font);
    if (m_bDarkBackground)
        painter.fillRect(rect(), QColor(30, 30, 30));
    painter.drawText(rect(), m_iAlignment | text.flags, text.text);
}

bool VelLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && showWholeTextTip(this, event, fittedText(), m_strText))
        return true;
    return QLabel::event(event);
}
