// The sniper window: the step range and default of each sensor, stored steps kept or replaced,
// the DPI label beside the slider, and every step reported.
#include "mouse/device/sensor_encoding.h"
#include "mouse/editors/vel_sniper_window.h"
#include "mouse/widgets/ui_scale.h"
#include "mouse/widgets/vel_slider.h"
#include "tests/mouse/editors/key_window_fixture.h"

namespace {

class SniperWindowTest : public KeyWindowTest {
protected:
    // A window built for the product of the sensor, reporting into `reports`.
    VelSniperWindow& build(int sensor) {
        useProductWithSensor(sensor);
        window_ = std::make_unique<VelSniperWindow>(nullptr);
        QObject::connect(window_.get(), &VelSniperWindow::SetSniperValue,
                         [this](quint8 value) { reports.push_back(value); });
        return *window_;
    }
    // The label, the slider and the last report agree.
    void expectConsistent() {
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), window_->m_pSlider->value());
        EXPECT_EQ(window_->m_iValue, window_->m_pSlider->value());
        EXPECT_EQ(text(window_->m_pLblDpi), QString::number(dpiFromSensorValue(
                                                window_->m_pSlider->value(), window_->m_iSensor)));
    }

    std::unique_ptr<VelSniperWindow> window_;
    std::vector<int> reports;
};

TEST_F(SniperWindowTest, EachSensorHasItsRangeAndTakesItsDefaultForAStoredZero) {
    struct Case {
        int sensor, minimum, maximum, shown;
    };
    const Case cases[] = {
        {3325, 1, 10, 3},   {3327, 1, 10, 3},   {3335, 1, 10, 3}, {3360, 1, 10, 3},
        {3333, 2, 10, 3},   {3389, 2, 20, 6},   {3395, 0, 19, 0}, {3399, 0, 19, 0},
        {3212, 16, 32, 16}, {3104, 14, 26, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensor);
        VelSniperWindow& w = build(c.sensor);
        reports.clear();
        w.SetValue(0);
        EXPECT_EQ(w.m_iSensor, c.sensor);
        EXPECT_EQ(w.m_pSlider->minimum(), c.minimum);
        EXPECT_EQ(w.m_pSlider->maximum(), c.maximum);
        EXPECT_EQ(w.m_iValue, c.shown);
        expectConsistent();
    }
}

TEST_F(SniperWindowTest, StoredStepsInRangeStayAndOthersBecomeTheDefault) {
    struct Case {
        int sensor, stored, shown;
    };
    const Case cases[] = {
        {3212, 25, 25}, {3212, 15, 16}, {3212, 33, 16}, {3333, 1, 3},
        {3333, 10, 10}, {3389, 20, 20}, {3389, 21, 6},  {3395, 19, 19},
        {3395, 20, 6},  {3104, 13, 14}, {3327, 11, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sensor << " " << c.stored);
        VelSniperWindow& w = build(c.sensor);
        w.SetValue(quint8(c.stored));
        EXPECT_EQ(w.m_iValue, c.shown);
        expectConsistent();
    }
}

TEST_F(SniperWindowTest, AProductChangeKeepsAStepTheNewSensorAccepts) {
    VelSniperWindow& w = build(3325);
    w.SetValue(7);
    expectConsistent();
    useProductWithSensor(3389);
    w.SetValue(15);
    EXPECT_EQ(w.m_iSensor, 3389);
    EXPECT_EQ(w.m_iValue, 15);
    expectConsistent();
    // And back: the old sensor's range clamps the slider, the stored step is replaced.
    useProductWithSensor(3325);
    w.SetValue(15);
    EXPECT_EQ(w.m_iValue, 3);
    expectConsistent();
}

TEST_F(SniperWindowTest, EverySliderMoveIsReportedWithItsDpi) {
    VelSniperWindow& w = build(3389);
    reports.clear();
    for (int step : {2, 9, 20}) {
        w.m_pSlider->setValue(step);
        EXPECT_EQ(reports.back(), step);
        expectConsistent();
    }
    EXPECT_EQ(reports, (std::vector<int>{2, 9, 20}));
    // Only the slider's own signal counts.
    w.OnSliderChanged(5);
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(SniperWindowTest, ShowsHidesPlacesAndTranslates) {
    SetScaleFactor(1.25);
    VelSniperWindow& w = build(3327);
    EXPECT_EQ(w.m_pSlider->geometry(), QRect(0, 50, 285, 31));
    w.SetScale(1.5);
    EXPECT_EQ(ScaleFactor(), 1.25);
    EXPECT_EQ(w.m_pLblTitle->geometry(), QRect(0, 0, 300, 30));
    EXPECT_EQ(w.m_pLblDpi->geometry(), QRect(345, 60, 90, 30));
    EXPECT_EQ(w.m_pSlider->geometry(), QRect(0, 60, 342, 37));
    EXPECT_EQ(text(w.m_pLblTitle), QStringLiteral("Sniper Setting"));
    w.ShowEditor(true);
    EXPECT_TRUE(w.isVisible());
    w.ShowEditor(false);
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(installedKeyboardHookCount(), 0);
    ASSERT_TRUE(installLanguage("sc"));
    w.Retranslate();
    EXPECT_NE(text(w.m_pLblTitle), QStringLiteral("Sniper Setting"));
}

}  // namespace
