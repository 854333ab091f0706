// klavion-sim as a process on a real X server run by a window manager (openbox): the window the
// attach opens lies wholly inside the work area and is centred in it, at the skin's size. Run
// on screens of 1366 x 768 and 1920 x 1080, from a copy of klavion-sim of this test's own.
#include "tests/support/keyboard/klavion_sim_start.h"
#include "tests/support/pump_until.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

// After gtest: Xlib's macros (None) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

const QString kBuilt = QStringLiteral(KLAVION_DIR "/");

// The values of a root-window property of 32-bit items.
std::vector<long> RootProperty(Display* display, const char* name, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False),
                           0, 4096, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const long* items = reinterpret_cast<const long*>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

class PlacementXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        ASSERT_FALSE(openbox.isEmpty()) << "openbox is missing (tools/bootstrap.sh installs it)";
        folder = QDir::homePath() + QStringLiteral("/Klavion Placement/");
        program = CopyKlavionProgramFolder(kBuilt, folder);
        ASSERT_FALSE(program.isEmpty());
        RemoveLeftoverEvents();
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);

        windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        windowManager.start(openbox, {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(windowManager.waitForStarted(10000));
        ASSERT_TRUE(WaitUntil([&] {
            return !RootProperty(display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty() &&
                   RootProperty(display, "_NET_WORKAREA", XA_CARDINAL).size() >= 4;
        })) << "openbox did not take the screen";
    }
    void TearDown() override {
        for (QProcess* p : {&process, &windowManager}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        if (display)
            XCloseDisplay(display);
        RemoveLeftoverEvents();
    }

    // The managed, viewable client of this size, in root coordinates; empty while there is none.
    QRect ClientOfSize(const QSize& size) {
        XSync(display, False);
        for (long id : RootProperty(display, "_NET_CLIENT_LIST", XA_WINDOW)) {
            const Window w = static_cast<Window>(id);
            XWindowAttributes a;
            if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable ||
                QSize(a.width, a.height) != size)
                continue;
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &x, &y, &child);
            return QRect(x, y, a.width, a.height);
        }
        return {};
    }

    QString folder, program;
    QProcess windowManager, process;
    Display* display = nullptr;
};

}  // namespace

TEST_F(PlacementXvfb, TheMainWindowIsCentredWhollyInsideTheWorkArea) {
    const QImage background(folder + QStringLiteral("Skins/main_back.jpg"));
    ASSERT_FALSE(background.isNull());
    const std::vector<long> work = RootProperty(display, "_NET_WORKAREA", XA_CARDINAL);
    const QRect area(static_cast<int>(work[0]), static_cast<int>(work[1]),
                     static_cast<int>(work[2]), static_cast<int>(work[3]));
    ASSERT_LE(background.width(), area.width());
    ASSERT_LE(background.height(), area.height());

    process.setProcessEnvironment(KlavionSimEnvironment());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, QStringList());
    ASSERT_TRUE(process.waitForStarted(10000));

    QRect at;
    ASSERT_TRUE(WaitUntil([&] {
        at = ClientOfSize(background.size());
        return !at.isEmpty();
    })) << "no window of the background's size was managed";

    EXPECT_TRUE(area.contains(at))
        << "window at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    EXPECT_LE(std::abs((at.left() - area.left()) - (area.right() - at.right())), 1);
    EXPECT_LE(std::abs((at.top() - area.top()) - (area.bottom() - at.bottom())), 1);
}
