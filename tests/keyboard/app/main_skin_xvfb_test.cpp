// klavion-sim as a process on a real X server with the generated skin and a simulated keyboard:
// the attach opens the window, which is the background's size, shows the skin inside the mask
// and the root window outside it; hovering a key changes that key's pixels only, to its hover
// face; a start and an end signal print nothing. The copy of klavion-sim and its named events
// have names of this test's own.
#include "tests/support/keyboard/klavion_sim_start.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QThread>

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kBuilt = QStringLiteral(KLAVION_DIR "/");

// "x,y,w,h" of a key of section BUTTONINFO of the skin, read by hand.
QRect SkinRect(const QString& ini, const QString& key) {
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.startsWith(key.toLatin1() + '='))
            continue;
        const QList<QByteArray> n = line.mid(key.size() + 1).trimmed().split(',');
        if (n.size() >= 4)
            return QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    }
    return {};
}

int Difference(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// Inside the mask a window's grab shows the background, captions aside.
bool SkinShown(const QImage& shot, const QImage& mask, const QImage& background) {
    long inside = 0, far = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if ((mask.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                ++inside;
                far += Difference(shot.pixel(x, y), background.pixel(x, y)) > 60 ? 1 : 0;
            }
    return inside > 0 && far * 50 < inside;  // captions only
}

class MainSkinXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        RemoveLeftoverEvents();
        folder = QDir::homePath() + QStringLiteral("/Klavion Skin/");
        program = CopyKlavionProgramFolder(kBuilt, folder);
        ASSERT_FALSE(program.isEmpty());
        ASSERT_TRUE(topLevels.connected());
    }
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        RemoveLeftoverEvents();
    }

    QString folder, program;
    QProcess process;
    XMappedWindows topLevels;
};

}  // namespace

TEST_F(MainSkinXvfb, TheAttachOpensTheShapedSkinAndHoverLightsOneKey) {
    const QImage background(folder + QStringLiteral("Skins/main_back.jpg"));
    const QImage mask(folder + QStringLiteral("Skins/main_mask.bmp"));
    const QImage over(folder + QStringLiteral("Skins/main_over.jpg"));
    ASSERT_FALSE(background.isNull() || mask.isNull() || over.isNull());
    const QImage rootBefore = grabScreen(QGuiApplication::primaryScreen()->geometry());
    topLevels.newlyMapped();

    process.setProcessEnvironment(KlavionSimEnvironment());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, QStringList());
    ASSERT_TRUE(process.waitForStarted(10000));

    // The window that the attach opens: the background's size.
    XWindowId main = 0;
    QRect at;
    ASSERT_TRUE(WaitUntil([&] {
        for (XWindowId w : topLevels.newlyMapped()) {
            const QRect g = topLevels.geometry(w);
            if (g.size() == background.size()) {
                main = w;
                at = g;
            }
        }
        return main != 0;
    })) << "no window of the background's size was mapped";

    // Inside the mask the skin (the background, with the faces and captions drawn over it),
    // outside it the root window as it was.
    QImage shot;
    auto skinShown = [&] {
        shot = grabScreen(at);
        return SkinShown(shot, mask, background);
    };
    ASSERT_TRUE(WaitUntil(skinShown, kLongWaitMs)) << "the skin did not show inside the mask";
    long outside = 0, wrongOutside = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((mask.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF && at.contains(at.x() + x, at.y() + y)) {
                ++outside;
                wrongOutside += shot.pixel(x, y) != rootBefore.pixel(at.x() + x, at.y() + y);
            }
    EXPECT_GT(outside, 1000);
    EXPECT_EQ(wrongOutside, 0) << "the window covers the root outside its mask";

    // Hovering the A key: its pixels become its hover face, cut at (x - 1, y - 1) of
    // main_over.jpg; nothing else of the window changes (a tooltip window is left out).
    const QRect a = SkinRect(folder + QStringLiteral("Skins/Main.ini"), QStringLiteral("KEY_01E"));
    ASSERT_FALSE(a.isEmpty());
    const QImage before = grabScreen(at);
    xTestMove(at.x() + a.center().x(), at.y() + a.center().y());
    QImage after;
    ASSERT_TRUE(WaitUntil(
        [&] {
            after = grabScreen(at);
            return after.copy(a) != before.copy(a);
        },
        5000))
        << "the key did not change under the pointer";
    QRect tip;
    for (XWindowId w : topLevels.newlyMapped())
        if (w != main)
            tip = tip.united(topLevels.geometry(w).translated(-at.topLeft()));
    long changedElsewhere = 0, keyPixels = 0, keyOff = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (tip.contains(x, y))
                continue;
            if (a.contains(x, y)) {
                ++keyPixels;
                keyOff += Difference(after.pixel(x, y), over.pixel(x - 1, y - 1)) > 24;
            } else {
                changedElsewhere += after.pixel(x, y) != before.pixel(x, y);
            }
        }
    EXPECT_EQ(changedElsewhere, 0) << "pixels outside the hovered key changed";
    EXPECT_LT(keyOff * 50, keyPixels) << "the key does not show its hover face";
}

TEST_F(MainSkinXvfb, AStartToItsWindowAndAnEndSignalPrintNothing) {
    const QImage background(folder + QStringLiteral("Skins/main_back.jpg"));
    const QImage mask(folder + QStringLiteral("Skins/main_mask.bmp"));
    ASSERT_FALSE(background.isNull() || mask.isNull());
    topLevels.newlyMapped();
    QProcessEnvironment env = KlavionSimEnvironment();
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, QStringList());
    ASSERT_TRUE(process.waitForStarted(10000));

    // The window that the attach opens, drawn.
    QRect at;
    ASSERT_TRUE(WaitUntil([&] {
        for (XWindowId w : topLevels.newlyMapped()) {
            const QRect g = topLevels.geometry(w);
            if (g.size() == background.size())
                at = g;
        }
        return !at.isEmpty();
    })) << "no window of the background's size was mapped";
    ASSERT_TRUE(WaitUntil([&] { return SkinShown(grabScreen(at), mask, background); }, kLongWaitMs))
        << "the window was not drawn";

    // The exit path that a logout takes.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(kLongWaitMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // Neither a Qt warning ("QWidget::...", "QObject::...", "QFont::...") nor anything else.
    const QString printed = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(printed.trimmed().isEmpty()) << qPrintable(printed);
}
