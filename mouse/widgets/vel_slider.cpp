#include "mouse/widgets/vel_slider.h"

VelSlider::VelSlider(QWidget* parent) : QSlider(parent) {}

void VelSlider::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseChange();
    QSlider::mouseReleaseEvent(event);
}
