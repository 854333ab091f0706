// VelLabel, VelSlider, VelAction and VelLineEdit.
#include "mouse/widgets/vel_action.h"
#include "mouse/widgets/vel_label.h"
#include "mouse/widgets/vel_line_edit.h"
#include "mouse/widgets/vel_slider.h"
#include "tests/mouse/widgets/widget_fixture.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

using SmallWidgetsTest = WidgetTest;

TEST_F(SmallWidgetsTest, LabelFontIsReducedThenScaledAndTruncated) {
    writeFont(0, QStringLiteral("DejaVu Sans"), 14);
    QWidget parent;
    VelLabel label(QStringLiteral("text"), &parent);
    SetScaleFactor(1.5);
    EXPECT_EQ(label.paintFont().pixelSize(), 21);
    label.setFontSizeReduction(1);
    EXPECT_EQ(label.paintFont().pixelSize(), 19);  // (14 - 1) x 1.5 = 19.5
    EXPECT_EQ(label.paintFont().family(), QStringLiteral("DejaVu Sans"));
}

TEST_F(SmallWidgetsTest, LabelPaintsItsOwnTextInThePaletteColourOnItsBackground) {
    writeFont(0, QStringLiteral("DejaVu Sans"), 18);
    QWidget parent;
    VelLabel label(&parent);
    label.setGeometry(0, 0, 80, 30);
    label.setText(QStringLiteral("\u2588\u2588\u2588"));  // QLabel's own text is never shown
    label.setDarkBackground();
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::white);
    label.setPalette(palette);
    EXPECT_EQ(centreColour(label), QColor(30, 30, 30));

    label.m_strText = QStringLiteral("\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588");
    label.m_iAlignment = Qt::AlignCenter;
    label.update();
    EXPECT_EQ(centreColour(label), QColor(Qt::white));
    EXPECT_EQ(label.grab().toImage().pixelColor(0, 0), QColor(30, 30, 30));
}

TEST_F(SmallWidgetsTest, LabelNumberAndDefaults) {
    QWidget parent;
    VelLabel label(&parent);
    EXPECT_EQ(label.m_iAlignment, 0x81);
    EXPECT_TRUE(label.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(label.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    label.setNumber(-42);
    EXPECT_EQ(label.m_strText, QStringLiteral("-42"));
    EXPECT_TRUE(label.text().isEmpty());
}

TEST_F(SmallWidgetsTest, SliderSignalsEveryReleaseEvenWithoutChange) {
    QWidget parent;
    VelSlider slider(&parent);
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 0);
    slider.setGeometry(0, 0, 200, 20);
    QSignalSpy released(&slider, &VelSlider::MouseChange);
    QSignalSpy changed(&slider, &QSlider::valueChanged);
    QTest::mouseClick(&slider, Qt::LeftButton);
    QTest::mouseClick(&slider, Qt::RightButton);
    EXPECT_EQ(released.count(), 2);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(slider.value(), 0);
}

TEST_F(SmallWidgetsTest, LineEditSignalsFocusLossInPlaceOfEditingFinished) {
    QWidget parent;
    VelLineEdit edit(&parent);
    edit.setText(QStringLiteral("Profile 1"));
    edit.setSelection(2, 3);
    QSignalSpy lost(&edit, &VelLineEdit::velLostFocus);
    QSignalSpy finished(&edit, &QLineEdit::editingFinished);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &focusOut);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("ofi"));
}

TEST_F(SmallWidgetsTest, ActionHasNoParentAndTheConfiguredFont) {
    writeFont(0, QStringLiteral("DejaVu Sans"), 12);
    writeFont(2, QStringLiteral("Noto Sans CJK TC"), 10);
    QWidget owner;
    SetScaleFactor(1.25);
    VelAction action(QStringLiteral("Mode 1"), &owner);
    EXPECT_EQ(action.parent(), nullptr);
    EXPECT_EQ(action.text(), QStringLiteral("Mode 1"));
    EXPECT_EQ(action.font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(action.font().pixelSize(), 15);
    CurrentLanguageId = 2;
    action.SetText(QStringLiteral("Mode 2"));
    EXPECT_EQ(action.text(), QStringLiteral("Mode 2"));
    EXPECT_EQ(action.font().family(), QStringLiteral("Noto Sans CJK TC"));
    EXPECT_EQ(action.font().pixelSize(), 12);  // 10 x 1.25 = 12.5
}

// Stored values in the fonts of the root Config.ini that Qt would decode without bound: a list
// claiming 0x7FFFFFFF items (std::bad_alloc), a string list of as many on a family, 60,000
// nested lists (a stack overflow). Each reads as missing; the other languages' fonts load.
TEST_F(SmallWidgetsTest, HostileFontListValuesReadAsMissing) {
    QByteArray nested = "@Variant(";
    for (int i = 0; i < 60000; ++i)
        nested += "\\0\\0\\0\\t\\0\\0\\0\\x1";
    nested += "\\0\\0\\0\\x2\\0\\0\\0\\x1)";
    QDir().mkpath(settingsRootPath());
    QFile root(rootConfigPath());
    ASSERT_TRUE(root.open(QIODevice::WriteOnly | QIODevice::Truncate));
    root.write(
        "[FONT_LIST]\n"
        "FONT_0=@Variant(\\0\\0\\0\\xb\\x7f\\xff\\xff\\xff)\n"
        "FONT_SIZE_0=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n"
        "FONT_1=DejaVu Sans\n"
        "FONT_SIZE_1=14\n"
        "FONT_2=Noto Sans CJK TC\n"
        "FONT_SIZE_2=" +
        nested + "\n");
    root.close();
    struct Case {
        int language;
        QString family;
        unsigned pixelSize;
    };
    const Case cases[] = {
        {0, QString(), 0},
        {1, QStringLiteral("DejaVu Sans"), 14},
        {2, QStringLiteral("Noto Sans CJK TC"), 0},
    };
    for (const Case& c : cases) {
        CurrentLanguageId = c.language;
        const ConfiguredFontInfo font = configuredFont();
        EXPECT_EQ(font.family, c.family) << c.language;
        EXPECT_EQ(font.pixelSize, c.pixelSize) << c.language;
    }
}

}  // namespace
