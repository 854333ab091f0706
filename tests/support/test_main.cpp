// GoogleTest main for the suite: one Qt application object per test binary
// (a QApplication on the offscreen platform for widget tests) and a fresh
// HOME / XDG tree for every test.
#include "tests/support/temp_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef ZARVEX_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    zarvex::test::InstallPerTestEnvironment();
    return RUN_ALL_TESTS();
}
