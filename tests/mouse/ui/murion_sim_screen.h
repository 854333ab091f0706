#pragma once
// murion-sim as a process on a real X server, for the screen tests of this folder: where its
// main window stands at scale step 0, a settings root seeded with the template Config.ini, a
// bright backdrop under the window, the start that waits until the window is drawn, a command
// on its standard input, and the count of the window's cut-out pixels that hide the desktop.
// Needs MURION_DIR (the built program folder). GUI thread of the test.

#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

inline const QString kMurionFolder = QStringLiteral(MURION_DIR);
inline const QSize kMurionWindow(999, 640);
inline const QColor kMurionBackdrop(255, 0, 255);

class MurionSimScreen : public ::testing::Test {
protected:
    void TearDown() override { endProgram(); }

    // The screen is at scale step 0; origin_ is where the main window stands on it (centred),
    // background_ the skin's background of the window.
    void placeWindowAtScaleStepZero() {
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_LT(screen->logicalDotsPerInch() / 96.0, 1.1) << "expected a screen at scale step 0";
        const QRect area = screen->geometry();
        origin_ = QPoint((area.width() - kMurionWindow.width()) / 2,
                         (area.height() - kMurionWindow.height()) / 2);
        background_ = QImage(kMurionFolder + QStringLiteral("/skin/cfgMainback.png"));
        ASSERT_EQ(background_.size(), kMurionWindow);
    }

    // The settings root murion-sim uses (its data folder's parent) with the template
    // Config.ini; its path in *root.
    static void seedSettingsRoot(QString* root) {
        *root = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ZARVEX Gaming Mouse");
        ASSERT_TRUE(QDir().mkpath(*root));
        ASSERT_TRUE(
            QFile::copy(kMurionFolder + QStringLiteral("/Config.ini"), *root + "/Config.ini"));
        QFile::setPermissions(*root + "/Config.ini", QFile::ReadOwner | QFile::WriteOwner);
    }

    // A bright backdrop over the whole screen, under the window: where the window is cut out
    // it must show. before_ is the screen with it.
    void showBackdrop() {
        const QRect area = QGuiApplication::primaryScreen()->geometry();
        backdrop_.setWindowFlags(Qt::FramelessWindowHint);
        QPalette palette;
        palette.setColor(QPalette::Window, kMurionBackdrop);
        backdrop_.setPalette(palette);
        backdrop_.setAutoFillBackground(true);
        backdrop_.setGeometry(area);
        backdrop_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop_));
        before_ = grabUntil([](const QImage& s) { return s.pixelColor(0, 0) == kMurionBackdrop; },
                            kLongWaitMs);
        ASSERT_EQ(before_.pixelColor(origin_), kMurionBackdrop);
    }

    // Starts murion-sim with these arguments in the folder (its program folder, as the
    // launcher does, by default); standard error and, with ForwardedChannels, standard output
    // go to the test's own.
    void startProgram(const QStringList& arguments,
                      QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels,
                      const QString& workingFolder = kMurionFolder) {
        program_.setProcessChannelMode(channels);
        program_.setWorkingDirectory(workingFolder);
        program_.start(kMurionFolder + QStringLiteral("/murion-sim"), arguments);
        ASSERT_TRUE(program_.waitForStarted(10000));
    }

    // Waits until the main window is drawn: a background pixel away from every control on
    // screen, while murion-sim still runs.
    void awaitMainWindow() {
        const QPoint probe(origin_ + QPoint(500, 600));
        const QImage shot = grabUntil(
            [&](const QImage& s) {
                return s.pixel(probe) == background_.pixel(500, 600) ||
                       program_.state() != QProcess::Running;
            },
            kLongWaitMs);
        ASSERT_EQ(program_.state(), QProcess::Running) << "murion-sim ended by itself";
        ASSERT_EQ(shot.pixel(probe), background_.pixel(500, 600))
            << "no main window\n"
            << qPrintable(whereTheProgramIs());
    }

    // What murion-sim's threads are doing and which windows the X server has, for a failure's
    // report; empty parts where gdb or xwininfo is missing or refused.
    QString whereTheProgramIs() {
        const auto run = [](const QString& tool, const QStringList& arguments) -> QString {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return tool + QStringLiteral(": not installed\n");
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(tool, arguments);
            if (!p.waitForFinished(kLongWaitMs))
                p.kill();
            return QString::fromLocal8Bit(p.readAll());
        };
        return run(QStringLiteral("gdb"),
                   {QStringLiteral("-p"), QString::number(program_.processId()),
                    QStringLiteral("-batch"), QStringLiteral("-ex"),
                    QStringLiteral("thread apply all bt")}) +
               run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    }

    // Sends one command line to murion-sim and gives the answer line ("" when none came).
    QString command(const QString& line) {
        program_.write((line + QLatin1Char('\n')).toUtf8());
        QElapsedTimer clock;
        clock.start();
        while (!program_.canReadLine() && clock.elapsed() < kLongWaitMs)
            program_.waitForReadyRead(100);
        return QString::fromUtf8(program_.readLine()).trimmed();
    }

    void endProgram() {
        program_.kill();
        program_.waitForFinished(10000);
    }

    // Pixels of the window's transparent outside that do not show the desktop.
    int outsideWrong(const QImage& shot) const {
        int wrong = 0;
        for (int y = 0; y < kMurionWindow.height(); ++y) {
            for (int x = 0; x < kMurionWindow.width(); ++x) {
                if (background_.pixelColor(x, y).alpha() == 0)
                    wrong +=
                        shot.pixel(origin_ + QPoint(x, y)) != before_.pixel(origin_ + QPoint(x, y));
            }
        }
        return wrong;
    }
    // A place of the window in screen coordinates.
    QRect at(int x, int y, int w, int h) const {
        return QRect(origin_ + QPoint(x, y), QSize(w, h));
    }

    QPoint origin_;
    QImage background_, before_;
    QWidget backdrop_;
    QProcess program_;
};
