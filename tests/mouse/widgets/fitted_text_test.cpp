#include "mouse/widgets/fitted_text.h"

#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_push_button.h"
#include "tests/mouse/widgets/widget_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <climits>
#include <memory>

namespace {

QFont dejaVu(int pixelSize) {
    return fontWithPixelSize(QStringLiteral("DejaVu Sans"), pixelSize);
}

// The size the fitted text takes when it is painted into the box.
QSize paintedSize(const FittedText& fitted, const QSize& box) {
    return QFontMetrics(fitted.font)
        .boundingRect(QRect(0, 0, box.width(), INT_MAX / 2), fitted.flags, fitted.text)
        .size();
}

TEST(FitText, KeepsWhatFitsAndShrinksWrapsOrElidesTheRest) {
    enum Way { kAsItIs, kSmaller, kWrapped, kElided };
    struct Case {
        const char* what;
        QString text;
        QSize box;
        Way way;
    };
    const Case cases[] = {
        {"a short caption", QStringLiteral("SAVE"), {47, 30}, kAsItIs},
        {"two lines that fit", QStringLiteral("ONE\nTWO"), {47, 30}, kAsItIs},
        {"an empty text", QString(), {47, 30}, kAsItIs},
        {"an empty box", QStringLiteral("IMPORT MACRO"), {0, 0}, kAsItIs},
        {"a little too wide, one line high", QStringLiteral("MOVE RIGHT"), {66, 20}, kSmaller},
        {"two words on a tall button", QStringLiteral("IMPORT MACRO"), {47, 30}, kWrapped},
        {"Chinese on a tall button", QStringLiteral("导入宏导出宏"), {47, 30}, kWrapped},
        {"a long name", QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), {114, 29}, kElided},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QFont wanted = dejaVu(12);
        const FittedText fitted = fitText(c.text, wanted, c.box);
        EXPECT_EQ(fitted.elided, c.way == kElided);
        EXPECT_EQ(fitted.flags, c.way == kWrapped ? int(Qt::TextWordWrap) : 0);
        if (c.way == kAsItIs)
            EXPECT_EQ(fitted.font, wanted);
        else
            EXPECT_LT(fitted.font.pixelSize(), c.way == kWrapped ? 13 : 12);
        EXPECT_GE(fitted.font.pixelSize(), 8) << "no smaller than two thirds";
        EXPECT_EQ(fitted.font.family(), wanted.family());
        if (c.way != kElided)
            EXPECT_EQ(fitted.text, c.text);
        if (c.box.isEmpty() || c.way == kAsItIs)
            continue;
        const QSize painted = paintedSize(fitted, c.box);
        EXPECT_LE(painted.width(), c.box.width());
        EXPECT_LE(painted.height(), c.box.height());
        if (c.way == kElided) {
            EXPECT_TRUE(fitted.text.endsWith(QChar(0x2026))) << fitted.text.toStdString();
            EXPECT_EQ(fitted.font.pixelSize(), 8);
        }
    }
}

TEST(FitText, TakesTheLargestSizeThatFits) {
    const QString text = QStringLiteral("MOVE RIGHT");
    const int wide = QFontMetrics(dejaVu(12)).horizontalAdvance(text);
    const FittedText fitted = fitText(text, dejaVu(12), {wide - 1, 20});
    ASSERT_EQ(fitted.flags, 0);
    EXPECT_LE(QFontMetrics(fitted.font).horizontalAdvance(text), wide - 1);
    EXPECT_GT(QFontMetrics(dejaVu(fitted.font.pixelSize() + 1)).horizontalAdvance(text), wide - 1);
}

// The kept result is given only while text, font and box are those it was fitted for.
TEST(FittedTextMemo, FollowsEveryChangeOfTextFontAndBox) {
    const QString name = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    struct Step {
        const char* what;
        QString text;
        QFont font;
        QSize box;
        bool changes;  // the fitted text differs from the step before's
    };
    const Step steps[] = {
        {"an elided name", name, dejaVu(12), {114, 29}, true},
        {"the same again", name, dejaVu(12), {114, 29}, false},
        {"a wider box", name, dejaVu(12), {400, 29}, true},
        {"a larger font", name, dejaVu(30), {400, 29}, true},
        {"another family",
         name,
         fontWithPixelSize(QStringLiteral("DejaVu Serif"), 30),
         {400, 29},
         true},
        {"another text",
         QStringLiteral("SAVE"),
         fontWithPixelSize(QStringLiteral("DejaVu Serif"), 30),
         {400, 29},
         true},
        {"an empty box", QStringLiteral("SAVE"), dejaVu(12), {0, 0}, true},
    };
    FittedTextMemo memo;
    FittedText before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const FittedText wanted = fitText(step.text, step.font, step.box);
        const FittedText& got = memo.fit(step.text, step.font, step.box);
        EXPECT_EQ(got.font, wanted.font);
        EXPECT_EQ(got.text, wanted.text);
        EXPECT_EQ(got.flags, wanted.flags);
        EXPECT_EQ(got.elided, wanted.elided);
        const bool differs = wanted.font != before.font || wanted.text != before.text ||
                             wanted.flags != before.flags || wanted.elided != before.elided;
        EXPECT_EQ(differs, step.changes) << "the step does not test what it says";
        before = wanted;
    }
}

class FittedControlTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        writeFont(0, QStringLiteral("DejaVu Sans"), 12);
    }
    // The tooltip a hover over the control's centre shows.
    static QString hoverTip(QWidget& control) {
        // A hidden tip goes after a delay of its own.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 10000));
        control.show();
        const QPoint centre = control.rect().center();
        QHelpEvent event(QEvent::ToolTip, centre, control.mapToGlobal(centre));
        QApplication::sendEvent(&control, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    QWidget parent_;
};

TEST_F(FittedControlTest, ADropDownCaptionKeepsClearOfTheArrow) {
    const QColor picture(40, 40, 40);
    VelPushButton chooser({solidPicture(QStringLiteral("chooser.png"), picture, {150, 29})},
                          &parent_);
    chooser.setGeometry(0, 0, 150, 29);
    chooser.setDropDownPictures(true);
    EXPECT_EQ(chooser.captionWidth(), 114);

    chooser.m_strCaption = QStringLiteral("Mode 1");
    EXPECT_EQ(chooser.fittedCaption().font, chooser.captionFont());

    // Full blocks wider than the button: the painted caption leaves the arrow's 18 pixels alone.
    chooser.m_strCaption = QString(20, QChar(0x2588));
    const FittedText fitted = chooser.fittedCaption();
    EXPECT_TRUE(fitted.elided);
    const QImage image = chooser.grab().toImage();
    for (int x = 132; x < 150; ++x)
        EXPECT_EQ(image.pixelColor(x, 14), picture) << "x " << x;
    EXPECT_NE(image.pixelColor(75, 14), picture) << "the caption is painted";
    EXPECT_EQ(hoverTip(chooser), chooser.m_strCaption);

    // A button without the arrow takes its whole width.
    VelPushButton plain({solidPicture(QStringLiteral("plain.png"), picture, {150, 29})}, &parent_);
    plain.setGeometry(0, 0, 150, 29);
    EXPECT_EQ(plain.captionWidth(), 150);
}

// A control fits its text again when the file's font, its size or its text changes.
TEST_F(FittedControlTest, AFittedTextFollowsTheFileTheSizeAndTheText) {
    VelLabel label(QStringLiteral("IMPORT MACRO"), &parent_);
    VelPushButton button({solidPicture(QStringLiteral("b.png"), Qt::gray)}, &parent_);
    button.m_strCaption = QStringLiteral("IMPORT MACRO");
    const auto fitted = [&](int control) {
        return control == 0 ? label.fittedText() : button.fittedCaption();
    };
    for (int control = 0; control < 2; ++control) {
        SCOPED_TRACE(control == 0 ? "label" : "button");
        QWidget& widget = control == 0 ? static_cast<QWidget&>(label) : button;
        writeFont(0, QStringLiteral("DejaVu Sans"), 12);
        widget.setGeometry(0, 0, 400, 30);
        EXPECT_FALSE(fitted(control).elided);
        EXPECT_EQ(fitted(control).font.pixelSize(), 12);

        widget.setGeometry(0, 0, 60, 30);
        EXPECT_EQ(fitted(control).flags, int(Qt::TextWordWrap)) << "narrower: wrapped";

        writeFont(0, QStringLiteral("DejaVu Sans"), 30);
        EXPECT_TRUE(fitted(control).elided) << "a larger font from the file";

        if (control == 0)
            label.m_strText = QStringLiteral("OK");
        else
            button.m_strCaption = QStringLiteral("OK");
        EXPECT_FALSE(fitted(control).elided) << "a shorter text";
        EXPECT_EQ(fitted(control).text, QStringLiteral("OK"));
        EXPECT_EQ(fitted(control).font.pixelSize(), 30);
    }
}

TEST_F(FittedControlTest, AnElidedTextIsTheTooltipUnlessTheControlHasItsOwn) {
    const QString name = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    VelLabel label(name, &parent_);
    label.setGeometry(0, 0, 75, 30);
    EXPECT_TRUE(label.fittedText().elided);
    EXPECT_EQ(hoverTip(label), name);

    VelPushButton button({solidPicture(QStringLiteral("b.png"), Qt::gray)}, &parent_);
    button.setGeometry(0, 0, 47, 30);
    button.m_strCaption = QStringLiteral("SAVE");
    EXPECT_FALSE(button.fittedCaption().elided);
    EXPECT_EQ(hoverTip(button), QString()) << "a caption that shows whole has no tooltip";
    button.m_strCaption = name;
    button.setToolTip(QStringLiteral("NEW"));
    EXPECT_EQ(hoverTip(button), QStringLiteral("NEW"));
    QToolTip::hideText();
}

}  // namespace
