// On a real X server run by a window manager (openbox, from the bootstrap) with a key bound to
// a command: while the key editor captures keys, the bound key reaches the editor and not the
// window manager; once the capture is off, the binding runs again.
#include "tests/keyboard/app/composite_editor_fixture.h"
#include "tests/support/pump_until.h"
#include "tests/support/x_screen.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>

namespace {

constexpr unsigned kF12 = 96;  // the X key code of F12

class DesktopKeysOnX : public CompositeEditorTest {
protected:
    void SetUp() override {
        useGeneratedSkin = true;
        CompositeEditorTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        ASSERT_FALSE(openbox.isEmpty()) << "openbox is missing (tools/bootstrap.sh installs it)";
        const QString config = QDir::homePath() + QStringLiteral("/openbox-rc.xml");
        WriteFile(config, QStringLiteral("<?xml version=\"1.0\"?>\n"
                                         "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                                         "<keyboard><keybind key=\"F12\"><action name=\"Execute\">"
                                         "<command>sh -c 'echo ran &gt;&gt; \"%1\"'</command>"
                                         "</action></keybind></keyboard>\n"
                                         "</openbox_config>\n")
                              .arg(log)
                              .toUtf8()
                              .constData());
        windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        windowManager.start(
            openbox, {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), config});
        ASSERT_TRUE(windowManager.waitForStarted(10000));
        // The binding works before anything else: the window manager holds F12.
        ASSERT_TRUE(WaitUntil([&] {
            xTestKey(kF12, true);
            xTestKey(kF12, false);
            return PumpUntil([&] { return Runs() > 0; }, 500);
        })) << "openbox never ran its binding";
        runsBefore = Runs();
    }
    void TearDown() override {
        if (windowManager.state() != QProcess::NotRunning) {
            windowManager.kill();
            windowManager.waitForFinished(5000);
        }
        CompositeEditorTest::TearDown();
    }
    int Runs() const {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count("ran") : 0;
    }

    QString log = QDir::homePath() + QStringLiteral("/binding.log");
    QProcess windowManager;
    int runsBefore = 0;
};

TEST_F(DesktopKeysOnX, ABoundKeyGoesToTheCaptureAndNotToTheDesktopUntilTheCaptureEnds) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    WithEditorOfKeyA([&](Kelvrin_DlgComposite& e, QWidget* window) {
        ASSERT_TRUE(PumpUntil(
            [&] {
                window->activateWindow();
                return QGuiApplication::focusWindow() == window->windowHandle();
            },
            kLongWaitMs))
            << "the editor never got the focus";
        ASSERT_TRUE(xTestKey(kF12, true));
        ASSERT_TRUE(xTestKey(kF12, false));
        EXPECT_TRUE(PumpUntil([&] { return e.CapturedKey() != 48; }, kLongWaitMs))
            << "F12 went to the window manager";
        // Another page: the capture ends, and the keyboard goes back to the desktop.
        Click(e, IDC_PAGE_MEDIA);
        // The release goes out with the next pass of the event loop, before the key.
        QCoreApplication::processEvents();
        ASSERT_TRUE(xTestKey(kF12, true));
        ASSERT_TRUE(xTestKey(kF12, false));
        EXPECT_TRUE(PumpUntil([&] { return Runs() > runsBefore; }, kLongWaitMs))
            << "the keyboard was not given back";
        PumpUntil([] { return false; }, 300);
        EXPECT_EQ(Runs(), runsBefore + 1) << "the binding also ran during the capture";
    });
}

}  // namespace
