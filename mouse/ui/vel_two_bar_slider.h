#pragma once

// A DPI stage's two bars: the X bar above the Y bar, both horizontal over one range of sensor
// steps, drawn from the skin's groove and handle pictures. The bars can be linked so that they
// move together. GUI thread only.

#include <QMetaObject>
#include <QWidget>

class VelSlider;

class VelTwoBarSlider : public QWidget {
    Q_OBJECT
public:
    VelTwoBarSlider(QWidget* parent, int maximum, int minimum);

    // Linked: the X bar takes the Y bar's value, then each bar follows the other. Unlinked: both
    // keep their values and move alone.
    void setLinked(bool linked);
    // X's value, then Y's; a value outside the range is shown at the nearest end.
    void setValues(int x, int y);
    // The range of both bars (X first, then Y); values outside it move to its nearest end.
    void setRange(int maximum, int minimum);
    // The width of both bars at scale 1.0 (331 unless the page says otherwise); the next resize
    // uses it.
    void setBarBaseWidth(int width) { m_iBarBaseWidth = width; }

    int xValue() const;
    int yValue() const;
    bool isLinked() const { return bool(m_LinkXToY); }

    double m_dScale = 1.0;
    int m_iMaximum = 0;
    int m_iMinimum = 0;
    VelSlider* m_pSliderX = nullptr;
    VelSlider* m_pSliderY = nullptr;

signals:
    // The X value and the Y value, after any value change of either bar.
    void SliderChangedSignal(int x, int y);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onBarValueChanged();

    int m_iBarBaseWidth = 331;
    QMetaObject::Connection m_LinkXToY;
    QMetaObject::Connection m_LinkYToX;
};

// The style sheets of the X and Y bars; with a handle size when `handleHeight` is above 0.
QString twoBarXStyleSheet(int handleHeight = 0);
QString twoBarYStyleSheet(int handleHeight = 0);
// The handle height of a scale that is one of the 17 steps (9 x scale, truncated); 0 for any
// other scale.
int twoBarHandleHeight(double scale);
