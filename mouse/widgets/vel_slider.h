#pragma once

// The program's slider: signals the end of every drag or click. GUI thread only.

#include <QSlider>

class VelSlider : public QSlider {
    Q_OBJECT
public:
    explicit VelSlider(QWidget* parent);

signals:
    // Every release of a mouse button pressed on the slider, before QSlider's own handling,
    // whether or not the value changed.
    void MouseChange();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
