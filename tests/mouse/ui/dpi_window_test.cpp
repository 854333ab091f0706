// The DPI page and its two-bar slider: ranges and numbers per sensor and product, linking,
// enable boxes, the current stage, stored steps outside the range, and the bars' sizes.
#include "mouse/device/default_settings.h"
#include "mouse/device/product_capabilities.h"
#include "mouse/ui/vel_dpi_window.h"
#include "mouse/ui/vel_two_bar_slider.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_slider.h"
#include "tests/mouse/ui/page_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTranslator>

namespace {

class DpiWindowTest : public PageTest {
protected:
    // A page built on `profile` and loaded for the product, as the main window does.
    VelDPIWindow& loadFor(const QString& product) {
        saveCurrentProductName(product);
        page_ = std::make_unique<VelDPIWindow>(&profile, nullptr);
        page_->loadProfileData(&profile, sensorOfModel());
        page_->layoutForScale(1.0);
        return *page_;
    }
    static DpiInfo stage(std::uint32_t x, std::uint32_t y, bool link = false, bool used = true) {
        DpiInfo s;
        s.x = x;
        s.y = y;
        s.link = link ? 1 : 0;
        s.used = used ? 1 : 0;
        return s;
    }

    MouseProfile profile;
    std::unique_ptr<VelDPIWindow> page_;
};

QColor textColour(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

TEST_F(DpiWindowTest, RangesNumbersAndBoxesFollowSensorAndProduct) {
    struct Case {
        const char* product;
        int sensor;
        int lowestStep, highestStep;
        const char *lowest, *highest;
        bool link, enable;
        int barWidth;
        bool fifthStage;
    };
    const Case cases[] = {
        {"X418", 3325, 1, 75, "100", "10000", false, false, 331, true},
        {"GORVANT", 3327, 1, 106, "200", "16400", false, false, 331, true},
        {"TOLVEX", 3327, 1, 92, "200", "12400", false, false, 331, true},
        {"6452", 3327, 1, 92, "200", "12400", false, true, 301, true},
        {"6442 3395", 3395, 0, 779, "50", "52000", true, true, 301, true},
        {"6442 3399", 3399, 0, 599, "50", "40000", true, true, 301, true},
        {"6390", 3104, 14, 159, "500", "8000", true, false, 331, true},
        {"HALDOR", 3212, 16, 111, "600", "7200", false, false, 331, true},
        {"KADRIX2", 3389, 2, 480, "100", "32000", true, false, 331, true},
        {"6247 3325", 3325, 1, 75, "100", "10000", false, false, 331, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        for (int i = 0; i < kStageCount; ++i)
            profile.DPI_INFO[i] = stage(10, 10);
        VelDPIWindow& page = loadFor(QString::fromUtf8(c.product));
        EXPECT_EQ(page.m_iSensor, c.sensor);
        EXPECT_EQ(page.m_pLblEnableTitle->isHidden(), !c.enable);
        for (int i = 0; i < kStageCount; ++i) {
            SCOPED_TRACE(i);
            const bool shown = i < 4 || c.fifthStage;
            EXPECT_EQ(page.m_pTwoBar[i]->m_pSliderX->minimum(), c.lowestStep);
            EXPECT_EQ(page.m_pTwoBar[i]->m_pSliderY->maximum(), c.highestStep);
            EXPECT_EQ(page.m_pLblMin[i]->m_strText, QLatin1String(c.lowest));
            EXPECT_EQ(page.m_pLblMax[i]->m_strText, QLatin1String(c.highest));
            EXPECT_EQ(page.m_pChkLink[i]->isHidden(), !(c.link && shown));
            EXPECT_EQ(page.m_pChkEnable[i]->isHidden(), !c.enable);
            EXPECT_EQ(page.m_pTwoBar[i]->size(), QSize(c.barWidth, 18));
            for (const QWidget* w :
                 {static_cast<QWidget*>(page.m_pLblStage[i]),
                  static_cast<QWidget*>(page.m_pLblX[i]), static_cast<QWidget*>(page.m_pLblMax[i]),
                  static_cast<QWidget*>(page.m_pTwoBar[i])})
                EXPECT_EQ(w->isHidden(), !shown);
        }
    }
    // Back on a five-stage product, the fifth stage shows again.
    VelDPIWindow& page = loadFor(QStringLiteral("X418"));
    EXPECT_FALSE(page.m_pTwoBar[4]->isHidden());
    EXPECT_FALSE(page.m_pLblStage[4]->isHidden());
}

TEST_F(DpiWindowTest, NumbersAreTheSensorsDpiOfTheSteps) {
    profile.DPI_INFO = {stage(50, 51), stage(75, 1), stage(5, 10), stage(20, 30), stage(40, 45)};
    VelDPIWindow& page = loadFor(QStringLiteral("X418"));
    EXPECT_EQ(page.m_pLblX[0]->m_strText, QStringLiteral("X:5000"));
    EXPECT_EQ(page.m_pLblY[0]->m_strText, QStringLiteral("Y:5200"));
    EXPECT_EQ(page.m_pLblX[1]->m_strText, QStringLiteral("X:10000"));
    EXPECT_EQ(page.m_pLblY[1]->m_strText, QStringLiteral("Y:100"));
    EXPECT_EQ(page.m_pLblStage[2]->m_strText, QStringLiteral("DPI 3:"));
    // A bar moved by the user: the copy and the numbers follow, with the debug line.
    page.m_pTwoBar[2]->m_pSliderY->setValue(51);
    EXPECT_EQ(page.m_ProfileData.DPI_INFO[2].x, 5u);
    EXPECT_EQ(page.m_ProfileData.DPI_INFO[2].y, 51u);
    EXPECT_EQ(page.m_pLblY[2]->m_strText, QStringLiteral("Y:5200"));
    EXPECT_TRUE(debugLines().contains(QStringLiteral("ix = 5 value= 5200")));
    // Nothing else of the copy changed.
    MouseProfile expected = profile;
    expected.DPI_INFO[2].y = 51;
    EXPECT_EQ(page.m_ProfileData, expected);
}

TEST_F(DpiWindowTest, LinkingCouplesTheBarsAndUnlinkingKeepsBoth) {
    profile.DPI_INFO[1] = stage(20, 40);
    VelDPIWindow& page = loadFor(QStringLiteral("6442 3395"));
    VelTwoBarSlider* bars = page.m_pTwoBar[1];
    const DpiInfo& copy = page.m_ProfileData.DPI_INFO[1];

    page.m_pChkLink[1]->setChecked(true);
    EXPECT_EQ(bars->xValue(), 40);
    EXPECT_EQ(bars->yValue(), 40);
    EXPECT_EQ(copy.link, 1);
    EXPECT_EQ(copy.x, 40u);
    EXPECT_EQ(copy.y, 40u);
    EXPECT_EQ(page.m_pLblX[1]->m_strText.mid(2), page.m_pLblY[1]->m_strText.mid(2));

    for (VelSlider* moved : {bars->m_pSliderX, bars->m_pSliderY}) {
        const int value = moved == bars->m_pSliderX ? 123 : 456;
        moved->setValue(value);
        EXPECT_EQ(bars->xValue(), value);
        EXPECT_EQ(bars->yValue(), value);
        EXPECT_EQ(copy.x, std::uint32_t(value));
        EXPECT_EQ(copy.y, std::uint32_t(value));
    }

    page.m_pChkLink[1]->setChecked(false);
    EXPECT_EQ(copy.link, 0);
    EXPECT_EQ(bars->xValue(), 456);
    EXPECT_EQ(bars->yValue(), 456);
    bars->m_pSliderX->setValue(100);
    EXPECT_EQ(bars->yValue(), 456);
    EXPECT_EQ(copy.x, 100u);
    EXPECT_EQ(copy.y, 456u);
    // The other stages were never coupled.
    page.m_pTwoBar[0]->m_pSliderX->setValue(77);
    EXPECT_EQ(page.m_pTwoBar[0]->yValue(), 0);
}

TEST_F(DpiWindowTest, LoadingShowsTheProfileAsStoredWhateverThePreviousOneWas) {
    // A linked stage, then a profile whose same stage is unlinked and apart: the bars are no
    // longer coupled and the copy is the new profile exactly.
    profile.DPI_INFO[0] = stage(30, 30, true);
    profile.dpi = 1;
    VelDPIWindow& page = loadFor(QStringLiteral("X418"));
    EXPECT_TRUE(page.m_pChkLink[0]->isChecked());
    EXPECT_TRUE(page.m_pTwoBar[0]->isLinked());
    EXPECT_EQ(page.m_ProfileData, profile);

    MouseProfile other;
    other.DPI_INFO[0] = stage(10, 60, false, false);
    other.DPI_INFO[4] = stage(70, 5);
    other.dpi = 3;
    page.loadProfileData(&other, sensorOfModel());
    EXPECT_FALSE(page.m_pTwoBar[0]->isLinked());
    EXPECT_EQ(page.m_pTwoBar[0]->xValue(), 10);
    EXPECT_EQ(page.m_pTwoBar[0]->yValue(), 60);
    EXPECT_EQ(page.m_ProfileData, other);
    EXPECT_EQ(textColour(page.m_pLblStage[3]), QColor(Qt::red));
    EXPECT_EQ(textColour(page.m_pLblStage[1]), QColor(Qt::white));
}

TEST_F(DpiWindowTest, EveryEnableBoxMayBeCleared) {
    for (int i = 0; i < kStageCount; ++i)
        profile.DPI_INFO[i] = stage(10 + i, 10 + i, i == 2);
    profile.dpi = 2;
    VelDPIWindow& page = loadFor(QStringLiteral("6452"));
    for (int i = 0; i < kStageCount; ++i) {
        EXPECT_TRUE(page.m_pChkEnable[i]->isChecked());
        page.m_pChkEnable[i]->setChecked(false);
    }
    for (int i = 0; i < kStageCount; ++i)
        EXPECT_EQ(page.m_ProfileData.DPI_INFO[i].used, 0);
    // The current and the linked stage keep their other values.
    EXPECT_EQ(page.m_ProfileData.dpi, 2);
    EXPECT_EQ(page.m_ProfileData.DPI_INFO[2].link, 1);
    page.m_pChkEnable[4]->setChecked(true);
    EXPECT_EQ(page.m_ProfileData.DPI_INFO[4].used, 1);
}

TEST_F(DpiWindowTest, CurrentStageIsRedAndAStageBeyondTheFiveChangesNothing) {
    VelDPIWindow& page = loadFor(QStringLiteral("X418"));
    page.setCurrentStage(2);
    EXPECT_EQ(page.m_ProfileData.dpi, 2);
    for (int i = 0; i < kStageCount; ++i) {
        const QColor want = i == 2 ? QColor(Qt::red) : QColor(Qt::white);
        EXPECT_EQ(textColour(page.m_pLblStage[i]), want) << i;
        EXPECT_EQ(textColour(page.m_pLblX[i]), want) << i;
        EXPECT_EQ(textColour(page.m_pLblY[i]), want) << i;
        EXPECT_EQ(textColour(page.m_pLblMin[i]), QColor(Qt::white)) << i;
    }
    for (int stage : {5, 255, -1}) {
        page.setCurrentStage(stage);
        EXPECT_EQ(page.m_ProfileData.dpi, 2) << stage;
        EXPECT_EQ(textColour(page.m_pLblStage[2]), QColor(Qt::red)) << stage;
    }
}

TEST_F(DpiWindowTest, StoredStepOutsideTheRangeShowsAtTheNearestEndAndIsKept) {
    profile.DPI_INFO[0] = stage(200, 0);
    profile.DPI_INFO[1] = stage(75, 75);  // the bar ends where stage 0's X is shown
    profile.DPI_INFO[3] = stage(0x80000000u, 30);
    VelDPIWindow& page = loadFor(QStringLiteral("X418"));
    EXPECT_EQ(page.m_pTwoBar[0]->xValue(), 75);
    EXPECT_EQ(page.m_pTwoBar[0]->yValue(), 1);
    EXPECT_EQ(page.m_pLblX[0]->m_strText, QStringLiteral("X:10000"));
    EXPECT_EQ(page.m_pLblY[0]->m_strText, QStringLiteral("Y:100"));
    EXPECT_EQ(page.m_pTwoBar[3]->xValue(), 1);
    // Only a move by the user replaces what was stored, with what the stage's bars show.
    EXPECT_EQ(page.m_ProfileData, profile);
    page.m_pTwoBar[0]->m_pSliderX->setValue(60);
    EXPECT_EQ(page.m_ProfileData.DPI_INFO[0].x, 60u);
    EXPECT_EQ(page.m_ProfileData.DPI_INFO[0].y, 1u);
    EXPECT_EQ(page.m_ProfileData.DPI_INFO[3], profile.DPI_INFO[3]);
}

TEST_F(DpiWindowTest, FourStageProductKeepsTheFifthStageInTheCopy) {
    saveCurrentProductName(QStringLiteral("6247 3325"));
    setModelDefaultProfile(&profile, 0);
    profile.DPI_INFO[4] = stage(44, 33, true);
    VelDPIWindow& page = loadFor(QStringLiteral("6247 3325"));
    EXPECT_TRUE(page.m_pTwoBar[4]->isHidden());
    EXPECT_TRUE(page.m_pChkLink[4]->isHidden());
    EXPECT_EQ(page.m_pTwoBar[4]->xValue(), 33);  // linked: the bars show Y
    EXPECT_EQ(page.m_ProfileData.DPI_INFO[4], profile.DPI_INFO[4]);
}

TEST_F(DpiWindowTest, ConstructionShowsFiftyPerStepUntilTheFirstLoad) {
    profile.DPI_INFO[0] = stage(20, 31);
    profile.dpi = 4;
    VelDPIWindow page(&profile, nullptr);
    EXPECT_EQ(page.m_iSensor, 3325);
    EXPECT_EQ(page.m_pLblX[0]->m_strText, QStringLiteral("X:1000"));
    EXPECT_EQ(page.m_pLblY[0]->m_strText, QStringLiteral("Y:1550"));
    EXPECT_EQ(page.m_pLblMax[0]->m_strText, QStringLiteral("10000"));
    EXPECT_EQ(textColour(page.m_pLblStage[4]), QColor(Qt::red));
    EXPECT_EQ(page.m_pChkLink[0]->text(), QStringLiteral("Link XY"));
    EXPECT_TRUE(page.testAttribute(Qt::WA_StyledBackground));
    EXPECT_EQ(page.styleSheet(), QStringLiteral("background-color: rgb(33,35, 35)"));
}

TEST_F(DpiWindowTest, LanguageSwitchRetranslatesThePage) {
    VelDPIWindow& page = loadFor(QStringLiteral("6452"));
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(MURION_DIR "/lang/sc.qm")));
    QCoreApplication::installTranslator(&chinese);
    page.retranslateUi();
    QCoreApplication::removeTranslator(&chinese);
    EXPECT_EQ(page.m_pLblEnableTitle->m_strText, QStringLiteral("启用"));
    EXPECT_EQ(page.m_pChkLink[0]->text(), QStringLiteral("XY 联动"));
    EXPECT_EQ(page.m_pLblStage[4]->m_strText, QStringLiteral("DPI 5:"));
    page.retranslateUi();
    EXPECT_EQ(page.m_pLblEnableTitle->m_strText, QStringLiteral("Enable"));
}

TEST_F(DpiWindowTest, LayoutScalesBoxesAndBars) {
    VelDPIWindow& page = loadFor(QStringLiteral("6442 3399"));
    SetScaleFactor(1.75);
    page.layoutForScale(1.75);
    EXPECT_EQ(page.m_dScale, 1.75);
    EXPECT_EQ(page.m_pChkLink[0]->size(), QSize(175, 42));
    EXPECT_EQ(page.m_pChkEnable[0]->size(), QSize(42, 42));
    EXPECT_EQ(page.m_pTwoBar[0]->size(), QSize(526, 31));
}

TEST(TwoBarSlider, BarsAndHandlesFollowTheScaleSteps) {
    EXPECT_EQ(twoBarXStyleSheet(9),
              QStringLiteral("QSlider::groove:horizontal {border-image: url(./skin/DPI_L_2.png);}"
                             "QSlider::handle:horizontal {width:  18px;height: 9px;border-image: "
                             "url(./skin/slider-v.png);}"));
    struct Case {
        double scale;
        int handleWidth, handleHeight;
    };
    const Case cases[] = {{1.0, 18, 9},   {1.25, 22, 11}, {1.75, 30, 15},
                          {2.25, 40, 20}, {3.25, 58, 29}, {5.0, 90, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        SetScaleFactor(c.scale);
        VelTwoBarSlider bars(nullptr, 75, 1);
        bars.resize(400, 100);
        bars.show();
        EXPECT_EQ(bars.m_dScale, c.scale);
        EXPECT_EQ(bars.m_pSliderX->geometry(),
                  QRect(0, 0, scaledLength(331, c.scale), scaledLength(9, c.scale)));
        EXPECT_EQ(bars.m_pSliderY->geometry(),
                  QRect(0, scaledLength(8, c.scale), scaledLength(331, c.scale),
                        scaledLength(9, c.scale)));
        const QString size =
            QString::asprintf("width:  %dpx;height: %dpx;", c.handleWidth, c.handleHeight);
        EXPECT_TRUE(bars.m_pSliderX->styleSheet().contains(size));
        EXPECT_TRUE(bars.m_pSliderY->styleSheet().contains(QStringLiteral("slider-v2.png")));
        EXPECT_TRUE(bars.m_pSliderY->styleSheet().contains(size));
    }
    // Between the steps the sheets stay as they were.
    SetScaleFactor(1.1);
    VelTwoBarSlider bars(nullptr, 75, 1);
    bars.resize(400, 100);
    bars.show();
    EXPECT_EQ(bars.m_pSliderX->styleSheet(), twoBarXStyleSheet());
    EXPECT_EQ(bars.m_pSliderY->styleSheet(), twoBarYStyleSheet());
    SetScaleFactor(1.0);
}

TEST(TwoBarSlider, SignalsBothValuesAfterEveryChangeAndRangeClampsBoth) {
    VelTwoBarSlider bars(nullptr, 75, 1);
    std::vector<std::pair<int, int>> signalled;
    QObject::connect(&bars, &VelTwoBarSlider::SliderChangedSignal,
                     [&](int x, int y) { signalled.emplace_back(x, y); });
    bars.setValues(20, 40);
    bars.setRange(30, 25);
    EXPECT_EQ(bars.m_iMaximum, 30);
    EXPECT_EQ(bars.m_iMinimum, 25);
    EXPECT_EQ(signalled, (std::vector<std::pair<int, int>>{{20, 1}, {20, 40}, {25, 40}, {25, 30}}));
    // Linked: the move's signal comes first, then the other bar's follow.
    bars.setLinked(true);
    bars.setLinked(true);
    signalled.clear();
    bars.m_pSliderY->setValue(27);
    EXPECT_EQ(signalled, (std::vector<std::pair<int, int>>{{30, 27}, {27, 27}}));
    // Linked twice, unlinked once: no coupling is left over.
    bars.setLinked(false);
    EXPECT_FALSE(bars.isLinked());
    bars.m_pSliderX->setValue(29);
    EXPECT_EQ(bars.yValue(), 27);
}

}  // namespace
