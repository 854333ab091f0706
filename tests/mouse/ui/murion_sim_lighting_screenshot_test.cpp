// Under a real X server: murion-sim starts on its LIGHTING tab. The screen is grabbed from the X
// server (what a user sees). With a product that has the whole colour panel the page fills its
// 664 x 199 place with the hue bar, the saturation/value square, the spin boxes, the preview and
// the seven swatches beside the effect button and the two sliders; a preset-only product, once
// BREATHING is chosen from the effect menu by synthetic clicks, shows the preview and swatches
// alone, and a swatch click applies its colour at once.
#include "mouse/widgets/ui_scale.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kFolder = QStringLiteral(MURION_DIR);
const QRgb kPageColour = qRgb(33, 35, 35);
const QRgb kMenuColour = qRgb(70, 0, 0);
// The preset swatches, left to right.
const std::array<QRgb, 7> kSwatchColours = {
    qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),    qRgb(0, 255, 255),
    qRgb(255, 255, 0), qRgb(255, 0, 255), qRgb(255, 255, 255)};

// Pixels in `area` that are not the page's own colour.
int drawnPixels(const QImage& image, const QRect& area) {
    int drawn = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            drawn += (image.pixel(x, y) & 0xFFFFFF) != (kPageColour & 0xFFFFFF);
    }
    return drawn;
}

int distinctColours(const QImage& image, const QRect& area) {
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    }
    return int(colours.size());
}

// Which of red, green and blue a column near the left edge of `area` (the hue bar's gradient
// lies left of its marker) shows, fully saturated.
std::array<bool, 3> primaryHuesIn(const QImage& image, const QRect& area) {
    std::array<bool, 3> seen{};
    const int x = area.left() + 4;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.hsvSaturation() < 230 || c.value() < 230)
            continue;
        const int hue = c.hsvHue();
        seen[0] = seen[0] || hue <= 5 || hue >= 355;
        seen[1] = seen[1] || (hue >= 115 && hue <= 125);
        seen[2] = seen[2] || (hue >= 235 && hue <= 245);
    }
    return seen;
}

class MurionSimLighting : public ::testing::Test {
protected:
    void start(const QString& product) {
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        const int step = uiScaleStepForDpi(screen->logicalDotsPerInch());
        ASSERT_LE(step, 1) << "expected a screen at scale step 0 or 1";
        factor_ = uiScaleFactorOfStep(step);
        const QRect area = screen->geometry();
        const QSize size(scaledLength(999, factor_), scaledLength(640, factor_));
        origin_ = QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);

        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.setWorkingDirectory(kFolder);
        program_.start(kFolder + QStringLiteral("/murion-sim"),
                       {QStringLiteral("--plug"), product});
        ASSERT_TRUE(program_.waitForStarted(10000));
        // Up once the page's place shows the page all over.
        const QImage shot = grabUntil(
            [&](const QImage& s) {
                return pageBounds(s) == page() || program_.state() != QProcess::Running;
            },
            kLongWaitMs);
        ASSERT_EQ(program_.state(), QProcess::Running) << "murion-sim ended by itself";
        ASSERT_EQ(pageBounds(shot), page()) << "no lighting page at its place";
    }
    void TearDown() override {
        program_.kill();
        program_.waitForFinished(10000);
    }

    QRect scaled(int x, int y, int w, int h) const {
        return QRect(scaledLength(x, factor_), scaledLength(y, factor_), scaledLength(w, factor_),
                     scaledLength(h, factor_));
    }
    // The page on screen.
    QRect page() const { return scaled(285, 342, 664, 199).translated(origin_); }
    QRect pageBounds(const QImage& shot) const {
        return boundsOfColour(shot, page().adjusted(-6, -6, 6, 6), kPageColour);
    }
    // A control of the page at its base rectangle inside the page.
    QRect onPage(int x, int y, int w, int h) const {
        return scaled(x, y, w, h).translated(page().topLeft());
    }
    // A control of the colour panel (278, 0 on the page) at its base rectangle inside the panel.
    QRect onPanel(int x, int y, int w, int h) const {
        return scaled(x, y, w, h).translated(onPage(278, 0, 0, 0).topLeft());
    }
    QRect hueBar() const { return onPanel(346, 18, 34, 142); }
    QRect square() const { return onPanel(215, 25, 128, 128); }
    QRect preview() const { return onPanel(132, 21, 49, 16); }
    QRect spinBoxes() const { return onPanel(1, 46, 185, 18); }
    QRect swatch(int i) const { return onPanel(24 * i, 103, 23, 23); }
    bool swatchesShown(const QImage& shot) const {
        for (int i = 0; i < int(kSwatchColours.size()); ++i) {
            if ((shot.pixel(swatch(i).center()) & 0xFFFFFF) !=
                (kSwatchColours[size_t(i)] & 0xFFFFFF))
                return false;
        }
        return true;
    }
    void save(const QImage& shot, const char* name) const {
        shot.copy(page()).save(QStringLiteral(MURION_TEST_OUTPUT "/%1_%2x%3.png")
                                   .arg(QLatin1String(name))
                                   .arg(page().width())
                                   .arg(page().height()));
    }

    double factor_ = 1.0;
    QPoint origin_;
    QProcess program_;
};

TEST_F(MurionSimLighting, TheWholeColourPanelBesideTheEffectAndTheSliders) {
    start(QStringLiteral("PRAXEN"));  // BREATHING by default: sliders and colour panel
    const QImage shot = grabUntil([&](const QImage& s) { return swatchesShown(s); }, kLongWaitMs);
    save(shot, "murion_lighting_full_panel");
    EXPECT_EQ(pageBounds(shot).size(), scaled(0, 0, 664, 199).size());
    for (int i = 0; i < int(kSwatchColours.size()); ++i) {
        EXPECT_EQ(shot.pixel(swatch(i).center()) & 0xFFFFFF, kSwatchColours[size_t(i)] & 0xFFFFFF)
            << "swatch " << i;
    }
    // The hue bar shows the whole circle, the square a gradient, the preview the profile's red.
    EXPECT_EQ(primaryHuesIn(shot, hueBar()), (std::array<bool, 3>{true, true, true}));
    EXPECT_GT(distinctColours(shot, square()), 500);
    EXPECT_EQ(shot.pixelColor(preview().center()), QColor(255, 0, 0));
    EXPECT_GT(drawnPixels(shot, spinBoxes()), 100) << "no spin boxes";
    // The effect button and the slider grooves show their skin pictures.
    EXPECT_GT(drawnPixels(shot, onPage(20, 40, 176, 20)), 176 * 20 / 2);
    EXPECT_GT(drawnPixels(shot, onPage(30, 97, 228, 25)), 228 * 4);
    EXPECT_GT(drawnPixels(shot, onPage(30, 156, 228, 25)), 228 * 4);
    // Nothing is drawn between the controls.
    EXPECT_EQ(drawnPixels(shot, onPage(0, 184, 664, 15)), 0);
    EXPECT_EQ(drawnPixels(shot, onPage(260, 0, 16, 199)), 0);
}

TEST_F(MurionSimLighting, APresetOnlyProductShowsTheSwatchesWhichApplyAtOnce) {
    start(QStringLiteral("GORVANT"));  // RAINBOW by default: no colour panel
    QImage shot = grabScreen();
    EXPECT_EQ(drawnPixels(shot, onPage(278, 0, 386, 199)), 0) << "a colour panel with RAINBOW";
    EXPECT_GT(drawnPixels(shot, onPage(30, 156, 228, 25)), 228 * 4) << "no speed slider";

    // The effect button opens its menu below it; its first entry is BREATHING.
    const QRect button = onPage(20, 40, 176, 20);
    ASSERT_TRUE(xTestClick(button.center().x(), button.center().y())) << "no X display";
    const QRect below(button.bottomLeft() + QPoint(-10, 1), QSize(button.width() + 40, 300));
    shot = grabUntil(
        [&](const QImage& s) { return boundsOfColour(s, below, kMenuColour).height() > 40; },
        kLongWaitMs);
    const QRect menu = boundsOfColour(shot, below, kMenuColour);
    ASSERT_GT(menu.height(), 40) << "no effect menu";
    EXPECT_EQ(menu.width(), scaledLength(175, factor_));
    const int entries = 6;  // light class 0
    xTestClick(menu.center().x(), menu.top() + menu.height() / (2 * entries));

    shot = grabUntil([&](const QImage& s) { return swatchesShown(s); }, kLongWaitMs);
    save(shot, "murion_lighting_preset_only");
    EXPECT_TRUE(swatchesShown(shot)) << "no swatches after BREATHING";
    EXPECT_EQ(shot.pixelColor(preview().center()), QColor(255, 0, 0));
    EXPECT_EQ(drawnPixels(shot, hueBar()), 0) << "a hue bar on a preset-only product";
    EXPECT_EQ(drawnPixels(shot, square()), 0) << "a square on a preset-only product";
    EXPECT_EQ(drawnPixels(shot, spinBoxes()), 0) << "spin boxes on a preset-only product";
    EXPECT_EQ(pageBounds(shot), page());

    // The blue swatch: the preview follows, and BREATHING's colour is in the current profile's
    // file (the first start names it "Profile 1") at once.
    xTestClick(swatch(2).center().x(), swatch(2).center().y());
    shot = grabUntil(
        [&](const QImage& s) { return s.pixelColor(preview().center()) == QColor(0, 0, 255); },
        kLongWaitMs);
    EXPECT_EQ(shot.pixelColor(preview().center()), QColor(0, 0, 255));
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/ZARVEX Gaming Mouse/GORVANT/Profile/Profile 1.prof");
    const auto stored = [&](const char* key) {
        return QSettings(file, QSettings::IniFormat).value(QLatin1String(key));
    };
    EXPECT_EQ(stored("PROFILE/LedMode").toInt(), 0) << file.toStdString();
    EXPECT_EQ(stored("PROFILE/LedMode/LED_MODE_0_RGB").value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(program_.state(), QProcess::Running);
}

}  // namespace
