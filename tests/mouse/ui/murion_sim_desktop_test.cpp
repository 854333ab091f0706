// Under a real X server: murion-sim with a simulated X418 as a user's desktop meets it. The X
// pointer control is what it was after a start and an Apply, and a Mode entry whose profile
// carries speed 10 gives the X server's default; started from a folder other than its own it
// still shows the DPI bars' skin pictures; and a start prints no Qt warning and, with no
// logging rules set, none of its debug lines (nor does anything these tests do print a Qt
// warning).
#include "tests/mouse/ui/murion_sim_screen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QSize kProgressDialog(200, 50);
// The Mode menu's width at scale 1.0.
constexpr int kModeMenuWidth = 152;
constexpr int kModeEntries = 5;  // X418

std::optional<QRect> topLevelOfWidth(int width) {
    for (const std::array<int, 4>& w : xViewableTopLevels()) {
        if (w[2] == width && w[3] > 20)
            return QRect(w[0], w[1], w[2], w[3]);
    }
    return std::nullopt;
}

bool topLevelOfSizeShown(QSize size) {
    for (const std::array<int, 4>& w : xViewableTopLevels()) {
        if (w[2] == size.width() && w[3] == size.height())
            return true;
    }
    return false;
}

// Waits for `done` (at most `ms`), pumping the test's events; it asks every 50 ms, since each
// question is a round trip to the X server or to murion-sim.
bool awaitCondition(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

class MurionSimDesktop : public MurionSimScreen {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(placeWindowAtScaleStepZero()); }
    // Whatever a test did, the program printed no Qt warning.
    void TearDown() override {
        for (const QString& line : endAndTakeStandardError())
            EXPECT_FALSE(isQtWarning(line)) << qPrintable(line);
    }

    // Ends murion-sim; the lines it printed on standard error that were not taken yet.
    QStringList endAndTakeStandardError() {
        endProgram();
        return QString::fromLocal8Bit(program_.readAllStandardError())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Qt's warnings name their class ("QFont::setPixelSize: ...", "QWidget::...", ...).
    static bool isQtWarning(const QString& line) {
        static const QRegularExpression qtWarning(QStringLiteral("\\bQ[A-Za-z]+::"));
        return qtWarning.match(line).hasMatch();
    }

    // Starts murion-sim with an X418 in `workingFolder` and waits for its window: a background
    // pixel away from every control on screen. Standard output carries the answers to its
    // commands; standard error is kept for the test.
    void start(const QString& workingFolder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        program_.setProcessEnvironment(env);
        ASSERT_NO_FATAL_FAILURE(startProgram({QStringLiteral("--plug"), QStringLiteral("X418")},
                                             QProcess::SeparateChannels, workingFolder));
        ASSERT_NO_FATAL_FAILURE(awaitMainWindow());
    }

    // Asks until a feature report call waits in the hold; false after 20 s.
    bool heldCallWaits() {
        return awaitCondition(
            [&] {
                const QString answer = command(QStringLiteral("held"));
                return answer.startsWith(QLatin1String("held ")) &&
                       answer != QLatin1String("held 0");
            },
            kLongWaitMs);
    }

    void clickAt(QPoint at) { ASSERT_TRUE(xTestClick(at.x(), at.y())) << "no X display"; }

    // Apply (597, 563, 76 x 30), seen through to its end: the mouse holds its answers until
    // the progress dialog is on screen, then it closes by itself once everything is sent.
    void applyAndAwaitTheEnd() {
        ASSERT_EQ(command(QStringLiteral("hold")), "holding");
        clickAt(origin_ + QPoint(635, 578));
        ASSERT_TRUE(heldCallWaits()) << "Apply sent nothing";
        EXPECT_TRUE(
            awaitCondition([] { return topLevelOfSizeShown(kProgressDialog); }, kLongWaitMs))
            << "no progress dialog";
        ASSERT_EQ(command(QStringLiteral("release")), "released");
        ASSERT_TRUE(
            awaitCondition([] { return !topLevelOfSizeShown(kProgressDialog); }, kLongWaitMs))
            << "the progress dialog stayed open";
    }

    // Opens the Mode menu (button 68, 213, 150 x 29) and picks its entry `index` (0-based).
    void pickMode(int index) {
        const QPoint button = origin_ + QPoint(143, 227);
        std::optional<QRect> popup;
        ASSERT_TRUE(awaitCondition(
            [&] {
                if (!(popup = topLevelOfWidth(kModeMenuWidth))) {
                    xTestClick(button.x(), button.y());
                    QTest::qWait(300);
                    popup = topLevelOfWidth(kModeMenuWidth);
                }
                return popup.has_value();
            },
            kLongWaitMs))
            << "no Mode menu";
        // The entries share the popup's height; its frame is thinner than an entry.
        const int entry = popup->height() / kModeEntries;
        clickAt(QPoint(popup->center().x(), popup->top() + entry * index + entry / 2));
        ASSERT_TRUE(awaitCondition([] { return !topLevelOfWidth(kModeMenuWidth); }, kLongWaitMs))
            << "the Mode menu stayed open";
    }

    // The DPI tab button (69, 336, 154 x 29): the page takes its place, in its own colour; the
    // number of red pixels of the bars' skin pictures (the X bars' handles and grooves) in the
    // rows of stages 4 and 5, below the red caption of the current stage 1.
    int dpiPageHandlePixels(const QString& screenshot) {
        clickAt(origin_ + QPoint(146, 350));
        const QRect place(origin_ + QPoint(286, 75), QSize(456, 386));
        // Short of the report-rate page 4 px to the right and the pointer page 2 px below,
        // which share the colour.
        const QRect search = place.adjusted(-6, -6, 3, 1);
        const QRgb pageColour = qRgb(33, 35, 35);
        const QImage shot = grabUntil(
            [&](const QImage& s) { return boundsOfColour(s, search, pageColour) == place; },
            kLongWaitMs);
        shot.save(screenshot);
        EXPECT_EQ(boundsOfColour(shot, search, pageColour), place) << "no DPI page";
        int handlePixels = 0;
        for (int y = place.top() + 205; y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                handlePixels += c.red() > 150 && c.red() < 255 && c.green() < 90 && c.blue() < 90;
            }
        }
        return handlePixels;
    }
};

// The X server's own default, and a control of another program (speed 7/3, threshold 2) that
// murion reads as a speed of its scale and writes back unchanged.
class MurionSimPointerControl : public MurionSimDesktop,
                                public ::testing::WithParamInterface<std::array<int, 3>> {};

TEST_P(MurionSimPointerControl, StartAndApplyKeepItAndAModeOfSpeedTenGivesTheDefault) {
    ASSERT_TRUE(xSetPointerControl(-1, -1, -1));
    const std::array<int, 3> serverDefault = xPointerControl();
    ASSERT_GT(serverDefault[1], 0) << "no X display";
    const std::array<int, 3> given = GetParam();
    if (given[0] > 0) {
        ASSERT_TRUE(xSetPointerControl(given[0], given[1], given[2]));
    }
    const std::array<int, 3> before = xPointerControl();

    ASSERT_NO_FATAL_FAILURE(start(kMurionFolder));
    EXPECT_EQ(xPointerControl(), before) << "changed by the start";
    // Apply sends the current profile's speed, which is the one read at the start.
    ASSERT_NO_FATAL_FAILURE(applyAndAwaitTheEnd());
    EXPECT_EQ(xPointerControl(), before) << "changed by Apply";

    // Another program changes the control; Mode 2, whose profile carries the default speed 10
    // (a new user's settings), sets the X server's default.
    ASSERT_TRUE(xSetPointerControl(7, 2, 9));
    ASSERT_NO_FATAL_FAILURE(pickMode(1));
    std::array<int, 3> after;
    EXPECT_TRUE(awaitCondition(
        [&] {
            after = xPointerControl();
            return after == serverDefault;
        },
        kLongWaitMs))
        << "after Mode 2: " << after[0] << "/" << after[1] << " threshold " << after[2];
    EXPECT_EQ(program_.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Controls, MurionSimPointerControl,
                         ::testing::Values(std::array<int, 3>{-1, -1, -1},
                                           std::array<int, 3>{7, 3, 2}));

// Started from the repository root (which holds no skin folder) and from an empty folder: the
// pictures that the pages' style sheets name relative to the program folder are found.
class MurionSimElsewhere : public MurionSimDesktop,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(MurionSimElsewhere, TheDpiPageShowsTheBarsPictures) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const QString folder =
        QLatin1String(GetParam()).isEmpty() ? empty.path() : QString::fromUtf8(GetParam());
    ASSERT_FALSE(QDir(folder).exists(QStringLiteral("skin")));
    ASSERT_NO_FATAL_FAILURE(start(folder));
    const QString name = QLatin1String(GetParam()).isEmpty() ? QStringLiteral("empty_folder")
                                                             : QStringLiteral("source_root");
    const int pictured =
        dpiPageHandlePixels(QStringLiteral(MURION_TEST_OUTPUT "/murion_dpi_from_%1.png").arg(name));
    // About 700 where the pictures show, none where they are missing.
    EXPECT_GT(pictured, 2 * 100) << "no skin pictures on the bars";
    EXPECT_EQ(program_.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Folders, MurionSimElsewhere, ::testing::Values(ZARVEX_SOURCE_DIR, ""));

TEST_F(MurionSimDesktop, AStartPrintsNoQtWarningAndNoDebugLine) {
    ASSERT_NO_FATAL_FAILURE(start(kMurionFolder));
    // The window has been built and drawn: what the start printed is all there.
    const QStringList lines = endAndTakeStandardError();
    for (const QString& line : lines)
        EXPECT_FALSE(isQtWarning(line)) << qPrintable(line);
    // Nothing else either: the debug lines stay off unless the environment turns them on.
    EXPECT_TRUE(lines.isEmpty()) << qPrintable(lines.join(QLatin1Char('\n')));
}

}  // namespace
