#include "mouse/widgets/vel_message_box.h"

#include "mouse/widgets/vel_label.h"
#include "tests/mouse/widgets/widget_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// A parent window that says whether a mouse has been opened.
class DeviceWindow : public QWidget, public DeviceConnectionSource {
public:
    bool isDeviceConnected() const override { return connected; }
    bool connected = false;
};

class VelMessageBoxTest : public WidgetTest {
protected:
    // Runs the box modally; `act` runs once the box is shown.
    int exec(VelMessageBox& box, const std::function<void()>& act) {
        QTimer::singleShot(0, &box, act);
        return box.exec();
    }
    QToolButton* yes(VelMessageBox& box) {
        return box.findChild<QToolButton*>(QStringLiteral("msgBoxYesBtn"));
    }
    QToolButton* no(VelMessageBox& box) {
        return box.findChild<QToolButton*>(QStringLiteral("msgBoxNoBtn"));
    }
    DeviceWindow parent_;
};

TEST_F(VelMessageBoxTest, QuestionAndNoticeResults) {
    struct Case {
        const char* what;
        VelMessageBoxKind kind;
        int result;
        std::function<void(VelMessageBox&)> act;
    };
    const Case cases[] = {
        {"question, Yes", kMessageBoxQuestion, 1,
         [this](VelMessageBox& b) { QTest::mouseClick(yes(b), Qt::LeftButton); }},
        {"question, No", kMessageBoxQuestion, 0,
         [this](VelMessageBox& b) { QTest::mouseClick(no(b), Qt::LeftButton); }},
        {"question, Escape", kMessageBoxQuestion, 0,
         [](VelMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
        {"notice, Ok", kMessageBoxNotice, 1,
         [this](VelMessageBox& b) { QTest::mouseClick(yes(b), Qt::LeftButton); }},
        {"notice, Escape", kMessageBoxNotice, 0,
         [](VelMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
        {"other kind is a notice", VelMessageBoxKind(7), 1,
         [this](VelMessageBox& b) { QTest::mouseClick(yes(b), Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        VelMessageBox box(c.kind, QString(), QStringLiteral("Warning"), QStringLiteral("Text"),
                          &parent_, false);
        EXPECT_EQ(exec(box, [&] { c.act(box); }), c.result) << c.what;
    }
}

TEST_F(VelMessageBoxTest, PressingYesMovingOffAndReleasingStillAccepts) {
    VelMessageBox box(kMessageBoxQuestion, QString(), QStringLiteral("Warning"),
                      QStringLiteral("Sure?"), &parent_, false);
    const int result = exec(box, [&] {
        QToolButton* button = yes(box);
        QTest::mousePress(button, Qt::LeftButton);
        const QPoint outside(-40, -40);
        QMouseEvent move(QEvent::MouseMove, outside, button->mapToGlobal(outside), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, outside, button->mapToGlobal(outside),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
    });
    EXPECT_EQ(result, 1);
}

TEST_F(VelMessageBoxTest, ChildrenTextsAndScaledSizes) {
    SetScaleFactor(1.25);
    VelMessageBox question(kMessageBoxQuestion, QStringLiteral("t"), QStringLiteral("Warning"),
                           QStringLiteral("Sure?"), &parent_, false);
    EXPECT_EQ(question.size(), QSize(597, 386));
    EXPECT_EQ(yes(question)->size(), QSize(125, 37));
    EXPECT_EQ(no(question)->size(), QSize(125, 37));
    EXPECT_EQ(yes(question)->text(), QStringLiteral("Yes"));
    EXPECT_EQ(no(question)->text(), QStringLiteral("No"));
    EXPECT_EQ(yes(question)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(yes(question)->font().pixelSize(), 17);
    EXPECT_EQ(question.windowTitle(), QStringLiteral("t"));
    EXPECT_TRUE(question.windowFlags() & Qt::FramelessWindowHint);
    auto* heading = question.findChild<VelLabel*>(QStringLiteral("msgBoxInfoLabel1"));
    auto* message = question.findChild<VelLabel*>(QStringLiteral("msgBoxInfoLabel2"));
    ASSERT_TRUE(heading && message);
    EXPECT_EQ(heading->m_strText, QStringLiteral("Warning"));
    EXPECT_EQ(heading->geometry(), QRect(25, 25, 375, 25));
    EXPECT_EQ(message->m_strText, QStringLiteral("Sure?"));

    VelMessageBox notice(kMessageBoxNotice, QString(), QStringLiteral("Warning"),
                         QStringLiteral("Done"), &parent_, false);
    EXPECT_EQ(yes(notice)->text(), QStringLiteral("Ok"));
    EXPECT_EQ(no(notice)->size(), QSize(0, 0));
    EXPECT_TRUE(no(notice)->text().isEmpty());
}

TEST_F(VelMessageBoxTest, BackgroundIsTheSkinPanelWithItsTransparentCorners) {
    VelMessageBox box(kMessageBoxNotice, QString(), QStringLiteral("Warning"),
                      QStringLiteral("Done"), &parent_, false);
    box.show();
    const QImage image = box.grab().toImage();
    EXPECT_EQ(image.size(), QSize(478, 309));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(240, 150).alpha(), 255);
}

// Without a compositor a translucent window's outside is black: the box is shaped by its
// picture's transparent outside, at every scale.
TEST_F(VelMessageBoxTest, TheWindowShapeLeavesOutTheTransparentCorners) {
    for (const double scale : {1.0, 1.25, 1.5}) {
        SCOPED_TRACE(scale);
        SetScaleFactor(scale);
        VelMessageBox box(kMessageBoxQuestion, QString(), QStringLiteral("Warning"),
                          QStringLiteral("Done"), &parent_, false);
        const QRegion shape = box.mask();
        ASSERT_FALSE(shape.isEmpty());
        EXPECT_FALSE(shape.contains(QPoint(0, 0)));
        EXPECT_FALSE(shape.contains(QPoint(box.width() - 1, box.height() - 1)));
        EXPECT_FALSE(shape.contains(QPoint(box.width() - 1, 0)));
        EXPECT_TRUE(shape.contains(QPoint(box.width() / 2, box.height() / 2)));
        EXPECT_TRUE(shape.contains(QPoint(box.width() / 2, 1)));
        EXPECT_TRUE(shape.contains(QPoint(1, box.height() / 2)));
        EXPECT_EQ(shape.boundingRect(), box.rect());
    }
}

TEST_F(VelMessageBoxTest, WaitForDeviceClosesOnceTheParentHasAMouse) {
    VelMessageBox box(kMessageBoxNotice, QString(), QStringLiteral("Warning"),
                      QStringLiteral("NO MOUSE DETECTED!"), &parent_, true);
    QElapsedTimer clock;
    const int result = exec(box, [&] {
        clock.start();
        QTimer::singleShot(250, [&] { parent_.connected = true; });
    });
    EXPECT_EQ(result, 1);
    EXPECT_GE(clock.elapsed(), 250);
}

TEST_F(VelMessageBoxTest, WaitForDeviceWithAMouseAlreadyOpenClosesAtTheFirstTick) {
    parent_.connected = true;
    VelMessageBox box(kMessageBoxNotice, QString(), QStringLiteral("Warning"),
                      QStringLiteral("NO MOUSE DETECTED!"), &parent_, true);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(box.exec(), 1);
    EXPECT_GE(clock.elapsed(), 90);
}

TEST_F(VelMessageBoxTest, WithoutWaitingOrWithoutADeviceWindowItStaysOpen) {
    parent_.connected = true;
    VelMessageBox plain(kMessageBoxNotice, QString(), QStringLiteral("Warning"),
                        QStringLiteral("Text"), &parent_, false);
    EXPECT_EQ(
        exec(plain,
             [&] { QTimer::singleShot(300, [&] { QTest::keyClick(&plain, Qt::Key_Escape); }); }),
        0);
    QWidget other;
    VelMessageBox orphan(kMessageBoxNotice, QString(), QStringLiteral("Warning"),
                         QStringLiteral("Text"), &other, true);
    EXPECT_EQ(
        exec(orphan,
             [&] { QTimer::singleShot(300, [&] { QTest::keyClick(&orphan, Qt::Key_Escape); }); }),
        0);
}

}  // namespace
