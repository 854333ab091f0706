#include "mouse/widgets/color_areas.h"

#include "mouse/platform/debug_log.h"
#include "mouse/widgets/ui_scale.h"

#include <QDebug>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// The colour of a hue at full saturation and value; 360 (the top of the bar) is red, as 0.
QColor pureHue(int hue) {
    return QColor::fromHsv(hue >= 360 ? 0 : hue, 255, 255);
}

QPen markerPen(const QColor& colour, int width) {
    return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

}  // namespace

HColorArea::HColorArea(QWidget* parent) : QWidget(parent) {
    rescale();
}

void HColorArea::setHue(int hue) {
    m_iHue = hue;
    m_dFraction = hue / 360.0;
    update();
}

void HColorArea::rescale() {
    m_iBarHeight = int(128 * ScaleFactor());
    buildPixmap();
}

void HColorArea::buildPixmap() {
    // Tall enough for the bar and a margin below it as above, at every scale.
    m_Pixmap = QPixmap(kPixmapWidth, m_iBarHeight + 2 * kTopMargin);
    m_Pixmap.fill(Qt::transparent);
    QPainter painter(&m_Pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, m_iBarHeight, 0, 0);
    for (int k = 0; k < 16; ++k)
        gradient.setColorAt(k / 16.0, QColor::fromHsvF(k / 16.0, 1, 1, 1));
    gradient.setColorAt(1, QColor::fromHsvF(0, 1, 1, 1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRect(0, kTopMargin, kBarWidth, m_iBarHeight);
}

void HColorArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, m_Pixmap);
    const int y0 = int(m_iBarHeight - m_iBarHeight * m_dFraction);
    const QPointF corners[] = {{double(kBarWidth), double(y0 + kTopMargin)},
                               {double(width()), double(y0)},
                               {double(width()), double(y0 + 13)}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(corners, 3);
}

void HColorArea::pick(QMouseEvent* event) {
    const int y = qRound(event->localPos().y());
    m_dFraction = std::clamp(1.0 - double(y - kTopMargin) / m_iBarHeight, 0.0, 1.0);
    update();
    m_iHue = int(360 * m_dFraction);
    emit hueChangedSignal(m_iHue);
}

void HColorArea::mousePressEvent(QMouseEvent* event) {
    pick(event);
}

void HColorArea::mouseMoveEvent(QMouseEvent* event) {
    pick(event);
}

void HColorArea::mouseReleaseEvent(QMouseEvent*) {
    emit mouseReleaseSignal();
}

SVColorArea::SVColorArea(QWidget* parent) : QWidget(parent) {
    m_dScale = ScaleFactor();
    m_iSize = int(128 * m_dScale);
    resetHueLayer();
    drawShadeLayer();
    drawHueLayer();
}

void SVColorArea::setHue(int hue) {
    m_iHue = hue;
    drawHueLayer();
    update();
}

void SVColorArea::setHsv(int h, int s, int v) {
    m_iHue = h;
    m_iSx = int(ScaleFactor() * (s / 2));
    m_iVy = int(ScaleFactor() * (v / 2));
    drawHueLayer();
    update();
}

void SVColorArea::setSaturation(int s) {
    m_iSx = int(ScaleFactor() * (s / 2));
    update();
}

void SVColorArea::setValue(int v) {
    m_iVy = int(ScaleFactor() * (v / 2));
    update();
}

void SVColorArea::hueChangedSlot(int hue) {
    m_iHue = hue;
    drawHueLayer();
    emit svChangedSignal(m_iHue, m_iSx, m_iVy);
    update();
}

void SVColorArea::rescale() {
    const double scale = ScaleFactor();
    m_iSize = int(128 * scale);
    m_iSx = int(scale * m_iSx / m_dScale);
    m_iVy = int(scale * m_iVy / m_dScale);
    resetHueLayer();
    drawShadeLayer();
    drawHueLayer();
    m_dScale = scale;
}

void SVColorArea::drawHueLayer() {
    QPainter painter(&m_HueLayer);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, m_iSize, 0);
    gradient.setColorAt(0, QColor(QStringLiteral("#ffffff")));
    gradient.setColorAt(1, pureHue(m_iHue));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRect(0, 0, m_iSize, m_iSize);
}

void SVColorArea::drawShadeLayer() {
    m_ShadeLayer = QPixmap(m_iSize, m_iSize);
    m_ShadeLayer.fill(Qt::transparent);
    QPainter painter(&m_ShadeLayer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QLinearGradient gradient(0, 0, 0, m_iSize);
    gradient.setColorAt(0, QColor(0, 0, 0, 0));
    gradient.setColorAt(1, QColor(0, 0, 0, 255));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRect(0, 0, m_iSize, m_iSize);
}

void SVColorArea::resetHueLayer() {
    m_HueLayer = QPixmap(m_iSize, m_iSize);
    m_HueLayer.fill(Qt::transparent);
}

void SVColorArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, m_HueLayer);
    painter.drawPixmap(0, 0, m_ShadeLayer);
    painter.setPen(markerPen(m_iVy <= m_iSize / 2 ? Qt::white : Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(m_iSx - 6, m_iSize - m_iVy - 6, 12, 12);
}

void SVColorArea::place(QMouseEvent* event) {
    const int x = qRound(event->localPos().x());
    const int y = qRound(event->localPos().y());
    m_iSx = std::clamp(x, 0, m_iSize);
    m_iVy = std::clamp(m_iSize - y, 0, m_iSize);
    emit svChangedSignal(m_iHue, m_iSx, m_iVy);
}

void SVColorArea::mousePressEvent(QMouseEvent* event) {
    const int x = qRound(event->localPos().x());
    const int y = qRound(event->localPos().y());
    qCDebug(murionLog, "SVColorArea mousePressEvent %d %d\n", x, m_iSize - y);
    place(event);
    qCDebug(murionLog, "SVColorArea mousePressEvent %d %d\n", m_iSx, m_iVy);
    update();
}

void SVColorArea::mouseMoveEvent(QMouseEvent* event) {
    place(event);
    update();
}

void SVColorArea::mouseReleaseEvent(QMouseEvent*) {
    emit mouseReleaseSignal();
}

PreviewColorArea::PreviewColorArea(QWidget* parent) : QWidget(parent) {}

void PreviewColorArea::setColor(const QColor& color) {
    m_Color = color;
    update();
}

void PreviewColorArea::svChangedSlot(int h, int sx, int vy) {
    const double scale = ScaleFactor();
    const int saturation = sx > 127 * scale ? 255 : int(2 * sx / scale);
    const int value = vy > 127 * scale ? 255 : int(2 * vy / scale);
    const int hue = h >= 360 ? 0 : h;
    m_Color = QColor::fromHsv(hue, saturation, value);
    update();
    emit svChangedSignal(hue, saturation, value);
}

void PreviewColorArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int half = width() / 2;
    painter.fillRect(0, 0, half, height(), m_Color);
    painter.fillRect(half, 0, half, height(), m_Color);
    painter.setPen(markerPen(Qt::black, 1));
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void PreviewColorArea::resizeEvent(QResizeEvent*) {
    update();
}

DefaultColorArea::DefaultColorArea(const QColor& color, QWidget* parent)
    : QWidget(parent), m_Color(color) {}

void DefaultColorArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_Color);
    painter.setPen(markerPen(Qt::black, 1));
    painter.drawRect(0, 0, width(), height());
}

void DefaultColorArea::resizeEvent(QResizeEvent*) {
    update();
}

void DefaultColorArea::mousePressEvent(QMouseEvent*) {
    qCDebug(murionLog, "DefaultColorArea mousePressEvent");
    emit ClickedSignal();
}
