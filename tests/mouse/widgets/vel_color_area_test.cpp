// The colour panel: picks on the hue bar and the square, the spin boxes, the hex field, the
// swatches, what it shows per mode and how it scales.
#include "mouse/widgets/vel_color_area.h"

#include "mouse/device/mouse_settings.h"
#include "mouse/widgets/color_areas.h"
#include "mouse/widgets/vel_label.h"
#include "tests/mouse/widgets/widget_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

void sendMouse(QWidget* widget, QEvent::Type type, QPointF pos) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos.toPoint()), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void press(QWidget* widget, QPointF pos) {
    sendMouse(widget, QEvent::MouseButtonPress, pos);
}
void move(QWidget* widget, QPointF pos) {
    sendMouse(widget, QEvent::MouseMove, pos);
}
void release(QWidget* widget, QPointF pos) {
    sendMouse(widget, QEvent::MouseButtonRelease, pos);
}

QString rgb(const QColor& c) {
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

class ColorAreaTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        window.resize(400, 200);
        panel = new VelColorArea(&window, 1.0);
        window.show();
        changed = std::make_unique<QSignalSpy>(panel, &VelColorArea::VelChangeColor);
        applied = std::make_unique<QSignalSpy>(panel, &VelColorArea::ApplyColor);
    }
    void clearSpies() {
        changed->clear();
        applied->clear();
    }
    QColor lastChanged() const {
        return changed->isEmpty() ? QColor() : changed->last()[0].value<QColor>();
    }
    QColor spinColour() const {
        return QColor(panel->spinBox(0)->value(), panel->spinBox(1)->value(),
                      panel->spinBox(2)->value());
    }

    QWidget window;
    VelColorArea* panel = nullptr;
    std::unique_ptr<QSignalSpy> changed;
    std::unique_ptr<QSignalSpy> applied;
};

TEST_F(ColorAreaTest, HexTextIsReadByItsLengthAndPaddedWhenFinished) {
    struct Case {
        const char* typed;
        QColor colour;
        const char* finished;
    };
    const Case cases[] = {
        {"abc", QColor(170, 187, 204), "aabbcc"},
        {"12", QColor(0, 0, 18), "000012"},
        {"1234567", QColor(0, 0, 0), "1234567"},
        {"", QColor(0, 0, 0), "000000"},
        {"f", QColor(0, 0, 15), "00000f"},
        {"1g3", QColor(0x11, 0, 0x33), "11gg33"},  // a bad digit counts 0
        {"12zz", QColor(0, 0x12, 0), "0012zz"},
        {"abcde", QColor(0xa, 0xbc, 0xde), "0abcde"},
        {"A0b1C2", QColor(160, 177, 194), "A0b1C2"},
        {"-1", QColor(0, 0, 0), "0000-1"},  // signs and blanks are not hexadecimal
        {" f", QColor(0, 0, 0), "0000 f"},
        {"0x0f0f", QColor(0, 15, 15), "0x0f0f"},
    };
    QLineEdit* field = panel->hexField();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->clear();
        QTest::keyClick(field, Qt::Key_X);  // a text to edit away
        clearSpies();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        ASSERT_FALSE(changed->isEmpty());
        EXPECT_EQ(rgb(lastChanged()), rgb(c.colour));
        EXPECT_EQ(rgb(spinColour()), rgb(c.colour));
        EXPECT_EQ(rgb(panel->preview()->color()), rgb(c.colour));
        EXPECT_EQ(applied->count(), 0);
        const int reports = changed->count();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.finished));
        EXPECT_EQ(changed->count(), reports) << "finishing only changes the text";
    }
}

TEST_F(ColorAreaTest, DragOnTheHueBarReportsEveryMoveAndAppliesOnRelease) {
    SVColorArea* square = panel->square();
    press(square, {500, -40});  // beyond the top right: full saturation and value
    release(square, {500, -40});
    EXPECT_EQ(applied->count(), 1);
    clearSpies();

    HColorArea* bar = panel->hueBar();
    QSignalSpy hues(bar, &HColorArea::hueChangedSignal);
    press(bar, {8, 7});  // the very top: 360, shown as red
    move(bar, {8, 7 + 64});
    move(bar, {8, 7 + 128});
    move(bar, {8, 400});  // below the bar: held at its bottom
    ASSERT_EQ(hues.count(), 4);
    EXPECT_EQ(hues[0][0].toInt(), 360);
    EXPECT_EQ(hues[1][0].toInt(), 180);
    EXPECT_EQ(hues[2][0].toInt(), 0);
    EXPECT_EQ(hues[3][0].toInt(), 0);
    ASSERT_EQ(changed->count(), 4);
    EXPECT_EQ(rgb((*changed)[0][0].value<QColor>()), rgb(QColor(255, 0, 0)));
    EXPECT_EQ(rgb((*changed)[1][0].value<QColor>()), rgb(QColor(0, 255, 255)));
    EXPECT_EQ(panel->spinBox(3)->value(), 0) << "the hidden H box shows 360 as 0";
    EXPECT_EQ(applied->count(), 0);
    release(bar, {8, 400});
    EXPECT_EQ(applied->count(), 1);

    // At the top the square shows red, not an invalid colour, at its right edge.
    press(bar, {8, 7});
    const QColor edge = square->hueLayer().toImage().pixelColor(square->size() - 1, 0);
    EXPECT_GT(edge.red(), 240);
    EXPECT_LT(edge.green() + edge.blue(), 20);
}

TEST_F(ColorAreaTest, PressesOutsideTheSquareLandOnItsEdges) {
    for (const double scale : {1.0, 2.25}) {
        SCOPED_TRACE(scale);
        panel->layoutForScale(scale);
        SVColorArea* square = panel->square();
        const int n = int(128 * scale);
        EXPECT_EQ(square->size(), n);
        clearSpies();
        press(square, {-30, 1000});
        EXPECT_EQ(square->markerX(), 0);
        EXPECT_EQ(square->markerY(), 0);
        EXPECT_EQ(rgb(lastChanged()), rgb(Qt::black));
        move(square, {1000, -30});
        EXPECT_EQ(square->markerX(), n);
        EXPECT_EQ(square->markerY(), n);
        EXPECT_EQ(lastChanged().saturation(), 255);
        EXPECT_EQ(lastChanged().value(), 255);
        EXPECT_EQ(changed->count(), 2);
        EXPECT_EQ(applied->count(), 0);
        release(square, {1000, -30});
        EXPECT_EQ(applied->count(), 1);
    }
}

TEST_F(ColorAreaTest, EveryStepOfAnRgbBoxReportsAndApplies) {
    for (int box = 0; box < 3; ++box) {
        SCOPED_TRACE(box);
        QSpinBox* spin = panel->spinBox(box);
        clearSpies();
        spin->stepBy(1);  // as the arrows and the wheel do
        QTest::keyClick(spin, Qt::Key_Up);
        EXPECT_EQ(changed->count(), 2);
        EXPECT_EQ(applied->count(), 2);
        EXPECT_EQ(spin->value(), 2);
        EXPECT_EQ(rgb(lastChanged()), rgb(spinColour()));
        EXPECT_EQ(panel->hexField()->text(), hexFormOf(spinColour()));
    }
    EXPECT_EQ(panel->hexField()->text(), QStringLiteral("020202"));
}

// "B 255" shows whole in its box's text field at every scale, with a desktop's font.
TEST_F(ColorAreaTest, TheRgbBoxesShowTheirWidestNumberWhole) {
    const QFont saved = QApplication::font();
    QFont desktop = saved;
    desktop.setPixelSize(14);
    QApplication::setFont(desktop);
    for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        panel->layoutForScale(scale);
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i) {
            QSpinBox* box = panel->spinBox(i);
            box->setValue(255);
            const QLineEdit* field = box->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            const int text = field->fontMetrics().horizontalAdvance(field->text());
            EXPECT_GE(field->width(), text + 4) << field->text().toStdString();
            EXPECT_GE(field->font().pixelSize(), 8) << "too small to read";
        }
    }
    QApplication::setFont(saved);
}

TEST_F(ColorAreaTest, ASwatchAppliesOnceMoreWhenItsBlueDiffers) {
    struct Case {
        QColor shown;
        int swatch;
        int applies;
    };
    const Case cases[] = {
        {QColor(255, 0, 0), 2, 2},   // blue differs: the blue box applies too
        {QColor(0, 0, 255), 2, 1},   // the same colour
        {QColor(0, 0, 255), 5, 1},   // only red differs
        {QColor(10, 20, 30), 6, 2},  // all three differ
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swatch);
        panel->setColor(c.shown);
        clearSpies();
        press(panel->swatch(c.swatch), {5, 5});
        EXPECT_EQ(applied->count(), c.applies);
        EXPECT_EQ(rgb(lastChanged()), rgb(DefaultSwatchColors[size_t(c.swatch)]));
        EXPECT_EQ(rgb(spinColour()), rgb(DefaultSwatchColors[size_t(c.swatch)]));
    }
}

TEST_F(ColorAreaTest, AfterAGreySquarePicksStayGreyUntilAHueIsPicked) {
    press(panel->swatch(6), {5, 5});  // white
    EXPECT_EQ(panel->hueBar()->hue(), -1);
    EXPECT_EQ(panel->square()->hue(), -1);
    SVColorArea* square = panel->square();
    press(square, {100, 40});
    const QColor grey = lastChanged();
    EXPECT_TRUE(grey.red() == grey.green() && grey.green() == grey.blue())
        << rgb(grey).toStdString();
    EXPECT_GT(grey.red(), 0);
    const QColor right = square->hueLayer().toImage().pixelColor(square->size() - 1, 0);
    EXPECT_EQ(right, QColor(Qt::white)) << "the square shows only greys";

    press(panel->hueBar(), {8, 7 + 64});
    press(square, {100, 40});
    EXPECT_NE(lastChanged().red(), lastChanged().blue());
}

TEST_F(ColorAreaTest, SetColorShowsAndReportsButDoesNothingInsideThePanelsOwnUpdates) {
    panel->setColor(QColor(1, 2, 3));
    EXPECT_EQ(changed->count(), 1);
    EXPECT_EQ(applied->count(), 0);
    EXPECT_EQ(rgb(spinColour()), QStringLiteral("(1,2,3)"));
    EXPECT_EQ(panel->hexField()->text(), QStringLiteral("010203"));
    EXPECT_EQ(rgb(panel->preview()->color()), QStringLiteral("(1,2,3)"));

    // A caller reached while a swatch sets red with the emit flag clear.
    QObject::connect(panel->spinBox(0), qOverload<int>(&QSpinBox::valueChanged), panel,
                     [this] { panel->setColor(QColor(0, 255, 0)); });
    clearSpies();
    press(panel->swatch(0), {5, 5});
    EXPECT_EQ(rgb(spinColour()), QStringLiteral("(255,0,0)"));
    EXPECT_EQ(rgb(lastChanged()), QStringLiteral("(255,0,0)"));
    for (const QList<QVariant>& report : *changed)
        EXPECT_NE(rgb(report[0].value<QColor>()), QStringLiteral("(0,255,0)"));
}

TEST_F(ColorAreaTest, PresetOnlyShowsCaptionPreviewAndSwatchesWhichStillApply) {
    panel->setPanelVisible(false, true);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->hueBar()->isVisible());
    EXPECT_FALSE(panel->square()->isVisible());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(panel->spinBox(i)->isVisible()) << i;
    EXPECT_TRUE(panel->caption()->isVisible());
    EXPECT_TRUE(panel->preview()->isVisible());
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(panel->swatch(i)->isVisible()) << i;
    press(panel->swatch(3), {5, 5});
    EXPECT_EQ(applied->count(), 2);
    EXPECT_EQ(rgb(lastChanged()), QStringLiteral("(0,255,255)"));

    panel->setPanelVisible(false, false);
    EXPECT_TRUE(panel->hueBar()->isVisible());
    EXPECT_TRUE(panel->spinBox(0)->isVisible());
    panel->setPanelVisible(true, false);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(ColorAreaTest, TheWholeHueBarShowsAtEveryScaleAndStaysSixteenWide) {
    for (const double scale : {1.0, 2.0, 2.25, 3.0, 5.0}) {
        SCOPED_TRACE(scale);
        panel->layoutForScale(scale);
        HColorArea* bar = panel->hueBar();
        const int height = int(128 * scale);
        EXPECT_EQ(bar->barHeight(), height);
        const QImage pixmap = bar->barPixmap().toImage();
        ASSERT_GE(pixmap.height(), 7 + height);
        EXPECT_LE(pixmap.height(), bar->height());
        EXPECT_EQ(pixmap.pixelColor(8, 7).alpha(), 255);
        const QColor bottom = pixmap.pixelColor(8, 7 + height - 1);
        EXPECT_EQ(bottom.alpha(), 255);
        EXPECT_GT(bottom.red(), 200) << "the bottom of the bar is red";
        EXPECT_EQ(pixmap.pixelColor(15, 7 + height / 2).alpha(), 255);
        EXPECT_EQ(pixmap.pixelColor(16, 7 + height / 2).alpha(), 0);
        EXPECT_EQ(pixmap.pixelColor(8, 7 + height).alpha(), 0);
    }
}

TEST_F(ColorAreaTest, LayoutScalesEveryRectangleAndKeepsTheMarker) {
    panel->setColor(QColor(0, 0, 255));
    EXPECT_EQ(panel->square()->markerX(), 127);
    panel->layoutForScale(2.0);
    EXPECT_EQ(panel->scale(), 2.0);
    EXPECT_EQ(ScaleFactor(), 2.0);
    EXPECT_EQ(panel->hueBar()->geometry(), QRect(692, 36, 68, 284));
    EXPECT_EQ(panel->square()->geometry(), QRect(430, 50, 256, 256));
    EXPECT_EQ(panel->preview()->geometry(), QRect(264, 42, 98, 32));
    EXPECT_EQ(panel->spinBox(2)->geometry(), QRect(262, 92, 110, 36));
    EXPECT_EQ(panel->caption()->geometry(), QRect(0, 42, 140, 36));
    EXPECT_EQ(panel->swatch(6)->geometry(), QRect(288, 206, 46, 46));
    EXPECT_EQ(panel->hexField()->geometry(), QRect(1, 1, 1, 1));
    EXPECT_TRUE(panel->spinBox(3)->geometry().isEmpty());
    EXPECT_EQ(panel->square()->markerX(), 254);
    EXPECT_EQ(panel->square()->markerY(), 254);
    EXPECT_EQ(panel->caption()->m_strText, QStringLiteral("COLOR"));
}

}  // namespace
