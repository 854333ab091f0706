// Under a real X server: murion-sim started without a mouse, mice plugged in through its standard
// input. What is on screen is read from the X server's top-level windows: the no-mouse notice over
// the main window, gone once a mouse is plugged in; then the detected-mouse button, whose menu
// (a 150-pixel-wide popup) opens on a synthetic click and grows by one entry per further mouse.
#include "tests/mouse/ui/murion_sim_screen.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QTest>

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

constexpr int kMenuWidth = 150;

std::vector<QRect> topLevels() {
    std::vector<QRect> windows;
    for (const std::array<int, 4>& w : xViewableTopLevels()) {
        if (w[2] > 20 && w[3] > 20)  // leaves out Qt's helper windows
            windows.emplace_back(w[0], w[1], w[2], w[3]);
    }
    return windows;
}

// Polls the windows until `found` gives a rectangle (at most `ms`).
std::optional<QRect> awaitWindow(const std::function<std::optional<QRect>()>& found, int ms) {
    QElapsedTimer clock;
    clock.start();
    do {
        if (const std::optional<QRect> rect = found())
            return rect;
        QTest::qWait(50);
    } while (clock.elapsed() < ms);
    return std::nullopt;
}

std::optional<QRect> windowOfSize(QSize size) {
    for (const QRect& w : topLevels()) {
        if (w.size() == size)
            return w;
    }
    return std::nullopt;
}

// A window other than the main one, lying inside it (the notice is centred over its parent).
std::optional<QRect> windowOver(const QRect& main) {
    for (const QRect& w : topLevels()) {
        if (w != main && main.contains(w))
            return w;
    }
    return std::nullopt;
}

std::optional<QRect> menuPopup() {
    for (const QRect& w : topLevels()) {
        if (w.width() == kMenuWidth)
            return w;
    }
    return std::nullopt;
}

class MurionSimHotplug : public MurionSimScreen {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startProgram(QStringList(), QProcess::ForwardedErrorChannel));
    }

    // Clicks the detected-mouse button (base rectangle 670, 33, 100 x 20) until its menu pops
    // up; the popup, which is then closed by a click on the window's background.
    std::optional<QRect> openMouseMenu(const QRect& main) {
        const QPoint button = main.topLeft() + QPoint(720, 43);
        const std::optional<QRect> popup = awaitWindow(
            [&]() -> std::optional<QRect> {
                if (const std::optional<QRect> shown = menuPopup())
                    return shown;
                xTestClick(button.x(), button.y());
                QTest::qWait(300);
                return menuPopup();
            },
            kLongWaitMs);
        const QPoint background = main.topLeft() + QPoint(500, 600);
        xTestClick(background.x(), background.y());
        awaitWindow(
            []() -> std::optional<QRect> {
                return menuPopup() ? std::nullopt : std::optional<QRect>(QRect());
            },
            5000);
        return popup;
    }
};

TEST_F(MurionSimHotplug, TheNoticeClosesWhenAMouseIsPluggedAndASecondOneJoinsTheMenu) {
    // 200 ms after start: the window and the notice over it.
    const std::optional<QRect> main =
        awaitWindow([] { return windowOfSize(kMurionWindow); }, kLongWaitMs);
    ASSERT_TRUE(main) << "no main window";
    ASSERT_TRUE(awaitWindow([&] { return windowOver(*main); }, kLongWaitMs)) << "no notice";
    EXPECT_FALSE(menuPopup());

    // The enumeration poller sees the mouse; it is opened 200 ms later and the notice closes.
    EXPECT_EQ(command(QStringLiteral("plug X418")), "plugged X418");
    const auto noticeGone = [&]() -> std::optional<QRect> {
        return windowOver(*main) ? std::nullopt : std::optional<QRect>(*main);
    };
    EXPECT_TRUE(awaitWindow(noticeGone, kLongWaitMs)) << "the notice stayed";
    EXPECT_TRUE(windowOfSize(kMurionWindow)) << "the window went with the notice";

    // A second mouse: the button carries a menu of two entries; a third adds one more. The
    // popup's height is entries times the entry height plus its frame, which is less than one
    // entry.
    EXPECT_EQ(command(QStringLiteral("plug KADRIX")), "plugged KADRIX");
    const std::optional<QRect> two = openMouseMenu(*main);
    ASSERT_TRUE(two) << "no detected-mouse menu";
    EXPECT_EQ(command(QStringLiteral("plug X419")), "plugged X419");
    std::optional<QRect> three;
    awaitWindow(
        [&]() -> std::optional<QRect> {
            three = openMouseMenu(*main);
            return three && three->height() > two->height() ? three : std::nullopt;
        },
        kLongWaitMs);
    ASSERT_TRUE(three);
    const int entry = three->height() - two->height();
    const int frame = two->height() - 2 * entry;
    EXPECT_GT(entry, 10);
    EXPECT_GE(frame, 0) << "fewer than two entries";
    EXPECT_LT(frame, entry) << "more than two entries";

    // The current mouse stayed open all along, and no reader was left on a closed handle.
    EXPECT_EQ(command(QStringLiteral("status")), "open-handles 3 violations 0");
    EXPECT_EQ(program_.state(), QProcess::Running);
}

}  // namespace
