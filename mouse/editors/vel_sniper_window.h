#pragma once

// The button panel's window for the function SNIPER: one slider of sensor steps for the current
// product's sensor, the DPI the step gives, and SetSniperValue at every change of the step. It
// has no keyboard hook. GUI thread only.

#include <QWidget>

#include <optional>

class VelLabel;
class VelSlider;

// The sniper steps of a sensor: slider range and the step a stored value outside it becomes.
struct SniperSteps {
    int sensor;
    int minimum;
    int maximum;
    int defaultStep;
};

// The row of a sensor number in the `SniperStepRange` table; nullopt for an unlisted sensor.
std::optional<SniperSteps> sniperStepsOfSensor(int sensor);

class VelSniperWindow : public QWidget {
    Q_OBJECT
public:
    // The range and default step of the current product, reported once.
    explicit VelSniperWindow(QWidget* parent);

    // The sensor of the current product and the slider's range for it (an unlisted sensor keeps
    // the range).
    void SetSensorRange();
    // Shows a stored step: the sensor's default when outside the sensor's range. Reports it.
    void SetValue(quint8 value);
    // Shows or hides the window.
    void ShowEditor(bool show);
    // Places the children at that scale.
    void SetScale(double scale);
    // The title in the installed translation.
    void Retranslate();

    int m_iSensor = 0;
    quint8 m_iValue = 0;
    double m_dScale = 1.0;
    VelLabel* m_pLblTitle = nullptr;
    VelLabel* m_pLblDpi = nullptr;
    VelSlider* m_pSlider = nullptr;

signals:
    // The step; every change reaches it, a receiver may see one step twice.
    void SetSniperValue(quint8 iValue);

public slots:
    // The slider moved (only its own signal counts): the step, its DPI, reported.
    void OnSliderChanged(int value);

private:
    void buildUi();
    void showDpi();
};
