// Under a real X server at 96 dpi: murion-sim with a simulated X418 and two listed macros, its
// MACRO tab opened by a synthetic click: the macro list shows its rows (the current one red);
// after MOUSE ACTION the command tree with its grey header stands in its place. Both screens,
// grabbed from the X server, keep the window's size and shape: where the background is
// transparent the desktop shows through. Keys sent through XTest between START and STOP become
// the macro's rows and its file.
#include "tests/mouse/ui/murion_sim_screen.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class MurionSimMacro : public MurionSimScreen {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(placeWindowAtScaleStepZero());

        // The settings root murion-sim uses (its data folder's parent), with the template and
        // two macros in slots 0 and 3.
        QString root;
        ASSERT_NO_FATAL_FAILURE(seedSettingsRoot(&root));
        {
            QSettings config(root + "/Config.ini", QSettings::IniFormat);
            config.setValue(QStringLiteral("MACRO_LIST/0"), QStringLiteral("first"));
            config.setValue(QStringLiteral("MACRO_LIST/3"), QStringLiteral("second"));
        }

        ASSERT_NO_FATAL_FAILURE(showBackdrop());
        ASSERT_NO_FATAL_FAILURE(startProgram({QStringLiteral("--plug"), QStringLiteral("X418")}));
        ASSERT_NO_FATAL_FAILURE(awaitMainWindow());
    }
};

TEST_F(MurionSimMacro, TheMacroTabShowsTheListAndMouseActionTheTree) {
    // The MACRO tab (69, 370, 154 x 29).
    ASSERT_TRUE(xTestClick(origin_.x() + 146, origin_.y() + 384)) << "no X display";
    // The list's current row, red across the list (0, 32, 148 x 434 of the page at 285, 74).
    const QRect list = at(285, 106, 148, 434);
    const QRgb red = qRgb(255, 0, 0);
    QImage shot = grabUntil(
        [&](const QImage& s) { return boundsOfColour(s, list, red).width() > 120; }, 10000);
    shot.copy(QRect(origin_, kMurionWindow))
        .save(QStringLiteral(MURION_TEST_OUTPUT "/murion_macro_tab.png"));
    const QRect currentRow = boundsOfColour(shot, list, red);
    EXPECT_GT(currentRow.width(), 120) << "no current macro row";
    EXPECT_LT(currentRow.height(), 40);
    EXPECT_LT(currentRow.top(), list.top() + 40) << "the current row is not the first";
    EXPECT_EQ(outsideWrong(shot), 0) << "the window lost its shape";

    // MOUSE ACTION (496, 3, 92 x 33 of the page): the tree's header in place of the list.
    ASSERT_TRUE(xTestClick(origin_.x() + 285 + 542, origin_.y() + 74 + 19));
    const QRgb header = qRgb(50, 50, 50);
    shot = grabUntil(
        [&](const QImage& s) {
            return boundsOfColour(s, list, header).width() > 120 &&
                   boundsOfColour(s, list, red).isEmpty();
        },
        kLongWaitMs);
    shot.copy(QRect(origin_, kMurionWindow))
        .save(QStringLiteral(MURION_TEST_OUTPUT "/murion_macro_tree.png"));
    const QRect treeHeader = boundsOfColour(shot, list, header);
    EXPECT_GT(treeHeader.width(), 120) << "no tree header";
    EXPECT_LT(treeHeader.top(), list.top() + 5);
    EXPECT_TRUE(boundsOfColour(shot, list, red).isEmpty()) << "the macro list still shows";
    // The tree's rows below the header draw their pictures (not the bare list colour).
    int drawn = 0;
    for (int y = treeHeader.bottom() + 5; y < treeHeader.bottom() + 200; ++y)
        drawn += shot.pixel(list.left() + 74, y) != qRgb(30, 30, 30);
    EXPECT_GT(drawn, 50) << "no tree rows";
    EXPECT_EQ(outsideWrong(shot), 0) << "the window lost its shape";
    EXPECT_EQ(program_.state(), QProcess::Running);
}

TEST_F(MurionSimMacro, KeysTypedBetweenStartAndStopBecomeTheMacrosFile) {
    ASSERT_TRUE(xTestClick(origin_.x() + 146, origin_.y() + 384)) << "no X display";
    const QRect list = at(285, 106, 148, 434);
    const QImage shown = grabUntil(
        [&](const QImage& s) { return boundsOfColour(s, list, qRgb(255, 0, 0)).width() > 120; },
        10000);
    ASSERT_GT(boundsOfColour(shown, list, qRgb(255, 0, 0)).width(), 120) << "no MACRO tab";
    // START and STOP share their place (592, 3, 72 x 33 of the page); the pointer stays over
    // the window, which so has the keyboard. The program reads the click, the keys and the
    // second click in the order they were sent.
    const QPoint startStop(origin_.x() + 285 + 628, origin_.y() + 74 + 19);
    ASSERT_TRUE(xTestClick(startStop.x(), startStop.y()));
    for (unsigned key : {38u, 56u}) {  // a, b
        ASSERT_TRUE(xTestKey(key, true));
        ASSERT_TRUE(xTestKey(key, false));
    }
    ASSERT_TRUE(xTestClick(startStop.x(), startStop.y()));

    const QString root =
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/ZARVEX Gaming Mouse");
    QString file;
    ASSERT_TRUE(WaitUntil([&] {
        QDirIterator it(root, {QStringLiteral("first.MSMACRO")}, QDir::Files,
                        QDirIterator::Subdirectories);
        if (it.hasNext())
            file = it.next();
        return !file.isEmpty() && QSettings(file, QSettings::IniFormat)
                                          .value(QStringLiteral("Setting/Count"))
                                          .toInt() == 4;
    })) << "no macro file of four events";
    QSettings macro(file, QSettings::IniFormat);
    const int expected[4][2] = {{0x84, 4}, {0x04, 4}, {0x84, 5}, {0x04, 5}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(macro.value(QStringLiteral("Setting/Map_%1").arg(i)).toInt(), expected[i][0]);
        EXPECT_EQ(macro.value(QStringLiteral("Setting/DataL_%1").arg(i)).toInt(), expected[i][1]);
    }
    EXPECT_EQ(program_.state(), QProcess::Running);
}

}  // namespace
