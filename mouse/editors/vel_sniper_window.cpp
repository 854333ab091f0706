#include "mouse/editors/vel_sniper_window.h"

#include "mouse/device/product_capabilities.h"
#include "mouse/device/sensor_encoding.h"
#include "mouse/editors/key_window_parts.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_slider.h"

namespace {

// clang-format off
constexpr SniperSteps SniperStepRange[] = {
    {3325, 1, 10, 3},  {3327, 1, 10, 3},  {3335, 1, 10, 3},  {3360, 1, 10, 3},
    {3333, 2, 10, 3},
    {3389, 2, 20, 6},
    {3395, 0, 19, 6},  {3399, 0, 19, 6},
    {3212, 16, 32, 16},
    {3104, 14, 26, 14},
};
// clang-format on

constexpr QRect kTitleRect(0, 0, 200, 20);
constexpr QRect kDpiRect(230, 40, 60, 20);
constexpr QRect kSliderRect(0, 40, 228, 25);

const char kSliderStyle[] =
    "QSlider::groove:horizontal{border-image: url(./skin/pspeed.png);}"
    "QSlider::handle:horizontal{image: url(./skin/pspeed-slider.png);}";

}  // namespace

std::optional<SniperSteps> sniperStepsOfSensor(int sensor) {
    for (const SniperSteps& steps : SniperStepRange) {
        if (steps.sensor == sensor)
            return steps;
    }
    return std::nullopt;
}

VelSniperWindow::VelSniperWindow(QWidget* parent) : QWidget(parent) {
    m_dScale = ScaleFactor();
    buildUi();
    Retranslate();
    SetValue(0);
}

void VelSniperWindow::buildUi() {
    m_pLblTitle = makeWhiteLabel(this);
    m_pLblDpi = makeWhiteLabel(this);
    m_pSlider = new VelSlider(this);
    m_pSlider->setOrientation(Qt::Horizontal);
    m_pSlider->setRange(1, 10);
    m_pSlider->setSingleStep(1);
    m_pSlider->setPageStep(1);
    m_pSlider->setTickPosition(QSlider::NoTicks);
    m_pSlider->setStyleSheet(QLatin1String(kSliderStyle));
    connect(m_pSlider, &QSlider::valueChanged, this, &VelSniperWindow::OnSliderChanged);
    SetScale(m_dScale);
}

void VelSniperWindow::SetSensorRange() {
    m_iSensor = sensorOfModel();
    if (const auto steps = sniperStepsOfSensor(m_iSensor))
        m_pSlider->setRange(steps->minimum, steps->maximum);
}

void VelSniperWindow::SetValue(quint8 value) {
    SetSensorRange();
    if (const auto steps = sniperStepsOfSensor(m_iSensor)) {
        if (value < steps->minimum || value > steps->maximum)
            value = quint8(steps->defaultStep);
    }
    m_iValue = value;
    showDpi();
    m_pSlider->setValue(value);
    emit SetSniperValue(value);
}

void VelSniperWindow::OnSliderChanged(int value) {
    if (sender() != m_pSlider)
        return;
    m_iValue = quint8(value);
    showDpi();
    emit SetSniperValue(m_iValue);
}

void VelSniperWindow::showDpi() {
    setLabelText(m_pLblDpi, QString::asprintf("%d", dpiFromSensorValue(m_iValue, m_iSensor)));
}

void VelSniperWindow::ShowEditor(bool show) {
    setVisible(show);
}

void VelSniperWindow::SetScale(double scale) {
    m_dScale = scale;
    placeScaled(m_pLblTitle, scale, kTitleRect);
    placeScaled(m_pLblDpi, scale, kDpiRect);
    placeScaled(m_pSlider, scale, kSliderRect);
}

void VelSniperWindow::Retranslate() {
    setLabelText(m_pLblTitle, QObject::tr("Sniper Setting"));
}
