#include "mouse/ui/vel_point_speed.h"

#include "mouse/platform/debug_log.h"
#include "mouse/widgets/configured_font.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_slider.h"

#include <QDebug>
#include <QPalette>
#include <QSpinBox>

namespace {

constexpr int kMinSpeed = 1;
constexpr int kMaxSpeed = 20;

VelLabel* makeWhiteLabel(QWidget* parent) {
    auto* label = new VelLabel(parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

void placeScaled(QWidget* widget, int x, int y, int width, int height, double s) {
    widget->setGeometry(scaledLength(x, s), scaledLength(y, s), scaledLength(width, s),
                        scaledLength(height, s));
}

}  // namespace

VelPointSpeed::VelPointSpeed(MouseProfile* profile, QWidget* parent)
    : QWidget(parent), m_pProfile(profile) {
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background-color: rgb(33,35, 35)"));
    m_pLblPointer = makeWhiteLabel(this);
    m_pLblScroll = makeWhiteLabel(this);

    m_pSliderPointer = new VelSlider(this);
    m_pSliderPointer->setOrientation(Qt::Horizontal);
    m_pSliderPointer->setMinimum(kMinSpeed);
    m_pSliderPointer->setMaximum(kMaxSpeed);
    m_pSliderPointer->setSingleStep(1);
    m_pSliderPointer->setPageStep(1);
    m_pSliderPointer->setTickPosition(QSlider::NoTicks);
    m_pSliderPointer->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal{border-image: url(./skin/pspeed.png);}"
                       "QSlider::handle:horizontal{image: url(./skin/pspeed-slider.png);}"));
    connect(m_pSliderPointer, &QSlider::valueChanged, this,
            [this](int value) { onPointerSliderChanged(value); });

    m_pSpinScroll = new QSpinBox(this);
    m_pSpinScroll->setRange(kMinSpeed, kMaxSpeed);
    m_pSpinScroll->setStyleSheet(QStringLiteral("color: rgb(225,225,225)"));
    connect(m_pSpinScroll, qOverload<int>(&QSpinBox::valueChanged), this,
            &VelPointSpeed::sValueChangedSlot);

    layoutForScale();
    retranslateUi();
}

void VelPointSpeed::layoutForScale() {
    const double s = ScaleFactor();
    placeScaled(m_pLblPointer, 20, 10, 230, 20, s);
    placeScaled(m_pLblScroll, 280, 10, 170, 20, s);
    placeScaled(m_pSliderPointer, 20, 35, 228, 25, s);
    placeScaled(m_pSpinScroll, 280, 35, 70, 20, s);
}

void VelPointSpeed::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutForScale();
}

void VelPointSpeed::retranslateUi() {
    m_pLblPointer->m_strText = QObject::tr("POINTER SPEED");
    m_pLblPointer->update();
    m_pLblScroll->m_strText = QObject::tr("SCROLL SPEED");
    m_pLblScroll->update();
}

void VelPointSpeed::onPointerSliderChanged(int value) {
    qCDebug(murionLog, "slider_clicked 1 = %d", value);
    if (m_pProfile)
        m_pProfile->mousespeed = std::uint8_t(value);
}

void VelPointSpeed::sValueChangedSlot(int s) {
    qCDebug(murionLog, "slider_clicked 1 = %d", s);
    if (m_pProfile)
        m_pProfile->scrollspeed = std::uint8_t(s);
}

void VelPointSpeed::setProfile(MouseProfile* profile) {
    const ConfiguredFontInfo configured = configuredFont();
    m_pProfile = profile;
    if (profile) {
        m_pSliderPointer->setValue(profile->mousespeed);
        m_pSpinScroll->setValue(profile->scrollspeed);
        // A value outside 1..20 that limits to what the control already shows emits nothing;
        // it goes back limited all the same.
        if (profile->mousespeed != m_pSliderPointer->value())
            profile->mousespeed = std::uint8_t(m_pSliderPointer->value());
        if (profile->scrollspeed != m_pSpinScroll->value())
            profile->scrollspeed = std::uint8_t(m_pSpinScroll->value());
    }
    m_pSpinScroll->setFont(fontWithPixelSize(configured.family, int(configured.pixelSize)));
}
