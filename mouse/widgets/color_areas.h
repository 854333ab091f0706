#pragma once

// The parts of the colour panel: the hue bar, the saturation/value square, the preview and the
// preset swatches. Their gradients are drawn into pixmaps only when the hue or the scale
// changes; painting only copies them and draws a marker. Positions are in pixels of the
// program-wide scale (ScaleFactor) the part was last built for. GUI thread only.

#include <QColor>
#include <QPixmap>
#include <QWidget>

// A vertical hue bar, 16 pixels wide below a top margin of 7, int(128 x scale) high, with a
// triangle marker at the hue on its right. The top is hue 360, the bottom 0.
class HColorArea : public QWidget {
    Q_OBJECT
public:
    explicit HColorArea(QWidget* parent);

    // Places the marker at the hue (-1, a grey, just below the bar); no signal.
    void setHue(int hue);
    // Takes the bar height from the current scale and draws the bar again.
    void rescale();

    int hue() const { return m_iHue; }
    int barHeight() const { return m_iBarHeight; }
    const QPixmap& barPixmap() const { return m_Pixmap; }

    static constexpr int kBarWidth = 16;
    static constexpr int kTopMargin = 7;
    static constexpr int kPixmapWidth = 34;

signals:
    // A press or a drag picked this hue (0..360).
    void hueChangedSignal(int hue);
    void mouseReleaseSignal();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildPixmap();
    void pick(QMouseEvent* event);

    int m_iHue = 0;
    double m_dFraction = 0.0;
    int m_iBarHeight = 0;
    QPixmap m_Pixmap;
};

// A square of N = int(128 x scale) pixels: saturation from left to right, value from bottom to
// top, for one hue, with a ring marker at (sx, vy); sx from the left, vy from the bottom.
class SVColorArea : public QWidget {
    Q_OBJECT
public:
    explicit SVColorArea(QWidget* parent);

    // No signal from any of these; saturation and value in 0..255.
    void setHue(int hue);
    void setHsv(int h, int s, int v);
    void setSaturation(int s);
    void setValue(int v);
    // Takes the size from the current scale, moves the marker with it and draws the layers.
    void rescale();

    int hue() const { return m_iHue; }
    int markerX() const { return m_iSx; }
    int markerY() const { return m_iVy; }
    int size() const { return m_iSize; }
    const QPixmap& hueLayer() const { return m_HueLayer; }
    const QPixmap& shadeLayer() const { return m_ShadeLayer; }

signals:
    // A press or drag at marker position (sx, vy), each 0..N, on the hue.
    void svChangedSignal(int hue, int sx, int vy);
    void mouseReleaseSignal();

public slots:
    // The hue bar picked a hue: the square takes it and reports its marker on it.
    void hueChangedSlot(int hue);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawHueLayer();
    void drawShadeLayer();
    void resetHueLayer();
    void place(QMouseEvent* event);

    int m_iHue = 0;
    int m_iSx = 0;
    int m_iVy = 0;
    int m_iSize = 0;
    double m_dScale = 1.0;
    QPixmap m_HueLayer;
    QPixmap m_ShadeLayer;
};

// The colour shown, in a black frame; it turns square positions into saturation and value.
class PreviewColorArea : public QWidget {
    Q_OBJECT
public:
    explicit PreviewColorArea(QWidget* parent);

    void setColor(const QColor& color);
    QColor color() const { return m_Color; }

signals:
    // The colour picked: hue 0..359 (-1 for a grey), saturation and value 0..255.
    void svChangedSignal(int h, int s, int v);

public slots:
    // A position of the square: saturation and value 0..255 from it, hue 360 taken as 0.
    void svChangedSlot(int h, int sx, int vy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor m_Color = Qt::black;
};

// One preset colour; any press signals.
class DefaultColorArea : public QWidget {
    Q_OBJECT
public:
    DefaultColorArea(const QColor& color, QWidget* parent);

    QColor color() const { return m_Color; }

signals:
    void ClickedSignal();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_Color;
};
