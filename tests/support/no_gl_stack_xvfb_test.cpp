// Shared by both programs' X server tests: the test process runs in the environment its program
// gives itself (the test main's PrepareProgramEnvironment), so a shown window loads no OpenGL
// stack, as none loads in the programs.
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// The files of an OpenGL implementation mapped into this process: Qt's xcb GL integration
// plugins, the vendor libraries (libGLX_*, libEGL_*), Mesa's dispatch table and its DRI drivers.
// libGL, libGLX and libGLdispatch are not among them: Qt Gui links those dispatchers itself,
// and they load no driver.
std::vector<std::string> MappedGlStack() {
    static const char* const kParts[] = {"/xcbglintegrations/", "/libGLX_", "/libEGL_",
                                         "/libglapi.",          "/dri/",    "/libgallium"};
    std::set<std::string> found;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::string::size_type path = line.find('/');
        if (path == std::string::npos)
            continue;
        for (const char* part : kParts)
            if (line.find(part, path) != std::string::npos)
                found.insert(line.substr(path));
    }
    return {found.begin(), found.end()};
}

}  // namespace

TEST(QtEnvironment, AShownWindowLoadsNoOpenGlStack) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("none"));
    QWidget window;
    window.resize(40, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_THAT(MappedGlStack(), ::testing::IsEmpty());
}
