#pragma once

// The colour panel of the lighting page: a hue bar, a saturation/value square, a preview, R, G
// and B spin boxes, seven preset swatches and the caption "COLOR". It keeps the RGB, HSV and
// hexadecimal forms of the colour in step through two flags, reports every colour it shows
// with VelChangeColor and asks for it to be applied with ApplyColor. GUI thread only.

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>

class DefaultColorArea;
class HColorArea;
class PreviewColorArea;
class QLineEdit;
class QSpinBox;
class SVColorArea;
class VelLabel;

// Six lower-case hexadecimal digits: red, green, blue.
QString hexFormOf(const QColor& colour);
// The colour of hex text as typed, read by its length (1 or 2: blue; 3: each digit twice;
// 4: green and blue; 5: one digit of red, then green and blue; 6: red, green, blue; any other
// length: black). A part that is not a hexadecimal number counts 0.
QColor colourOfHexText(const QString& text);
// The text a finished edit shows: zeros in front up to six digits, three digits each doubled,
// six or more characters unchanged.
QString finishedHexText(const QString& text);

class VelColorArea : public QWidget {
    Q_OBJECT
public:
    // Builds the children laid out at `scale` (which becomes the program-wide factor).
    VelColorArea(QWidget* parent, double scale);

    // Shows the colour and reports it with VelChangeColor; nothing while the emit flag is clear
    // (inside the panel's own updates).
    void setColor(QColor color);
    // hide: the panel is hidden. Else it is shown, without the hue bar, the square and the spin
    // boxes when presetOnly is set.
    void setPanelVisible(bool hide, bool presetOnly);
    // Lays the children out at the scale, which becomes the program-wide factor.
    void layoutForScale(double scale);

    double scale() const { return m_dScale; }
    HColorArea* hueBar() const { return m_pHueBar; }
    SVColorArea* square() const { return m_pSquare; }
    PreviewColorArea* preview() const { return m_pPreview; }
    // R, G, B, then the hidden H, S, V.
    QSpinBox* spinBox(int index) const { return m_SpinBoxes[size_t(index)]; }
    QLineEdit* hexField() const { return m_pHexField; }
    VelLabel* caption() const { return m_pCaption; }
    DefaultColorArea* swatch(int index) const { return m_Swatches[size_t(index)]; }

signals:
    // The colour shown changed (to be stored).
    void VelChangeColor(QColor color);
    // The colour shown is to be applied now (saved and sent).
    void ApplyColor();

public slots:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void color_clicked();
    void hValueChangedSlot(int value);
    void sValueChangedSlot(int value);
    void vValueChangedSlot(int value);
    void rValueChangedSlot(int value);
    void gValueChangedSlot(int value);
    void bValueChangedSlot(int value);
    void updateEditData(int h, int s, int v);
    void editChangedSlot(const QString& text);
    void editFinishedSlot();
    void MouseReleaseSlot();

private:
    enum SpinBoxIndex { kRed, kGreen, kBlue, kHue, kSaturation, kValue, kSpinBoxCount };

    void rgbChanged(const QColor& colour);
    void showHsv(const QColor& colour);

    HColorArea* m_pHueBar = nullptr;
    SVColorArea* m_pSquare = nullptr;
    PreviewColorArea* m_pPreview = nullptr;
    std::array<QSpinBox*, kSpinBoxCount> m_SpinBoxes{};
    QLineEdit* m_pHexField = nullptr;
    VelLabel* m_pCaption = nullptr;
    std::array<DefaultColorArea*, 7> m_Swatches{};
    double m_dScale = 1.0;
    int m_iHue = 0;
    int m_iSaturation = 0;
    int m_iValue = 0;
    bool m_bEmit = true;
    bool m_bBusy = false;
};
