#include "mouse/ui/vel_two_bar_slider.h"

#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_slider.h"

#include <QResizeEvent>

namespace {

QString barStyleSheet(const char* groove, const char* handle, int handleHeight) {
    const QString size = handleHeight > 0 ? QString::asprintf("width:  %dpx;height: %dpx;",
                                                              2 * handleHeight, handleHeight)
                                          : QString();
    return QStringLiteral(
               "QSlider::groove:horizontal {border-image: url(./skin/%1);}"
               "QSlider::handle:horizontal {%2border-image: url(./skin/%3);}")
        .arg(QLatin1String(groove), size, QLatin1String(handle));
}

VelSlider* makeBar(QWidget* parent, int minimum, int maximum, const QString& styleSheet) {
    auto* bar = new VelSlider(parent);
    bar->setOrientation(Qt::Horizontal);
    bar->setMinimum(minimum);
    bar->setMaximum(maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setTickPosition(QSlider::NoTicks);
    bar->setStyleSheet(styleSheet);
    return bar;
}

}  // namespace

QString twoBarXStyleSheet(int handleHeight) {
    return barStyleSheet("DPI_L_2.png", "slider-v.png", handleHeight);
}

QString twoBarYStyleSheet(int handleHeight) {
    return barStyleSheet("DPI_R_1.png", "slider-v2.png", handleHeight);
}

int twoBarHandleHeight(double scale) {
    for (int step = 0; step < kUiScaleStepCount; ++step) {
        if (scale == uiScaleFactorOfStep(step))
            return scaledLength(9, scale);
    }
    return 0;
}

VelTwoBarSlider::VelTwoBarSlider(QWidget* parent, int maximum, int minimum)
    : QWidget(parent), m_dScale(ScaleFactor()), m_iMaximum(maximum), m_iMinimum(minimum) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_pSliderX = makeBar(this, m_iMinimum, m_iMaximum, twoBarXStyleSheet());
    m_pSliderY = makeBar(this, m_iMinimum, m_iMaximum, twoBarYStyleSheet());
    // Connected before any link, so that the signal of a move always comes before the other bar
    // follows, and the last signal carries both bars' final values.
    connect(m_pSliderX, &QSlider::valueChanged, this, &VelTwoBarSlider::onBarValueChanged);
    connect(m_pSliderY, &QSlider::valueChanged, this, &VelTwoBarSlider::onBarValueChanged);
}

void VelTwoBarSlider::onBarValueChanged() {
    if (sender() != m_pSliderX && sender() != m_pSliderY)
        return;
    emit SliderChangedSignal(m_pSliderX->value(), m_pSliderY->value());
}

int VelTwoBarSlider::xValue() const {
    return m_pSliderX->value();
}

int VelTwoBarSlider::yValue() const {
    return m_pSliderY->value();
}

void VelTwoBarSlider::setLinked(bool linked) {
    if (linked) {
        m_pSliderX->setValue(m_pSliderY->value());
        if (!m_LinkXToY)
            m_LinkXToY =
                connect(m_pSliderX, &QSlider::valueChanged, m_pSliderY, &QSlider::setValue);
        if (!m_LinkYToX)
            m_LinkYToX =
                connect(m_pSliderY, &QSlider::valueChanged, m_pSliderX, &QSlider::setValue);
        return;
    }
    disconnect(m_LinkXToY);
    disconnect(m_LinkYToX);
    m_LinkXToY = {};
    m_LinkYToX = {};
}

void VelTwoBarSlider::setValues(int x, int y) {
    m_pSliderX->setValue(x);
    m_pSliderY->setValue(y);
}

void VelTwoBarSlider::setRange(int maximum, int minimum) {
    m_iMaximum = maximum;
    m_iMinimum = minimum;
    m_pSliderX->setRange(minimum, maximum);
    m_pSliderY->setRange(minimum, maximum);
}

void VelTwoBarSlider::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_dScale = ScaleFactor();
    const int width = scaledLength(m_iBarBaseWidth, m_dScale);
    const int height = scaledLength(9, m_dScale);
    m_pSliderX->setGeometry(0, 0, width, height);
    m_pSliderY->setGeometry(0, scaledLength(8, m_dScale), width, height);
    if (const int handle = twoBarHandleHeight(m_dScale)) {
        m_pSliderX->setStyleSheet(twoBarXStyleSheet(handle));
        m_pSliderY->setStyleSheet(twoBarYStyleSheet(handle));
    }
}
