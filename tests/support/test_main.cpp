// GoogleTest main for the suite: one Qt application object per test binary
// (a QApplication on the offscreen platform for widget tests) in the environment
// the tested program gives itself, and a fresh HOME / XDG tree for every test.
#include "tests/support/program_environment.h"
#include "tests/support/temp_environment.h"

#include <QLoggingCategory>
#include <QString>

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define ZARVEX_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARVEX_LSAN 1
#endif
#endif
#ifdef ZARVEX_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#if defined(__SANITIZE_THREAD__)
#define ZARVEX_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZARVEX_TSAN 1
#endif
#endif
#ifdef ZARVEX_TSAN
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {
// Qt, built without ThreadSanitizer, guards a thread's posted-event list with a mutex that
// ThreadSanitizer cannot see. When a post from another thread (a queued signal of a reader)
// grows the list, Qt copies it into a new block, and the GUI thread's next removal of delivered
// events from that block reads as a race. Grown here once by the GUI thread itself, the list
// keeps its room (Qt never shrinks it), so other threads only grow it past this many events.
void GrowPostedEventList() {
    QObject sink;
    for (int i = 0; i < 4096; ++i)
        QCoreApplication::postEvent(&sink, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents();
}
}  // namespace
#endif

#ifdef ZARVEX_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // No session bus for the tests and the programs they start: without an address, libdbus
    // starts one by forking dbus-launch from the program's GUI thread while its other threads
    // run, and a sanitizer build's child of such a fork can hang on a lock another thread held,
    // leaving the program's start waiting on it for good. An address that cannot be reached
    // fails at once, as the missing dbus-launch would.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zarvex-tests-have-no-session-bus",
           1);
    zarvex::test::PrepareProgramEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    std::optional<TestApplication> app;
    {
#ifdef ZARVEX_LSAN
        // Qt's platform plugins keep their screens and cursors until exit without
        // freeing them; those allocations are not the code under test.
        __lsan::ScopedDisabler qtStartup;
#endif
        app.emplace(argc, argv);
    }
#ifdef ZARVEX_TSAN
    GrowPostedEventList();
#endif
    // The tests read the mouse program's debug lines, which are off unless turned on.
    QLoggingCategory::setFilterRules(QStringLiteral("murion.debug=true"));
    zarvex::test::InstallPerTestEnvironment();
    return RUN_ALL_TESTS();
}
