#include "mouse/widgets/vel_push_button.h"

#include "tests/mouse/widgets/widget_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

const QColor kPicture0(200, 0, 0), kPicture1(0, 200, 0), kPicture2(0, 0, 200);

class VelPushButtonTest : public WidgetTest {
protected:
    std::unique_ptr<VelPushButton> button(int pictures) {
        const QColor colours[] = {kPicture0, kPicture1, kPicture2};
        QVector<QString> paths;
        for (int i = 0; i < pictures; ++i)
            paths << solidPicture(QStringLiteral("p%1.png").arg(i), colours[i]);
        auto b = std::make_unique<VelPushButton>(paths, &parent_);
        b->setGeometry(0, 0, 40, 20);
        return b;
    }
    QWidget parent_;
};

void send(QWidget* w, QEvent::Type type) {
    QEvent e(type);
    QApplication::sendEvent(w, &e);
}

// Steps: "enter", "leave", "left" (press and release), "right", "select", "unselect",
// "selectable", "disable", "enable".
void run(VelPushButton& b, const std::string& step) {
    if (step == "enter")
        send(&b, QEvent::Enter);
    else if (step == "leave")
        send(&b, QEvent::Leave);
    else if (step == "left")
        QTest::mouseClick(&b, Qt::LeftButton);
    else if (step == "right")
        QTest::mouseClick(&b, Qt::RightButton);
    else if (step == "select")
        b.setSelected(true);
    else if (step == "unselect")
        b.setSelected(false);
    else if (step == "selectable")
        b.setSelectable(true);
    else if (step == "disable")
        b.setButtonEnabled(false);
    else if (step == "enable")
        b.setButtonEnabled(true);
    else
        FAIL() << "unknown step " << step;
}

struct LookCase {
    const char* what;
    int pictures;
    std::vector<std::string> steps;
    int look;
    bool pressed;
    int enterSignals;
    QColor painted;
    QColor caption;
};

TEST_F(VelPushButtonTest, LooksFollowTheMouseThePressedFlagAndTheSelection) {
    const QColor normal(200, 200, 200), hover(225, 225, 225), pressed(255, 255, 255),
        disabled(100, 100, 100);
    const LookCase cases[] = {
        {"three pictures: hover", 3, {"enter"}, 1, false, 0, kPicture1, hover},
        {"three pictures: pressed under the mouse",
         3,
         {"enter", "left"},
         2,
         true,
         1,
         kPicture2,
         pressed},
        {"three pictures: second press",
         3,
         {"enter", "left", "left"},
         0,
         false,
         2,
         kPicture0,
         normal},
        {"three pictures: leaving after a press",
         3,
         {"enter", "left", "leave"},
         0,
         true,
         1,
         kPicture0,
         normal},
        {"three pictures: entering again",
         3,
         {"left", "leave", "enter"},
         1,
         true,
         1,
         kPicture1,
         hover},
        {"two pictures: a press keeps the hover look",
         2,
         {"enter", "left"},
         1,
         true,
         1,
         kPicture1,
         hover},
        {"one picture: no hover look", 1, {"enter"}, 0, false, 0, kPicture0, normal},
        {"right button: no flag, no signal", 3, {"enter", "right"}, 1, false, 0, kPicture1, hover},
        {"selectable: the mouse does not change the look",
         3,
         {"selectable", "enter"},
         0,
         false,
         0,
         kPicture0,
         normal},
        {"selectable and selected",
         3,
         {"selectable", "select", "leave"},
         1,
         true,
         0,
         kPicture1,
         hover},
        {"selected, then a press",
         3,
         {"selectable", "select", "left"},
         0,
         false,
         1,
         kPicture0,
         normal},
        {"selectable, selected, disabled",
         3,
         {"selectable", "select", "disable"},
         1,
         true,
         0,
         kPicture1,
         hover},
        {"plain, disabled", 3, {"disable"}, 3, false, 0, kPicture0, disabled},
        {"disabled: presses do nothing",
         3,
         {"disable", "enter", "left"},
         3,
         false,
         0,
         kPicture0,
         disabled},
        {"enabled again", 3, {"disable", "enable"}, 0, false, 0, kPicture0, normal},
        {"one picture selected: picture 0",
         1,
         {"selectable", "select"},
         1,
         true,
         0,
         kPicture0,
         hover},
    };
    for (const LookCase& c : cases) {
        auto b = button(c.pictures);
        QSignalSpy enter(b.get(), &VelPushButton::EnterSignal);
        for (const std::string& step : c.steps)
            run(*b, step);
        EXPECT_EQ(b->look(), c.look) << c.what;
        EXPECT_EQ(b->pressedFlag(), c.pressed) << c.what;
        EXPECT_EQ(enter.count(), c.enterSignals) << c.what;
        EXPECT_EQ(centreColour(*b), c.painted) << c.what;
        EXPECT_EQ(b->captionColor(), c.caption) << c.what;
    }
}

TEST_F(VelPushButtonTest, EnterSignalComesBeforePressedAndCarriesTheButton) {
    auto b = button(3);
    std::vector<std::string> order;
    QObject::connect(b.get(), &VelPushButton::EnterSignal, [&](VelPushButton* which) {
        order.push_back(which == b.get() ? "enter" : "other");
    });
    QObject::connect(b.get(), &QPushButton::pressed, [&] { order.push_back("pressed"); });
    QObject::connect(b.get(), &QPushButton::clicked, [&] { order.push_back("clicked"); });
    QTest::mouseClick(b.get(), Qt::LeftButton);
    EXPECT_EQ(order, (std::vector<std::string>{"enter", "pressed", "clicked"}));
}

TEST_F(VelPushButtonTest, EmptyPictureListKeepsThePictures) {
    auto b = button(2);
    b->setPixmaps({});
    b->setSelectable(true);
    b->setSelected(true);
    EXPECT_EQ(centreColour(*b), kPicture1);
    // A new list replaces them all; an unreadable file gives an empty picture.
    b->setPixmaps({solidPicture(QStringLiteral("blue.png"), kPicture2),
                   settingsRootPath() + QStringLiteral("/missing.png")});
    EXPECT_TRUE(b->currentPixmap()->isNull());
    b->setSelected(false);
    EXPECT_EQ(centreColour(*b), kPicture2);
}

TEST_F(VelPushButtonTest, PicturesAreReadWhenFirstPaintedNotWhenGiven) {
    // The files are written after the button got their paths: it reads them at its first paint.
    const QString later = settingsRootPath() + QStringLiteral("/later.png");
    VelPushButton b({later}, &parent_);
    b.setGeometry(0, 0, 40, 20);
    solidPicture(QStringLiteral("later.png"), kPicture1);
    EXPECT_EQ(centreColour(b), kPicture1);
    // Once read, the picture stays what was read.
    solidPicture(QStringLiteral("later.png"), kPicture2);
    EXPECT_EQ(centreColour(b), kPicture1);
    const QString icon = settingsRootPath() + QStringLiteral("/later-icon.png");
    VelPushButton withIcon({later}, &parent_, icon);
    solidPicture(QStringLiteral("later-icon.png"), Qt::white, QSize(13, 17));
    EXPECT_EQ(withIcon.sizeHint(), QSize(13, 17));
}

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

// Two buttons on a shown, active window of the type, the first with the focus.
template <typename Window>
struct TwoButtons {
    TwoButtons()
        : first({solidPicture(QStringLiteral("a.png"), kPicture0)}, &window),
          second({solidPicture(QStringLiteral("b.png"), kPicture1)}, &window) {
        window.resize(100, 40);
        first.setGeometry(0, 0, 40, 20);
        second.setGeometry(50, 0, 40, 20);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        first.setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(first.hasFocus());
    }
    Window window;
    VelPushButton first, second;
};

TEST_F(VelPushButtonTest, FocusChangesRepaintNothing) {
    TwoButtons<QWidget> buttons;
    PaintCounter counter;
    for (QWidget* w : {&buttons.window, static_cast<QWidget*>(&buttons.first),
                       static_cast<QWidget*>(&buttons.second)})
        w->installEventFilter(&counter);
    buttons.second.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(buttons.second.hasFocus());
    EXPECT_EQ(counter.paints, 0);
    // Other repaints are not held back.
    buttons.second.setSelected(true);
    QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
}

TEST_F(VelPushButtonTest, InADialogTheFocusedButtonIsStillTheDefaultOne) {
    TwoButtons<QDialog> buttons;
    buttons.second.setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(buttons.second.isDefault());
    EXPECT_FALSE(buttons.first.isDefault());
}

TEST_F(VelPushButtonTest, SizeHintIsTheIconOrPictureZero) {
    auto b = button(2);
    EXPECT_EQ(b->sizeHint(), QSize(40, 20));
    const QString icon = solidPicture(QStringLiteral("icon.png"), Qt::white, QSize(13, 17));
    VelPushButton withIcon({solidPicture(QStringLiteral("p.png"), Qt::red)}, &parent_, icon);
    EXPECT_EQ(withIcon.sizeHint(), QSize(13, 17));
}

TEST_F(VelPushButtonTest, CaptionFontIsScaledAndTruncated) {
    writeFont(0, QStringLiteral("DejaVu Sans"), 12);
    writeFont(1, QStringLiteral("Noto Sans CJK SC"), 16);
    auto b = button(1);
    SetScaleFactor(1.75);
    b->setFontPixelSize(13);
    EXPECT_EQ(b->captionFont().pixelSize(), 22);  // 13 x 1.75 = 22.75
    b->setFontPixelSize(0);
    EXPECT_EQ(b->captionFont().pixelSize(), 21);  // 12 x 1.75
    EXPECT_EQ(b->captionFont().family(), QStringLiteral("DejaVu Sans"));
    // Another language shows at the next paint, without a rebuild.
    CurrentLanguageId = 1;
    EXPECT_EQ(b->captionFont().pixelSize(), 28);
    EXPECT_EQ(b->captionFont().family(), QStringLiteral("Noto Sans CJK SC"));
}

TEST_F(VelPushButtonTest, MissingFontKeysKeepTheDefaultSize) {
    auto b = button(1);
    const QFont font = b->captionFont();
    EXPECT_EQ(font.pixelSize(), QFont().pixelSize());
}

TEST_F(VelPushButtonTest, CaptionIsPaintedInTheLookColour) {
    writeFont(0, QStringLiteral("DejaVu Sans"), 18);
    auto b = button(3);
    b->setGeometry(0, 0, 60, 30);
    b->m_strCaption = QStringLiteral("\u2588\u2588\u2588");  // full blocks
    b->setButtonEnabled(false);
    const QImage image = b->grab().toImage();
    EXPECT_EQ(image.pixelColor(30, 15), QColor(100, 100, 100));
    EXPECT_EQ(image.pixelColor(1, 1), kPicture0);
}

}  // namespace
